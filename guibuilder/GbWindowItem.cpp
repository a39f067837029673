/*
 * Turns one window element of a layout text into an item and later into a wxWidgets control. Parse
 * tries the parsers whose introducing character is next; the one that succeeds records a kind,
 * text and state in the item, and panels and notebooks parse their nested sizer or pages by
 * recursion. Collect then flattens the tree, and Verify checks items alone and in pairs. Realize
 * comes last, since a substitute needs its window bound through SetWindow first; it creates the
 * control under the given parent and the children under the control.
 */
#include "guibuilder/GbWindowItem.h"
#include "guibuilder/GbParseBuffer.h"
#include "guibuilder/GbSizerItem.h"
#include "guibuilder/GbWindowStub.h"
#include "guibuilder/GuiBuilder.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

struct AutoId
{
    const wxChar* name;
    int id;
};

// Searched in this order.
const AutoId s_autoIds[] =
{
    { wxS("OK"), wxID_OK },
    { wxS("CANCEL"), wxID_CANCEL },
    { wxS("APPLY"), wxID_APPLY },
    { wxS("YES"), wxID_YES },
    { wxS("NO"), wxID_NO },
    { wxS("STATIC"), wxID_STATIC },
    { wxS("FORWARD"), wxID_FORWARD },
    { wxS("BACKWARD"), wxID_BACKWARD },
    { wxS("DEFAULT"), wxID_DEFAULT },
    { wxS("MORE"), wxID_MORE },
    { wxS("SETUP"), wxID_SETUP },
    { wxS("RESET"), wxID_RESET },
    { wxS("CONTEXTHELP"), wxID_CONTEXT_HELP },
    { wxS("YESTOALL"), wxID_YESTOALL },
    { wxS("NOTOALL"), wxID_NOTOALL },
    { wxS("ABORT"), wxID_ABORT },
    { wxS("RETRY"), wxID_RETRY },
    { wxS("IGNORE"), wxID_IGNORE },
    { wxS("ADD"), wxID_ADD },
    { wxS("REMOVE"), wxID_REMOVE },
    { wxS("UP"), wxID_UP },
    { wxS("DOWN"), wxID_DOWN },
    { wxS("HOME"), wxID_HOME },
    { wxS("REFRESH"), wxID_REFRESH },
    { wxS("STOP"), wxID_STOP },
    { wxS("INDEX"), wxID_INDEX },
};

// wxID_NONE can mean "not found" because no entry of the table has it. Case is ignored, so ok and
// OK both give wxID_OK.
int FindAutoId(const wxString& name)
{
    for ( const AutoId& entry : s_autoIds )
    {
        if ( name.CmpNoCase(entry.name) == 0 )
            return entry.id;
    }
    return wxID_NONE;
}

// Indexed by the item's kind, so the order must follow the kind numbers. The null entry stands for
// no kind, which CreateWindow turns away before it looks here.
const wxChar* const s_windowNames[] =
{
    nullptr, wxS("panel"), wxS("notebook"), wxS("button"), wxS("radioButton"), wxS("text"),
    wxS("check"), wxS("staticLine"), wxS("staticLine"), wxS("staticText")
};

} // anonymous namespace

// The item owns its nested sizer item and its pages but not m_window, so an item tree can be
// deleted while the controls live on.
wxGbWindowItem::~wxGbWindowItem()
{
    delete m_childSizer;
    for ( wxGbWindowItem* page : m_pages )
        delete page;
}

// With no other item this checks the item alone, otherwise only whether the two clash. The base
// class check runs first in both cases, and its result stands unless something here fails.
bool wxGbWindowItem::Verify(const wxGbBaseItem* other) const
{
    const bool result = wxGbBaseItem::Verify(other);
    if ( other )
    {
        const auto* window = dynamic_cast<const wxGbWindowItem*>(other);
        if ( window && m_kind == wxGB_WINDOW_SUBSTITUTE && window->m_kind == wxGB_WINDOW_SUBSTITUTE &&
             m_substitute == window->m_substitute )
        {
            wxLogError("Substitute element $%i is defined more then once!", m_substitute);
            return false;
        }
        return result;
    }

    if ( m_kind == wxGB_WINDOW_NONE )
    {
        wxLogError("No window type specified!");
        return false;
    }
    if ( m_kind == wxGB_WINDOW_SUBSTITUTE )
    {
        // Zero marks a substitute without a number, so neither $0 nor a label whose characters add
        // up to zero is accepted.
        if ( m_substitute == 0 )
        {
            wxLogError("No substitute number found!");
            return false;
        }
        if ( !m_window )
        {
            wxLogError("No assigned window for element $%i", m_substitute);
            return false;
        }
    }
    return result;
}

// Parents come before their children and pages keep their order; the builder's lookup by label
// takes the first match in this order.
void wxGbWindowItem::Collect(std::vector<wxGbBaseItem*>& items)
{
    items.push_back(this);
    if ( m_childSizer )
        m_childSizer->Collect(items);
    for ( wxGbWindowItem* page : m_pages )
        page->Collect(items);
}

// Returns the position after the element and its flags, 0 with the buffer put back when nothing
// was recognised, or -1 after an error. Three parsers share '[': for [x] the button parser finds
// neither underscore nor quote and returns 0, the buffer goes back to the bracket, and the check
// box parser takes it.
int wxGbWindowItem::Parse(wxGbParseBuffer& buffer)
{
    // In the order they are tried, each with the character it starts with;
    // a parser whose character is not next would find nothing.
    static const struct
    {
        wxChar introducer;
        ElementParser parser;
    } parsers[] =
    {
        { '$', &wxGbWindowItem::ParseSubstitute },
        { '\'', &wxGbWindowItem::ParseStaticText },
        { '#', &wxGbWindowItem::ParsePanel },
        { '[', &wxGbWindowItem::ParseButton },
        { '(', &wxGbWindowItem::ParseRadioButton },
        { '[', &wxGbWindowItem::ParseCheckBox },
        { '[', &wxGbWindowItem::ParseTextCtrl },
        { '<', &wxGbWindowItem::ParseTag },
        { 'T', &wxGbWindowItem::ParseNotebook },
    };

    buffer.SkipBlanks();
    const wxChar next = buffer.Peek();
    for ( const auto& entry : parsers )
    {
        if ( entry.introducer != next )
            continue;
        buffer.PushMark();
        Reset();
        const int result = (this->*entry.parser)(buffer);
        if ( result > 0 )
        {
            buffer.CommitMark();
            // ParsePanel may have read flags already; starting again from the defaults makes the
            // suffix after the whole element the one that counts.
            m_flags = m_windowDefaults;
            if ( !ParseFlags(buffer, m_flags, m_label) )
                return -1;
            return buffer.GetPosition();
        }
        buffer.RestoreMark();
        if ( result < 0 )
            return -1;
    }
    return 0;
}

// An m_id of -1 tells CreateWindow to ask the builder for an id. The nested sizer is owned, hence
// deleted before its pointer is cleared.
void wxGbWindowItem::Reset()
{
    m_kind = wxGB_WINDOW_NONE;
    m_id = -1;
    m_window = nullptr;
    delete m_childSizer;
    m_childSizer = nullptr;
    m_text.Clear();
    m_value = false;
    m_multiLine = false;
}

// A number is taken as it is; a label is turned into its character sum, the number its stub also
// carries. For $ab that is 97 + 98 = 195. The label stays in m_label too, so the builder can find
// the item by it.
int wxGbWindowItem::ParseSubstitute(wxGbParseBuffer& buffer)
{
    if ( buffer.Peek() != '$' )
        return 0;
    buffer.Advance();

    if ( buffer.Peek() >= '0' && buffer.Peek() <= '9' && buffer.ParseNumber(m_substitute) )
    {
        m_kind = wxGB_WINDOW_SUBSTITUTE;
        return buffer.GetPosition();
    }
    if ( buffer.ParseIdentifier(m_label) )
    {
        m_substitute = wxGbWindowStub::IdFromLabel(m_label.GetChars(), m_label.GetLength());
        m_kind = wxGB_WINDOW_SUBSTITUTE;
        return buffer.GetPosition();
    }
    wxGbLogParseError(buffer, "Error while parsing substitute number");
    return -1;
}

int wxGbWindowItem::ParseStaticText(wxGbParseBuffer& buffer)
{
    if ( buffer.Peek() != '\'' )
        return 0;
    if ( !buffer.ParseQuoted(m_text) )
    {
        wxGbLogParseError(buffer, "Error while parsing static text label");
        return -1;
    }
    m_kind = wxGB_WINDOW_STATICTEXT;
    return buffer.GetPosition();
}

// Reads '#', an optional quoted title, flags and, after '=', a nested sizer. The title is not
// shown on the panel itself but becomes the tab's caption when the panel is a notebook page.
int wxGbWindowItem::ParsePanel(wxGbParseBuffer& buffer)
{
    if ( buffer.Peek() != '#' )
        return 0;
    buffer.Advance();
    if ( buffer.Peek() == '\'' && !buffer.ParseQuoted(m_text) )
        return 0;
    // The label may stand here; proportion, flags and border are read again
    // after the whole element.
    if ( !ParseFlags(buffer, m_flags, m_label) )
        return -1;

    if ( buffer.Peek() == '=' )
    {
        buffer.Advance();
        if ( buffer.PeekSizerKind() != wxGB_SIZER_NONE )
        {
            // On failure the buffer goes back to the start of the sizer before the error is
            // logged. m_childSizer is set only on success, so a failed sizer is deleted just once.
            buffer.PushMark();
            auto* sizer = new wxGbSizerItem(m_windowDefaults, m_sizerDefaults);
            if ( sizer->Parse(buffer) <= 0 )
            {
                buffer.RestoreMark();
                delete sizer;
                wxGbLogParseError(buffer, "Unable to parse and assign sizer item");
                return -1;
            }
            buffer.CommitMark();
            m_childSizer = sizer;
        }
    }
    m_kind = wxGB_WINDOW_PANEL;
    return buffer.GetPosition();
}

// Accepts an auto id, a quoted text or both: [_OK_:'Go'] gives wxID_OK with the text Go. With
// neither it returns 0, which leaves the bracket to the check box and text control parsers.
int wxGbWindowItem::ParseButton(wxGbParseBuffer& buffer)
{
    if ( buffer.Peek() != '[' )
        return 0;
    buffer.Advance();

    bool hasAutoId = false;
    if ( buffer.Peek() == '_' )
    {
        if ( !ParseButtonAutoId(buffer) )
            return -1;
        hasAutoId = true;
        if ( buffer.Peek() == ':' )
            buffer.Advance();
    }

    bool hasText = false;
    if ( buffer.Peek() == '\'' )
    {
        if ( !buffer.ParseQuoted(m_text) )
        {
            wxGbLogParseError(buffer, "Error while parsing button text");
            return -1;
        }
        hasText = true;
    }
    if ( !hasAutoId && !hasText )
        return 0;

    // Without its "]" the element ends here with no kind, which the
    // verification reports.
    if ( buffer.Peek() == ']' )
    {
        buffer.Advance();
        m_kind = wxGB_WINDOW_BUTTON;
    }
    return buffer.GetPosition();
}

// Entered with the opening underscore next; the name runs up to the second one. The id found
// replaces the -1 in m_id, so CreateWindow does not ask the builder for one.
bool wxGbWindowItem::ParseButtonAutoId(wxGbParseBuffer& buffer)
{
    buffer.Advance();
    wxString name;
    while ( !buffer.AtEnd() && buffer.Peek() != '_' )
        name += buffer.Advance();
    if ( buffer.AtEnd() )
    {
        wxGbLogParseError(buffer, "Premature end for button auto ID (missing end marker)");
        return false;
    }
    buffer.Advance();

    const int id = FindAutoId(name);
    if ( id == wxID_NONE )
    {
        wxGbLogParseError(buffer, "Unknown auto ID for button!");
        return false;
    }
    m_id = id;
    return true;
}

bool wxGbWindowItem::ParseOptionalCaption(wxGbParseBuffer& buffer)
{
    buffer.SkipBlanks();
    if ( buffer.Peek() == '\'' && !buffer.ParseQuoted(m_text) )
    {
        wxGbLogParseError(buffer, "Error while parsing checkbox text");
        return false;
    }
    return true;
}

// Looks at all three characters before moving on. Both (*) and (.) mean selected, ( ) does not; a
// caption may follow.
int wxGbWindowItem::ParseRadioButton(wxGbParseBuffer& buffer)
{
    if ( buffer.Peek() != '(' )
        return 0;
    const wxChar state = buffer.Peek(1);
    if ( (state != ' ' && state != '*' && state != '.') || buffer.Peek(2) != ')' )
        return 0;
    buffer.Advance(3);
    m_value = state != ' ';
    if ( !ParseOptionalCaption(buffer) )
        return -1;
    m_kind = wxGB_WINDOW_RADIOBUTTON;
    return buffer.GetPosition();
}

// Here [x] and [X] are checked and [ ] is not; the caption stands after the bracket, while a
// button's text stands inside it.
int wxGbWindowItem::ParseCheckBox(wxGbParseBuffer& buffer)
{
    if ( buffer.Peek() != '[' )
        return 0;
    const wxChar state = buffer.Peek(1);
    if ( (state != ' ' && state != 'x' && state != 'X') || buffer.Peek(2) != ']' )
        return 0;
    buffer.Advance(3);
    m_value = state != ' ';
    if ( !ParseOptionalCaption(buffer) )
        return -1;
    m_kind = wxGB_WINDOW_CHECKBOX;
    return buffer.GetPosition();
}

// The character after the bracket picks the form, and a run on the closing side must use the same
// one: dashes give a single line, equal signs several. So [=='a' 'b'==] holds a and b on separate
// lines, while [--'a' 'b'--] holds ab.
int wxGbWindowItem::ParseTextCtrl(wxGbParseBuffer& buffer)
{
    const wxChar run = buffer.Peek(1);
    if ( buffer.Peek() != '[' || (run != '-' && run != '=') )
        return 0;
    buffer.Advance();
    while ( buffer.Peek() == run )
        buffer.Advance();
    m_multiLine = run == '=';

    for ( bool first = true; buffer.SkipBlanks(), buffer.Peek() == '\''; first = false )
    {
        if ( m_multiLine && !first )
            m_text.Edit() += '\n';
        if ( !buffer.AppendQuoted(m_text) )
        {
            wxGbLogParseError(buffer, "Error while parsing text");
            return -1;
        }
    }

    while ( buffer.Peek() == run )
        buffer.Advance();
    if ( buffer.Peek() != ']' )
    {
        wxGbLogParseError(buffer, "End of text ctrl element expected");
        return -1;
    }
    buffer.Advance();
    m_kind = wxGB_WINDOW_TEXTCTRL;
    return buffer.GetPosition();
}

// Reads dividers and spacers. A closed tag with another name leaves the kind at none, which Verify
// then reports.
int wxGbWindowItem::ParseTag(wxGbParseBuffer& buffer)
{
    if ( buffer.Peek() != '<' )
        return 0;
    buffer.Advance();
    wxGbText name;
    if ( !buffer.ParseIdentifier(name) )
        return 0;

    if ( name.IsSameAs(wxS("spc"), 3) && buffer.Peek() == ':' )
    {
        buffer.Advance();
        int width = -1;
        int height = -1;
        if ( !buffer.ParseNumberPair(width, height) )
        {
            wxGbLogParseError(buffer, "Error parsing spacer width / height values!");
            return -1;
        }
        // A height of -1 takes the width, so a width of 12 alone makes a spacer of 12 by 12; a
        // width of -1 keeps the item's own 5 by 5.
        if ( width != -1 )
        {
            m_spacerWidth = width;
            m_spacerHeight = height != -1 ? height : width;
        }
    }
    if ( buffer.Peek() != '>' )
        return 0;
    buffer.Advance();

    if ( name.IsSameAs(wxS("hdiv"), 4) )
        m_kind = wxGB_WINDOW_HLINE;
    else if ( name.IsSameAs(wxS("vdiv"), 4) )
        m_kind = wxGB_WINDOW_VLINE;
    else if ( name.IsSameAs(wxS("spc"), 3) )
        m_kind = wxGB_WINDOW_SPACER;
    return buffer.GetPosition();
}

// Reads panels between T{ and }, each with its own flags suffix. A next character that is neither
// '#' nor '}' is an error, which also ends the loop when the text runs out before the brace.
int wxGbWindowItem::ParseNotebook(wxGbParseBuffer& buffer)
{
    if ( buffer.Peek() != 'T' || buffer.Peek(1) != '{' )
        return 0;
    buffer.Advance(2);

    for ( buffer.SkipBlanks(); buffer.Peek() != '}'; buffer.SkipBlanks() )
    {
        if ( buffer.Peek() != '#' )
        {
            wxGbLogParseError(buffer, "Only panel items allowed in a wxNotebook item");
            return -1;
        }
        buffer.PushMark();
        auto* page = new wxGbWindowItem(m_windowDefaults, m_sizerDefaults);
        if ( page->Parse(buffer) <= 0 )
        {
            buffer.RestoreMark();
            delete page;
            wxGbLogParseError(buffer, "Error while parsing tabsheet item");
            return -1;
        }
        buffer.CommitMark();
        m_pages.push_back(page);
        // The page is already in the list, so the count includes it: an untitled first page
        // becomes Tab 1, an untitled third one Tab 3.
        if ( page->m_text.IsEmpty() )
            page->m_text.Assign(wxString::Format("Tab %i", int(m_pages.size())));
    }
    buffer.Advance();
    m_kind = wxGB_WINDOW_NOTEBOOK;
    return buffer.GetPosition();
}

// A substitute's window exists already and is at most moved. Any other control must be created
// before its children, as it becomes their parent; when that fails, the builder is told and the
// children are skipped.
wxWindow* wxGbWindowItem::Realize(wxGuiBuilder& builder, wxWindow* parent)
{
    if ( m_kind == wxGB_WINDOW_SUBSTITUTE )
    {
        if ( m_window && m_window->GetParent() != parent )
            m_window->Reparent(parent);
        return m_window;
    }

    if ( !CreateWindow(builder, parent) )
    {
        builder.SetCreationError();
        return nullptr;
    }
    RealizeChildren(builder);
    return m_window;
}

// SetSizer hands the sizer over to the panel. A panel whose sizer fails stays in place without
// one, and the builder notes the error.
void wxGbWindowItem::RealizeChildren(wxGuiBuilder& builder)
{
    if ( m_kind == wxGB_WINDOW_PANEL && m_childSizer )
    {
        wxSizer* sizer = m_childSizer->Realize(builder, m_window);
        if ( sizer )
            m_window->SetSizer(sizer);
        else
            builder.SetCreationError();
    }
    else if ( m_kind == wxGB_WINDOW_NOTEBOOK )
    {
        auto* notebook = static_cast<wxNotebook*>(m_window);
        for ( wxGbWindowItem* page : m_pages )
        {
            // wxNotebook expects its pages to be its own children. The first page that fails ends
            // the loop, so the pages after it are not created.
            wxWindow* pageWindow = page->Realize(builder, notebook);
            if ( !pageWindow )
                break;
            notebook->AddPage(pageWindow, page->GetText(), false);
        }
    }
}

// A registered style of 0 counts as none. For a text control the layout's multi-line choice is
// added and wxTE_PROCESS_ENTER is removed: a registered wxTE_READONLY on a control written with
// equal signs gives wxTE_READONLY | wxTE_MULTILINE. Lines take their direction from the tag alone.
long wxGbWindowItem::ChooseStyle(bool registered, long registeredStyle) const
{
    const bool useRegistered = registered && registeredStyle != 0;
    switch ( m_kind )
    {
        case wxGB_WINDOW_PANEL:
            return useRegistered ? registeredStyle : wxTAB_TRAVERSAL | wxNO_BORDER;
        case wxGB_WINDOW_TEXTCTRL:
            if ( useRegistered )
                return (registeredStyle | (m_multiLine ? wxTE_MULTILINE : 0)) & ~wxTE_PROCESS_ENTER;
            return m_multiLine ? wxTE_MULTILINE : 0;
        case wxGB_WINDOW_HLINE:
            return wxLI_HORIZONTAL;
        case wxGB_WINDOW_VLINE:
            return wxLI_VERTICAL;
        default:
            return useRegistered ? registeredStyle : 0;
    }
}

wxWindow* wxGbWindowItem::CreateWindow(wxGuiBuilder& builder, wxWindow* parent)
{
    m_window = nullptr;
    if ( m_kind < wxGB_WINDOW_PANEL || m_kind > wxGB_WINDOW_STATICTEXT )
        return nullptr;
    const wxString label = m_label.Get();
    // An auto id from the text wins; otherwise the builder chooses. The choice stays in m_id, so
    // creating this item again uses the same id.
    if ( m_id == -1 )
        m_id = builder.GetWindowId(label);

    wxSize size = wxDefaultSize;
    long registeredStyle = 0;
    const bool registered = builder.FindRegistration(label, size, registeredStyle);
    const long style = ChooseStyle(registered, registeredStyle);
    const wxString name = s_windowNames[m_kind];
    const wxString text = m_text.Get();
    const wxPoint pos = wxDefaultPosition;

    switch ( m_kind )
    {
        case wxGB_WINDOW_PANEL:
            m_window = new wxPanel(parent, m_id, pos, size, style, name);
            break;
        case wxGB_WINDOW_NOTEBOOK:
            m_window = new wxNotebook(parent, m_id, pos, size, style, name);
            break;
        case wxGB_WINDOW_BUTTON:
            m_window = new wxButton(parent, m_id, text, pos, size, style, wxDefaultValidator, name);
            break;
        case wxGB_WINDOW_RADIOBUTTON:
        {
            // The constructor takes no state, so it is set afterwards. wxRB_GROUP can come only
            // from a registered style.
            auto* radio = new wxRadioButton(parent, m_id, text, pos, size, style,
                                            wxDefaultValidator, name);
            radio->SetValue(m_value);
            m_window = radio;
            break;
        }
        case wxGB_WINDOW_TEXTCTRL:
            m_window = new wxTextCtrl(parent, m_id, text, pos, size, style, wxDefaultValidator, name);
            break;
        case wxGB_WINDOW_CHECKBOX:
        {
            auto* check = new wxCheckBox(parent, m_id, text, pos, size, style,
                                         wxDefaultValidator, name);
            check->SetValue(m_value);
            m_window = check;
            break;
        }
        case wxGB_WINDOW_HLINE:
        case wxGB_WINDOW_VLINE:
            m_window = new wxStaticLine(parent, m_id, pos, wxDefaultSize, style, name);
            break;
        case wxGB_WINDOW_STATICTEXT:
            m_window = new wxStaticText(parent, m_id, text, pos, size, style, name);
            break;
    }
    return m_window;
}
