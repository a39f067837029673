#pragma once

// The gateway device on an XMPP account: it signs in, obeys its owners and
// nobody else, and serves the gateway chat protocol to them. It accepts
// subscription requests from owners (and subscribes back), asks each owner
// for a subscription it does not have, greets each owner that comes online,
// places the video call with Jingle Message Initiation and ends it with
// "finish"; chat replies go to the owner's bare JID in order. The actions
// configured in [Commands] run as programs; one that fails gets the answer
// of a device that failed.
//
// The network runs on the link's thread; all the rest runs on the main
// thread, from the event loop.

#include "device/GatewayDevice.h"
#include "gateway/CommandRunner.h"
#include "gateway/GatewayConfig.h"
#include "gateway/OwnerFilter.h"
#include "messaging/sim/SimLog.h"
#include "messaging/sim/SimScheduler.h"
#include "messaging/xmpp/XmppLink.h"

#include <functional>
#include <map>
#include <memory>

namespace XmppStanza { class Received; }

class XmppGateway : public std::enable_shared_from_this<XmppGateway>, private DeviceHost
{
public:
    struct Options
    {
        wxString logPath; // one line per chat message and call (empty: none)
        XmppLinkTiming timing;
        std::chrono::milliseconds commandLimit = CommandRunner::DefaultLimit;
        // Signing in was refused for good; the text says why.
        std::function<void(const wxString&)> giveUp;
    };

    static std::shared_ptr<XmppGateway> Create(const GatewayConfig& config, std::string password,
                                               Options options);
    // Signs out and stops a program still running.
    ~XmppGateway();

    void Start() { m_link->Start(); }

private:
    struct Call
    {
        wxString to; // the owner's full JID
        wxString id;
    };

    XmppGateway(const GatewayConfig& config, Options options);

    // DeviceHost
    void After(int delayMs, Action action) override;
    void Say(const wxString& owner, const wxString& text) override;
    void PlaceCall(const wxString& owner) override;
    void CallAnswered(const wxString&) override {} // the owner's client answers for itself
    void EndCall(const wxString& owner) override;
    void Perform(DeviceAction action, int camera, std::function<void(bool)> done) override;

    // On the main thread.
    void OnLinkEvent(const XmppLinkEvent& event);
    void OnStateChanged(const XmppLinkEvent& event);
    // The server, or an owner: the rest is ignored (and each stranger logged once).
    bool Heard(const wxString& from);
    void OnStanza(const XmppStanza::Received& stanza);
    void OnIq(const XmppStanza::Received& stanza);
    void OnRoster(const XmppStanza::Received& stanza);
    void OnOwnerPresence(const wxString& owner, const XmppStanza::Received& stanza);
    void OnOwnerMessage(const wxString& owner, const XmppStanza::Received& stanza);
    void OnCallSignal(const wxString& owner, const wxString& signal, const wxString& id);
    bool FromServer(const wxString& from) const;
    void Send(const std::string& xml) { m_link->Send(xml); }
    wxString NextId(const char* kind);

    GatewayConfig m_config;
    Options m_options;
    wxString m_jid; // our own bare JID, lower case
    OwnerFilter m_owners;
    SimLog m_log;
    SimScheduler m_scheduler;
    GatewayDevice m_device;
    CommandRunner m_runner;
    std::unique_ptr<XmppLink> m_link;


    bool m_outageTold = false;
    // The full JIDs under which each owner is online, the latest last.
    std::map<wxString, std::vector<wxString>> m_online;
    std::map<wxString, Call> m_calls;
    unsigned m_nextId = 1;
};
