// Drives the frame reassembler and checker with arbitrary reads interleaved with our own
// sends, the late sound-delete wait and resets, for both programs' result policies.
//
// Input: one flag byte (bit 0 adapter tool, bit 1 connection test), then operations:
//   0 len-lo len-hi bytes...   a read from the socket
//   1 command n body[n]        a frame we send (handed over and gone out)
//   2                          the receive wait ran out on a sound delete
//   3                          the connection ended

#include "core/QvrError.h"
#include "link/LanFrame.h"
#include "link/LanReceiver.h"
#include "link/LanResultPolicyPc.h"
#include "link/LanResultPolicyQz.h"

#include <cstdlib>

namespace {

void verify(const LanReceiveEvent &ev)
{
    using Kind = LanReceiveEvent::Kind;
    if (ev.kind == Kind::Progress) {
        if (ev.bytesReceived <= 0 || ev.bytesRemaining <= 0)
            std::abort();
        return;
    }
    if (ev.kind == Kind::Complete
        && (ev.data.size() < LanFrameLayout::HeaderSize || ev.bytesTotal > ev.data.size()))
        std::abort();
    if ((ev.kind == Kind::DataError || ev.kind == Kind::Error) && ev.description.isEmpty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    std::unique_ptr<const LanResultPolicy> policy;
    if (data[0] & 1)
        policy = std::make_unique<LanResultPolicyQz>();
    else
        policy = std::make_unique<LanResultPolicyPc>();
    LanReceiver rx(std::move(policy), [] { return QDate(2024, 5, 10); });
    if (data[0] & 2)
        rx.setConnectMode(255);

    size_t at = 1;
    auto take = [&](size_t n) {
        const size_t count = std::min(n, size - at);
        const QByteArray out(reinterpret_cast<const char *>(data + at), qsizetype(count));
        at += count;
        return out;
    };
    while (at < size) {
        switch (data[at++] % 4) {
        case 0: {
            const QByteArray len = take(2);
            const size_t n = len.size() == 2 ? quint8(len[0]) | (quint8(len[1]) << 8) : 0;
            for (const LanReceiveEvent &ev : rx.feed(take(n)))
                verify(ev);
            break;
        }
        case 1: {
            const QByteArray head = take(2);
            if (head.size() < 2)
                break;
            try {
                rx.frameHandedOver(lanBuildFrame(quint8(head[0]), take(quint8(head[1]))));
                rx.frameSent();
            } catch (const QvrError &) {
                // A sequence number our bookkeeping cannot hold fails the send.
            }
            break;
        }
        case 2:
            rx.awaitLateSoundDelete();
            break;
        default:
            rx.reset();
            break;
        }
    }
    return 0;
}
