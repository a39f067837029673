#pragma once

// The whole system on one machine: the panel signed in to a private XMPP
// server, the real gateway program on its own account (its cameras are test
// patterns), and real clicks on the panel.

#include "PanelFixture.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/TestPeer.h"
#include "xmpp/XmppServer.h"

#include "app/UserMessage.h"
#include "media/MediaEngine.h"
#include "messaging/MessagingConnection.h"
#include "messaging/xmpp/XmppFactory.h"
#include "skin/SkinButton.h"
#include "support/Clicks.h"
#include "support/EventCounter.h"
#include "support/EventLoop.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>

using TestingSupport::RunLoopUntil;
using TestingSupport::XmppServer;

class PanelNetworkTest : public PanelTest
{
protected:
    static void SetUpTestSuite()
    {
        // As the program does at start.
        s_media = new MediaEngine;
        s_server = new XmppServer({ { "panel", "panel-pw" }, { "gate", "gate-pw" }, { "guest", "guest-pw" } });
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
        delete s_media;
        s_media = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_server->IsRunning());
        const wxString gatewayConfig = m_dir.Write("gateway.conf", (wxString::Format(
            "[Gateway]\njid=gate@localhost\nhost=127.0.0.1\nport=%u\ncafile=%s\npassword_file=%s\n"
            "owners=panel@localhost\ncameras_online=5\nreply_delay_ms=0\npairing_delay_ms=50\n"
            "[Video]\nwidth=320\nheight=240\n",
            s_server->Port(), s_server->CaFile(), PasswordFile("gate-pw")) + m_moreGatewayConfig).utf8_string());
        m_gatewayLog = m_dir.File("gateway.log");
        m_gatewayArguments = { "--config", gatewayConfig.utf8_string(), "--log", m_gatewayLog.utf8_string() };
        StartGateway();
        ASSERT_TRUE(m_gateway->Started());
        StoreGateways("panel@localhost", wxArrayString(1, "gate@localhost"));
        m_boxes.AnswerYesNoWith(wxID_YES); // the gateway's contact request
    }

    // The gateway program, anew.
    void StartGateway()
    {
        m_gateway.reset();
        m_gateway = std::make_unique<GatewayProcess>(m_gatewayArguments, m_dir.File("gateway.out"));
    }

    wxString PasswordFile(const wxString& password)
    {
        const wxString path = m_dir.Write(password + ".password", (password + "\n").utf8_string());
        wxChmod(path, 0600);
        return path;
    }

    // The program's own wiring of the XMPP client, with the test's account.
    MySkinFrameSetup NetworkSetup(const wxString& password, bool trustTheCa = true, unsigned short port = 0)
    {
        XmppSettings settings;
        settings.account.jid = "panel@localhost";
        settings.account.host = "127.0.0.1";
        settings.account.port = port ? port : s_server->Port();
        if ( trustTheCa )
            settings.account.cafile = s_server->CaFile().utf8_string();
        settings.passwordFile = PasswordFile(password);
        MySkinFrameSetup setup = FastSetup();
        XmppFactoryHooks hooks;
        hooks.client.tellUser = ShowUserMessage;
        hooks.client.askUser = [](const wxString& question) { return AskUser(question, "Accept", "Decline"); };
        hooks.client.isGateway = [store = setup.gatewayStore](const wxString& handle)
        { return store->IsGateway(handle); };
        if ( m_showVideo )
            hooks.client.openVideo = [this](const wxString& gateway) -> std::shared_ptr<VideoDisplay>
            { return m_panel ? m_panel->OpenVideo(gateway) : nullptr; };
        XmppLinkTiming timing;
        timing.firstRetry = std::chrono::milliseconds(200);
        timing.longestRetry = std::chrono::milliseconds(1000);

        setup.clientFactory = MakeXmppClientFactory(settings, hooks, timing);
        return setup;
    }

    bool WaitForMessage(const wxString& text)
    {
        return RunLoopUntil([&]
        {
            for ( const auto& box : m_boxes.Boxes() )
                if ( box.message == text )
                    return true;
            return false;
        }, 15000);
    }

    using Clock = std::chrono::steady_clock;

    // Clicks zoom out and in by turns (they stay enabled while the link is
    // down; taking turns, two clicks are never one double click) until the
    // time is up, and expects each click to be handled within the limit of
    // the pointer's release. The times of all, in microseconds.
    std::vector<long long> ClickUntil(MySkinFrame& panel, Clock::time_point until, long long limitUs)
    {
        // When the last click reached the panel; shared with the binding,
        // which lives as long as the panel.
        const auto answeredAt = std::make_shared<std::optional<Clock::time_point>>();
        panel.Bind(wxEVT_BUTTON, [answeredAt](wxCommandEvent& event)
        {
            *answeredAt = Clock::now();
            event.Skip();
        });
        const wxWindow* buttons[] = { panel.GetButton(PanelButton::ZoomOut).GetCurrentButton(),
                                      panel.GetButton(PanelButton::ZoomIn).GetCurrentButton() };
        wxUIActionSimulator pointer;
        std::vector<long long> answers;
        for ( size_t i = 0; Clock::now() < until; ++i )
        {
            const wxPoint centre = TestingSupport::CentreOf(*buttons[i % 2]);
            pointer.MouseMove(centre);
            RunLoopUntil([&] { return wxGetMousePosition() == centre; }, 2000);
            pointer.MouseDown();
            answeredAt->reset();
            // The button acts on the release; the simulator's own pause after
            // it (some 20 ms) is counted in, so the answer is measured long if
            // anything.
            const Clock::time_point clicked = Clock::now();
            pointer.MouseUp();
            RunLoopUntil([&] { return answeredAt->has_value(); }, 5000);
            const long long answerUs =
                answeredAt->has_value()
                    ? std::chrono::duration_cast<std::chrono::microseconds>(**answeredAt - clicked).count()
                    : std::numeric_limits<long long>::max();
            answers.push_back(answerUs);
            EXPECT_LE(answerUs, limitUs) << "click " << i << ", in microseconds";
        }
        if ( !answers.empty() )
        {
            const long long slowest = *std::max_element(answers.begin(), answers.end());
            RecordProperty("clicks", static_cast<int>(answers.size()));
            RecordProperty("slowest_answer_us", static_cast<int>(slowest));
            std::printf("%zu clicks, the slowest answered in %lld us\n", answers.size(), slowest);
        }
        return answers;
    }

    inline static MediaEngine* s_media = nullptr;
    inline static XmppServer* s_server = nullptr;
    std::unique_ptr<GatewayProcess> m_gateway;
    // Whether the gateway's video shows in a window; else it is received unseen.
    bool m_showVideo = false;
    // Groups for the gateway's configuration besides [Gateway] and [Video].
    wxString m_moreGatewayConfig;
    std::vector<std::string> m_gatewayArguments;
    // What the gateway did (its --log).
    wxString m_gatewayLog;
};
