#pragma once

// One logical button with three looks: three skinned buttons at one place,
// children of the same window, of which the one of the current state is shown.
// Enabling and disabling are meant for the shown button only
// (GetCurrentButton()->Enable(...)); the others keep what they had.

#include <wx/string.h>
#include <wx/window.h>

class wxSkinButton;

struct MyStateButton
{
    static constexpr int StateCount = 3;

    MyStateButton() = default;
    // Creates the buttons of states 0, 1 and 2, in this order, with ids[state]
    // as their window ids (wxID_ANY for a look without an action), all with
    // the same tooltip.
    MyStateButton(wxWindow* parent, const wxWindowID (&ids)[StateCount], const wxString& tooltip);

    MyStateButton(const MyStateButton&) = delete;
    MyStateButton& operator=(const MyStateButton&) = delete;

    // For a default-constructed one.
    void Create(wxWindow* parent, const wxWindowID (&ids)[StateCount], const wxString& tooltip);

    int GetState() const { return m_state; }
    wxSkinButton* GetCurrentButton() const { return m_buttons[m_state]; }
    // Null for a state outside 0 to 2.
    wxSkinButton* GetButton(int state) const;
    // Hides the shown button and shows the one of state; a state outside 0 to
    // 2 is ignored.
    void SetState(int state);

    // The toolkit owns the buttons as child windows of the parent.
    wxSkinButton* m_buttons[StateCount] = {nullptr, nullptr, nullptr};
    int m_state = 0;
    wxWindow* m_parent = nullptr;
};
