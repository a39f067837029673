/*
 * Matches disco#info replies to the questions that asked for them, by stanza id. Ask stores a
 * question before sending it; a matching reply, the loss of the link and Cancel all end in Reply,
 * which takes the question out of the map and only then runs its callback.
 */
#include "messaging/xmpp/XmppFeatureQuery.h"

#include "messaging/xmpp/XmppCapabilities.h"

using XmppStanza::Attr;

bool XmppFeatureQuery::Handle(const XmppInbound& inbound)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    if ( stanza.Name() != "iq" || (stanza.Type() != "result" && stanza.Type() != "error") )
        return false;
    const auto question = m_questions.find(stanza.Id());
    // A known id from an address the question does not cover is not taken, and the question stays
    // open.
    if ( question == m_questions.end() || !question->second.to.Covers(inbound.from) )
        return false;
    const XmppElement* query = stanza.Child("query", XmppCapabilities::DiscoInfoNs);
    // A result without a disco#info query counts as a failure; one whose query names no features
    // gives an empty list instead of nullopt.
    if ( stanza.Type() == "error" || !query )
    {
        Reply(stanza.Id(), std::nullopt);
        return true;
    }
    std::vector<std::string> features;
    for ( const XmppElement& child : query->children )
    {
        if ( child.name == "feature" && !child.Attribute("var").empty() )
            features.push_back(child.Attribute("var").utf8_string());
    }
    Reply(stanza.Id(), features);
    return true;
}

void XmppFeatureQuery::LinkStateChanged(XmppLinkState state)
{
    if ( state == XmppLinkState::Online )
        return;
    // Starts from begin() each round, because Reply erases the entry and its callback may change
    // the map.
    while ( !m_questions.empty() )
        Reply(m_questions.begin()->first, std::nullopt);
}

wxString XmppFeatureQuery::Ask(const Jid& to, Answer answer)
{
    const wxString id = m_outlet.NextId("disco");
    m_questions[id] = Question{ to, std::move(answer) };
    m_outlet.Send("<iq" + Attr("type", "get") + Attr("to", to.Full()) + Attr("id", id) + "><query"
                  + Attr("xmlns", XmppCapabilities::DiscoInfoNs) + "/></iq>");
    return id;
}

bool XmppFeatureQuery::Cancel(const wxString& id)
{
    if ( !m_questions.count(id) )
        return false;
    Reply(id, std::nullopt);
    return true;
}

// The answer may ask again: the question is gone before it runs.
void XmppFeatureQuery::Reply(const wxString& id, const Features& features)
{
    const auto question = m_questions.find(id);
    if ( question == m_questions.end() )
        return;
    const XmppFeatureQuery::Answer answer = std::move(question->second.answer);
    // The id passed in may be the key of this very entry, as in LinkStateChanged, so it must not
    // be read after the erase.
    m_questions.erase(question);
    if ( answer )
        answer(features);
}
