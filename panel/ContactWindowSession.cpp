#include "panel/ContactWindowSession.h"

#include "app/GatewayStore.h"
#include "panel/SkinLoading.h"
#include "skin/SkinDocument.h"
#include "windows/UserContactSkinFrame.h"

#include <utility>

ContactWindowSession::ContactWindowSession(const wxString& skinFile, GatewayStore& gateways,
                                           WindowMaker makeWindow)
    : m_skinFile(skinFile),
      m_gateways(gateways),
      m_makeWindow(std::move(makeWindow))
{
}

bool ContactWindowSession::Open()
{
    wxCHECK_MSG(!m_open, false, "one contact window at a time");
    auto skin = std::make_shared<wxSkinDocument>();
    if ( !LoadSkinOrTellUser(*skin, m_skinFile) )
        return false;

    wxTopLevelWindow* window = m_makeWindow(skin);
    if ( !window )
        return false;
    m_skin = std::move(skin);
    m_window = window;
    m_open = true;
    window->Show(true);
    window->Refresh(true);
    return true;
}

bool ContactWindowSession::OnWindowClosed()
{
    // Only the window the session opened may end it.
    if ( !m_open )
        return false;
    m_skin.reset();

    // Destroy() of a top-level window only schedules the deletion, and a
    // second call before it happens changes nothing; a window that is gone
    // already has cleared the weak reference.
    if ( wxTopLevelWindow* window = m_window.get() )
        window->Destroy();
    m_window = nullptr;
    m_open = false;

    m_gateways.Load();
    return true;
}

void ContactWindowSession::EndWithOwner()
{
    m_skin.reset();
    m_open = false;
}

wxTopLevelWindow* NewUserContactWindow(MessagingConnection* connection, GatewayStore& gateways,
                                       const std::shared_ptr<wxSkinDocument>& skin, wxWindow* owner)
{
    return new UserContactSkinFrame(connection, gateways, skin, owner, wxID_ANY,
                                    skin->GetSkinName(), wxNullImage, wxDefaultPosition,
                                    wxDefaultSize, owner->GetWindowStyle(), "wxSkinFrame");
}
