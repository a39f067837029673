// Classifying gateway replies: a large batch of mixed reply texts through
// ClassifyReply, beside the plain toolkit way of recognising them, a scan of
// the reply table with wxString equality.

#include "support/Comparison.h"

#include "messaging/GatewayProtocol.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

const wxString ReplyTexts[] =
{
    "Cam1 is selected!!!", "Cam2 is selected!!!", "Cam3 is selected!!!", "Cam4 is selected!!!",
    "Cam Status", "Cam Pairing", "Mute On Done", "Mute Off Done", "Play Sent", "Record Sent",
    "2-hour limit reach. Stop Recording...",
    "SD Card Full or Write SD Card Error. Stop Recording...",
    "Video Playback Finished", "Nothing to Stop", "No SD Card", "Stop Sent",
};

// What a busy chat carries: exact replies, replies with numbers or further
// words, and texts that are no reply at all.
std::vector<wxString> MixedBatch()
{
    std::vector<wxString> batch;
    for ( int round = 0; batch.size() < 8192; ++round )
    {
        for ( const wxString& reply : ReplyTexts )
            batch.push_back(reply);
        batch.push_back(wxString::Format("Cam Status %d", round % 16));
        batch.push_back(wxString::Format("Cam Pairing %d", round % 5));
        batch.push_back("Mute On Done, audio is off");
        batch.push_back("Cam1 is selected!!! ");
        batch.push_back("hello from the front door");
        batch.push_back(wxString());
    }
    return batch;
}

const std::vector<wxString>& Batch()
{
    static const std::vector<wxString> batch = MixedBatch();
    return batch;
}

void BM_ClassifyReply(benchmark::State& state)
{
    const std::vector<wxString>& batch = Batch();
    int recognised = 0;
    for ( auto _ : state )
    {
        for ( const wxString& text : batch )
            if ( const std::optional<GatewayReply> reply = ClassifyReply(text) )
                recognised += reply->payload + 1;
        benchmark::DoNotOptimize(recognised);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(batch.size()));
}
BENCHMARK(BM_ClassifyReply);

// The toolkit's equivalent: compare each text with every entry of the table.
void BM_WxStringEqualityScan(benchmark::State& state)
{
    const std::vector<wxString>& batch = Batch();
    int recognised = 0;
    for ( auto _ : state )
    {
        for ( const wxString& text : batch )
            for ( size_t row = 0; row < WXSIZEOF(ReplyTexts); ++row )
                if ( text == ReplyTexts[row] )
                {
                    recognised += static_cast<int>(row) + 1;
                    break;
                }
        benchmark::DoNotOptimize(recognised);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(batch.size()));
}
BENCHMARK(BM_WxStringEqualityScan);

const struct RegisterComparison
{
    RegisterComparison()
    {
        BenchSupport::Compare("gateway reply classification vs wxString equality scan",
                               "BM_ClassifyReply", "BM_WxStringEqualityScan", 1.5);
    }
} registerComparison;

} // anonymous namespace
