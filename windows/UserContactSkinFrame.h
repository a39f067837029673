#pragma once

// The window in which the user chooses the gateway accounts among the
// messaging contacts: the skinned frame "popup" around the contact list
// ("label_panel") with OK and Cancel.
//
// Row clicks edit a copy of the gateway store; OK saves the copy and commits
// it to the store, while Cancel and every other way of closing leave the
// store untouched. However the window
// is closed (OK, Cancel, the close box, the window menu), it hides, the
// toolkit schedules its destruction, and the window it was given as parent
// receives one queued wxEVT_CHILD_FRAME_CLOSED. That receiver handles the
// event before the scheduled destruction happens, and may destroy the window
// itself then (Destroy() again, or delete): either way it goes exactly once.
// It must not use the window after handling the event.
//
// The window registers itself and its parts with the skin document it is
// given and styles them from it; that document must not be used for styling
// once the window is gone.

#include "app/GatewayStore.h"
#include "skin/MyStateButton.h"
#include "skin/SkinSimpleFrame.h"

#include <memory>

class MessagingConnection;
class wxSkinDocument;
class UsercontactSkinPanel;

class UserContactSkinFrame : public wxSkinSimpleFrame
{
public:
    // The panel's size, which is also the list's.
    static const wxSize PANEL_SIZE;
    // The list's picture size: one column of rows 253 pixels wide.
    static const wxSize PICTURE_SIZE;

    // connection is not owned and may be null (an empty list); gateways is
    // the store an OK commits to, and must outlive the window; skin styles
    // the window; parent receives the closing notification. Reads the
    // contacts before returning; the window is not shown yet.
    UserContactSkinFrame(MessagingConnection* connection, GatewayStore& gateways,
                         std::shared_ptr<wxSkinDocument> skin, wxWindow* parent, wxWindowID id,
                         const wxString& title, const wxImage& skinImage = wxImage(),
                         const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                         const wxString& name = "wxSkinFrame");

    UsercontactSkinPanel* GetPanel() const { return m_panel; }
    // The gateways as marked in the window so far.
    const GatewayStore& GetEditedGateways() const { return m_edited; }
    const MyStateButton& GetOkButton() const { return m_okButton; }
    const MyStateButton& GetCancelButton() const { return m_cancelButton; }

private:
    void RegisterWithSkin();
    void InstallSizer();

    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxWindow* m_notify = nullptr;
    GatewayStore& m_store;
    // The copy the rows edit.
    GatewayStore m_edited;
    UsercontactSkinPanel* m_panel = nullptr;
    MessagingConnection* m_connection = nullptr;
    MyStateButton m_okButton;
    MyStateButton m_cancelButton;
    // Set by the first close, which alone notifies.
    bool m_closing = false;

    wxDECLARE_CLASS(UserContactSkinFrame);
    wxDECLARE_NO_COPY_CLASS(UserContactSkinFrame);
    wxDECLARE_EVENT_TABLE();
};
