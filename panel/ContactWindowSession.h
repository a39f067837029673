#pragma once

// The control panel's session with the user-contact window. Open() loads the
// contact skin into a skin document of the session's own and opens the
// window styled by it. The window posts wxEVT_CHILD_FRAME_CLOSED to its
// parent, the owner, whenever it closes; the owner hands that event to
// OnWindowClosed(), which lets go of the contact skin, destroys the window
// and reloads the stored gateway list, which the window may have changed.
//
// The session holds the window only through a wxWeakRef, and a top-level
// window's Destroy() merely schedules the deletion once, so the window is
// deleted exactly once whether it destroys itself on closing, lets the
// session do it, or goes with its owner (it is the owner's child), and no
// pointer to a deleted window is kept. The window shares the skin document,
// so the document lasts until the window is deleted.

#include <wx/string.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>

class GatewayStore;
class MessagingConnection;
class wxSkinDocument;

class ContactWindowSession
{
public:
    // Constructs, without showing it, the window styled by skin as a child
    // of the owner. Null when there is none to open.
    using WindowMaker =
        std::function<wxTopLevelWindow*(const std::shared_ptr<wxSkinDocument>& skin)>;

    // skinFile: the contact skin's description file; gateways: the store the
    // window edits, reloaded when it closes.
    ContactWindowSession(const wxString& skinFile, GatewayStore& gateways, WindowMaker makeWindow);

    ContactWindowSession(const ContactWindowSession&) = delete;
    ContactWindowSession& operator=(const ContactWindowSession&) = delete;

    // Only while no window is open. True when a window opened and was shown;
    // a skin that is missing or broken is reported to the user.
    bool Open();

    // The owner's wxEVT_CHILD_FRAME_CLOSED. True when it ended the session;
    // a stray event, while no window is open, changes nothing.
    bool OnWindowClosed();

    // The owner goes, and the window with it: lets go of the window's skin.
    void EndWithOwner();

    // From the window's opening to its closing event, also when the window
    // has deleted itself before that event arrives.
    bool IsOpen() const { return m_open; }
    // Null once the window is deleted, whoever deleted it.
    wxTopLevelWindow* GetWindow() const { return m_window.get(); }
    // The contact skin while the session is open; null otherwise.
    const std::shared_ptr<wxSkinDocument>& GetSkinDocument() const { return m_skin; }

private:
    wxString m_skinFile;
    GatewayStore& m_gateways;
    WindowMaker m_makeWindow;
    std::shared_ptr<wxSkinDocument> m_skin;
    wxWeakRef<wxTopLevelWindow> m_window;
    bool m_open = false;
};

// The program's user-contact window on connection (not owned, may be null),
// editing gateways, styled and titled by skin, a child of owner in the
// owner's window style.
wxTopLevelWindow* NewUserContactWindow(MessagingConnection* connection, GatewayStore& gateways,
                                       const std::shared_ptr<wxSkinDocument>& skin, wxWindow* owner);
