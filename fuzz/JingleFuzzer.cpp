// Hostile Jingle stanzas: any text, read as the stream's parser would, goes to
// a session module on the answering side (from an accepted gateway, with a
// session already under way) and through the description reader. What the
// program writes back from what it read must always be well-formed XML.

#include "FuzzSupport.h"

#include "messaging/xmpp/StropheStream.h"
#include "messaging/xmpp/XmppJingleModule.h"

#include <cstdio>
#include <cstdlib>

namespace
{

class Outlet : public XmppOutlet
{
public:
    void Send(const std::string& xml) override { CheckWellFormed(xml); }
    wxString NextId(const char*) override { return "id"; }
    const Jid& Me() const override { return m_me; }
    void DropStream(const wxString&) override {}

    static void CheckWellFormed(const std::string& xml)
    {
        if ( !StropheStream::ParseElement(xml) )
        {
            std::fprintf(stderr, "not well-formed: %s\n", xml.c_str());
            std::abort();
        }
    }

private:
    Jid m_me{ "panel@localhost" };
};

} // anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Prepare();
    const std::optional<XmppElement> root = StropheStream::ParseElement(std::string(reinterpret_cast<const char*>(data), size));
    if ( !root )
        return 0;

    Outlet outlet;
    XmppJingleModule* module = nullptr;
    XmppJingleModule::Hooks hooks;
    hooks.accepts = [](const Jid&) { return true; };
    hooks.offered = [&module](const XmppJingleModule::Session& session, const SessionDescription& offer)
    {
        module->Accept(session.sid, offer);
    };
    XmppJingleModule jingle(outlet, hooks);
    module = &jingle;
    const XmppStanza::Received stanza(std::make_shared<XmppElement>(*root));
    jingle.Handle(XmppInbound{ stanza, Jid(stanza.From()), false });

    if ( const XmppElement* element = stanza.Child("jingle", Jingle::Ns) )
    {
        for ( const Jingle::Side side : { Jingle::Side::Initiator, Jingle::Side::Responder } )
        {
            const SessionDescription read = Jingle::ReadContents(*element, side);
            Outlet::CheckWellFormed("<jingle xmlns='urn:xmpp:jingle:1'>" + Jingle::ContentsXml(read, side) + "</jingle>");
        }
    }
    return 0;
}
