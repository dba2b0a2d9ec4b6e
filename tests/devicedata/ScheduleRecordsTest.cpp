/*
 * Checks the step, interval and BGM encoders byte by byte, each along with its empty record, then
 * the values they refuse. Times go in as two decimal digits to a byte, while the other numbers are
 * binary.
 */
#include "core/QvrError.h"
#include "devicedata/ScheduleRecords.h"

#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

namespace {

TEST(ScheduleRecords, StepRecords)
{
    // The second case has 1 after its time, and AA bytes replace the clock time. Its 7 is stored
    // as 107 (0x6B), and 99 likewise as 199 (0xC7), while 0 stays 0.
    const struct {
        StepRecord step;
        QByteArray expected;
    } cases[] = {
        {{{8, 30, 0}, 0, 3, 0, 1, false}, bytes({0x08, 0x30, 0x00, 0x03, 0x00, 0x01})},
        {{{8, 30, 0}, 1, 0, 7, 3, false}, bytes({0xAA, 0xAA, 0xAA, 0x00, 0x6B, 0x03})},
        {{{23, 59, 59}, 0, 31, 99, 9, false}, bytes({0x23, 0x59, 0x59, 0x1F, 0xC7, 0x09})},
        {{{12, 0, 0}, 0, 0, 0, 1, true}, bytes({0x12, 0x00, 0x00, 0xFA, 0x00, 0x01})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(encodeStepRecord(c.step).toHex(' '), c.expected.toHex(' '));
    EXPECT_EQ(emptyStepRecord(), bytes({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01}));
}

TEST(ScheduleRecords, IntervalAndBgmRecords)
{
    IntervalRecord interval{{9, 0, 0}, {15, 45, 30}, 20, {1, 99, 0, 0, 0, 5}};
    EXPECT_EQ(encodeIntervalRecord(interval),
              bytes({0x09, 0x00, 0x00, 0x15, 0x45, 0x30, 0x14, 0x65, 0xC7, 0x00, 0x00, 0x00, 0x69}));
    EXPECT_EQ(emptyIntervalRecord(),
              bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));

    // An end of 24:00:00 is accepted. BGM 0 becomes 0xF9, while 12 becomes 112, or 0x70.
    EXPECT_EQ(encodeBgmRecord({{12, 30, 0}, {24, 0, 0}, 0}), bytes({0x12, 0x30, 0x00, 0x24, 0x00, 0x00, 0xF9}));
    EXPECT_EQ(encodeBgmRecord({{7, 5, 9}, {7, 10, 0}, 12}), bytes({0x07, 0x05, 0x09, 0x07, 0x10, 0x00, 0x70}));
    EXPECT_EQ(emptyBgmRecord(), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
}

TEST(ScheduleRecords, ValuesTheUnitCannotHoldAreRefused)
{
    // True only for an overflow error; an encoder that returns normally gives false.
    const auto overflows = [](auto encode) {
        try {
            encode();
        } catch (const QvrError &e) {
            return e.number() == ErrNo::Overflow;
        }
        return false;
    };
    EXPECT_TRUE(overflows([] { encodeStepRecord({{100, 0, 0}, 0, 1, 0, 1, false}); }));
    EXPECT_TRUE(overflows([] { encodeStepRecord({{8, 0, 0}, 0, 256, 0, 1, false}); }));
    EXPECT_TRUE(overflows([] { encodeIntervalRecord({{9, 0, 0}, {10, 0, 0}, 300, {}}); }));
    EXPECT_TRUE(overflows([] { encodeBgmRecord({{9, 0, 0}, {10, 0, 0}, -1}); }));
}

} // namespace
