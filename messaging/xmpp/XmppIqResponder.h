#pragma once

// Every request must be answered: the last module of a session. A ping
// (XEP-0199) gets its result, so that a server that drops silent clients
// keeps us; a disco#info request (XEP-0030), for no node or for the node
// of our capabilities, gets what the program is and can do, so that other
// clients offer to call it; any other get or set that no module before took
// gets service-unavailable. Results and errors are never answered.

#include "messaging/xmpp/XmppCapabilities.h"
#include "messaging/xmpp/XmppModule.h"

class XmppIqResponder : public XmppModule
{
public:
    XmppIqResponder(XmppOutlet& outlet, XmppCapabilities capabilities)
        : m_outlet(outlet), m_capabilities(std::move(capabilities))
    {
    }

    bool Handle(const XmppInbound& inbound) override;

private:
    void AnswerDiscoInfo(const XmppStanza::Received& request, const XmppElement& query);

    XmppOutlet& m_outlet;
    const XmppCapabilities m_capabilities;
};
