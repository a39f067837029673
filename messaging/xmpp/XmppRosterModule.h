#pragma once

// The roster and who is online: the contact list as the server sends it at
// sign-in and as it pushes changes (each push answered), and for each
// contact heard from, its online status and the resources it is online
// with, the latest last. Contacts are looked up by Jid, so an address in
// another case is the same contact.

#include "messaging/xmpp/XmppModule.h"

#include <functional>
#include <map>
#include <vector>

class XmppRosterModule : public XmppModule
{
public:
    struct Contact
    {
        Jid jid;            // bare, as the roster writes it
        wxString name;      // the roster's name, else the local part
        wxString subscription;
        bool asked = false; // a subscription request of ours is pending
    };

    struct Hooks
    {
        std::function<void()> rosterReceived;      // the whole roster, at sign-in
        std::function<void(const Jid&)> cameOnline; // the first resource of a contact
        std::function<void(const Jid&)> wentOffline; // its last resource
        // Any unavailable presence of a contact: that resource, or a bare
        // address for all of them, went away.
        std::function<void(const Jid&)> left;
    };

    XmppRosterModule(XmppOutlet& outlet, Hooks hooks) : m_outlet(outlet), m_hooks(std::move(hooks)) {}

    bool Handle(const XmppInbound& inbound) override;
    // A stream that drops takes everyone's presence with it.
    void LinkStateChanged(XmppLinkState state) override;

    const std::vector<Contact>& Contacts() const { return m_contacts; }
    const Contact* Find(const Jid& jid) const;
    // 0 offline, 1 online, 2 away, 3 not available, 4 do not disturb, 6 free for chat.
    int OnlineStatus(const Jid& jid) const;
    // Full addresses, the one that came online last at the end.
    std::vector<Jid> OnlineResources(const Jid& jid) const;

private:
    struct Presence
    {
        std::vector<Jid> resources;
        int status = 0;
    };

    void OnRoster(const XmppInbound& inbound);
    void OnRosterItem(const XmppElement& item);
    void OnPresence(const XmppInbound& inbound);

    XmppOutlet& m_outlet;
    Hooks m_hooks;
    std::vector<Contact> m_contacts;
    std::map<wxString, Presence> m_presence; // by contact key
};
