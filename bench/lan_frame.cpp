// Frames to and from the unit: writing a chunk, and taking a 200 KiB schedule chunk back
// out of the TCP stream in reads of one Ethernet segment, checks included.
#include "link/LanFrame.h"
#include "link/LanReceiver.h"
#include "link/LanResultPolicyPc.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times the frame code in both directions without a socket. BuildChunk wraps a payload of 4,096 or
// 204,800 bytes into one chunk, while ReassembleScheduleChunk cuts a ready-made chunk into slices
// and feeds them to a LanReceiver, after replaying a request and its answer.
constexpr int SegmentSize = 1460;

void BuildChunk(benchmark::State &state)
{
    const QByteArray payload(static_cast<int>(state.range(0)), '\x5A');
    for (auto _ : state)
        benchmark::DoNotOptimize(lanBuildChunk(LanCommand::cmdScheduleRecv, 1, LanChunkFlag::cfLast, payload));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BuildChunk)->Arg(4096)->Arg(204800);

void ReassembleScheduleChunk(benchmark::State &state)
{
    LanReceiver receiver(std::make_unique<LanResultPolicyPc>());
    const QByteArray request = lanBuildFrame(LanCommand::cmdScheduleRecvRq);
    const QByteArray accepted = lanBuildFrame(LanCommand::cmdScheduleRecvRq, QByteArray("\xF0\x00", 2));
    const QByteArray chunk = lanBuildChunk(LanCommand::cmdScheduleRecv, 1, LanChunkFlag::cfLast, QByteArray(204800, '\x33'));
    for (auto _ : state) {
        receiver.reset();
        receiver.frameHandedOver(request);
        receiver.frameSent();
        // The events returned for the answer are dropped here, so they cannot enter the count
        // below.
        receiver.feed(accepted);
        int complete = 0;
        // The payload alone fills 140 slices of 1,460 bytes and leaves 400 over; mid() shortens
        // the last slice to what remains.
        for (qsizetype at = 0; at < chunk.size(); at += SegmentSize)
            for (const LanReceiveEvent &event : receiver.feed(chunk.mid(at, SegmentSize)))
                complete += event.kind == LanReceiveEvent::Kind::Complete;
        if (complete != 1) {
            state.SkipWithError("the chunk did not come through whole");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * chunk.size());
}
BENCHMARK(ReassembleScheduleChunk);

} // namespace
