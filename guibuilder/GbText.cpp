/*
 * Switches a text from borrowed characters to a string of its own, and compares either form.
 */
#include "guibuilder/GbText.h"

#include <algorithm>

void wxGbText::Assign(const wxString& text)
{
    m_own.reset(new wxString(text));
}

wxString& wxGbText::Edit(size_t extra)
{
    if ( !m_own )
    {
        m_own.reset(new wxString);
        m_own->reserve(m_length + extra);
        m_own->append(m_begin, m_length);
        // The borrowed characters are already copied; from here on the getters read m_own.
        m_begin = wxS("");
        m_length = 0;
    }
    return *m_own;
}

bool wxGbText::IsSameAs(const wxChar* chars, size_t length) const
{
    return GetLength() == length && std::equal(chars, chars + length, GetChars());
}
