// The free space a receive into a folder needs, with every file written whole beside the one it
// replaces before it takes that one's place.
#include "session/mdlTransferScreen.h"

#include <gtest/gtest.h>

namespace {

TEST(ReceiveSpaceTest, TheNeedIsThePeakOfTheWritesInTheirOrder)
{
    constexpr qint64 k = 4096;
    const std::vector<ReceivedFileSize> sameSizeChimes(30, ReceivedFileSize{45 * k, 45 * k});
    const struct {
        const char *what;
        std::vector<ReceivedFileSize> writes;
        qint64 need;
    } cases[] = {
        {"nothing", {}, 0},
        {"a new file", {{48 * k, 0}}, 48 * k},
        // The old file goes only after the new one is whole.
        {"a smaller schedule over a larger one", {{27 * k, 48 * k}}, 27 * k},
        {"a larger schedule over a smaller one", {{48 * k, 27 * k}}, 48 * k},
        {"thirty chimes over WAVs of their size", sameSizeChimes, 45 * k},
        // What the first write frees is room for the next.
        {"a shrinking schedule, then a new sound", {{10 * k, 48 * k}, {40 * k, 0}}, 10 * k},
        {"a growing schedule, then a new sound", {{48 * k, 10 * k}, {40 * k, 0}}, 78 * k},
        {"sounds that grow, then one that shrinks", {{5 * k, 1 * k}, {5 * k, 1 * k}, {2 * k, 9 * k}}, 10 * k},
        {"a large last write after savings", {{1 * k, 20 * k}, {30 * k, 0}}, 11 * k},
    };
    for (const auto &c : cases)
        EXPECT_EQ(receiveSpaceNeeded(c.writes), c.need) << c.what;
}

} // namespace
