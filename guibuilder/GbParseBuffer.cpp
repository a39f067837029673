#include "guibuilder/GbParseBuffer.h"
#include "guibuilder/GbKinds.h"

#include <wx/log.h>

#include <limits>

namespace
{

bool IsBlank(wxChar c)
{
    return c == 9 || c == 32 || c == 10 || c == 13;
}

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
    : m_text(text),
      m_chars(m_text.wc_str()),
      m_length(m_text.length())
{
    m_marks.reserve(64);
    m_marks.push_back(Mark{0, 1, 1});
}

wxGbParseBuffer::~wxGbParseBuffer() = default;

wxChar wxGbParseBuffer::Advance(int count)
{
    Mark& mark = m_marks.back();
    wxChar last = 0;
    for ( ; count > 0 && size_t(mark.pos) < m_length; --count )
    {
        last = m_chars[mark.pos++];
        if ( last == 10 || last == 13 )
        {
            mark.col = 1;
            ++mark.row;
        }
        else
        {
            ++mark.col;
        }
    }
    return last;
}

void wxGbParseBuffer::SkipBlanks()
{
    for ( ;; )
    {
        const wxChar c = Peek();
        if ( IsBlank(c) )
        {
            Advance();
        }
        else if ( c == '/' && Peek(1) == '*' )
        {
            Advance(2);
            while ( !AtEnd() && !(Peek() == '*' && Peek(1) == '/') )
                Advance();
            Advance(2);
        }
        else
        {
            return;
        }
    }
}

void wxGbParseBuffer::PushMark()
{
    m_marks.push_back(m_marks.back());
}

void wxGbParseBuffer::RestoreMark()
{
    if ( m_marks.size() > 1 )
        m_marks.pop_back();
}

void wxGbParseBuffer::CommitMark()
{
    if ( m_marks.size() > 1 )
    {
        const Mark kept = m_marks.back();
        m_marks.pop_back();
        m_marks.back() = kept;
    }
}

wxString wxGbParseBuffer::FormatPosition() const
{
    return wxString::Format("At Row %i, Col %i (Pos %i) - ", Top().row, Top().col, Top().pos);
}

bool wxGbParseBuffer::ParseNumber(int& value)
{
    if ( !IsDigit(Peek()) )
        return false;

    long long number = 0;
    bool fits = true;
    while ( IsDigit(Peek()) )
    {
        const int digit = Advance() - '0';
        if ( fits )
        {
            number = number * 10 + digit;
            fits = number <= std::numeric_limits<int>::max();
        }
    }
    value = fits ? int(number) : 0;
    return fits;
}

bool wxGbParseBuffer::ParseIdentifier(wxString& identifier)
{
    identifier.clear();
    if ( !IsIdentifierStart(Peek()) )
        return false;

    const int start = GetPosition();
    while ( IsIdentifierStart(Peek()) || IsDigit(Peek()) )
        Advance();
    identifier.assign(m_chars + start, GetPosition() - start);
    return true;
}

bool wxGbParseBuffer::ParseQuoted(wxString& text)
{
    text.clear();
    if ( Peek() != '\'' )
        return false;
    Advance();

    for ( ;; )
    {
        // Copy each run without escapes in one go; the text may be large.
        const int start = GetPosition();
        while ( !AtEnd() && Peek() != '\'' && Peek() != '\\' )
            Advance();
        text.append(m_chars + start, GetPosition() - start);

        if ( AtEnd() )
            return false;
        if ( Advance() == '\'' )
            return true;
        // A backslash: the next character is taken literally.
        if ( AtEnd() )
            return false;
        text += Advance();
    }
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

int wxGbParseBuffer::PeekSizerKind() const
{
    const bool labelled = Peek(1) == '\'';
    switch ( Peek() )
    {
        case 'H': case 'h':
            return labelled ? wxGB_SIZER_HSTATICBOX : wxGB_SIZER_HBOX;
        case 'V': case 'v':
            return labelled ? wxGB_SIZER_VSTATICBOX : wxGB_SIZER_VBOX;
        case 'F': case 'f':
            return wxGB_SIZER_FLEXGRID;
        case 'G': case 'g':
            return wxGB_SIZER_GRID;
        default:
            return wxGB_SIZER_NONE;
    }
}

bool wxGbParseBuffer::IsWindowStart() const
{
    switch ( Peek() )
    {
        case '$': case '\'': case '#': case '[': case '(': case '<': case 'T':
            return true;
        default:
            return false;
    }
}

void wxGbLogParseError(const wxGbParseBuffer& buffer, const wxString& message)
{
    wxLogError("%s", buffer.FormatPosition() + message);
}
