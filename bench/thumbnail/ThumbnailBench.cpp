// The thumbnail list beside the toolkit's report-mode list control: filling a
// long list, and whether repainting, hit testing and key navigation stay as
// cheap with 100,000 items as with 100.

#include "support/Comparison.h"

#include "thumbnail/ThumbnailCtrl.h"
#include "thumbnail/UsercontactThumbnailItem.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <memory>
#include <vector>

namespace
{

// Also the length of Names(): a benchmark argument above it would index past the end of that list.
constexpr int Many = 100000;
constexpr int FEW = 100;
// The contact list's geometry.
const wxSize ListSize(276, 370);
const wxSize ListPicture(249, 3);
constexpr long ListStyle = wxVSCROLL | wxBORDER_SUNKEN | wxTHUMBNAIL_MULTI_SELECT |
                            wxTHUMBNAIL_TWO_CAPTIONS;

const std::vector<wxString>& Names()
{
    // Built once on first use and then shared, so both list controls are filled with the same
    // texts.
    static std::vector<wxString> names = []
    {
        std::vector<wxString> list;
        for ( int i = 0; i < Many; ++i )
            list.push_back(wxString::Format("Contact number %d", i));
        return list;
    }();
    return names;
}

// Counts the cells it draws, so a benchmark can tell that it really painted.
class CountingThumbnailCtrl : public wxThumbnailCtrl
{
public:
    using wxThumbnailCtrl::wxThumbnailCtrl;

    bool DrawItem(int n, wxDC& dc, const wxRect& rect, int state) override
    {
        // Counted before the base class draws, so a call counts whatever DrawItem returns.
        ++m_drawn;
        return wxThumbnailCtrl::DrawItem(n, dc, rect, state);
    }

    long m_drawn = 0;
};

// A shown frame holding one window, destroyed with the benchmark.
template <typename Window>
class Shown
{
public:
    // The arguments follow the parent in Window's constructor; the frame is always passed first.
    template <typename... Args>
    explicit Shown(Args&&... args)
        : m_frame(new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(320, 420))),
          m_window(new Window(m_frame, std::forward<Args>(args)...))
    {
        m_frame->Show();
        Settle();
    }

    // Deleting the frame also deletes its child window, so m_window must not be deleted here as
    // well.
    ~Shown() { delete m_frame; }

    Window* operator->() const { return m_window; }
    Window* Get() const { return m_window; }

    // Lets the toolkit finish showing and laying out, so that none of its
    // first-time work lands in a measurement.
    void Settle()
    {
        // Handles events for about 200 ms, in 5 ms naps, instead of waiting for one particular
        // event. The final Update then paints whatever is still marked as dirty.
        const wxMilliClock_t start = wxGetLocalTimeMillis();
        while ( wxGetLocalTimeMillis() - start < 200 )
        {
            // With true, a call made while another yield is running returns quietly instead of
            // raising an assertion.
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        m_window->Update();
    }

private:
    // Must stay declared before m_window: members are initialised in this order, and the window
    // needs the frame as its parent.
    wxFrame* m_frame;
    Window* m_window;
};

using ShownThumbnails = Shown<CountingThumbnailCtrl>;

// Builds a shown list of count items, at most Many, frozen while it fills so that appending does
// not repaint. Scroll expects scroll units, not pixels, hence the division by ScrollUnit before
// halving to reach the middle.
std::unique_ptr<ShownThumbnails> ContactList(int count)
{
    auto list = std::make_unique<ShownThumbnails>(wxID_ANY, wxDefaultPosition, ListSize,
                                                  ListStyle, ListPicture);
    (*list)->Freeze();
    // The remainders vary the items in a fixed pattern: item 14 gets 14 % 6 = 2 and, as 14 % 7 is
    // 0, true.
    for ( int i = 0; i < count; ++i )
        (*list)->Append(new wxUsercontactThumbnailItem("", i % 6, Names()[i], Names()[i], i % 7 == 0));
    (*list)->Thaw();
    (*list)->Scroll(0, (*list)->GetVirtualSize().y / wxThumbnailCtrl::ScrollUnit / 2);
    // The jump to the middle is painted here, before the caller starts measuring.
    list->Settle();
    return list;
}

class ReportList : public wxListCtrl
{
public:
    explicit ReportList(wxWindow* parent)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, ListSize, wxLC_REPORT | wxBORDER_SUNKEN)
    {
        // Report mode shows rows through columns, so one must exist before Fill inserts anything.
        AppendColumn("Name", wxLIST_FORMAT_LEFT, 250);
    }

    void Fill(int count)
    {
        Freeze();
        // Inserting at index i, the current row count, appends. This holds only when the list
        // starts empty.
        for ( int i = 0; i < count; ++i )
            InsertItem(i, Names()[i]);
        Thaw();
    }
};

// The toolkit's list with count rows, scrolled to the middle.
std::unique_ptr<Shown<ReportList>> NameList(int count)
{
    auto list = std::make_unique<Shown<ReportList>>();
    (*list)->Fill(count);
    (*list)->EnsureVisible(count / 2);
    list->Settle();
    return list;
}

void BM_ThumbnailAppend(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ShownThumbnails list(wxID_ANY, wxDefaultPosition, ListSize, ListStyle, ListPicture);
    for ( auto _ : state )
    {
        list->Freeze();
        for ( int i = 0; i < count; ++i )
            list->Append(new wxUsercontactThumbnailItem("", i % 6, Names()[i], Names()[i], false));
        list->Thaw();

        // Checking and emptying stay outside the measured time; only the frozen filling and the
        // Thaw count.
        state.PauseTiming();
        if ( list->GetCount() != count )
            state.SkipWithError("items missing");
        // Without this, the second iteration would end with 200,000 items and fail the check
        // above.
        list->Clear();
        state.ResumeTiming();
    }
}

void BM_ListCtrlAppend(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Shown<ReportList> list;
    for ( auto _ : state )
    {
        list->Fill(count);

        state.PauseTiming();
        if ( list->GetItemCount() != count )
            state.SkipWithError("rows missing");
        // Fill needs an empty list, and the row count is compared with a single filling.
        list->DeleteAllItems();
        state.ResumeTiming();
    }
}

void BM_ThumbnailRepaintMiddle(benchmark::State& state)
{
    auto list = ContactList(static_cast<int>(state.range(0)));
    (*list)->m_drawn = 0;
    // Refresh only marks the window as dirty; Update makes it paint now, inside the iteration.
    // Without Update, many refreshes could merge into one later paint.
    for ( auto _ : state )
    {
        (*list)->Refresh();
        (*list)->Update();
    }
    // Each repaint draws the dozen or so shown cells, whatever the count.
    if ( (*list)->m_drawn < static_cast<long>(state.iterations()) )
        state.SkipWithError("the list was not painted");
    // Cells drawn per repaint: 1,300 cells over 100 iterations give 13. A figure that grows with
    // the item count would mean that hidden cells are drawn too.
    state.counters["cells"] = benchmark::Counter(double((*list)->m_drawn) / state.iterations());
}

void BM_ListCtrlRepaintMiddle(benchmark::State& state)
{
    auto list = NameList(static_cast<int>(state.range(0)));
    for ( auto _ : state )
    {
        (*list)->Refresh();
        (*list)->Update();
    }
}

void BM_ThumbnailHitTest(benchmark::State& state)
{
    auto list = ContactList(static_cast<int>(state.range(0)));
    const int height = (*list)->GetClientSize().y;
    for ( auto _ : state )
    {
        // One iteration probes the whole visible height, not one point: a height of 366 gives y =
        // 0, 7, ... 364, so 53 hit tests.
        for ( int y = 0; y < height; y += 7 )
        {
            int n = -1;
            benchmark::DoNotOptimize((*list)->HitTest(wxPoint(100, y), n));
            benchmark::DoNotOptimize(n);
        }
    }
}

void BM_ListCtrlHitTest(benchmark::State& state)
{
    auto list = NameList(static_cast<int>(state.range(0)));
    const int height = (*list)->GetClientSize().y;
    for ( auto _ : state )
    {
        for ( int y = 0; y < height; y += 7 )
        {
            int flags = 0;
            benchmark::DoNotOptimize((*list)->HitTest(wxPoint(100, y), flags));
        }
    }
}

void BM_ThumbnailNavigate(benchmark::State& state)
{
    auto list = ContactList(static_cast<int>(state.range(0)));
    // Start from the item shown at this point, which lies near the middle of the list after
    // ContactList's scrolling.
    int first = -1;
    (*list)->HitTest(wxPoint(100, 100), first);
    (*list)->ApplySelection(first, 0);
    // Alternating down and up keeps the selection between two neighbours, so it never reaches the
    // end of the list however many iterations run.
    bool down = true;
    for ( auto _ : state )
    {
        (*list)->Navigate(down ? WXK_DOWN : WXK_UP, 0);
        down = !down;
    }
    // Plain arrow keys should move the single selection; none or several left means the loop did
    // not measure that.
    if ( (*list)->GetSelections().size() != 1 )
        state.SkipWithError("navigation lost the selection");
    list->Settle();
}

// Arg and UseRealTime both add to the reported name, giving for example
// BM_ThumbnailAppend/100000/real_time, which the comparisons below must match exactly.
BENCHMARK(BM_ThumbnailAppend)->Arg(Many)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListCtrlAppend)->Arg(Many)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbnailRepaintMiddle)->Arg(FEW)->Arg(Many)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ListCtrlRepaintMiddle)->Arg(FEW)->Arg(Many)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ThumbnailHitTest)->Arg(FEW)->Arg(Many)->UseRealTime();
BENCHMARK(BM_ListCtrlHitTest)->Arg(FEW)->Arg(Many)->UseRealTime();
BENCHMARK(BM_ThumbnailNavigate)->Arg(FEW)->Arg(Many)->UseRealTime();

// Its constructor declares the comparisons before main runs. The names spell out the values of
// Many and FEW, so a change of either constant must be repeated here; otherwise the pair is
// printed as not measured and the program returns 1.
struct Comparisons
{
    Comparisons()
    {
        // A goal of 0.1 asks for a tenth of the list control's time: 100 ms against its 1,000.
        BenchSupport::Compare("append 100,000 items: ours / list control",
                               "BM_ThumbnailAppend/100000/real_time",
                               "BM_ListCtrlAppend/100000/real_time", 0.1);
        // From here on both sides are our own control, the small list standing as "theirs": 1.2
        // lets the long list cost at most a fifth more.
        BenchSupport::Compare("repaint at the middle: 100,000 / 100 items",
                               "BM_ThumbnailRepaintMiddle/100000/real_time",
                               "BM_ThumbnailRepaintMiddle/100/real_time", 1.2);
        BenchSupport::Compare("hit test: 100,000 / 100 items",
                               "BM_ThumbnailHitTest/100000/real_time",
                               "BM_ThumbnailHitTest/100/real_time", 1.2);
        BenchSupport::Compare("key navigation: 100,000 / 100 items",
                               "BM_ThumbnailNavigate/100000/real_time",
                               "BM_ThumbnailNavigate/100/real_time", 1.2);
    }
} g_comparisons;

} // anonymous namespace
