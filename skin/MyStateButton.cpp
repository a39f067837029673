#include "skin/MyStateButton.h"

#include "skin/SkinButton.h"

MyStateButton::MyStateButton(wxWindow* parent, const wxWindowID (&ids)[STATE_COUNT],
                             const wxString& tooltip)
{
    Create(parent, ids, tooltip);
}

void MyStateButton::Create(wxWindow* parent, const wxWindowID (&ids)[STATE_COUNT],
                           const wxString& tooltip)
{
    m_parent = parent;
    for ( int state = 0; state < STATE_COUNT; ++state )
    {
        m_buttons[state] = new wxSkinButton(parent, ids[state], wxString(), wxDefaultPosition,
                                            wxDefaultSize, wxBORDER_NONE, "wxSkinButton");
    }
    for ( wxSkinButton* button : m_buttons )
        button->SetToolTip(tooltip);
}

wxSkinButton* MyStateButton::GetButton(int state) const
{
    if ( state < 0 || state >= STATE_COUNT )
        return nullptr;
    return m_buttons[state];
}

void MyStateButton::SetState(int state)
{
    if ( state < 0 || state >= STATE_COUNT )
        return;
    m_buttons[m_state]->Hide();
    m_state = state;
    m_buttons[m_state]->Show();
}
