/*
 * Checks how `ClassifyReply` turns the text of a gateway message into an event type with a number,
 * or into nothing when the text is no known reply. The cases sit in one table, and a single
 * parameterized test runs once for each row, so a new wording needs only a new row. Near misses
 * stand beside the matches to pin down where each rule ends: case, leading blanks, cut-off words
 * and trailing text.
 */
#include "messaging/GatewayProtocol.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

struct ReplyCase
{
    const wchar_t* body;
    // Kept as an address because wxWidgets hands out event type numbers while statics are
    // initialised, perhaps after this table is filled. The number is read only when the test runs.
    const wxEventTypeTag<wxCommandEvent>* expected; // null: no reply
    int payload;
};

// A selected camera is reported as a bit, so Cam3 gives 4 and Cam4 gives 8. For status and
// pairing, blanks before the number are skipped and a sign must touch its digits: "- 4" gives 0.
// Numbers too large for an int stop at its limits.
const ReplyCase ReplyCases[] =
{
    // Rows 1-4: the whole body, nothing more, nothing less.
    { L"Cam1 is selected!!!", &wxEVT_CAMERA_SELECTED, 1 },
    { L"Cam2 is selected!!!", &wxEVT_CAMERA_SELECTED, 2 },
    { L"Cam3 is selected!!!", &wxEVT_CAMERA_SELECTED, 4 },
    { L"Cam4 is selected!!!", &wxEVT_CAMERA_SELECTED, 8 },
    { L"Cam1 is selected!!! ", nullptr, 0 },
    { L" Cam1 is selected!!!", nullptr, 0 },
    { L"Cam1 is selected!!", nullptr, 0 },
    { L"cam1 is selected!!!", nullptr, 0 },
    { L"Cam5 is selected!!!", nullptr, 0 },
    // Rows 5 and 6: the number after the literal.
    { L"Cam Status", &wxEVT_CAMERA_STATUS, 0 },
    { L"Cam Status 5", &wxEVT_CAMERA_STATUS, 5 },
    { L"Cam Status5", &wxEVT_CAMERA_STATUS, 5 },
    { L"Cam Status:5", &wxEVT_CAMERA_STATUS, 0 },
    { L"Cam Status \t 15 cameras", &wxEVT_CAMERA_STATUS, 15 },
    { L"Cam Status -3", &wxEVT_CAMERA_STATUS, -3 },
    { L"Cam Status +12x", &wxEVT_CAMERA_STATUS, 12 },
    { L"Cam Status - 4", &wxEVT_CAMERA_STATUS, 0 },
    { L"Cam Status 99999999999999999999", &wxEVT_CAMERA_STATUS, INT_MAX },
    { L"Cam Status -99999999999999999999", &wxEVT_CAMERA_STATUS, INT_MIN },
    { L"Cam Statuses 7", &wxEVT_CAMERA_STATUS, 0 },
    { L"Cam Pairing", &wxEVT_CAMERA_PAIRING, 0 },
    { L"Cam Pairing 3", &wxEVT_CAMERA_PAIRING, 3 },
    { L"Cam Pairing3 done", &wxEVT_CAMERA_PAIRING, 3 },
    { L"Cam Statu", nullptr, 0 },
    // Rows 7-16: the body begins with the literal; anything may follow.
    { L"Mute On Done", &wxEVT_MUTE_DONE, 0 },
    { L"Mute On Done, all quiet now", &wxEVT_MUTE_DONE, 0 },
    { L"Mute Off Done", &wxEVT_MUTE_DONE, 1 },
    { L"Mute Off Done!", &wxEVT_MUTE_DONE, 1 },
    { L"Mute On", nullptr, 0 },
    { L"Play Sent", &wxEVT_PLAY_SENT, 0 },
    { L"Play Sent 2", &wxEVT_PLAY_SENT, 0 },
    { L"Record Sent", &wxEVT_RECORD_SENT, 0 },
    { L"Record Sent ok", &wxEVT_RECORD_SENT, 0 },
    { L"2-hour limit reach. Stop Recording...", &wxEVT_MEDIA_STOPPED, 0 },
    { L"SD Card Full or Write SD Card Error. Stop Recording...", &wxEVT_MEDIA_STOPPED, 0 },
    { L"Video Playback Finished", &wxEVT_MEDIA_STOPPED, 0 },
    { L"Nothing to Stop", &wxEVT_MEDIA_STOPPED, 0 },
    { L"No SD Card", &wxEVT_MEDIA_STOPPED, 0 },
    { L"No SD Card inserted", &wxEVT_MEDIA_STOPPED, 0 },
    { L"Stop Sent", &wxEVT_MEDIA_STOPPED, 0 },
    { L"Stop Sen", nullptr, 0 },
    { L"stop sent", nullptr, 0 },
    // Nothing at all, and texts that only look alike.
    { L"", nullptr, 0 },
    { L"play", nullptr, 0 },
    { L" Play Sent", nullptr, 0 },
};

class ClassifyReplyTest : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(ClassifyReplyTest, FollowsTheReplyTable)
{
    const ReplyCase& c = GetParam();
    const std::optional<GatewayReply> reply = ClassifyReply(c.body);
    if ( !c.expected )
    {
        // `reply->payload` is read only if the expectation fails, and then there is a reply to
        // read.
        EXPECT_FALSE(reply.has_value()) << "payload " << reply->payload;
        return;
    }
    ASSERT_TRUE(reply.has_value());
    // The cast turns the tag into its plain number, which can be compared and printed.
    EXPECT_EQ(static_cast<wxEventType>(*c.expected), reply->eventType);
    EXPECT_EQ(c.payload, reply->payload);
}

INSTANTIATE_TEST_SUITE_P(Bodies, ClassifyReplyTest, ::testing::ValuesIn(ReplyCases));

} // anonymous namespace
