#include "guibuilder/GbBaseItem.h"
#include "guibuilder/GbItemPool.h"
#include "guibuilder/GbParseBuffer.h"

#include <wx/defs.h>
#include <wx/log.h>

namespace
{

// Applies one border letter; false when the character is none.
bool ApplySide(wxChar c, int& sides)
{
    switch ( c )
    {
        case 'a':
            sides = wxALL;
            return true;
        case 'l':
            sides |= wxLEFT;
            return true;
        case 'r':
            sides |= wxRIGHT;
            return true;
        case 't':
            sides |= wxTOP;
            return true;
        case 'b':
            sides |= wxBOTTOM;
            return true;
        default:
            return false;
    }
}

bool ParseBorder(wxGbParseBuffer& buffer, wxGbFlags& flags)
{
    buffer.Advance();
    int border = 5;
    if ( buffer.Peek() >= '0' && buffer.Peek() <= '9' )
        buffer.ParseNumber(border);     // a number that does not fit leaves 0

    int sides = 0;
    bool gotSide = false;
    while ( ApplySide(buffer.Peek(), sides) )
    {
        gotSide = true;
        buffer.Advance();
    }
    if ( !gotSide )
    {
        wxGbLogParseError(buffer, "Missing border flags!");
        return false;
    }
    flags.flags = (flags.flags & ~wxALL) | sides;
    flags.border = border;
    return true;
}

// Applies one alignment character; false when the character is none. Each
// alignment replaces the one before: the last character of a run wins.
bool ApplyAlignment(wxChar c, int& flags)
{
    auto align = [&flags](int alignment) { flags = (flags & ~wxALIGN_MASK) | alignment; };
    switch ( c )
    {
        case '+':
            flags |= wxEXPAND;
            return true;
        case '-':
            align(wxALIGN_CENTER_HORIZONTAL);
            return true;
        case '/':
            align(wxALIGN_CENTER_VERTICAL);
            return true;
        case '<':
        case '^':
            align(wxALIGN_LEFT);     // wxALIGN_TOP alike: no bit at all
            return true;
        case '>':
            align(wxALIGN_RIGHT);
            return true;
        case '_':
            align(wxALIGN_BOTTOM);
            return true;
        case '|':
            // The language's centring is the bit wxCENTRE (0x0001), with every
            // alignment bit clear; not wxALIGN_CENTRE.
            align(wxCENTRE);
            return true;
        default:
            return false;
    }
}

} // anonymous namespace

wxGbBaseItem::wxGbBaseItem(const wxGbFlags& windowDefaults, const wxGbFlags& sizerDefaults)
    : m_windowDefaults(windowDefaults),
      m_sizerDefaults(sizerDefaults)
{
}

wxGbBaseItem::~wxGbBaseItem() = default;

bool wxGbBaseItem::Verify(const wxGbBaseItem* other) const
{
    if ( other && !m_label.IsEmpty() && m_label.IsSameAs(other->m_label) )
    {
        wxLogError("Label '%s' is defined more then once!", m_label.Get());
        return false;
    }
    return true;
}

bool wxGbBaseItem::ParseFlags(wxGbParseBuffer& buffer, wxGbFlags& flags, wxGbText& label)
{
    if ( buffer.Peek() == '.' && !ParseBorder(buffer, flags) )
        return false;

    while ( ApplyAlignment(buffer.Peek(), flags.flags) )
        buffer.Advance();

    if ( buffer.Peek() == ',' )
    {
        buffer.Advance();
        if ( !(buffer.Peek() >= '0' && buffer.Peek() <= '9') )
        {
            wxGbLogParseError(buffer, "Missing proportion number!");
            return false;
        }
        buffer.ParseNumber(flags.proportion);   // a number that does not fit leaves 0
    }

    if ( buffer.Peek() == ':' )
    {
        buffer.Advance();
        // A failed label fails the element, so the label may be read in place.
        if ( !buffer.ParseIdentifier(label) )
        {
            wxGbLogParseError(buffer, "Missing label at end of item");
            return false;
        }
    }
    return true;
}

void* wxGbBaseItem::operator new(size_t size)
{
    return wxGbItemPool::Allocate(size);
}

void wxGbBaseItem::operator delete(void* memory, size_t size)
{
    wxGbItemPool::Release(memory, size);
}
