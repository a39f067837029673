#pragma once

// Asks another client what it supports (XEP-0030 disco#info) and hands the
// features it names to the asker, or nothing when it answers with an error,
// the stream drops first, or the asker gives up waiting (Cancel). Each
// question is answered once.

#include "messaging/xmpp/XmppModule.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class XmppFeatureQuery : public XmppModule
{
public:
    using Features = std::optional<std::vector<std::string>>;
    using Answer = std::function<void(const Features& features)>;

    explicit XmppFeatureQuery(XmppOutlet& outlet) : m_outlet(outlet) {}

    bool Handle(const XmppInbound& inbound) override;
    void LinkStateChanged(XmppLinkState state) override;

    // Asks that full address; gives the question's id.
    wxString Ask(const Jid& to, Answer answer);
    // Answers the question with nothing, unless it was answered already;
    // true when it was still open.
    bool Cancel(const wxString& id);

private:
    struct Question
    {
        Jid to;
        Answer answer;
    };

    void Reply(const wxString& id, const Features& features);

    XmppOutlet& m_outlet;
    std::map<wxString, Question> m_questions; // by stanza id
};
