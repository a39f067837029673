#pragma once

// One XMPP stream through libstrophe: the library's context and connection
// for one attempt, its callbacks, and what they learnt. It connects over
// mandatory, verified TLS, signs in, asks for the roster and, once the roster
// has come, sends the account's initial presence: then it is signed in.
//
// It never calls out: what the stream reports (stanzas, being signed in) is
// collected and taken by its owner after each turn, outside the library.
// Every call into the library holds one process-wide lock (see Turn()); the
// stream may be used from one thread at a time, and handed from one thread to
// another between calls.

#include "messaging/xmpp/XmppElement.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct _xmpp_ctx_t;
struct _xmpp_conn_t;
struct _xmpp_log_t;

struct XmppAccount
{
    std::string jid;        // bare JID of the account, e.g. "alice@example.org"
    std::string host;       // empty: the domain's SRV records
    unsigned short port = 0;
    std::string cafile;     // PEM file trusted beside the system's authorities
    // The initial presence as well-formed XML text (what the program is,
    // XmppCapabilities::Presence); empty: a plain one.
    std::string presence;
};

class StropheStream
{
public:
    // How the stream ended, once it has.
    enum class Ending
    {
        None,            // not over
        Unreachable,     // never signed in: no server, no stream
        TimedOut,        // never signed in: the attempt was given up (GiveUp)
        TurnedAway,      // the server would not sign us in for now (a SASL failure other than not-authorized)
        Dropped,         // signed in, then the stream ended
        NotAuthorised,   // the server refused the credentials
        BadCertificate   // the server's certificate did not verify
    };

    StropheStream(const XmppAccount& account, const std::string& password);
    ~StropheStream();

    StropheStream(const StropheStream&) = delete;
    StropheStream& operator=(const StropheStream&) = delete;

    // Starts connecting; false when the library would not even start.
    bool Connect();
    // Runs the library without waiting for the network, for as long as it
    // hands over stanzas, up to about `budget` of them. With `wait` false the
    // turn is skipped, and false returned, when another stream is inside the
    // library, so that a caller that must not wait never does. True when the
    // turn ran.
    bool Turn(bool wait = true, size_t budget = SIZE_MAX);
    // Hands well-formed XML text to the library as it is (no second parse).
    // False when the library is busy elsewhere and `wait` is false.
    bool SendRaw(const std::string& xml, bool wait = true);
    // Says goodbye; the stream is over once the library has closed it.
    void Disconnect();
    // Over at once, as timed out, unless it is over already; for an attempt
    // that took too long. The library's connection goes with the stream.
    void GiveUp();

    bool IsOver() const { return m_over; }
    bool IsSignedIn() const { return m_signedIn; }
    Ending HowItEnded() const;
    // The library's words for a certificate that did not verify.
    const std::string& CertificateProblem() const { return m_certificateProblem; }
    // The condition of the server's last refusal to sign us in ("temporary-auth-failure" ...).
    const std::string& SaslFailure() const { return m_saslFailure; }
    // The full address the server bound for this stream, once connected.
    const std::string& BoundJid() const { return m_boundJid; }
    // The stream's socket, once connected; -1 before.
    int Socket() const { return m_socket; }
    // True while the library holds stanzas it could not write yet.
    bool HasUnsentData() const;

    // What arrived since the last call, in order.
    std::vector<std::shared_ptr<const XmppElement>> TakeStanzas();

    // One element read from XML text by the library's parser, as a stream
    // would deliver it; nothing when the text is not one well-formed element.
    static std::optional<XmppElement> ParseElement(const std::string& xml);

    // Called by the library's callbacks; not for use by others.
    struct Callbacks;

private:
    // One turn of the library at a time per process: two streams signing in
    // at the same moment had their SCRAM proofs refused by the server. The
    // library's callbacks find their stream through `current`, set while
    // the lock is held.
    static std::mutex& LibraryLock();
    class InsideLibrary;

    // From the library's callback, once the roster has come.
    void SendPresence(_xmpp_conn_t* conn);

    std::unique_ptr<_xmpp_log_t> m_log;
    _xmpp_ctx_t* m_ctx = nullptr;
    _xmpp_conn_t* m_conn = nullptr;
    std::string m_host;
    unsigned short m_port = 0;
    std::string m_presence;

    bool m_over = false;
    bool m_streamOpen = false;
    bool m_signedIn = false;
    bool m_authenticationFailed = false;
    bool m_gaveUp = false;
    // The condition of the server's last SASL failure ("not-authorized" ...).
    std::string m_saslFailure;
    std::string m_certificateProblem;
    std::string m_boundJid;
    int m_socket = -1;
    std::vector<std::shared_ptr<const XmppElement>> m_stanzas;
};
