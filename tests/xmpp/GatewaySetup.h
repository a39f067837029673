#pragma once

// A gateway and its owner on a private server, as the tests and benchmarks
// of the real program set them up.

#include "messaging/xmpp/XmppClient.h"
#include "xmpp/XmppServer.h"

#include <memory>
#include <string>

namespace TestingSupport
{

// Writes, in folder, the configuration of the gateway program signing in as
// account@localhost (password "account-pw", kept in a private file beside
// it) to server, obeying owner, greeting and answering at once. `more`
// follows as it stands: [Gateway] settings first, then other groups. Gives
// its path.
wxString WriteGatewayConfig(const XmppServer& server, const wxString& folder, const std::string& owner,
                            const std::string& more, const std::string& account = "gate");

// The client of owner@localhost (password "owner-pw") as the panel makes it,
// signing in to server; it answers gate@localhost's calls and shows their
// video on display.
std::shared_ptr<XmppClient> SignInOwner(const XmppServer& server, std::shared_ptr<VideoDisplay> display);

} // namespace TestingSupport
