#pragma once

#include <wx/string.h>

#include <vector>

// The reading position over one layout text, with a stack of marks so that
// every element can be tried and undone (backtracking recursive descent).
class wxGbParseBuffer
{
public:
    // Sizers may nest this deep (panels and notebook pages nest only through
    // sizers); deeper texts are refused so that parsing cannot exhaust the stack.
    static const int MaxNesting = 100;

    explicit wxGbParseBuffer(const wxString& text);
    virtual ~wxGbParseBuffer();

    // The character n places after the current position, 0 at or past the end.
    wxChar Peek(int n = 0) const
    {
        const size_t at = size_t(Top().pos) + n;
        return at < m_length ? m_chars[at] : wxChar(0);
    }
    bool AtEnd() const { return size_t(Top().pos) >= m_length; }
    int GetPosition() const { return Top().pos; }

    wxChar Advance(int count = 1);
    void SkipBlanks();

    void PushMark();
    void RestoreMark();
    void CommitMark();

    wxString FormatPosition() const;

    bool ParseNumber(int& value);
    bool ParseIdentifier(wxString& identifier);
    bool ParseQuoted(wxString& text);
    // Leaves an output untouched when its number is absent.
    bool ParseNumberPair(int& first, int& second);

    int PeekSizerKind() const;
    bool IsWindowStart() const;

    // Counts one more level of sizer nesting; false when that exceeds MaxNesting.
    bool EnterNesting() { return ++m_nesting <= MaxNesting; }
    void LeaveNesting() { --m_nesting; }

private:
    struct Mark
    {
        int pos;
        int row;
        int col;
    };

    const Mark& Top() const { return m_marks.back(); }

    const wxString m_text;
    const wxChar* m_chars;
    size_t m_length;
    std::vector<Mark> m_marks;
    int m_nesting = 0;
};

// Logs a parse message prefixed with the buffer's current position.
void wxGbLogParseError(const wxGbParseBuffer& buffer, const wxString& message);
