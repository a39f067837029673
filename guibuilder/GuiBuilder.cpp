/*
 * Takes a layout text through parsing, checking and realising, and holds what these steps share:
 * the item tree, a flat list of pointers into it, and the registrations. Parse builds tree and
 * list so that labels can be looked up and stubs registered. Realize reuses that tree unless told
 * to reparse, binds the stubs' windows to the substitutes, verifies the items and only then
 * creates sizers and controls, which call back for ids, sizes and styles. A failed check or
 * realisation drops the tree, so the next call parses again.
 */
#include "guibuilder/GuiBuilder.h"
#include "guibuilder/GbParseBuffer.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <unordered_map>

namespace
{

const wxGbFlags s_startingDefaults{0, wxALL | wxCENTRE, 5};

// While a layout is realised, the toolkit's sizer hints (flags that a sizer
// ignores, an overfull grid) are silenced: they are meant for programmers, and
// here the flags come from a layout text written outside the program. The
// toolkit handles those cases on its own; every other assertion still goes
// to the handler installed before.
class SizerHintsSilencer
{
public:
    SizerHintsSilencer()
    {
        s_previous = wxSetAssertHandler(&SizerHintsSilencer::OnAssert);
    }
    ~SizerHintsSilencer()
    {
        wxSetAssertHandler(s_previous);
    }

private:
    static void OnAssert(const wxString& file, int line, const wxString& func,
                         const wxString& cond, const wxString& msg)
    {
        // Only the end of the name is compared, as the file may come with its path.
        if ( !file.EndsWith("sizer.cpp") && s_previous )
            s_previous(file, line, func, cond, msg);
    }

    // Static because the toolkit calls a plain function without an object. Only one silencer may
    // live at a time: a second would store OnAssert here, which would then forward to itself.
    static wxAssertHandler_t s_previous;
};

wxAssertHandler_t SizerHintsSilencer::s_previous = nullptr;

} // anonymous namespace

wxGuiBuilder::wxGuiBuilder(const wxString& layout)
    : m_layout(layout),
      m_windowDefaults(s_startingDefaults),
      m_sizerDefaults(s_startingDefaults)
{
}

wxGuiBuilder::~wxGuiBuilder()
{
    Clear();
    for ( wxGbRegWindowBase* registration : m_registrations )
        delete registration;
}

bool wxGuiBuilder::Parse(wxWindow* topWindow, int firstId, bool reparse)
{
    if ( !PrepareTree(topWindow, firstId, reparse) )
        return false;
    CollectItems();
    return true;
}

// Answers from the collected list, so it is false for every label until Parse or Realize has
// filled it.
bool wxGuiBuilder::HasLabel(const wxString& label) const
{
    for ( const wxGbBaseItem* item : m_items )
    {
        if ( item->HasLabel(label) )
            return true;
    }
    return false;
}

bool wxGuiBuilder::RegisterStub(const wxGbWindowStub& stub)
{
    if ( !CheckStub(stub) )
        return false;
    // A copy is kept, so the caller's stub may be temporary, but its window must still exist when
    // Realize runs.
    m_registrations.push_back(new wxGbWindowStub(stub));
    return true;
}

bool wxGuiBuilder::Realize(wxWindow* topWindow, int firstId, bool reparse)
{
    if ( !PrepareTree(topWindow, firstId, reparse) )
        return false;
    if ( !m_topItem )
    {
        wxLogError("Cannot realize sizer, no topsizer window");
        return false;
    }
    CollectItems();
    // Must come before Verify, which rejects a substitute without a window.
    BindStubs();

    if ( !Verify() )
    {
        wxLogError("Verification error(s) encountered");
        Clear();
        return false;
    }

    {
        // The inner block puts the previous assert handler back before anything below runs.
        SizerHintsSilencer silencer;
        m_topSizer = m_topItem->Realize(*this, topWindow);
    }
    if ( !m_topSizer )
    {
        wxLogError("Error realizing sizer structure");
        Clear();
        return false;
    }
    // A control that could not be created does not make Realize fail; the caller still gets true
    // and the sizer.
    if ( m_creationError )
        wxLogError("Not all elements have been created succesfully");

    AssignPointers();
    return true;
}

bool wxGuiBuilder::ParseTopSizer()
{
    Clear();
    wxGbParseBuffer buffer(m_layout);
    buffer.SkipBlanks();
    m_topItem = new wxGbSizerItem(m_windowDefaults, m_sizerDefaults);
    if ( m_topItem->Parse(buffer) <= 0 )
    {
        wxGbLogParseError(buffer, "Error parsing the top sizer");
        Clear();
        return false;
    }
    return true;
}

// A registration's id wins unless it is -1. Otherwise ids count up from the first id, so 1000
// gives 1000, then 1001; a first id of -1 leaves the choice to wxNewId.
int wxGuiBuilder::GetWindowId(const wxString& label)
{
    if ( !label.empty() )
    {
        for ( const wxGbRegWindowBase* registration : m_registrations )
        {
            if ( registration->GetLabel() == label && registration->GetId() != -1 )
                return registration->GetId();
        }
    }
    if ( m_nextId == -1 )
        return wxNewId();
    return m_nextId++;
}

// The first registration with the label wins, and size and style stay untouched when none matches.
// A stub gives wxDefaultSize and style 0, which the items treat as no style.
bool wxGuiBuilder::FindRegistration(const wxString& label, wxSize& size, long& style) const
{
    if ( label.empty() )
        return false;
    for ( const wxGbRegWindowBase* registration : m_registrations )
    {
        if ( registration->GetLabel() == label )
        {
            size = registration->GetSize();
            style = registration->GetStyle();
            return true;
        }
    }
    return false;
}

void wxGuiBuilder::Reset(int firstId)
{
    m_creationError = false;
    m_nextId = firstId;
    m_topSizer = nullptr;
}

// Reset runs before anything can fail, so after a failed call GetTopSizer gives null and not the
// sizer of an earlier call.
bool wxGuiBuilder::PrepareTree(wxWindow* topWindow, int firstId, bool reparse)
{
    Reset(firstId);
    if ( !topWindow )
    {
        wxLogError("Please assign a topwindow");
        return false;
    }
    if ( m_topItem && !reparse )
        return true;
    return ParseTopSizer();
}

void wxGuiBuilder::CollectItems()
{
    m_items.clear();
    if ( m_topItem )
        m_topItem->Collect(m_items);
}

// The list points into the tree, so the two are emptied together.
void wxGuiBuilder::Clear()
{
    m_items.clear();
    delete m_topItem;
    m_topItem = nullptr;
}

// Matching is by number: a stub for ab has the id 97 + 98 = 195, which fits $ab as well as $195.
// Only the first match is bound.
void wxGuiBuilder::BindStubs()
{
    for ( const wxGbRegWindowBase* registration : m_registrations )
    {
        const auto* stub = dynamic_cast<const wxGbWindowStub*>(registration);
        if ( !stub )
            continue;
        for ( wxGbBaseItem* item : m_items )
        {
            auto* window = dynamic_cast<wxGbWindowItem*>(item);
            if ( window && window->GetKind() == wxGB_WINDOW_SUBSTITUTE &&
                 window->GetSubstitute() == stub->GetId() )
            {
                window->SetWindow(stub->GetWindow());
                break;
            }
        }
    }
}

bool wxGuiBuilder::Verify() const
{
    if ( m_items.size() < 2 )
    {
        wxLogError("There are not enough window items or sizers to realize!");
        return false;
    }

    // Count labels and substitute numbers first, so that an item is compared
    // with all others only when it can clash with one: the comparisons then
    // cost linear time while giving the same messages in the same order.
    std::unordered_map<wxString, int, wxStringHash, wxStringEqual> labelCount;
    std::unordered_map<int, int> substituteCount;
    for ( const wxGbBaseItem* item : m_items )
    {
        if ( item->HasLabel() )
            ++labelCount[item->GetLabel()];
        const auto* window = dynamic_cast<const wxGbWindowItem*>(item);
        if ( window && window->GetKind() == wxGB_WINDOW_SUBSTITUTE )
            ++substituteCount[window->GetSubstitute()];
    }
    auto mayClash = [&](const wxGbBaseItem* item)
    {
        if ( item->HasLabel() && labelCount[item->GetLabel()] > 1 )
            return true;
        const auto* window = dynamic_cast<const wxGbWindowItem*>(item);
        return window && window->GetKind() == wxGB_WINDOW_SUBSTITUTE &&
               substituteCount[window->GetSubstitute()] > 1;
    };

    bool result = true;
    for ( const wxGbBaseItem* item : m_items )
    {
        // Called outside the && below, so that each item's own errors are logged even after an
        // earlier failure.
        const bool alone = item->Verify(nullptr);
        result = result && alone;
        // Once anything has failed no further pairs are compared, so comparing ends with the first
        // clash.
        if ( !result || !mayClash(item) )
            continue;
        for ( const wxGbBaseItem* other : m_items )
        {
            if ( other != item && !item->Verify(other) )
            {
                result = false;
                break;
            }
        }
    }
    return result;
}

// Looks labels up in the collected items, so the tree must still be in place. A stub's Assign
// returns true, so a stub is listed only when no window item carries its label.
void wxGuiBuilder::AssignPointers()
{
    wxString lines;
    for ( wxGbRegWindowBase* registration : m_registrations )
    {
        wxString line;
        wxGbWindowItem* item = FindWindowItem(registration->GetLabel());
        if ( !item )
            line = "Registered label '" + registration->GetLabel() + "' did not reference any control!";
        else if ( !registration->Assign(item) )
            line = "Unable to set pointer reference for label '" + registration->GetLabel() + "'";
        else
            continue;
        if ( !lines.empty() )
            lines += '\n';
        lines += line;
    }
    if ( lines.empty() )
        return;

    const int answer = wxMessageBox("Not all window pointers can be assigned! The program will most "
                                    "likely become unstable if you continue.Would you like to abort "
                                    "the application?" + lines,
                                    "Fatal errors!", wxYES_NO | wxICON_ERROR, nullptr);
    // wxLogFatalError ends the program, so this method returns only when the answer is not Yes.
    if ( answer == wxYES )
        wxLogFatalError("%s", lines);
}

// Zero stands for a substitute without a number and sums can be negative, so ids start at 1.
// Labels with equal sums collide: ab and ba both give 195, and BindStubs could not tell them
// apart.
bool wxGuiBuilder::CheckStub(const wxGbWindowStub& stub) const
{
    if ( stub.GetId() < 1 )
    {
        wxLogError("Illegal stub ID!");
        return false;
    }
    for ( const wxGbRegWindowBase* registration : m_registrations )
    {
        const auto* other = dynamic_cast<const wxGbWindowStub*>(registration);
        if ( other && other->GetId() == stub.GetId() )
        {
            wxLogError("Stub window ID already registered!");
            return false;
        }
    }
    return true;
}

// Other items that carry the label are passed over; of several window items the first in tree
// order is returned.
wxGbWindowItem* wxGuiBuilder::FindWindowItem(const wxString& label) const
{
    for ( wxGbBaseItem* item : m_items )
    {
        auto* window = dynamic_cast<wxGbWindowItem*>(item);
        if ( window && window->HasLabel(label) )
            return window;
    }
    return nullptr;
}
