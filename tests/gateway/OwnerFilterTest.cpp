// Who the gateway obeys: its owners from any resource and in any letter
// case; each stranger is noted once.

#include "gateway/OwnerFilter.h"

#include <gtest/gtest.h>

namespace
{

// One filter judges the rows from top to bottom and remembers strangers between them, so their
// order matters: carol's first row is a NewStranger, and her later ones, under another resource or
// letter case, are KnownStranger.
TEST(OwnerFilterTest, ObeysOwnersAndNotesEachStrangerOnce)
{
    // This owner's É is one code point, while a row below spells it as e plus a combining accent;
    // both must match, yet plain "emile" must not.
    OwnerFilter filter({ "alice@example.org", "bob@example.org", wxString::FromUTF8("\u00C9mile@example.org") });
    // An address that merely begins with an owner's, or is only its name or domain, counts as a
    // stranger.
    const std::pair<const char*, OwnerFilter::Verdict> cases[] = {
        { "alice@example.org", OwnerFilter::Owner },
        { "alice@example.org/desk", OwnerFilter::Owner },
        { "ALICE@Example.ORG/Phone", OwnerFilter::Owner },
        { "bob@example.org/x", OwnerFilter::Owner },
        { "e\u0301MILE@example.org/x", OwnerFilter::Owner },
        { "emile@example.org", OwnerFilter::NewStranger },
        { "carol@example.org/one", OwnerFilter::NewStranger },
        { "carol@example.org/two", OwnerFilter::KnownStranger },
        { "Carol@example.org", OwnerFilter::KnownStranger },
        { "alice@example.org.evil.net", OwnerFilter::NewStranger },
        { "alice", OwnerFilter::NewStranger },
        { "example.org", OwnerFilter::NewStranger },
        { "alice@example.org.evil.net/x", OwnerFilter::KnownStranger },
    };
    for ( const auto& [jid, verdict] : cases )
        EXPECT_EQ(verdict, filter.Judge(Jid(wxString::FromUTF8(jid)))) << jid;
}

} // anonymous namespace
