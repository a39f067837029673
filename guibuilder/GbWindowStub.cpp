/*
 * Keeps registrations as plain records of label, size, style and id; a window stub computes its id
 * from its label.
 */
#include "guibuilder/GbWindowStub.h"

wxGbRegWindowBase::wxGbRegWindowBase(const wxString& label, const wxSize& size, long style, int id)
    : m_label(label),
      m_size(size),
      m_style(style),
      m_id(id)
{
}

wxGbRegWindowBase::~wxGbRegWindowBase() = default;

wxGbWindowStub::wxGbWindowStub(const wxString& label, wxWindow* window)
    : wxGbRegWindowBase(label, wxDefaultSize, 0, IdFromLabel(label)),
      m_window(window)
{
}

bool wxGbWindowStub::Assign(wxGbWindowItem*)
{
    // The window was placed when the substitute was realised.
    return true;
}

int wxGbWindowStub::IdFromLabel(const wxChar* chars, size_t length)
{
    int sum = 0;
    // For ab the sum is 97 + 98 = 195; a character of 0xE9 counts as -23, so a sum can be
    // negative.
    for ( size_t i = 0; i < length; ++i )
        sum += static_cast<signed char>(chars[i] & 0xFF);
    return sum;
}
