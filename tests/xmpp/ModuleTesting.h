#pragma once

// What the tests of the session's modules share: an outlet that keeps what a
// module sends, elements made in place or read from text, and one stanza
// handed to a module as the session would hand it; what a disco#info answer
// tells.

#include "messaging/xmpp/XmppCapabilities.h"
#include "messaging/xmpp/XmppModule.h"

#include <string>
#include <utility>
#include <vector>

namespace TestingSupport
{

class RecordingOutlet : public XmppOutlet
{
public:
    explicit RecordingOutlet(const wxString& me = "alice@localhost") : m_me(me) {}

    void Send(const std::string& xml) override { sent.push_back(xml); }
    wxString NextId(const char* kind) override { return wxString::Format("%s%u", kind, ++m_count); }
    const Jid& Me() const override { return m_me; }
    void DropStream(const wxString& reason) override { dropped.push_back(reason); }

    std::vector<std::string> sent;
    std::vector<wxString> dropped;

private:
    Jid m_me;
    unsigned m_count = 0;
};

XmppElement Element(std::string name, std::vector<std::pair<std::string, std::string>> attributes = {},
                    std::vector<XmppElement> children = {});

// One element read from XML text as the stream's parser would; a failed
// check, and an empty element, when the text is not well-formed.
XmppElement Parsed(const std::string& xml);

// fromServer: judged as from the server or our own account, else as from a contact.
bool Feed(XmppModule& module, const XmppElement& root, bool fromServer = false);

// The identities and features of a disco#info <query/>, in the order given.
struct Discovered
{
    std::vector<XmppIdentity> identities;
    std::vector<std::string> features;
};
Discovered Discover(const XmppElement& query);

} // namespace TestingSupport
