/*
 * Keeps two separate stores fed by incoming stanzas: the contact list from roster queries, and the
 * online resources and status from presence. Handle sorts each stanza to OnRoster or OnPresence,
 * or declines it so that later modules are offered it. Presence is stored under the sender's key
 * whether or not the roster lists that sender, and roster changes leave it alone. Both stores are
 * updated before the matching hook runs, so a hook that queries the module sees the new state.
 */
#include "messaging/xmpp/XmppRosterModule.h"

#include <algorithm>

namespace
{

const char* const RosterNs = "jabber:iq:roster";

int OnlineStatusOf(const XmppStanza::Received& presence)
{
    const wxString show = presence.ChildText("show").value_or(wxString());
    if ( show == "away" )
        return 2;
    if ( show == "xa" )
        return 3;
    if ( show == "dnd" )
        return 4;
    if ( show == "chat" )
        return 6;
    // An absent show lands here, and so does a value not listed above.
    return 1;
}

} // anonymous namespace

bool XmppRosterModule::Handle(const XmppInbound& inbound)
{
    const wxString name = inbound.stanza.Name();
    if ( name == "iq" && inbound.fromServer && inbound.stanza.Child("query", RosterNs) )
    {
        const wxString type = inbound.stanza.Type();
        // Other types, such as "get" or "error", change no contacts and are left to later modules.
        if ( type != "result" && type != "set" )
            return false;
        OnRoster(inbound);
        return true;
    }
    if ( name != "presence" )
        return false;
    const wxString type = inbound.stanza.Type();
    // An empty type means available; others, such as "subscribe", are not about who is online.
    if ( !type.empty() && type != "unavailable" )
        return false;
    if ( !inbound.fromServer ) // our own other sign-ins are not contacts
        OnPresence(inbound);
    return true;
}

void XmppRosterModule::LinkStateChanged(XmppLinkState state)
{
    // No wentOffline runs for the cleared entries, and the next available presence of each contact
    // counts as coming online again. The contacts stay until a new roster replaces them.
    if ( state == XmppLinkState::Waiting )
        m_presence.clear();
}

// The roster as received at sign-in, or a change the server pushes.
void XmppRosterModule::OnRoster(const XmppInbound& inbound)
{
    const bool push = inbound.stanza.Type() == "set";
    // A push carries only what changed, so the rest of the list must survive it.
    if ( !push )
        m_contacts.clear();
    // Child is not null here because Handle has already found the query.
    for ( const XmppElement& item : inbound.stanza.Child("query", RosterNs)->children )
    {
        if ( item.name == "item" )
            OnRosterItem(item);
    }
    if ( push )
        m_outlet.Send(XmppStanza::IqResult(inbound.stanza));
    else if ( m_hooks.rosterReceived )
        m_hooks.rosterReceived();
}

void XmppRosterModule::OnRosterItem(const XmppElement& item)
{
    const Jid jid(Jid(item.Attribute("jid")).Bare());
    if ( jid.IsEmpty() )
        return;
    auto known = std::find_if(m_contacts.begin(), m_contacts.end(),
                              [&](const Contact& contact) { return contact.jid.SameContact(jid); });
    const wxString subscription = item.Attribute("subscription");
    if ( subscription == "remove" )
    {
        if ( known != m_contacts.end() )
            m_contacts.erase(known);
        return;
    }
    const wxString name = item.Attribute("name");
    const Contact contact{ jid, name.empty() ? (jid.Local().empty() ? jid.Bare() : jid.Local()) : name,
                           subscription, item.Attribute("ask") == "subscribe" };
    if ( known != m_contacts.end() )
        *known = contact;
    else
        m_contacts.push_back(contact);
}

void XmppRosterModule::OnPresence(const XmppInbound& inbound)
{
    Presence& presence = m_presence[inbound.from.Key()];
    // Must be read before the list changes, as the hooks below fire on the difference.
    const bool wasOnline = !presence.resources.empty();
    auto& resources = presence.resources;
    if ( inbound.stanza.Type() == "unavailable" )
    {
        // A bare address leaves with all its resources.
        resources.erase(std::remove_if(resources.begin(), resources.end(),
                                       [&](const Jid& resource) { return inbound.from.Covers(resource); }),
                        resources.end());
        if ( resources.empty() )
            presence.status = 0;
    }
    else
    {
        // Removing the old entry first moves a resource to the end without duplicating it: after
        // [phone, desk], a new presence from phone gives [desk, phone].
        resources.erase(std::remove_if(resources.begin(), resources.end(),
                                       [&](const Jid& resource) { return resource.Covers(inbound.from); }),
                        resources.end());
        resources.push_back(inbound.from);
        presence.status = OnlineStatusOf(inbound.stanza);
    }

    if ( inbound.stanza.Type() == "unavailable" && m_hooks.left )
        m_hooks.left(inbound.from);
    if ( !wasOnline && !resources.empty() && m_hooks.cameOnline )
        m_hooks.cameOnline(inbound.from);
    else if ( wasOnline && resources.empty() && m_hooks.wentOffline )
        m_hooks.wentOffline(inbound.from);
}

// The pointer leads into m_contacts, so it is good only until the next roster stanza alters the
// list.
const XmppRosterModule::Contact* XmppRosterModule::Find(const Jid& jid) const
{
    auto found = std::find_if(m_contacts.begin(), m_contacts.end(),
                              [&](const Contact& contact) { return contact.jid.SameContact(jid); });
    return found == m_contacts.end() ? nullptr : &*found;
}

int XmppRosterModule::OnlineStatus(const Jid& jid) const
{
    const auto found = m_presence.find(jid.Key());
    return found == m_presence.end() ? 0 : found->second.status;
}

std::vector<Jid> XmppRosterModule::OnlineResources(const Jid& jid) const
{
    const auto found = m_presence.find(jid.Key());
    return found == m_presence.end() ? std::vector<Jid>() : found->second.resources;
}
