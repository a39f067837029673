#pragma once

#include "guibuilder/GbBaseItem.h"
#include "guibuilder/GbKinds.h"

#include <vector>

class wxGbSizerItem;
class wxGuiBuilder;
class wxWindow;

// A window element of a layout: a control, a panel with its own sizer, a
// notebook with its pages, a spacer, or a substitute for a window created
// elsewhere.
class wxGbWindowItem : public wxGbBaseItem
{
public:
    using wxGbBaseItem::wxGbBaseItem;
    ~wxGbWindowItem() override;

    bool Verify(const wxGbBaseItem* other) const override;
    void Collect(std::vector<wxGbBaseItem*>& items) override;

    // Reads one window element and its flags suffix; results as for the sizer
    // item's parsers.
    int Parse(wxGbParseBuffer& buffer);

    // Gives the bound window (moved under the parent) or creates the control.
    wxWindow* Realize(wxGuiBuilder& builder, wxWindow* parent);
    wxWindow* CreateWindow(wxGuiBuilder& builder, wxWindow* parent);

    void SetWindow(wxWindow* window) { m_window = window; }

    int GetKind() const { return m_kind; }
    int GetSubstitute() const { return m_substitute; }
    int GetId() const { return m_id; }
    bool GetValue() const { return m_value; }
    bool IsMultiLine() const { return m_multiLine; }
    int GetSpacerWidth() const { return m_spacerWidth; }
    int GetSpacerHeight() const { return m_spacerHeight; }
    wxWindow* GetWindow() const { return m_window; }
    const wxGbSizerItem* GetChildSizer() const { return m_childSizer; }
    const std::vector<wxGbWindowItem*>& GetPages() const { return m_pages; }

private:
    typedef int (wxGbWindowItem::*ElementParser)(wxGbParseBuffer& buffer);

    void Reset();
    int ParseSubstitute(wxGbParseBuffer& buffer);
    int ParseStaticText(wxGbParseBuffer& buffer);
    int ParsePanel(wxGbParseBuffer& buffer);
    int ParseButton(wxGbParseBuffer& buffer);
    int ParseRadioButton(wxGbParseBuffer& buffer);
    int ParseCheckBox(wxGbParseBuffer& buffer);
    int ParseTextCtrl(wxGbParseBuffer& buffer);
    int ParseTag(wxGbParseBuffer& buffer);
    int ParseNotebook(wxGbParseBuffer& buffer);
    bool ParseButtonAutoId(wxGbParseBuffer& buffer);
    bool ParseOptionalCaption(wxGbParseBuffer& buffer);
    void RealizeChildren(wxGuiBuilder& builder);
    long ChooseStyle(bool registered, long registeredStyle) const;

    int m_substitute = 0;
    int m_kind = wxGB_WINDOW_NONE;
    wxWindow* m_window = nullptr;
    wxGbSizerItem* m_childSizer = nullptr;
    std::vector<wxGbWindowItem*> m_pages;
    int m_id = -1;
    bool m_value = false;
    bool m_multiLine = false;
    int m_spacerWidth = 5;
    int m_spacerHeight = 5;
};
