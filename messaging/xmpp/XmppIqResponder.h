#pragma once

// Every request must be answered: the last module of a session. A ping
// (XEP-0199) gets its result, so that a server that drops silent clients
// keeps us; any other get or set that no module before took gets
// service-unavailable. Results and errors are never answered.

#include "messaging/xmpp/XmppModule.h"

class XmppIqResponder : public XmppModule
{
public:
    explicit XmppIqResponder(XmppOutlet& outlet) : m_outlet(outlet) {}

    bool Handle(const XmppInbound& inbound) override;

private:
    XmppOutlet& m_outlet;
};
