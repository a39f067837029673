// The lexical layer: position counting, blanks and comments, numbers,
// identifiers, quoted texts and number pairs.

#include "guibuilder/GbParseBuffer.h"
#include "guibuilder/GbKinds.h"

#include <gtest/gtest.h>

// A carriage return and a line feed count as a row each, so a Windows line end moves down two
// rows. A tab is one column wide. Pos counts from 0, rows and columns from 1.
TEST(GbParseBuffer, CountsRowsAndColumnsWithCarriageReturnsAsRows)
{
    const wxString text("a\tb\r\nc");
    wxGbParseBuffer buffer(text);
    EXPECT_EQ(buffer.FormatPosition(), "At Row 1, Col 1 (Pos 0) - ");
    buffer.Advance(3);
    EXPECT_EQ(buffer.FormatPosition(), "At Row 1, Col 4 (Pos 3) - ");
    // Advance returns the last character it passed. Passing both line-end characters leads from
    // row 1 to row 3 and back to column 1.
    EXPECT_EQ(buffer.Advance(2), '\n');
    EXPECT_EQ(buffer.FormatPosition(), "At Row 3, Col 1 (Pos 5) - ");

    // Never past the end; the end reads as 0.
    EXPECT_EQ(buffer.Advance(10), 'c');
    // At the end a further Advance returns 0 and leaves the position at 6.
    EXPECT_EQ(buffer.Advance(), 0);
    EXPECT_EQ(buffer.Peek(), 0);
    EXPECT_EQ(buffer.FormatPosition(), "At Row 3, Col 2 (Pos 6) - ");
}

// The marks are set at 0 and 2. Restoring goes from 4 back to the inner mark at 2; committing
// drops the outer mark and keeps position 2 instead of returning to 0. The last restore has no
// pushed mark left and does not move.
TEST(GbParseBuffer, MarksRestoreOrCommitThePosition)
{
    const wxString text("abcdef");
    wxGbParseBuffer buffer(text);
    buffer.PushMark();
    buffer.Advance(2);
    buffer.PushMark();
    buffer.Advance(2);
    buffer.RestoreMark();
    EXPECT_EQ(buffer.Peek(), 'c');
    buffer.CommitMark();
    EXPECT_EQ(buffer.GetPosition(), 2);

    // The bottom mark stays.
    buffer.RestoreMark();
    EXPECT_EQ(buffer.GetPosition(), 2);
}

TEST(GbParseBuffer, SkipsBlanksAndComments)
{
    const struct
    {
        const char* text;
        wxChar next;
    } cases[] =
    {
        { " \t\r\n x", 'x' },
        { "/* a * b / c */x", 'x' },
        { " /**/ /* */\n/*/ still comment */x", 'x' },
        { "/* never closed x", 0 },
        { "\xEF\xBB\xBFx", 0xFEFF },        // a byte-order mark is no blank
        { "/ x", '/' },
    };
    for ( const auto& c : cases )
    {
        const wxString text = wxString::FromUTF8(c.text);
        wxGbParseBuffer buffer(text);
        buffer.SkipBlanks();
        EXPECT_EQ(int(buffer.Peek()), int(c.next)) << c.text;
    }
}

TEST(GbParseBuffer, ReadsNumbersAndIdentifiers)
{
    // The one variable serves three reads, so each starts with what the read before left in it.
    int value = -7;
    const wxString numberText("2147483647x");
    wxGbParseBuffer number(numberText);
    EXPECT_TRUE(number.ParseNumber(value));
    // This is the largest 32-bit int; the next case is larger by one and must fail.
    EXPECT_EQ(value, 2147483647);
    EXPECT_EQ(number.Peek(), 'x');

    const wxString tooBigText("2147483648x");
    wxGbParseBuffer tooBig(tooBigText);
    EXPECT_FALSE(tooBig.ParseNumber(value));
    // The variable held 2147483647 before, so the 0 shows that a failed read resets it. The flags
    // suffix relies on this: an oversized border or proportion counts as 0.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(tooBig.Peek(), 'x') << "the digits stay consumed";

    const wxString signedNumberText("-1");
    wxGbParseBuffer signedNumber(signedNumberText);
    // Numbers have no sign; the read stops at the minus.
    EXPECT_FALSE(signedNumber.ParseNumber(value));

    wxGbText identifier;
    // The old value shows that a read replaces the text, and further down that a failed read
    // empties it.
    identifier.Assign("old");
    const wxString nameText("_a9_b-c");
    wxGbParseBuffer name(nameText);
    EXPECT_TRUE(name.ParseIdentifier(identifier));
    // Underscores and digits belong to an identifier, a hyphen ends it.
    EXPECT_EQ(identifier.Get(), "_a9_b");

    const wxString digitFirstText("9a");
    wxGbParseBuffer digitFirst(digitFirstText);
    EXPECT_FALSE(digitFirst.ParseIdentifier(identifier));
    EXPECT_TRUE(identifier.IsEmpty());
}

TEST(GbParseBuffer, ReadsQuotedTextsWithBackslashes)
{
    // A backslash stands for the character after it, so "\n" gives the letter n and not a line
    // break. Comment signs inside quotes are plain text. A text that ends before its closing quote
    // fails, also when a backslash is its last character.
    const struct
    {
        const char* text;
        bool ok;
        const char* value;
    } cases[] =
    {
        { "''", true, "" },
        { "'it\\'s'", true, "it's" },
        { "'a\\\\b'", true, "a\\b" },
        { "'\\n'", true, "n" },
        { "'caf\xC3\xA9 /* */'", true, "caf\xC3\xA9 /* */" },
        { "'open", false, "" },
        { "'ends in \\", false, "" },
    };
    for ( const auto& c : cases )
    {
        wxGbText value;
        value.Assign("old");
        const wxString text = wxString::FromUTF8(c.text);
        wxGbParseBuffer buffer(text);
        EXPECT_EQ(buffer.ParseQuoted(value), c.ok) << c.text;
        // After a failure the value is left open, so it is compared for successful reads alone.
        if ( c.ok )
        {
            EXPECT_EQ(value.Get().utf8_string(), c.value) << c.text;
        }
    }
}

TEST(GbParseBuffer, AppendsQuotedTextsToReadOnes)
{
    // The first part is read in place, the later ones join it.
    const wxString text("'ab' 'c\\'d' '' 'e'");
    wxGbParseBuffer buffer(text);
    wxGbText value;
    for ( int part = 0; part < 4; ++part )
    {
        // AppendQuoted is called at an opening quote, so the blanks between the parts are skipped
        // first.
        buffer.SkipBlanks();
        ASSERT_TRUE(buffer.AppendQuoted(value)) << part;
    }
    // The parts ab, c'd, an empty one and e are joined with nothing between them. Text controls
    // build on this and add their own line breaks where needed.
    EXPECT_EQ(value.Get(), "abc'de");
    EXPECT_TRUE(buffer.AtEnd());
}

TEST(GbParseBuffer, ReadsOverZeroCharactersInsideTheText)
{
    // A 0 inside the text is an ordinary character, not its end.
    const wxString quoted(wxString("'a") + wxUniChar(0) + "b' x");
    // The zero is inserted as a wxUniChar because a C string literal would end there.
    wxGbParseBuffer quotedBuffer(quoted);
    wxGbText value;
    ASSERT_TRUE(quotedBuffer.ParseQuoted(value));
    EXPECT_EQ(value.Get(), wxString("a") + wxUniChar(0) + "b");
    quotedBuffer.SkipBlanks();
    EXPECT_EQ(quotedBuffer.Peek(), 'x');

    const wxString comment(wxString("/* ") + wxUniChar(0) + " */x");
    wxGbParseBuffer commentBuffer(comment);
    commentBuffer.SkipBlanks();
    EXPECT_EQ(commentBuffer.Peek(), 'x');

    const wxString unclosed(wxString("'a") + wxUniChar(0));
    wxGbParseBuffer unclosedBuffer(unclosed);
    EXPECT_FALSE(unclosedBuffer.ParseQuoted(value));
    // Peek gives 0 both for a zero character and at the end, so AtEnd is what tells the two apart.
    // Here the zero is the last character and is read before the end is reached.
    EXPECT_TRUE(unclosedBuffer.AtEnd());
}

// One number of the pair is enough, and -1 stands for the missing one; without either number the
// read fails. An oversized second number fails the pair although the first has been stored.
TEST(GbParseBuffer, ReadsNumberPairs)
{
    const struct
    {
        const char* text;
        bool ok;
        int first;
        int second;
        wxChar next;
    } cases[] =
    {
        { "3,4)", true, 3, 4, ')' },
        { "3)", true, 3, -1, ')' },
        { ",4)", true, -1, 4, ')' },
        { "3,)", true, 3, -1, ')' },        // the trailing comma is consumed
        { ",)", false, -1, -1, ')' },
        { ")", false, -1, -1, ')' },
        { "3,99999999999)", false, 3, -1, ')' },
    };
    for ( const auto& c : cases )
    {
        int first = -1;
        int second = -1;
        const wxString text(c.text);
        wxGbParseBuffer buffer(text);
        EXPECT_EQ(buffer.ParseNumberPair(first, second), c.ok) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        // On failure second and the position are not checked, so the values for them in the
        // failing rows have no effect.
        if ( c.ok )
        {
            EXPECT_EQ(second, c.second) << c.text;
            EXPECT_EQ(buffer.Peek(), c.next) << c.text;
        }
    }
}

// Sizer letters count in either case, while T for a notebook is accepted as a capital only. A
// quote after H or V makes the sizer a static box. T is no sizer, so it is found among the window
// starts.
TEST(GbParseBuffer, ClassifiesSizerHeadsAndWindowStarts)
{
    auto kindOf = [](const char* start)
    {
        const wxString text(start);
        return wxGbParseBuffer(text).PeekSizerKind();
    };
    auto isWindowStart = [](const char* start)
    {
        const wxString text(start);
        return wxGbParseBuffer(text).IsWindowStart();
    };

    const struct
    {
        const char* text;
        int kind;
    } sizers[] =
    {
        { "H{", wxGB_SIZER_HBOX }, { "v{", wxGB_SIZER_VBOX }, { "f(", wxGB_SIZER_FLEXGRID },
        { "G(", wxGB_SIZER_GRID }, { "h'", wxGB_SIZER_HSTATICBOX }, { "V'", wxGB_SIZER_VSTATICBOX },
        { "T{", wxGB_SIZER_NONE }, { "", wxGB_SIZER_NONE },
    };
    for ( const auto& c : sizers )
        EXPECT_EQ(kindOf(c.text), c.kind) << c.text;

    for ( const char* start : { "$", "'", "#", "[", "(", "<", "T" } )
        EXPECT_TRUE(isWindowStart(start)) << start;
    // A brace or a sizer letter starts no window, and neither does the end of the text.
    for ( const char* other : { "t", "{", "H", "" } )
        EXPECT_FALSE(isWindowStart(other)) << other;
}
