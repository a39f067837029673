#pragma once

#include <wx/string.h>

#include <memory>

// A caption or label of a layout item. Most of them are spelled out in the
// layout exactly as they read, so the item refers to them where they stand in
// the builder's copy of the layout instead of copying each one while parsing.
// A text that differs from its spelling (escaped characters, joined parts, a
// generated caption) is held as a string of its own.
class wxGbText
{
public:
    wxGbText() = default;
    wxGbText(const wxGbText&) = delete;
    wxGbText& operator=(const wxGbText&) = delete;

    // Refers to characters that must outlive this text.
    void Refer(const wxChar* begin, size_t length)
    {
        if ( m_own )
            m_own.reset();
        m_begin = begin;
        m_length = length;
    }
    void Assign(const wxString& text);
    // The text as a string of its own, ready to have about `extra` more
    // characters added.
    wxString& Edit(size_t extra = 0);
    void Clear() { Refer(wxS(""), 0); }

    bool IsEmpty() const { return GetLength() == 0; }
    bool IsSameAs(const wxChar* chars, size_t length) const;
    bool IsSameAs(const wxString& other) const { return IsSameAs(other.wc_str(), other.length()); }
    bool IsSameAs(const wxGbText& other) const { return IsSameAs(other.GetChars(), other.GetLength()); }
    wxString Get() const { return wxString(GetChars(), GetLength()); }

    const wxChar* GetChars() const { return m_own ? m_own->wc_str() : m_begin; }
    size_t GetLength() const { return m_own ? m_own->length() : m_length; }

private:
    const wxChar* m_begin = wxS("");
    size_t m_length = 0;
    std::unique_ptr<wxString> m_own;
};
