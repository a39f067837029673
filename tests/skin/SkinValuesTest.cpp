/*
 * Pins how skin text turns into numbers, rectangles, pairs and enum values, mostly at the edges,
 * where malformed text yields a fallback value.
 */
#include <gtest/gtest.h>

#include "skin/SkinValues.h"

using namespace SkinValues;

TEST(SkinValues, IntegersReadLikeStrtolAndSaturate)
{
    const struct { const char* text; int value; } cases[] = {
        {"12px", 12}, {"", 0}, {"abc", 0}, {"  -7", -7}, {"+5", 5}, {"3.9", 3},
        {"2147483647", 2147483647}, {"2147483648", 2147483647},
        {"-2147483649", -2147483647 - 1}, {"99999999999999999999999", 2147483647},
    };
    for ( const auto& c : cases )
        EXPECT_EQ(c.value, ReadInt(c.text)) << "text: '" << c.text << "'";
}

TEST(SkinValues, UnsignedReadLikeA32BitStrtoul)
{
    EXPECT_EQ(255u, ReadUnsigned("255"));
    EXPECT_EQ(0u, ReadUnsigned(""));
    // A minus sign wraps modulo 2^32, while 4294967296, one past the range, saturates instead of
    // wrapping to 0.
    EXPECT_EQ(0xFFFFFFFFu, ReadUnsigned("-1"));
    EXPECT_EQ(0xFFFFFFFEu, ReadUnsigned("-2"));
    EXPECT_EQ(0xFFFFFFFFu, ReadUnsigned("4294967296"));
    EXPECT_EQ(256u + 7u, ReadUnsigned("263"));
}

TEST(SkinValues, ListsFillMissingPartsWithZero)
{
    const wxSkinRect m = ReadMeasure("5,6");
    EXPECT_EQ(5, m.x); EXPECT_EQ(6, m.y); EXPECT_EQ(0, m.w); EXPECT_EQ(0, m.h);

    // An empty part keeps its place, so the values are 0, 2, 0, 4 and the fifth part is dropped.
    const wxSkinRect gaps = ReadMeasure(",2,,4,9");
    EXPECT_EQ(0, gaps.x); EXPECT_EQ(2, gaps.y); EXPECT_EQ(0, gaps.w); EXPECT_EQ(4, gaps.h);

    const wxSkinRect none = ReadMeasure("");
    EXPECT_EQ(0, none.x); EXPECT_EQ(0, none.h);

    // Empty text gives -1, -1, distinct from a lone comma, whose two empty parts read as 0.
    EXPECT_EQ(std::make_pair(-1, -1), ReadPair(""));
    EXPECT_EQ(std::make_pair(10, 0), ReadPair("10"));
    EXPECT_EQ(std::make_pair(3, 4), ReadPair("3,4"));
    EXPECT_EQ(std::make_pair(0, 0), ReadPair(","));
}

TEST(SkinValues, WordsAndNewlines)
{
    EXPECT_EQ(wxSKIN_TITLE_MIDDLE, ReadTitlePosition("MIDDLE"));
    EXPECT_EQ(wxSKIN_TITLE_RIGHT, ReadTitlePosition("Right"));
    EXPECT_EQ(wxSKIN_TITLE_LEFT, ReadTitlePosition("centre"));
    EXPECT_EQ(wxSKIN_ANCHOR_TOP_RIGHT, ReadAnchor("top_right"));
    EXPECT_EQ(wxSKIN_ANCHOR_ABSOLUTE, ReadAnchor("TOP"));
    // A doubled backslash is no escape: its first backslash stays and the second joins the n as a
    // newline.
    EXPECT_EQ("a\nb\\\nc", ExpandNewlines("a\\nb\\\\nc"));
}
