// Addresses: how they split, and when two of them are one contact.

#include "messaging/Jid.h"

#include <gtest/gtest.h>

TEST(JidTest, SplitsIntoItsParts)
{
    struct Case { const char* text; const char* local; const char* domain; const char* resource; const char* bare; };
    // The first slash ends the address and the rest is resource, so the "@" is looked for only
    // before it: "a@b/c@d/e" gives "a", "b" and "c@d/e". Without an "@" the text before the slash
    // is all domain, and the local part is empty.
    const Case cases[] = {
        { "alice@example.org", "alice", "example.org", "", "alice@example.org" },
        { "Alice@Example.org/Phone", "Alice", "Example.org", "Phone", "Alice@Example.org" },
        { "example.org", "", "example.org", "", "example.org" },
        { "example.org/admin", "", "example.org", "admin", "example.org" },
        // A resource may hold the separators itself.
        { "a@b/c@d/e", "a", "b", "c@d/e", "a@b" },
        { "gateway1", "", "gateway1", "", "gateway1" },
        { "", "", "", "", "" },
    };
    for ( const Case& c : cases )
    {
        const Jid jid(c.text);
        EXPECT_EQ(c.local, jid.Local()) << c.text;
        EXPECT_EQ(c.domain, jid.Domain()) << c.text;
        EXPECT_EQ(c.resource, jid.Resource()) << c.text;
        EXPECT_EQ(c.bare, jid.Bare()) << c.text;
        EXPECT_EQ(wxString(c.text), jid.Full()) << c.text;
    }
    EXPECT_TRUE(Jid("").IsEmpty());
    EXPECT_FALSE(Jid("x").IsEmpty());
}

TEST(JidTest, OneContactWhateverTheCaseAndResource)
{
    struct Case { const char* a; const char* b; bool same; };
    // The last row needs more than case folding: "e" followed by a combining acute accent is two
    // code points, while the other side has the single precomposed letter, so both must first be
    // brought to one form.
    const Case cases[] = {
        { "gate@example.org", "GATE@Example.ORG", true },
        { "gate@example.org/cam", "gate@example.org/desk", true },
        { "gate@example.org", "gate@example.org/desk", true },
        { "Gateway1", "gateway1", true },
        { "gate@example.org", "gate2@example.org", false },
        { "gate@example.org", "gate@example.net", false },
        { "gate@example.org", "example.org", false },
        // Case folding goes beyond ASCII.
        { "\xC3\x89mile@example.org", "\xC3\xA9mile@example.org", true },
        { "e\xCC\x81mile@example.org", "\xC3\xA9mile@example.org", true },
    };
    for ( const Case& c : cases )
    {
        // The literals hold UTF-8 bytes; the plain conversion from char* would read them in the
        // current locale's encoding.
        const wxString a = wxString::FromUTF8(c.a);
        const wxString b = wxString::FromUTF8(c.b);
        EXPECT_EQ(c.same, Jid(a).SameContact(b)) << c.a << " / " << c.b;
        // SameContact() and ContactKey() have to agree, so that a lookup by key finds the same
        // contact as a direct comparison, and different contacts do not share a key.
        EXPECT_EQ(c.same, ContactKey(a) == ContactKey(b)) << c.a << " / " << c.b;
    }
}
