#pragma once

// The control panel's session with the user-contact window. Open() selects
// skin slot 1, loads the contact skin there and opens the window. The window
// posts wxEVT_CHILD_FRAME_CLOSED to its parent, the owner, whenever it closes;
// the owner hands that event to OnWindowClosed(), which drops the slot-1
// skin, returns to slot 0, destroys the window and reloads the stored gateway
// list, since the window may have changed it.
//
// The session holds the window only through a wxWeakRef, and a top-level
// window's Destroy() merely schedules the deletion once, so the window is
// deleted exactly once whether it destroys itself on closing, lets the
// session do it, or goes with its owner (it is the owner's child), and no
// pointer to a deleted window is kept.

#include <wx/string.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <functional>

class MessagingConnection;

class ContactWindowSession
{
public:
    // Constructs, without showing it, the window for the current skin
    // document (slot 1) as a child of the owner. Null when there is none to open.
    using WindowMaker = std::function<wxTopLevelWindow*()>;

    // skinFile: the contact skin's description file.
    ContactWindowSession(const wxString& skinFile, WindowMaker makeWindow);

    ContactWindowSession(const ContactWindowSession&) = delete;
    ContactWindowSession& operator=(const ContactWindowSession&) = delete;

    // Only while no window is open. True when a window opened and was shown;
    // a skin that is missing or broken is reported to the user, and slot 1
    // stays current.
    bool Open();

    // The owner's wxEVT_CHILD_FRAME_CLOSED. True when it ended the session;
    // a stray event, while no window is open, changes nothing.
    bool OnWindowClosed();

    // The owner goes, and the window with it: drops the window's skin.
    void EndWithOwner();

    // From the window's opening to its closing event, also when the window
    // has deleted itself before that event arrives.
    bool IsOpen() const { return m_open; }
    // Null once the window is deleted, whoever deleted it.
    wxTopLevelWindow* GetWindow() const { return m_window.get(); }

private:
    wxString m_skinFile;
    WindowMaker m_makeWindow;
    wxWeakRef<wxTopLevelWindow> m_window;
    bool m_open = false;
};

// The program's user-contact window on connection (not owned, may be null),
// a child of owner in the owner's window style, titled by the current skin.
wxTopLevelWindow* NewUserContactWindow(MessagingConnection* connection, wxWindow* owner);
