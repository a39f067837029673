#include "panel/ContactWindowSession.h"

#include "app/GatewayStore.h"
#include "panel/SkinLoading.h"
#include "skin/SkinDocument.h"
#include "windows/UserContactSkinFrame.h"

#include <utility>

ContactWindowSession::ContactWindowSession(const wxString& skinFile, WindowMaker makeWindow)
    : m_skinFile(skinFile),
      m_makeWindow(std::move(makeWindow))
{
}

bool ContactWindowSession::Open()
{
    wxCHECK_MSG(!m_open, false, "one contact window at a time");
    SelectSkinSlot(SkinSlot::ContactWindow);
    if ( !LoadSkinOrTellUser(m_skinFile) )
        return false;

    wxTopLevelWindow* window = m_makeWindow();
    if ( !window )
        return false;
    m_window = window;
    m_open = true;
    window->Show(true);
    window->Refresh(true);
    return true;
}

bool ContactWindowSession::OnWindowClosed()
{
    // Only the window the session opened may end it; a stray event must not
    // take the owner's own skin document.
    if ( !m_open )
        return false;
    wxSkinDocument::DestroyCurrent();
    SelectSkinSlot(SkinSlot::Main);

    // Destroy() of a top-level window only schedules the deletion, and a
    // second call before it happens changes nothing; a window that is gone
    // already has cleared the weak reference.
    if ( wxTopLevelWindow* window = m_window.get() )
        window->Destroy();
    m_window = nullptr;
    m_open = false;

    LoadGateways();
    return true;
}

void ContactWindowSession::EndWithOwner()
{
    if ( !m_open )
        return;
    SelectSkinSlot(SkinSlot::ContactWindow);
    wxSkinDocument::DestroyCurrent();
    m_open = false;
}

wxTopLevelWindow* NewUserContactWindow(MessagingConnection* connection, wxWindow* owner)
{
    return new UserContactSkinFrame(connection, owner, wxID_ANY,
                                    wxSkinDocument::Get()->GetSkinName(), wxNullImage,
                                    wxDefaultPosition, wxDefaultSize, owner->GetWindowStyle(),
                                    "wxSkinFrame");
}
