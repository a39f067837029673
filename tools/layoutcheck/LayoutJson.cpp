/*
 * Turns a layout into JSON in two forms: the item tree as parsed, and the sizers and windows that
 * exist after it is built. Both walks are recursive. The parsed one goes from sizer items to
 * children, pages and child sizers, with ItemToJson choosing the converter. The realised one
 * alternates between sizers, their items and the windows in them, and asks the toolkit objects for
 * their real classes and settings. Neither walk changes what it reads.
 */
#include "LayoutJson.h"

#include "guibuilder/GuiBuilder.h"

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

using nlohmann::json;

namespace
{

// The JSON library expects its strings in UTF-8 and throws on other bytes when dumping.
std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

json FlagsToJson(const wxGbFlags& flags)
{
    // Read by position: proportion, flags, border.
    return json::array({flags.proportion, flags.flags, flags.border});
}

// Declared ahead because sizers convert their children through it, while it in turn calls the
// sizer converter.
json ItemToJson(const wxGbBaseItem& item);

json SizerItemToJson(const wxGbSizerItem& sizer)
{
    // Created as an array explicitly, so that a sizer without growables gives [] and not null.
    json growables = json::array();
    for ( const wxGbGrowable& growable : sizer.GetGrowables() )
        growables.push_back({{"isColumn", growable.isColumn}, {"index", growable.index},
                             {"proportion", growable.proportion}});
    json children = json::array();
    for ( const wxGbBaseItem* child : sizer.GetChildren() )
        children.push_back(ItemToJson(*child));

    return {
        {"type", "sizer"},
        {"kind", sizer.GetKind()},
        {"label", Utf8(sizer.GetLabel())},
        {"text", Utf8(sizer.GetText())},
        {"proportion", sizer.GetFlags().proportion},
        {"flags", sizer.GetFlags().flags},
        {"border", sizer.GetFlags().border},
        {"rows", sizer.GetRows()},
        {"cols", sizer.GetCols()},
        {"growables", growables},
        {"windowDefaults", FlagsToJson(sizer.GetWindowDefaults())},
        {"sizerDefaults", FlagsToJson(sizer.GetSizerDefaults())},
        {"children", children},
    };
}

json WindowItemToJson(const wxGbWindowItem& window)
{
    // Pages are window items themselves and go through this same function, so nested notebooks
    // come out nested.
    json pages = json::array();
    for ( const wxGbWindowItem* page : window.GetPages() )
        pages.push_back(WindowItemToJson(*page));

    // Every key is written for every kind of window, whether it matters to that kind or not. A
    // window without a child sizer has null under "childSizer".
    return {
        {"type", "window"},
        {"kind", window.GetKind()},
        {"label", Utf8(window.GetLabel())},
        {"text", Utf8(window.GetText())},
        {"proportion", window.GetFlags().proportion},
        {"flags", window.GetFlags().flags},
        {"border", window.GetFlags().border},
        {"substitute", window.GetSubstitute()},
        {"id", window.GetId()},
        {"value", window.GetValue()},
        {"multiLine", window.IsMultiLine()},
        {"spacer", json::array({window.GetSpacerWidth(), window.GetSpacerHeight()})},
        {"windowDefaults", FlagsToJson(window.GetWindowDefaults())},
        {"sizerDefaults", FlagsToJson(window.GetSizerDefaults())},
        {"childSizer", window.GetChildSizer() ? SizerItemToJson(*window.GetChildSizer()) : json()},
        {"pages", pages},
    };
}

json ItemToJson(const wxGbBaseItem& item)
{
    if ( const auto* sizer = dynamic_cast<const wxGbSizerItem*>(&item) )
        return SizerItemToJson(*sizer);
    // Whatever is not a sizer is cast to a window item unchecked, so a third class derived from
    // wxGbBaseItem would need a branch of its own before this.
    return WindowItemToJson(static_cast<const wxGbWindowItem&>(item));
}

// Describes live toolkit objects. Sizer, Item, Window and Pages call each other until a branch
// ends in a spacer or in a window without sizer or pages.
class RealizedWriter
{
public:
    explicit RealizedWriter(const std::map<wxWindow*, wxString>& stubs)
        : m_stubs(stubs)
    {
    }

    json Sizer(wxSizer& sizer) const
    {
        json out = {{"sizer", Utf8(sizer.GetClassInfo()->GetClassName())}};
        // The tests are separate, not an else chain, because the classes derive from each other: a
        // static box sizer is also a box sizer and gets both orientation and label, and a flex
        // grid is also a grid.
        if ( auto* box = dynamic_cast<wxBoxSizer*>(&sizer) )
            out["orientation"] = box->GetOrientation();
        if ( auto* staticBox = dynamic_cast<wxStaticBoxSizer*>(&sizer) )
            out["label"] = Utf8(staticBox->GetStaticBox()->GetLabel());
        if ( auto* grid = dynamic_cast<wxGridSizer*>(&sizer) )
        {
            // The counts as set, where 0 means that the toolkit works that number out from the
            // items.
            out["rows"] = grid->GetRows();
            out["cols"] = grid->GetCols();
        }
        if ( auto* flex = dynamic_cast<wxFlexGridSizer*>(&sizer) )
            AddGrowables(*flex, out);

        json items = json::array();
        for ( wxSizerItem* item : sizer.GetChildren() )
            items.push_back(Item(*item));
        out["items"] = items;
        return out;
    }

private:
    static void AddGrowables(wxFlexGridSizer& flex, json& out)
    {
        json rows = json::array();
        json cols = json::array();
        // The effective counts are needed as the set ones may be 0. With 5 items, 2 columns and
        // rows left at 0, there are 3 rows to test.
        const int rowCount = flex.GetEffectiveRowsCount();
        const int colCount = flex.GetEffectiveColsCount();
        for ( int row = 0; row < rowCount; ++row )
            if ( flex.IsRowGrowable(row) )
                rows.push_back(row);
        for ( int col = 0; col < colCount; ++col )
            if ( flex.IsColGrowable(col) )
                cols.push_back(col);
        out["growableRows"] = rows;
        out["growableCols"] = cols;
    }

    json Item(wxSizerItem& item) const
    {
        json out = {{"proportion", item.GetProportion()}, {"flag", item.GetFlag()},
                    {"border", item.GetBorder()}};
        // An item is a window, a sizer or a spacer, so just one of these three keys appears.
        if ( item.IsWindow() )
            out["window"] = Window(*item.GetWindow());
        else if ( item.IsSizer() )
            out["sizer"] = Sizer(*item.GetSizer());
        else
            out["spacer"] = json::array({item.GetSpacer().x, item.GetSpacer().y});
        return out;
    }

    json Window(wxWindow& window) const
    {
        json out = {{"class", Utf8(window.GetClassInfo()->GetClassName())}};
        const auto stub = m_stubs.find(&window);
        // A stub is identified by the name it was registered under in place of its id, since the
        // tool creates stubs with wxID_ANY and an automatic id says nothing about the layout.
        if ( stub != m_stubs.end() )
            out["stub"] = Utf8(stub->second);
        else
            out["id"] = window.GetId();
        out["label"] = Utf8(window.GetLabel());
        out["style"] = window.GetWindowStyleFlag();
        out["name"] = Utf8(window.GetName());
        // The keys from here on depend on the class; a missing key means that it does not apply,
        // not that the value is false.
        if ( auto* check = dynamic_cast<wxCheckBox*>(&window) )
            out["value"] = check->GetValue();
        if ( auto* radio = dynamic_cast<wxRadioButton*>(&window) )
            out["value"] = radio->GetValue();
        if ( auto* text = dynamic_cast<wxTextCtrl*>(&window) )
            out["multiLine"] = text->IsMultiLine();
        if ( auto* notebook = dynamic_cast<wxNotebook*>(&window) )
            out["pages"] = Pages(*notebook);
        // Leads back to Sizer for a window with an inner layout. Without one the key is left out,
        // unlike "childSizer" in the parsed tree, which is then null.
        if ( window.GetSizer() )
            out["sizer"] = Sizer(*window.GetSizer());
        return out;
    }

    json Pages(wxNotebook& notebook) const
    {
        json pages = json::array();
        for ( size_t i = 0; i < notebook.GetPageCount(); ++i )
            pages.push_back({{"title", Utf8(notebook.GetPageText(i))},
                             {"window", Window(*notebook.GetPage(i))}});
        return pages;
    }

    // Held by reference, so the map must outlive the writer; RealizedSizerToJson uses the writer
    // within a single expression.
    const std::map<wxWindow*, wxString>& m_stubs;
};

} // anonymous namespace

json ParsedTreeToJson(const wxGbSizerItem& top)
{
    return SizerItemToJson(top);
}

// Stubs are looked up by window address, so the map must hold the very windows that were given to
// the builder.
json RealizedSizerToJson(wxSizer& sizer, const std::map<wxWindow*, wxString>& stubs)
{
    return RealizedWriter(stubs).Sizer(sizer);
}
