#include "windows/UserContactSkinFrame.h"

#include "app/GatewayStore.h"
#include "app/SkinElementNames.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "messaging/GatewayProtocol.h"
#include "windows/UsercontactSkinPanel.h"
#include "windows/WindowIds.h"

#include <wx/sizer.h>

#include <utility>

const wxSize UserContactSkinFrame::PANEL_SIZE(276, 370);
const wxSize UserContactSkinFrame::PICTURE_SIZE(249, 3);

wxIMPLEMENT_CLASS(UserContactSkinFrame, wxSkinSimpleFrame);

// The skinned close box and the window menu close the frame through the
// base class; every way ends in OnClose.
wxBEGIN_EVENT_TABLE(UserContactSkinFrame, wxSkinSimpleFrame)
    EVT_BUTTON(WindowIds::ContactOk, UserContactSkinFrame::OnOk)
    EVT_BUTTON(WindowIds::ContactCancel, UserContactSkinFrame::OnCancel)
    EVT_CLOSE(UserContactSkinFrame::OnClose)
wxEND_EVENT_TABLE()

UserContactSkinFrame::UserContactSkinFrame(MessagingConnection* connection, GatewayStore& gateways,
                                           std::shared_ptr<wxSkinDocument> skin, wxWindow* parent,
                                           wxWindowID id, const wxString& title,
                                           const wxImage& skinImage, const wxPoint& pos,
                                           const wxSize& size, long style, const wxString& name)
    : wxSkinSimpleFrame(parent, id, title, skinImage, pos, size, style, name),
      m_notify(parent),
      m_store(gateways),
      m_edited(gateways),
      m_connection(connection)
{
    // Before the first skinned child, which takes its default images from it.
    SetSkinDocument(std::move(skin));
    m_okButton.Create(this, { WindowIds::ContactOk, wxID_ANY, wxID_ANY }, "OK");
    m_cancelButton.Create(this, { WindowIds::ContactCancel, wxID_ANY, wxID_ANY }, "Cancel");
    GetSkinDocument()->RegisterWindow(SkinElementNames::ContactFrame, this);
    m_panel = new UsercontactSkinPanel(m_connection, m_edited, this, wxID_ANY, PANEL_SIZE,
                                       PICTURE_SIZE);
    RegisterWithSkin();
    InstallSizer();
}

void UserContactSkinFrame::RegisterWithSkin()
{
    wxSkinDocument* const skin = GetSkinDocument().get();
    skin->RegisterWindow(SkinElementNames::ContactPanel, m_panel);
    for ( int state = 0; state < MyStateButton::StateCount; ++state )
    {
        skin->RegisterWindow(SkinElementNames::ContactOk.names[state], m_okButton.GetButton(state));
        skin->RegisterWindow(SkinElementNames::ContactCancel.names[state],
                             m_cancelButton.GetButton(state));
    }
    skin->ApplySkins();
}

void UserContactSkinFrame::InstallSizer()
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_panel, 1, wxALL, 0);
    // Without a skin face there is no client area to put it in.
    if ( !SetClientSizer(sizer) )
        delete sizer;
}

void UserContactSkinFrame::OnOk(wxCommandEvent&)
{
    // A list that cannot be saved has been reported; the window stays open so
    // that the choice is not lost.
    if ( !m_store.Commit(m_edited.GetGateways()) )
        return;
    Close(false);
}

void UserContactSkinFrame::OnCancel(wxCommandEvent&)
{
    Close(false);
}

void UserContactSkinFrame::OnClose(wxCloseEvent& event)
{
    if ( !m_closing )
    {
        m_closing = true;
        PostGatewayEvent(m_notify, wxEVT_CHILD_FRAME_CLOSED);
    }
    // The toolkit hides the frame and schedules its destruction.
    event.Skip();
}
