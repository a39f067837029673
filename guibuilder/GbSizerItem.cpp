/*
 * Reads nested layout text into a tree of sizer and window items, then turns that tree into live
 * wxSizer objects. Parsing descends by recursion: the first letter selects a box or a grid, the
 * bracketed body creates the children, and a child sizer starts the same path again. Default flags
 * set within a body are handed to the children created after them. Realizing walks the finished
 * tree and relies on the kind, sizes, growables and children stored by a successful parse.
 */
#include "guibuilder/GbSizerItem.h"
#include "guibuilder/GbParseBuffer.h"
#include "guibuilder/GbWindowItem.h"
#include "guibuilder/GuiBuilder.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace
{

// Undoes one level of nesting however the sizer element ends.
class NestingLevel
{
public:
    explicit NestingLevel(wxGbParseBuffer& buffer)
        : m_buffer(buffer),
          m_allowed(buffer.EnterNesting())
    {
    }
    // EnterNesting counts the level even when it refuses it, so the count is taken back whether or
    // not the level was allowed.
    ~NestingLevel() { m_buffer.LeaveNesting(); }
    bool Allowed() const { return m_allowed; }

private:
    wxGbParseBuffer& m_buffer;
    const bool m_allowed;
};

} // anonymous namespace

wxGbSizerItem::~wxGbSizerItem()
{
    // The item owns its children, and deleting a child sizer deletes its subtree in turn. The
    // realized m_sizer is not touched here.
    for ( wxGbBaseItem* child : m_children )
        delete child;
}

bool wxGbSizerItem::Verify(const wxGbBaseItem* other) const
{
    const bool result = wxGbBaseItem::Verify(other);
    // The missing kind is an error only when there is no other item to compare with; it then
    // overrides the base class result.
    if ( !other && m_kind == wxGB_SIZER_NONE )
    {
        wxLogError("No sizer type specified!");
        return false;
    }
    return result;
}

void wxGbSizerItem::Collect(std::vector<wxGbBaseItem*>& items)
{
    // The item goes in before its children, so the list comes out in layout order with parents
    // first.
    items.push_back(this);
    for ( wxGbBaseItem* child : m_children )
        child->Collect(items);
}

int wxGbSizerItem::Parse(wxGbParseBuffer& buffer)
{
    buffer.SkipBlanks();
    m_kind = buffer.PeekSizerKind();
    // Marked after the blanks, so that a failure puts the position, and the message logged with
    // it, at the element's first character.
    buffer.PushMark();

    NestingLevel level(buffer);
    int result = 0;
    if ( !level.Allowed() )
    {
        wxGbLogParseError(buffer, wxString::Format("Sizers nested deeper than %d levels",
                                                   wxGbParseBuffer::MaxNesting));
    }
    else if ( m_kind == wxGB_SIZER_FLEXGRID || m_kind == wxGB_SIZER_GRID )
    {
        result = ParseGrid(buffer);
    }
    else if ( m_kind != wxGB_SIZER_NONE )
    {
        result = ParseBox(buffer);
    }

    // Success is a position behind at least a kind letter and two brackets, hence above 0. A
    // refused nesting level or an unknown kind leaves result at 0 and ends here too.
    if ( result <= 0 )
    {
        buffer.RestoreMark();
        wxGbLogParseError(buffer, "Unknown type of sizer found!");
        return -1;
    }
    buffer.CommitMark();
    return result;
}

int wxGbSizerItem::ParseBox(wxGbParseBuffer& buffer)
{
    // Passes the kind letter. No blanks are skipped after it, so the label's quote or the opening
    // bracket must follow directly.
    buffer.Advance();
    if ( (m_kind == wxGB_SIZER_HSTATICBOX || m_kind == wxGB_SIZER_VSTATICBOX) &&
         !buffer.ParseQuoted(m_text) )
    {
        wxGbLogParseError(buffer, "Error parsing label of static box sizer");
        return -1;
    }
    return ParseBody(buffer, '{', '}');
}

int wxGbSizerItem::ParseGrid(wxGbParseBuffer& buffer)
{
    buffer.Advance();
    if ( !ParseGridHead(buffer) )
    {
        wxGbLogParseError(buffer, "Invalid or missing row / columns size for wx(flex)GridSizer");
        return -1;
    }
    return ParseBody(buffer, '{', '}');
}

// Reads "(rows,cols)", where either number may be missing: "(,3)" leaves m_rows at 0 and sets
// m_cols to 3, while "(2)" sets only the rows. A 0 means that the count follows from the number of
// children.
bool wxGbSizerItem::ParseGridHead(wxGbParseBuffer& buffer)
{
    if ( buffer.Peek() != '(' )
        return false;
    buffer.Advance();
    if ( !buffer.ParseNumberPair(m_rows, m_cols) )
        return false;
    if ( m_kind == wxGB_SIZER_FLEXGRID && !ParseGrowables(buffer) )
        return false;
    if ( buffer.Peek() != ')' )
        return false;
    buffer.Advance();
    // One of the counts must be set, because AddGrowables divides by the one that is not 0.
    return m_rows != 0 || m_cols != 0;
}

// Reads entries such as "c1:2", stored as column 1 with proportion 2. An entry without a
// proportion ends the list, so the closing parenthesis must come right after it.
bool wxGbSizerItem::ParseGrowables(wxGbParseBuffer& buffer)
{
    for ( ;; )
    {
        buffer.SkipBlanks();
        const wxChar which = buffer.Peek();
        if ( which != 'r' && which != 'c' )
            return true;
        buffer.Advance();

        wxGbGrowable growable{which == 'c', 0, 0};
        if ( !buffer.ParseNumber(growable.index) )
            return false;
        if ( buffer.Peek() != ',' && buffer.Peek() != ':' )
            return true;    // an index alone adds nothing
        buffer.Advance();
        if ( !buffer.ParseNumber(growable.proportion) )
            return false;
        m_growables.push_back(growable);
    }
}

int wxGbSizerItem::ParseBody(wxGbParseBuffer& buffer, wxChar open, wxChar close)
{
    if ( buffer.Peek() != open )
    {
        wxGbLogParseError(buffer, wxString("Expected begin sizer element '") + open + "'");
        return -1;
    }
    buffer.Advance();

    buffer.PushMark();
    if ( ParseContents(buffer, close) <= 0 )
    {
        buffer.RestoreMark();
        wxGbLogParseError(buffer, "Error parsing sizer contents");
        return -1;
    }
    buffer.CommitMark();
    // Passes the blanks behind the element, so the returned position is where the next one starts.
    buffer.SkipBlanks();
    return buffer.GetPosition();
}

int wxGbSizerItem::ParseContents(wxGbParseBuffer& buffer, wxChar close)
{
    for ( ;; )
    {
        buffer.SkipBlanks();
        // Looked for once before each element; a '%' still standing here afterwards ends up as an
        // unknown item.
        if ( buffer.Peek() == '%' )
        {
            if ( !ParseDefaultsDirective(buffer) )
                return -1;
            buffer.SkipBlanks();
        }

        int result;
        if ( buffer.IsWindowStart() )
        {
            result = ParseWindowChild(buffer);
        }
        else if ( buffer.PeekSizerKind() != wxGB_SIZER_NONE )
        {
            result = ParseSizerChild(buffer);
        }
        else if ( buffer.Peek() == close )
        {
            buffer.Advance();
            // Starts from the defaults as they stand at the end of the body, so a directive inside
            // the body also reaches this sizer's own flags.
            m_flags = m_sizerDefaults;
            if ( !ParseFlags(buffer, m_flags, m_label) )
                return -1;
            return buffer.GetPosition();
        }
        else if ( buffer.AtEnd() )
        {
            wxGbLogParseError(buffer, "Reached premature EOF (no sizer end found)");
            return -1;
        }
        else
        {
            wxGbLogParseError(buffer, wxString::Format("Unknown item '%c' to parse", buffer.Peek()));
            return -1;
        }

        if ( result <= 0 )
            return -1;
    }
}

// "%w" changes the window defaults and "%s" the sizer defaults, each starting from its present
// values. With neither letter the flags start from zero and replace both sets. The defaults are
// stored only after the flags have parsed, so a failure leaves them as they were.
bool wxGbSizerItem::ParseDefaultsDirective(wxGbParseBuffer& buffer)
{
    buffer.Advance();
    const wxChar which = buffer.Peek();
    wxGbFlags working;
    if ( which == 'w' )
        working = m_windowDefaults;
    else if ( which == 's' )
        working = m_sizerDefaults;
    if ( which == 'w' || which == 's' )
        buffer.Advance();

    wxGbText discardedLabel;
    if ( !ParseFlags(buffer, working, discardedLabel) )
    {
        wxLogError("Error parsing default flags!");
        return false;
    }
    if ( which != 's' )
        m_windowDefaults = working;
    if ( which != 'w' )
        m_sizerDefaults = working;
    return true;
}

// The child joins m_children only after it has parsed completely; until then this method owns it
// and must delete it on failure.
int wxGbSizerItem::ParseWindowChild(wxGbParseBuffer& buffer)
{
    buffer.PushMark();
    auto* child = new wxGbWindowItem(m_windowDefaults, m_sizerDefaults);
    const int result = child->Parse(buffer);
    if ( result <= 0 )
    {
        buffer.RestoreMark();
        delete child;
        wxGbLogParseError(buffer, "Unable to parse window item");
        return -1;
    }
    buffer.CommitMark();
    AppendChild(child);
    return result;
}

int wxGbSizerItem::ParseSizerChild(wxGbParseBuffer& buffer)
{
    buffer.PushMark();
    auto* child = new wxGbSizerItem(m_windowDefaults, m_sizerDefaults);
    // This is the recursion that MaxNesting bounds: each child sizer enters one more level in its
    // own Parse.
    const int result = child->Parse(buffer);
    if ( result <= 0 )
    {
        buffer.RestoreMark();
        delete child;
        wxGbLogParseError(buffer, "Unable to parse sizer item");
        return -1;
    }
    buffer.CommitMark();
    AppendChild(child);
    return result;
}

void wxGbSizerItem::AppendChild(wxGbBaseItem* child)
{
    // Bodies mostly hold a handful of elements: start with room for several
    // instead of growing one by one.
    if ( m_children.empty() )
        m_children.reserve(8);
    m_children.push_back(child);
}

// Returns null only when no sizer could be created. If a child fails, the remaining children are
// skipped and the partly filled sizer is still returned, so callers learn of the failure through
// the builder's creation error.
wxSizer* wxGbSizerItem::Realize(wxGuiBuilder& builder, wxWindow* parent)
{
    // Created before the children because a static box has to exist before the sibling windows it
    // surrounds.
    m_sizer = CreateSizer(parent);
    if ( !m_sizer )
        return nullptr;

    for ( wxGbBaseItem* child : m_children )
    {
        if ( !AddChild(builder, parent, child) )
        {
            builder.SetCreationError();
            break;
        }
    }
    return m_sizer;
}

bool wxGbSizerItem::AddChild(wxGuiBuilder& builder, wxWindow* parent, wxGbBaseItem* child)
{
    const wxGbFlags& flags = child->GetFlags();
    if ( auto* sizerChild = dynamic_cast<wxGbSizerItem*>(child) )
    {
        // The same parent is passed down, since a sizer is not a window and cannot be the parent
        // of one.
        wxSizer* sizer = sizerChild->Realize(builder, parent);
        if ( !sizer )
            return false;
        m_sizer->Add(sizer, flags.proportion, flags.flags, flags.border);
        return true;
    }

    // The cast holds because AppendChild receives only sizer and window items, and sizers were
    // handled above.
    auto* windowChild = static_cast<wxGbWindowItem*>(child);
    if ( windowChild->GetKind() == wxGB_WINDOW_SPACER )
    {
        m_sizer->Add(windowChild->GetSpacerWidth(), windowChild->GetSpacerHeight(),
                     flags.proportion, flags.flags, flags.border);
        return true;
    }
    wxWindow* window = windowChild->Realize(builder, parent);
    if ( !window )
        return false;
    m_sizer->Add(window, flags.proportion, flags.flags, flags.border);
    return true;
}

wxSizer* wxGbSizerItem::CreateSizer(wxWindow* parent)
{
    switch ( m_kind )
    {
        case wxGB_SIZER_HBOX:
            return new wxBoxSizer(wxHORIZONTAL);
        case wxGB_SIZER_VBOX:
            return new wxBoxSizer(wxVERTICAL);
        case wxGB_SIZER_HSTATICBOX:
            return new wxStaticBoxSizer(wxHORIZONTAL, parent, m_text.Get());
        case wxGB_SIZER_VSTATICBOX:
            return new wxStaticBoxSizer(wxVERTICAL, parent, m_text.Get());
        case wxGB_SIZER_GRID:
            // The three-argument form takes columns and two gaps, leaving the row count to the
            // number of items.
            if ( m_rows == 0 && m_cols > 0 )
                return new wxGridSizer(m_cols, 0, 0);
            return new wxGridSizer(m_rows, m_cols, 0, 0);
        case wxGB_SIZER_FLEXGRID:
        {
            wxFlexGridSizer* grid = (m_rows == 0 && m_cols > 0)
                                  ? new wxFlexGridSizer(m_cols, 0, 0)
                                  : new wxFlexGridSizer(m_rows, m_cols, 0, 0);
            // The grid is still empty at this point, so its final size has to be worked out from
            // m_children.
            AddGrowables(*grid);
            return grid;
        }
        default:
            return nullptr;
    }
}

void wxGbSizerItem::AddGrowables(wxFlexGridSizer& grid) const
{
    // The toolkit asserts on a growable row or column that is already growable
    // or lies outside the grid; a layout text may well name one, so those are
    // left out here instead.
    const int items = int(m_children.size());
    int rows = m_rows;
    const int cols = m_cols;
    if ( rows > 0 && cols > 0 && items > rows * cols )
        rows = 0;   // the toolkit drops the row count of an overfull grid
    // Rounds up so that a partly filled row counts: 7 items in a 2 by 3 grid clear rows, and (7 +
    // 3 - 1) / 3 gives 3 rows.
    const int rowCount = rows > 0 ? rows : (items + cols - 1) / cols;
    const int colCount = cols > 0 ? cols : (items + rows - 1) / rows;

    for ( const wxGbGrowable& growable : m_growables )
    {
        if ( growable.isColumn )
        {
            // Only the upper bound needs a test, as ParseNumber accepts digits alone and so never
            // yields a negative index.
            if ( growable.index < colCount && !grid.IsColGrowable(growable.index) )
                grid.AddGrowableCol(growable.index, growable.proportion);
        }
        else if ( growable.index < rowCount && !grid.IsRowGrowable(growable.index) )
        {
            grid.AddGrowableRow(growable.index, growable.proportion);
        }
    }
}
