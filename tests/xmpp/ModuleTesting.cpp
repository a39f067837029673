/*
 * Makes stanza elements for module tests, hands them to a module, and turns a disco#info answer
 * into plain lists. Element and Parsed give trees that Feed can wrap as a received stanza.
 */
#include "ModuleTesting.h"

#include "messaging/xmpp/StropheStream.h"

#include <gtest/gtest.h>

namespace TestingSupport
{

XmppElement Element(std::string name, std::vector<std::pair<std::string, std::string>> attributes,
                    std::vector<XmppElement> children)
{
    XmppElement element;
    element.name = std::move(name);
    element.attributes = std::move(attributes);
    element.children = std::move(children);
    return element;
}

XmppElement Parsed(const std::string& xml)
{
    std::optional<XmppElement> element = StropheStream::ParseElement(xml);
    // A failed EXPECT does not stop the test, so the code below still runs and must cope with
    // having no element.
    EXPECT_TRUE(element) << xml;
    return element.value_or(XmppElement());
}

bool Feed(XmppModule& module, const XmppElement& root, bool fromServer)
{
    // The stanza owns a copy of root. The sender comes from the stanza itself, while fromServer is
    // the caller's word and is not derived from it.
    const XmppStanza::Received stanza(std::make_shared<XmppElement>(root));
    return module.Handle(XmppInbound{ stanza, Jid(stanza.From()), fromServer });
}

Discovered Discover(const XmppElement& query)
{
    Discovered discovered;
    for ( const XmppElement& child : query.children )
    {
        if ( child.name == "identity" )
            discovered.identities.push_back({ child.Attribute("category").utf8_string(),
                                              child.Attribute("type").utf8_string(),
                                              child.Attribute("name").utf8_string() });
        else if ( child.name == "feature" )
            discovered.features.push_back(child.Attribute("var").utf8_string());
    }
    return discovered;
}

} // namespace TestingSupport
