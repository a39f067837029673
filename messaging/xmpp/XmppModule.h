#pragma once

// The parts of an XMPP session: each feature (roster, subscriptions, chat,
// calls, answers to requests) is one module that the session offers every
// stanza to, in the order the modules were added, until one takes it. A new
// feature is one more module; the session does not change.

#include "messaging/Jid.h"
#include "messaging/xmpp/XmppLink.h"
#include "messaging/xmpp/XmppStanza.h"

#include <string>

// One received stanza and who sent it, as the session judged it.
struct XmppInbound
{
    const XmppStanza::Received& stanza;
    Jid from;
    // From our server or from our own account (another of its sign-ins).
    bool fromServer = false;
};

// What a module may do with the stream it belongs to.
class XmppOutlet
{
public:
    virtual ~XmppOutlet() = default;
    virtual void Send(const std::string& xml) = 0;
    // A stanza id of our own, e.g. "vantor-m7" for kind "m".
    virtual wxString NextId(const char* kind) = 0;
    // Our own account; once signed in, with the resource the server bound.
    virtual const Jid& Me() const = 0;
    // The stream stopped answering: it is dropped and signed in again; reason
    // is the sentence the owner hears ("The server example.org stopped answering").
    virtual void DropStream(const wxString& reason) = 0;
};

class XmppModule
{
public:
    virtual ~XmppModule() = default;
    // True when the stanza was this module's: the modules after it do not see it.
    virtual bool Handle(const XmppInbound& inbound) = 0;
    virtual void LinkStateChanged(XmppLinkState) {}
};
