// The control panel under a flood: 100,000 gateway replies and call changes,
// as fast as the event loop takes them, while the user clicks. Every event
// must reach the panel and every batch leave it in the state its events
// describe (no event lost), memory must stay flat, and each click's time to
// reach the panel is measured and reported.

#include "PanelFixture.h"

#include "skin/SkinButton.h"
#include "messaging/GatewayProtocol.h"
#include "messaging/sim/SimObjects.h"
#include "messaging/sim/SimClient.h"
#include "support/EventLoop.h"

#include <wx/eventfilter.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

using TestingSupport::RunLoopUntil;

namespace
{

using Clock = std::chrono::steady_clock;

const int EventCount = 100000;
const int BatchSize = 250;
const int ClickEveryBatches = 4;
// Allowed growth of the resident set between the first 1,000 events and the end.
const long MemoryMarginKiB = 8 * 1024;

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while ( std::getline(status, line) )
        if ( line.rfind("VmRSS:", 0) == 0 )
            return std::stol(line.substr(6));
    return -1;
}

// What the panel shows, as far as the replies and calls decide it.
struct PanelState
{
    int onlineMask = 0;
    int selectedCamera = 0;
    int muteReply = 0;
    PlayState playState = PlayState::Idle;

    static PanelState Of(const MySkinFrame& panel)
    {
        const PanelLooks& looks = panel.GetLooks();
        return { looks.GetOnlineMask(), looks.GetSelectedCamera(), looks.GetMuteReply(),
                 looks.GetPlayState() };
    }
    bool operator==(const PanelState& other) const
    {
        return onlineMask == other.onlineMask && selectedCamera == other.selectedCamera
               && muteReply == other.muteReply && playState == other.playState;
    }
    std::string Describe() const
    {
        return "mask " + std::to_string(onlineMask) + ", camera " + std::to_string(selectedCamera)
               + ", mute " + std::to_string(muteReply)
               + ", play " + std::to_string(static_cast<int>(playState));
    }
};

// Counts the gateway events that reach the panel and notes when each button
// click does.
class PanelEvents : public wxEventFilter
{
public:
    PanelEvents() { wxEvtHandler::AddFilter(this); }
    ~PanelEvents() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if ( type == wxEVT_BUTTON )
        {
            ++m_clicks;
            m_lastClick = Clock::now();
        }
        else if ( type == wxEVT_CAMERA_SELECTED || type == wxEVT_CAMERA_STATUS
                  || type == wxEVT_MUTE_DONE || type == wxEVT_PLAY_SENT || type == wxEVT_RECORD_SENT
                  || type == wxEVT_MEDIA_STOPPED || type == wxEVT_CALL_IN_PROGRESS )
        {
            ++m_gatewayEvents;
        }
        return Event_Skip;
    }

    int Clicks() const { return m_clicks; }
    Clock::time_point LastClick() const { return m_lastClick; }
    long GatewayEvents() const { return m_gatewayEvents; }

private:
    int m_clicks = 0;
    Clock::time_point m_lastClick;
    long m_gatewayEvents = 0;
};

// Plays the gateway's side: mixed replies and call changes from a fixed seed,
// keeping the state they should leave the panel in.
class Flood
{
public:
    Flood(SimClient& sim, const PanelState& start)
        : m_sim(sim), m_expected(start)
    {
    }

    void Next()
    {
        switch ( m_random() % 11 )
        {
            case 0: case 1:
                Reply(wxString::Format("Cam Status %d", int(m_random() % 16)));
                break;
            case 2: case 3:
                Reply(GatewayReplyText::CameraSelected(1 + int(m_random() % 4)));
                break;
            case 4:
                Reply(m_random() % 2 ? GatewayReplyText::MuteOnDone : GatewayReplyText::MuteOffDone);
                break;
            case 5:
                Reply(GatewayReplyText::PlaySent);
                break;
            case 6:
                Reply(GatewayReplyText::RecordSent);
                break;
            case 7:
            {
                static const wchar_t* const stops[] =
                {
                    GatewayReplyText::RecordLimitReached, GatewayReplyText::SdCardFull,
                    GatewayReplyText::PlaybackFinished, GatewayReplyText::NothingToStop,
                    GatewayReplyText::NoSdCard, GatewayReplyText::StopSent
                };
                Reply(stops[m_random() % 6]);
                break;
            }
            default:
                ChangeCall();
                break;
        }
    }

    const PanelState& Expected() const { return m_expected; }
    // The gateway events the panel should have received so far.
    long ExpectedEvents() const { return m_events; }

private:
    void Reply(const wxString& body)
    {
        m_sim.ReceiveMessage("gw", body);
        m_chatBound = true;
        ++m_events;
        const std::optional<GatewayReply> reply = ClassifyReply(body);
        if ( reply->eventType == wxEVT_CAMERA_STATUS )
            m_expected.onlineMask = reply->payload;
        else if ( reply->eventType == wxEVT_CAMERA_SELECTED )
            Select(reply->payload);
        else if ( reply->eventType == wxEVT_MUTE_DONE )
            m_expected.muteReply = reply->payload;
        else if ( reply->eventType == wxEVT_PLAY_SENT )
            m_expected.playState = PlayState::Playing;
        else if ( reply->eventType == wxEVT_RECORD_SENT )
            m_expected.playState = PlayState::Recording;
        else
            m_expected.playState = PlayState::Idle;
    }

    void Select(int camera)
    {
        m_expected.selectedCamera = camera;
        m_expected.playState = PlayState::Idle;
        if ( camera == 0 )
            m_expected.onlineMask = 0;
    }

    // A call starts (ringing, then in progress) or the current one ends; an
    // ended call reaches the panel only while a gateway's chat is bound.
    void ChangeCall()
    {
        if ( !m_call )
        {
            m_call = m_sim.PlaceCall("gw");
            m_sim.ChangeCallStatus(m_call, CallInProgress);
            ++m_events;
            return;
        }
        m_sim.ChangeCallStatus(m_call, CallFinished);
        m_call.reset();
        if ( m_chatBound )
        {
            Select(0);
            ++m_events;
        }
        m_chatBound = false;
    }

    SimClient& m_sim;
    PanelState m_expected;
    std::minstd_rand m_random{20261215};
    std::shared_ptr<SimCall> m_call;
    bool m_chatBound = true;
    long m_events = 0;
};

class PanelSoak : public PanelTest
{
protected:
    // Presses and releases the pointer where it is; the time it was released.
    static Clock::time_point ClickHere()
    {
        wxUIActionSimulator().MouseClick();
        return Clock::now();
    }

    bool MovePointerTo(const MyStateButton& button)
    {
        const wxRect rect = button.GetCurrentButton()->GetScreenRect();
        const wxPoint centre(rect.x + rect.width / 2, rect.y + rect.height / 2);
        wxUIActionSimulator().MouseMove(centre);
        return RunLoopUntil([&] { return wxGetMousePosition() == centre; }, 2000);
    }
};

} // anonymous namespace

TEST_F(PanelSoak, HundredThousandRepliesAndCallChangesWhileTheUserClicks)
{
    // The test speaks for the gateway; it must not repeat its greeting.
    m_scenario.gateways[0].greetingRepeatMs = 0;
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());

    Flood flood(*m_sim, PanelState::Of(*panel));
    PanelEvents panelEvents;
    std::vector<double> clickMs;
    long memoryAfterFirstThousand = -1;
    const Clock::time_point start = Clock::now();

    for ( int sent = 0, batch = 0; sent < EventCount; ++batch )
    {
        // Alternate between the two mode buttons, which change no reply state;
        // the pointer moves between clicks, so no two make a double click.
        const bool clicking = batch % ClickEveryBatches == 0;
        const MyStateButton& target = batch / ClickEveryBatches % 2 ? panel->GetSelectModeButton()
                                                                    : panel->GetPairingModeButton();
        if ( clicking )
        {
            ASSERT_TRUE(MovePointerTo(target));
        }
        const int clicksBefore = panelEvents.Clicks();
        const Clock::time_point clickedAt = clicking ? ClickHere() : Clock::time_point();

        for ( int i = 0; i < BatchSize && sent < EventCount; ++i, ++sent )
            flood.Next();

        ASSERT_TRUE(RunLoopUntil([&]
        {
            return panelEvents.GatewayEvents() >= flood.ExpectedEvents()
                   && PanelState::Of(*panel) == flood.Expected();
        }, 10000)) << "after " << sent << " events the panel shows " << PanelState::Of(*panel).Describe()
                   << ", the events say " << flood.Expected().Describe() << "; " << panelEvents.GatewayEvents()
                   << " of " << flood.ExpectedEvents() << " gateway events arrived";
        ASSERT_EQ(flood.ExpectedEvents(), panelEvents.GatewayEvents()) << "after " << sent << " events";
        if ( clicking )
        {
            ASSERT_TRUE(RunLoopUntil([&] { return panelEvents.Clicks() > clicksBefore; }, 5000))
                << "a click after " << sent << " events never reached the panel";
            clickMs.push_back(std::chrono::duration<double, std::milli>(panelEvents.LastClick() - clickedAt).count());
        }
        if ( memoryAfterFirstThousand < 0 && sent >= 1000 )
            memoryAfterFirstThousand = ResidentKiB();
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long memoryAtEnd = ResidentKiB();
    std::sort(clickMs.begin(), clickMs.end());
    const double medianMs = clickMs[clickMs.size() / 2];
    const double worstMs = clickMs.back();
    const size_t slowClicks = size_t(std::count_if(clickMs.begin(), clickMs.end(),
                                                   [](double ms) { return ms > 100.0; }));
    std::printf("SOAK events %d (%ld panel events) in %.1f s (%.0f/s); memory after 1000: %ld KiB, at end: %ld KiB "
                "(%+ld KiB); clicks %zu: median %.1f ms, worst %.1f ms, over 100 ms: %zu\n",
                EventCount, panelEvents.GatewayEvents(), seconds, EventCount / seconds, memoryAfterFirstThousand, memoryAtEnd,
                memoryAtEnd - memoryAfterFirstThousand, clickMs.size(), medianMs, worstMs, slowClicks);
    RecordProperty("clickWorstMs", int(worstMs));
    RecordProperty("memoryGrowthKiB", int(memoryAtEnd - memoryAfterFirstThousand));

#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory back (its quarantine), so the
    // resident set says nothing about leaks here; its leak check does.
    std::printf("SOAK memory margin not checked under AddressSanitizer\n");
#else
    EXPECT_LE(memoryAtEnd, memoryAfterFirstThousand + MemoryMarginKiB);
#endif
    EXPECT_EQ(0u, m_boxes.Count());
}
