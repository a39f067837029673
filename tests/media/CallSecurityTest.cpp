// Whoever sits between the gateway and the panel cannot take a call over: a
// description that does not pin its certificate is refused at once, and a
// certificate other than the one pinned ends the call before anything of it
// is shown. Real calls on 127.0.0.1, as in VideoCallTest.

#include "InProcessCall.h"

#include <functional>
#include <string>
#include <vector>

using namespace TestingSupport;

namespace
{

class CallSecurityTest : public MediaEngineTest
{
};

// One hex digit of the fingerprint, changed in every content, as a man in
// the middle who presents a certificate of his own must change it.
void AlterFingerprint(SessionDescription& description)
{
    for ( MediaContent& content : description.contents )
    {
        char& digit = content.fingerprint.at(0);
        digit = digit == 'A' ? 'B' : 'A';
    }
}

void DropFingerprint(SessionDescription& description)
{
    for ( MediaContent& content : description.contents )
    {
        content.fingerprintHash.clear();
        content.fingerprint.clear();
    }
}

void SetRole(SessionDescription& description, const char* setup)
{
    for ( MediaContent& content : description.contents )
        content.setup = setup;
}

} // anonymous namespace

TEST_F(CallSecurityTest, OnlyTheCertificateThatTheDescriptionPinsCarriesTheCall)
{
    enum class End { Nobody, Sender, Receiver };
    struct Case
    {
        const char* what;
        std::function<void(Call&)> alter;
        End refuses;           // the sender checks the answer, the receiver the offer
        bool atConnection;     // refused once the certificate is seen, else at once
        const char* reason;
    };
    const Case cases[] = {
        { "the call as it is made", [](Call&) {}, End::Nobody, false, "" },
        { "an answer with an altered fingerprint",
          [](Call& call) { call.changeAnswer = AlterFingerprint; }, End::Sender, true,
          "does not match the sha-256 fingerprint" },
        { "an offer with an altered fingerprint",
          [](Call& call) { call.changeOffer = AlterFingerprint; }, End::Receiver, true,
          "does not match the sha-256 fingerprint" },
        { "an answer without a fingerprint",
          [](Call& call) { call.changeAnswer = DropFingerprint; }, End::Sender, false,
          "names no certificate fingerprint" },
        { "an offer without a fingerprint",
          [](Call& call) { call.changeOffer = DropFingerprint; }, End::Receiver, false,
          "names no certificate fingerprint" },
        { "an answer that is actpass",
          [](Call& call) { call.changeAnswer = [](SessionDescription& d) { SetRole(d, "actpass"); }; },
          End::Sender, false, "DTLS role" },
        { "an offer that is active",
          [](Call& call) { call.changeOffer = [](SessionDescription& d) { SetRole(d, "active"); }; },
          End::Receiver, false, "DTLS role" },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.what);
        Call call;
        c.alter(call);
        // An unaltered call alongside: what it shows, the altered one would.
        Call control;
        call.Start();
        control.Start();

        if ( c.refuses == End::Nobody )
        {
            ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000))
                << ::testing::PrintToString(call.failures);
            EXPECT_TRUE(call.connected);
            EXPECT_TRUE(call.receiverConnected);
            EXPECT_TRUE(call.senderDistrust.empty()) << call.senderDistrust.front();
            EXPECT_TRUE(call.receiverDistrust.empty()) << call.receiverDistrust.front();
            EXPECT_TRUE(call.failures.empty()) << call.failures.front();
            continue;
        }

        const std::vector<std::string>& distrust =
            c.refuses == End::Sender ? call.senderDistrust : call.receiverDistrust;
        const std::vector<std::string>& trusting =
            c.refuses == End::Sender ? call.receiverDistrust : call.senderDistrust;
        ASSERT_TRUE(RunLoopUntil([&] { return !distrust.empty(); }, 5000))
            << ::testing::PrintToString(call.failures);
        EXPECT_EQ(distrust.size(), 1u);
        EXPECT_NE(distrust.front().find(c.reason), std::string::npos) << distrust.front();
        // The refusing end never tells its owner that media flows.
        EXPECT_FALSE(c.refuses == End::Sender ? call.connected : call.receiverConnected);
        if ( c.atConnection )
        {
            // The end that was not deceived connects and sends or asks for
            // the picture, so a frame would come if nothing held it back.
            const bool& trustingConnected =
                c.refuses == End::Sender ? call.receiverConnected : call.connected;
            ASSERT_TRUE(RunLoopUntil([&] { return trustingConnected; }, 5000));
        }
        else if ( c.refuses == End::Receiver )
        {
            EXPECT_FALSE(call.answered); // refused before it was answered
        }

        ASSERT_TRUE(RunLoopUntil([&] { return control.firstFrame; }, 5000))
            << ::testing::PrintToString(control.failures);
        for ( int request = 1; request <= 3; ++request )
        {
            const int keyFrames = control.receiver->KeyFramesReceived();
            control.receiver->RequestKeyFrame();
            call.receiver->RequestKeyFrame();
            ASSERT_TRUE(RunLoopUntil(
                [&] { return control.receiver->KeyFramesReceived() > keyFrames; }, 1000));
        }
        EXPECT_FALSE(call.firstFrame);
        EXPECT_EQ(call.receiver->KeyFramesReceived(), 0);
        EXPECT_TRUE(trusting.empty());
        EXPECT_TRUE(call.failures.empty()) << call.failures.front();
    }
}
