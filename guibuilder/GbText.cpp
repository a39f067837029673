#include "guibuilder/GbText.h"

#include <algorithm>

void wxGbText::Refer(const wxChar* begin, size_t length)
{
    m_own.reset();
    m_begin = begin;
    m_length = length;
}

void wxGbText::Assign(const wxString& text)
{
    Edit() = text;
}

wxString& wxGbText::Edit()
{
    if ( !m_own )
    {
        m_own.reset(new wxString(m_begin, m_length));
        m_begin = wxS("");
        m_length = 0;
    }
    return *m_own;
}

void wxGbText::Clear()
{
    Refer(wxS(""), 0);
}

bool wxGbText::IsSameAs(const wxChar* chars, size_t length) const
{
    return Length() == length && std::equal(chars, chars + length, Chars());
}
