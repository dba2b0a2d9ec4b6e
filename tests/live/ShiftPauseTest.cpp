/*
 * Checks the two directions between a 201-byte shift and pause table and the rows of text the
 * lists show. TableFrame builds a received frame slot by slot for sbReadShiftPauseTable, while
 * sentFrame builds the frame expected from sbSendShiftPauseTable. One test sends received rows
 * straight back, another runs sbSortList first, and the last covers empty lists and values that
 * cannot be sent.
 */
#include "core/QvrError.h"
#include "live/mdlShiftPause.h"
#include "tests/support/Bytes.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// An unused slot has 0xFF in its seven date and time bytes and zeros after them. A shift record is
// ten bytes long, a pause record eight, without the two for kind and minutes.
const QByteArray kEmptyShift = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00});
const QByteArray kEmptyPause = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});

// A 201-byte 0x52 frame by frame offset: shift slot n at 11 + 10n, pause slot n at 113 + 8n.
struct TableFrame {
    QByteArray frame = QByteArray(201, '\0');
    // The empty records are needed as end marks: a slot left all zero would not be one.
    TableFrame()
    {
        for (int n = 1; n <= 10; ++n) {
            shift(n, kEmptyShift);
            pause(n, kEmptyPause);
        }
    }
    // The record must have exactly the slot's length, or replace would move everything behind it.
    // Returning the frame lets calls be chained.
    TableFrame &shift(int n, const QByteArray &record) { frame.replace(11 + 10 * n, 10, record); return *this; }
    TableFrame &pause(int n, const QByteArray &record) { frame.replace(113 + 8 * n, 8, record); return *this; }
};

// The frame to send: the given records from slot 1 of each list, empty records after them.
QByteArray sentFrame(const QList<QByteArray> &shifts, const QList<QByteArray> &pauses)
{
    // 21 leading bytes, ten shifts of 10 and ten pauses of 8 make 201 bytes.
    QByteArray frame(21, '\0');
    for (int n = 0; n < 10; ++n)
        frame += n < shifts.size() ? shifts[n] : kEmptyShift;
    for (int n = 0; n < 10; ++n)
        frame += n < pauses.size() ? pauses[n] : kEmptyPause;
    return frame;
}

TEST(ShiftPause, ReadsEachListUpToItsOwnEndMark)
{
    TableFrame table;
    // Date and time are BCD, the minutes plain binary: 0x0A is 10 and 0xFF is 255. Seconds 0x45
    // are dropped from the shown time, and a kind without a word, 3, is shown as "0x3".
    table.shift(1, bytes({0x20, 0x26, 0x12, 0x14, 0x07, 0x30, 0x45, 0x00, 0x02, 0x0A}))
        .shift(2, bytes({0x20, 0x20, 0x01, 0x06, 0x08, 0x00, 0x00, 0x00, 0x03, 0xFF}))
        .shift(4, bytes({0x20, 0x27, 0x01, 0x01, 0x09, 0x00, 0x00, 0x00, 0x01, 0x05}))   // after the end
        .pause(2, bytes({0x20, 0x26, 0x12, 0x20, 0x00, 0x00, 0x00, 0x00}));             // pause list is empty
    // Slot 3 is empty, so the entry in slot 4 is not read; the pause list ends at its slot 1 in
    // the same way.
    const auto shifts = sbReadShiftPauseTable(table.frame, ShiftPauseList::Shifts);
    ASSERT_EQ(shifts.size(), 2u);
    EXPECT_EQ(shifts[0].date, QStringLiteral("2026/12/14"));
    EXPECT_EQ(shifts[0].time, QStringLiteral("07:30"));
    EXPECT_EQ(shifts[0].kindText, QStringLiteral("繰下げ"));
    EXPECT_EQ(shifts[0].kind, QStringLiteral("2"));
    EXPECT_EQ(shifts[0].minutes, QStringLiteral("10"));
    EXPECT_EQ(shifts[1].date, QStringLiteral("2020/01/06"));
    EXPECT_EQ(shifts[1].kindText, QStringLiteral("0x3"));
    EXPECT_EQ(shifts[1].kind, QStringLiteral("3"));
    EXPECT_EQ(shifts[1].minutes, QStringLiteral("255"));
    EXPECT_TRUE(sbReadShiftPauseTable(table.frame, ShiftPauseList::Pauses).empty());

    // The other way round: no shifts, one pause.
    TableFrame other;
    other.shift(2, bytes({0x20, 0x26, 0x12, 0x14, 0x07, 0x30, 0x00, 0x00, 0x01, 0x0A}))
        .pause(1, bytes({0x20, 0x26, 0x12, 0x20, 0x13, 0x05, 0x00, 0x00}));
    EXPECT_TRUE(sbReadShiftPauseTable(other.frame, ShiftPauseList::Shifts).empty());
    const auto pauses = sbReadShiftPauseTable(other.frame, ShiftPauseList::Pauses);
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].date, QStringLiteral("2026/12/20"));
    EXPECT_EQ(pauses[0].time, QStringLiteral("13:05"));
    EXPECT_TRUE(pauses[0].kindText.isEmpty());
}

TEST(ShiftPause, ReceivedEntriesGoBackAsTheyCameWithoutSeconds)
{
    TableFrame table;
    table.shift(1, bytes({0x20, 0x26, 0x12, 0x14, 0x07, 0x30, 0x45, 0x00, 0x02, 0x0A}))
        .shift(2, bytes({0x20, 0x20, 0x01, 0x06, 0x08, 0x00, 0x00, 0x00, 0x03, 0xFF}))
        .pause(1, bytes({0x20, 0x26, 0x12, 0x20, 0x13, 0x05, 0x00, 0x00}));
    const QByteArray sent = sbSendShiftPauseTable(sbReadShiftPauseTable(table.frame, ShiftPauseList::Shifts),
                                                  sbReadShiftPauseTable(table.frame, ShiftPauseList::Pauses));
    // Seconds 0x45 return as 00, since the row keeps only "07:30". Kind 3 survives because the row
    // holds the number apart from its display text.
    const QByteArray expected =
        sentFrame({bytes({0x20, 0x26, 0x12, 0x14, 0x07, 0x30, 0x00, 0x00, 0x02, 0x0A}),
                   bytes({0x20, 0x20, 0x01, 0x06, 0x08, 0x00, 0x00, 0x00, 0x03, 0xFF})},
                  {bytes({0x20, 0x26, 0x12, 0x20, 0x13, 0x05, 0x00, 0x00})});
    EXPECT_EQ(sent.toHex(' '), expected.toHex(' '));
}

TEST(ShiftPause, SortedRowsGoOutInDateTimeOrderFromTheFirstSlot)
{
    std::vector<ShiftPauseRow> shifts(10);
    shifts[1] = {"2026/12/20", "08:00", "繰上げ", "5", "1"};
    shifts[4] = {"2026/12/14", "10:15", "繰下げ", "60", "2"};
    shifts[8] = {"2026/12/14", "09:45", "繰上げ", "1", "1"};
    // Orders by date, then by time, with empty rows last: 14th 09:45, 14th 10:15, 20th 08:00.
    sbSortList(shifts);
    EXPECT_EQ(shifts[0].time, QStringLiteral("09:45"));
    EXPECT_EQ(shifts[2].date, QStringLiteral("2026/12/20"));
    EXPECT_TRUE(shifts[3].date.isEmpty());

    std::vector<ShiftPauseRow> pauses(10);
    // Left unsorted on purpose: row 7 has to go out in slot 1. Its midnight is sent as 00 00,
    // which differs from the 0xFF of an empty slot.
    pauses[6] = {"2027/01/05", "00:00", "", "", ""};
    // 60 minutes go out as binary 0x3C, while 10:15 goes out as BCD 0x10 0x15.
    const QByteArray expected =
        sentFrame({bytes({0x20, 0x26, 0x12, 0x14, 0x09, 0x45, 0x00, 0x00, 0x01, 0x01}),
                   bytes({0x20, 0x26, 0x12, 0x14, 0x10, 0x15, 0x00, 0x00, 0x02, 0x3C}),
                   bytes({0x20, 0x26, 0x12, 0x20, 0x08, 0x00, 0x00, 0x00, 0x01, 0x05})},
                  {bytes({0x20, 0x27, 0x01, 0x05, 0x00, 0x00, 0x00, 0x00})});
    // An unsorted pause list still loses no entry behind its empty rows.
    EXPECT_EQ(sbSendShiftPauseTable(shifts, pauses).toHex(' '), expected.toHex(' '));
}

TEST(ShiftPause, EmptyListsAndRowsThatAreNoDate)
{
    EXPECT_EQ(sbSendShiftPauseTable(std::vector<ShiftPauseRow>(10), std::vector<ShiftPauseRow>(10)).toHex(' '),
              sentFrame({}, {}).toHex(' '));
    // Month 13, hour 25 and 256 minutes, one more than a byte can hold, must each stop the sending
    // with an error instead of going out as a changed value.
    EXPECT_THROW(sbSendShiftPauseTable({{"2026/13/01", "08:00", "", "1", "1"}}, {}), QvrError);
    EXPECT_THROW(sbSendShiftPauseTable({}, {{"2026/12/01", "25:00", "", "", ""}}), QvrError);
    EXPECT_THROW(sbSendShiftPauseTable({{"2026/12/01", "08:00", "", "256", "1"}}, {}), QvrError);
}

} // namespace
