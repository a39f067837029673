#include "skin/MyStateButton.h"

#include "skin/SkinButton.h"

namespace
{

// One look of a three-state button. It shows only while it is the look of the
// current state, whoever asks: applying a skin shows every look it describes,
// and a second look shown at the same place would cover the current one or
// take its hover.
class StateLook : public wxSkinButton
{
public:
    explicit StateLook(bool current) : m_current(current) {}

    void SetCurrent(bool current) { m_current = current; }

    bool Show(bool show = true) override { return wxSkinButton::Show(show && m_current); }

private:
    bool m_current;
};

StateLook& LookOf(wxSkinButton* button)
{
    return static_cast<StateLook&>(*button);
}

} // anonymous namespace

MyStateButton::MyStateButton(wxWindow* parent, const wxWindowID (&ids)[StateCount],
                             const wxString& tooltip)
{
    Create(parent, ids, tooltip);
}

void MyStateButton::Create(wxWindow* parent, const wxWindowID (&ids)[StateCount],
                           const wxString& tooltip)
{
    m_parent = parent;
    for ( int state = 0; state < StateCount; ++state )
    {
        auto* look = new StateLook(state == m_state);
        // Hidden before creation, so that the other looks never flash up.
        if ( state != m_state )
            look->Hide();
        look->Create(parent, ids[state], wxString(), wxDefaultPosition, wxDefaultSize,
                     wxBORDER_NONE, "wxSkinButton");
        m_buttons[state] = look;
    }
    for ( wxSkinButton* button : m_buttons )
        button->SetToolTip(tooltip);
}

wxSkinButton* MyStateButton::GetButton(int state) const
{
    if ( state < 0 || state >= StateCount )
        return nullptr;
    return m_buttons[state];
}

void MyStateButton::SetState(int state)
{
    if ( state < 0 || state >= StateCount )
        return;
    LookOf(m_buttons[m_state]).SetCurrent(false);
    m_buttons[m_state]->Hide();
    m_state = state;
    LookOf(m_buttons[m_state]).SetCurrent(true);
    m_buttons[m_state]->Show();
}
