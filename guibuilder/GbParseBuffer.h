#pragma once

#include "guibuilder/GbKinds.h"
#include "guibuilder/GbText.h"

#include <wx/string.h>

#include <vector>

// The reading position over one layout text, with a stack of marks so that
// every element can be tried and undone (backtracking recursive descent).
// Marks hold only positions: rows and columns are worked out when a message
// needs them, which keeps the reading itself to a pointer walk.
class wxGbParseBuffer
{
public:
    // Sizers may nest this deep (panels and notebook pages nest only through
    // sizers); deeper texts are refused so that parsing cannot exhaust the stack.
    static const int MaxNesting = 100;

    // Reads the text in place: it must outlive the buffer. The scanning loops
    // stop at the text's terminating 0 instead of counting the length.
    explicit wxGbParseBuffer(const wxString& text);
    explicit wxGbParseBuffer(wxString&& text) = delete;
    virtual ~wxGbParseBuffer();

    // The character at the current position, 0 at the end: the text's own
    // terminating 0 lies there.
    wxChar Peek() const { return m_chars[m_pos]; }
    // The character n places after the current position, 0 at or past the end.
    wxChar Peek(int n) const
    {
        const size_t at = m_pos + n;
        return at < m_length ? m_chars[at] : wxChar(0);
    }
    bool AtEnd() const { return m_pos >= m_length; }
    int GetPosition() const { return int(m_pos); }

    // Moves forward over up to count characters; returns the last one passed,
    // 0 if already at the end.
    wxChar Advance(int count = 1)
    {
        if ( AtEnd() )
            return 0;
        m_pos = m_pos + count < m_length ? m_pos + count : m_length;
        return m_chars[m_pos - 1];
    }
    void SkipBlanks()
    {
        // Most calls find no blank at all.
        if ( IsBlank(Peek()) || Peek() == '/' )
            SkipBlanksAndComments();
    }

    void PushMark() { m_marks.push_back(m_pos); }
    void RestoreMark()
    {
        if ( !m_marks.empty() )
        {
            m_pos = m_marks.back();
            m_marks.pop_back();
        }
    }
    void CommitMark()
    {
        if ( !m_marks.empty() )
            m_marks.pop_back();
    }

    // "At Row r, Col c (Pos p) - " for the current position. A line feed and
    // a carriage return each start a new row.
    wxString FormatPosition() const;

    bool ParseNumber(int& value);
    // Identifiers and quoted texts refer into the text where they can.
    bool ParseIdentifier(wxGbText& identifier);
    bool ParseQuoted(wxGbText& text);
    // As ParseQuoted, but adds the quoted text to what the output holds.
    bool AppendQuoted(wxGbText& text);
    // Leaves an output untouched when its number is absent.
    bool ParseNumberPair(int& first, int& second);

    int PeekSizerKind() const;
    bool IsWindowStart() const;

    // Counts one more level of sizer nesting; false when that exceeds MaxNesting.
    bool EnterNesting() { return ++m_nesting <= MaxNesting; }
    void LeaveNesting() { --m_nesting; }

    static bool IsBlank(wxChar c)
    {
        // Tab, line feed, carriage return and space, tested at once.
        const unsigned long long blanks = (1ULL << 9) | (1ULL << 10) | (1ULL << 13) | (1ULL << 32);
        return unsigned(c) <= 32 && ((blanks >> unsigned(c)) & 1);
    }

private:
    void SkipBlanksAndComments();
    // Moves to the next quote or backslash, or to the end.
    void SkipToQuoteOrEscape();

    const wxChar* m_chars;
    size_t m_length;
    // The current position; the saved positions of the attempts under way
    // lie on the mark stack beneath it.
    size_t m_pos = 0;
    std::vector<size_t> m_marks;
    int m_nesting = 0;
    // Positions of every line break, found on the first message.
    mutable std::vector<size_t> m_lineBreaks;
    mutable bool m_lineBreaksFound = false;
};

// Asked before every element, so kept inline.
inline int wxGbParseBuffer::PeekSizerKind() const
{
    switch ( Peek() )
    {
        case 'H': case 'h':
            return Peek(1) == '\'' ? wxGB_SIZER_HSTATICBOX : wxGB_SIZER_HBOX;
        case 'V': case 'v':
            return Peek(1) == '\'' ? wxGB_SIZER_VSTATICBOX : wxGB_SIZER_VBOX;
        case 'F': case 'f':
            return wxGB_SIZER_FLEXGRID;
        case 'G': case 'g':
            return wxGB_SIZER_GRID;
        default:
            return wxGB_SIZER_NONE;
    }
}

inline bool wxGbParseBuffer::IsWindowStart() const
{
    switch ( Peek() )
    {
        case '$': case '\'': case '#': case '[': case '(': case '<': case 'T':
            return true;
        default:
            return false;
    }
}

// Logs a parse message prefixed with the buffer's current position.
void wxGbLogParseError(const wxGbParseBuffer& buffer, const wxString& message);
