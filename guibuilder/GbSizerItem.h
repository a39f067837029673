#pragma once

#include "guibuilder/GbBaseItem.h"
#include "guibuilder/GbKinds.h"

#include <vector>

class wxGuiBuilder;
class wxFlexGridSizer;
class wxSizer;
class wxWindow;

// A growable row or column of a flex grid.
struct wxGbGrowable
{
    bool isColumn;
    int index;
    int proportion;
};

// A sizer element of a layout: a box, static box, grid or flex grid with the
// elements of its body.
class wxGbSizerItem : public wxGbBaseItem
{
public:
    using wxGbBaseItem::wxGbBaseItem;
    ~wxGbSizerItem() override;

    bool Verify(const wxGbBaseItem* other) const override;
    void Collect(std::vector<wxGbBaseItem*>& items) override;

    // Element parsers: a positive result is the position after the element,
    // 0 means no element of this kind here, -1 an error already logged.
    int Parse(wxGbParseBuffer& buffer);
    int ParseBox(wxGbParseBuffer& buffer);
    int ParseGrid(wxGbParseBuffer& buffer);
    int ParseBody(wxGbParseBuffer& buffer, wxChar open, wxChar close);
    int ParseContents(wxGbParseBuffer& buffer, wxChar close);

    // Creates the sizer and everything in it under the given parent window.
    wxSizer* Realize(wxGuiBuilder& builder, wxWindow* parent);
    wxSizer* CreateSizer(wxWindow* parent);

    int GetKind() const { return m_kind; }
    int GetRows() const { return m_rows; }
    int GetCols() const { return m_cols; }
    const std::vector<wxGbGrowable>& GetGrowables() const { return m_growables; }
    const std::vector<wxGbBaseItem*>& GetChildren() const { return m_children; }
    wxSizer* GetSizer() const { return m_sizer; }

private:
    bool ParseGridHead(wxGbParseBuffer& buffer);
    bool ParseGrowables(wxGbParseBuffer& buffer);
    bool ParseDefaultsDirective(wxGbParseBuffer& buffer);
    int ParseWindowChild(wxGbParseBuffer& buffer);
    int ParseSizerChild(wxGbParseBuffer& buffer);
    void AppendChild(wxGbBaseItem* child);
    bool AddChild(wxGuiBuilder& builder, wxWindow* parent, wxGbBaseItem* child);
    void AddGrowables(wxFlexGridSizer& grid) const;

    std::vector<wxGbBaseItem*> m_children;
    std::vector<wxGbGrowable> m_growables;
    int m_kind = wxGB_SIZER_NONE;
    wxSizer* m_sizer = nullptr;
    int m_rows = 0;
    int m_cols = 0;
};
