#pragma once

#include "guibuilder/GbFlags.h"
#include "guibuilder/GbText.h"

#include <wx/string.h>

#include <vector>

class wxGbParseBuffer;

// What sizer and window items of a parsed layout have in common: where the item
// sits in its sizer, its label, its caption and the defaults it hands on to the
// elements created inside it.
class wxGbBaseItem
{
public:
    wxGbBaseItem(const wxGbFlags& windowDefaults, const wxGbFlags& sizerDefaults);
    virtual ~wxGbBaseItem();
    wxGbBaseItem(const wxGbBaseItem&) = delete;
    wxGbBaseItem& operator=(const wxGbBaseItem&) = delete;

    // Items come from wxGbItemPool: a layout creates many small ones at once.
    static void* operator new(size_t size);
    static void operator delete(void* memory, size_t size);

    // With no other item, checks this item alone; otherwise checks that the two
    // do not clash. Logs what is wrong.
    virtual bool Verify(const wxGbBaseItem* other) const;
    // Appends this item and everything below it, in pre-order.
    virtual void Collect(std::vector<wxGbBaseItem*>& items) = 0;

    // Reads a flags suffix ("." border, alignment characters, "," proportion,
    // ":" label) into the given record and label.
    static bool ParseFlags(wxGbParseBuffer& buffer, wxGbFlags& flags, wxGbText& label);

    const wxGbFlags& GetFlags() const { return m_flags; }
    wxString GetLabel() const { return m_label.Get(); }
    bool HasLabel() const { return !m_label.IsEmpty(); }
    bool HasLabel(const wxString& label) const { return m_label.IsSameAs(label); }
    wxString GetText() const { return m_text.Get(); }
    const wxGbFlags& GetWindowDefaults() const { return m_windowDefaults; }
    const wxGbFlags& GetSizerDefaults() const { return m_sizerDefaults; }

protected:
    wxGbFlags m_flags;
    wxGbText m_label;
    wxGbFlags m_windowDefaults;
    wxGbFlags m_sizerDefaults;
    wxGbText m_text;
};
