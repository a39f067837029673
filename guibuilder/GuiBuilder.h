#pragma once

#include "guibuilder/GbFlags.h"
#include "guibuilder/GbSizerItem.h"
#include "guibuilder/GbWindowItem.h"
#include "guibuilder/GbWindowStub.h"

#include <wx/string.h>

#include <vector>

class wxSizer;
class wxWindow;

// Builds a window's sizers and controls from a layout text. Use it as:
// construct with the text, Parse, register the windows created elsewhere that
// the text names (HasLabel, RegisterStub), Realize, then install GetTopSizer().
// The builder owns its item tree and registrations, never the windows and
// sizers it creates.
class wxGuiBuilder
{
public:
    explicit wxGuiBuilder(const wxString& layout);
    ~wxGuiBuilder();
    wxGuiBuilder(const wxGuiBuilder&) = delete;
    wxGuiBuilder& operator=(const wxGuiBuilder&) = delete;

    bool Parse(wxWindow* topWindow, int firstId = -1, bool reparse = true);
    bool HasLabel(const wxString& label) const;
    bool RegisterStub(const wxGbWindowStub& stub);
    bool Realize(wxWindow* topWindow, int firstId = -1, bool reparse = false);
    wxSizer* GetTopSizer() const { return m_topSizer; }

    // Parses the text into a new tree; needs no window, so tools can check a
    // layout without a display.
    bool ParseTopSizer();
    // The parsed tree, or none.
    const wxGbSizerItem* GetTopItem() const { return m_topItem; }

    // Used by the items while they are realised.
    int GetWindowId(const wxString& label);
    bool FindRegistration(const wxString& label, wxSize& size, long& style) const;
    void SetCreationError() { m_creationError = true; }

private:
    void Reset(int firstId);
    bool PrepareTree(wxWindow* topWindow, int firstId, bool reparse);
    void CollectItems();
    void Clear();
    void BindStubs();
    bool Verify() const;
    void AssignPointers();
    bool CheckStub(const wxGbWindowStub& stub) const;
    wxGbWindowItem* FindWindowItem(const wxString& label) const;

    std::vector<wxGbBaseItem*> m_items;
    std::vector<wxGbRegWindowBase*> m_registrations;
    wxString m_layout;
    wxGbSizerItem* m_topItem = nullptr;
    int m_nextId = -1;
    bool m_creationError = false;
    wxGbFlags m_windowDefaults;
    wxGbFlags m_sizerDefaults;
    wxSizer* m_topSizer = nullptr;
};
