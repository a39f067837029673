#include "guibuilder/GbParseBuffer.h"

#include <wx/log.h>

#include <algorithm>
#include <limits>

namespace
{

bool IsDigit(wxChar c)
{
    return c >= '0' && c <= '9';
}

bool IsIdentifierStart(wxChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

} // anonymous namespace

wxGbParseBuffer::wxGbParseBuffer(const wxString& text)
    : m_chars(text.wc_str()),
      m_length(text.length())
{
    m_marks.reserve(64);
}

wxGbParseBuffer::~wxGbParseBuffer() = default;

void wxGbParseBuffer::SkipBlanksAndComments()
{
    const wxChar* at = m_chars + m_pos;
    const wxChar* const end = m_chars + m_length;
    for ( ;; )
    {
        // Indentation makes up most blanks: spaces get the shortest loop.
        while ( *at == ' ' )
            ++at;
        if ( IsBlank(*at) )
        {
            ++at;
            continue;
        }
        if ( at[0] != '/' || at[1] != '*' )
            break;
        // A comment may hold a 0 of its own: only the end stops it.
        at += 2;
        while ( at < end && !(at[0] == '*' && at + 1 < end && at[1] == '/') )
            ++at;
        at = at < end ? at + 2 : end;
    }
    m_pos = at - m_chars;
}

wxString wxGbParseBuffer::FormatPosition() const
{
    if ( !m_lineBreaksFound )
    {
        for ( size_t i = 0; i < m_length; ++i )
        {
            if ( m_chars[i] == 10 || m_chars[i] == 13 )
                m_lineBreaks.push_back(i);
        }
        m_lineBreaksFound = true;
    }
    // Rows passed: the line breaks before the position; the column counts
    // from the character after the last of them.
    const auto next = std::lower_bound(m_lineBreaks.begin(), m_lineBreaks.end(), m_pos);
    const size_t rowsPassed = next - m_lineBreaks.begin();
    const size_t rowStart = rowsPassed ? *(next - 1) + 1 : 0;
    return wxString::Format("At Row %i, Col %i (Pos %i) - ",
                            int(rowsPassed + 1), int(m_pos - rowStart + 1), int(m_pos));
}

bool wxGbParseBuffer::ParseNumber(int& value)
{
    if ( !IsDigit(Peek()) )
        return false;

    // The loops here work on a local position, which the compiler can keep
    // in a register.
    size_t at = m_pos;
    long long number = 0;
    bool fits = true;
    for ( ; IsDigit(m_chars[at]); ++at )
    {
        if ( fits )
        {
            number = number * 10 + (m_chars[at] - '0');
            fits = number <= std::numeric_limits<int>::max();
        }
    }
    m_pos = at;
    value = fits ? int(number) : 0;
    return fits;
}

bool wxGbParseBuffer::ParseIdentifier(wxGbText& identifier)
{
    identifier.Clear();
    if ( !IsIdentifierStart(Peek()) )
        return false;

    const size_t start = m_pos;
    size_t at = start;
    while ( IsIdentifierStart(m_chars[at]) || IsDigit(m_chars[at]) )
        ++at;
    m_pos = at;
    identifier.Refer(m_chars + start, at - start);
    return true;
}

bool wxGbParseBuffer::ParseQuoted(wxGbText& text)
{
    text.Clear();
    return AppendQuoted(text);
}

bool wxGbParseBuffer::AppendQuoted(wxGbText& text)
{
    if ( Peek() != '\'' )
        return false;
    Advance();

    // Mostly the text is one run up to its closing quote, read in place.
    size_t start = m_pos;
    SkipToQuoteOrEscape();
    if ( Peek() == '\'' && text.IsEmpty() )
    {
        text.Refer(m_chars + start, m_pos - start);
        Advance();
        return true;
    }

    wxString& own = text.Edit(m_pos - start);
    for ( ;; )
    {
        own.append(m_chars + start, m_pos - start);
        if ( AtEnd() )
            return false;
        if ( Advance() == '\'' )
            return true;
        // A backslash: the next character is taken literally.
        if ( AtEnd() )
            return false;
        own += Advance();
        start = m_pos;
        SkipToQuoteOrEscape();
    }
}

void wxGbParseBuffer::SkipToQuoteOrEscape()
{
    size_t at = m_pos;
    for ( ;; ++at )
    {
        const wxChar c = m_chars[at];
        if ( c == '\'' || c == '\\' || (c == 0 && at >= m_length) )
            break;
    }
    m_pos = at;
}

bool wxGbParseBuffer::ParseNumberPair(int& first, int& second)
{
    bool gotNumber = false;
    if ( IsDigit(Peek()) )
    {
        if ( !ParseNumber(first) )
            return false;
        gotNumber = true;
    }
    if ( Peek() == ',' )
    {
        Advance();
        if ( IsDigit(Peek()) )
        {
            if ( !ParseNumber(second) )
                return false;
            gotNumber = true;
        }
    }
    return gotNumber;
}

void wxGbLogParseError(const wxGbParseBuffer& buffer, const wxString& message)
{
    wxLogError("%s", buffer.FormatPosition() + message);
}
