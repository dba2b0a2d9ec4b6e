/*
 * Checks what is read from a schedule file that the unit exported: the information block and its
 * display texts, the stored day, the shift and pause table, and the merge of the unit's year table
 * into the project. ExportFile builds such a file, and the tests put bytes at absolute file
 * offsets. gfnExportRange cuts out the part that the day and table decoders then take. The merge
 * test also needs a project database, which ExportYear gets from ProjectFixture.
 */
#include "core/QvrError.h"
#include "live/TodayScheduleData.h"
#include "live/UnitExportArea.h"
#include "live/mdlYearDayTable.h"
#include "schedule/ShiftPauseTable.h"
#include "tests/schedule/ProjectFixture.h"
#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

namespace {

// A schedule file as the unit exports it: FF wherever the test writes nothing, the tag at
// 59400, and the given bytes at their file offsets.
struct ExportFile {
    QByteArray file = QByteArray(65536, char(0xFF)) + QByteArray("SQLite format 3");
    ExportFile() { put(59400, QByteArray("RGST")); }
    // Overwrites as many bytes as it is given, so the file keeps its length and the other offsets
    // stay valid.
    ExportFile &put(int offset, const QByteArray &b) { file.replace(offset, b.size(), b); return *this; }
};

TEST(UnitExportArea, OwnScheduleFilesAndShortFilesCarryNoUnitInformation)
{
    EXPECT_TRUE(gfnfHasUnitInfo(ExportFile().file));
    EXPECT_FALSE(gfnfHasUnitInfo(QByteArray(65536, char(0xFF))));
    // The last information field stands at offset 59671, so a file of 59671 bytes misses the
    // block's end by one.
    EXPECT_FALSE(gfnfHasUnitInfo(ExportFile().file.first(59671)));
    EXPECT_THROW(gfnReadUnitInfo(ExportFile().file.first(59600)), QvrError);
    // The stored day starts at 59904 and needs 445 bytes, up to 60349, more than the 60000 left
    // here.
    EXPECT_THROW(gfnExportRange(ExportFile().file.first(60000), UnitExport::Today, 445), QvrError);
}

TEST(UnitExportArea, InformationBlockShowsAsTheViewMenuShowsIt)
{
    ExportFile f;
    f.put(59404, bytes({1, 2, 0, 5}))
        .put(59414, bytes({26, 0}))
        .put(59416, bytes({0x20, 0x26, 0x12, 0x10, 0x08, 0x30, 0x05}))
        .put(59456, bytes({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xFD}))
        .put(59648, bytes({192, 168, 1, 10, 255, 255, 255, 0, 192, 168, 1, 1, 0xC0, 0xDA}))
        .put(59662, bytes({18, 131, 2, 0x0A, 0x12, 0x03, 0xFF, 7, 1, 2}));
    // The port has its low byte first: 0xC0 0xDA is 0xDAC0, or 56000. The volume byte 131 is 128 +
    // 3 and shows as minus 3 dB.
    const UnitInfoBlock info = gfnReadUnitInfo(f.file);
    EXPECT_EQ(gfnsUnitVersionText(info.version), QStringLiteral("1.20.05"));
    EXPECT_EQ(gfnsUnitHexText(info.dataNumber), QStringLiteral("0x1A"));
    EXPECT_EQ(gfnsUnitHexText(info.status), QStringLiteral("0x0"));
    EXPECT_EQ(gfnsUnitUpdateTimeText(info.updateTime), QStringLiteral("2026/12/10 08:30:05"));
    EXPECT_EQ(gfnUnitMacTexts(info.mac), (QStringList{"00", "1A", "2B", "3C", "4D", "5E"}));
    // The byte is signed: 0xFD is 253, and 253 - 256 = -3.
    EXPECT_EQ(info.rtcAdjust, -3);
    EXPECT_EQ(gfnUnitOctetTexts(info.ipAddress), (QStringList{"192", "168", "1", "10"}));
    EXPECT_EQ(gfnUnitOctetTexts(info.subnetMask), (QStringList{"255", "255", "255", "0"}));
    EXPECT_EQ(gfnUnitOctetTexts(info.gateway), (QStringList{"192", "168", "1", "1"}));
    EXPECT_EQ(info.port, 56000);
    EXPECT_EQ(gfnsUnitListText(gfnSoundQualityEntries(), info.soundQuality), QStringLiteral("u-Law 22.05kHz"));
    EXPECT_EQ(gfnsUnitListText(gfnVolumeEntries(), info.volume), QStringLiteral("- 3dB"));
    EXPECT_EQ(gfnsUnitListText(gfnKeyLockEntries(), info.keyLockMode), QStringLiteral("パスワード"));
    // Each byte is written in hex without a leading zero: 0A, 12, 03, FF give A, 12, 3, FF.
    EXPECT_EQ(gfnsKeyLockPasswordText(info.keyLockPassword), QStringLiteral("A123FF"));
    EXPECT_EQ(info.sscg, 7);
    EXPECT_TRUE(info.fadeOut);
    EXPECT_EQ(gfnsUnitListText(gfnRemoteModeEntries(), info.remoteMode), QStringLiteral("蓄積"));

    f.put(59462, bytes({0x80}));
    EXPECT_EQ(gfnReadUnitInfo(f.file).rtcAdjust, -128);
    f.put(59462, bytes({0x7F}));
    EXPECT_EQ(gfnReadUnitInfo(f.file).rtcAdjust, 127);
    // FF in the first byte means no password, whatever the other three hold.
    EXPECT_EQ(gfnsKeyLockPasswordText({0xFF, 0x12, 0x34, 0x56}), QString());
}

TEST(UnitExportArea, ListTextsByCode)
{
    // The entries are held by reference, so the list functions must return objects that outlive
    // the table.
    const struct {
        const UnitListEntries &list;
        int code;
        const char *text;
    } cases[] = {
        {gfnVolumeEntries(), 0, "  0dB"},     {gfnVolumeEntries(), 9, "+ 9dB"},
        {gfnVolumeEntries(), 15, "+15dB"},    {gfnVolumeEntries(), 137, "- 9dB"},
        {gfnVolumeEntries(), 138, ""},        {gfnVolumeEntries(), 139, "-10dB"},
        {gfnVolumeEntries(), 144, "-15dB"},   {gfnVolumeEntries(), 16, ""},
        {gfnSoundQualityEntries(), 1, "PCM 16kHz"}, {gfnSoundQualityEntries(), 20, "u-Law 44.1kHz"},
        {gfnSoundQualityEntries(), 5, ""},    {gfnKeyLockEntries(), 0, "使用しない"},
        {gfnKeyLockEntries(), 1, "簡易"},     {gfnRemoteModeEntries(), 0, "優先"},
        {gfnRemoteModeEntries(), 1, "無視"},  {gfnRemoteModeEntries(), 3, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gfnsUnitListText(c.list, c.code), QString::fromUtf8(c.text)) << c.code;
    // Codes 0 to 15 give 16 entries, 129 to 137 give 9 and 139 to 144 give 6. Code 138 is a gap,
    // so -10 dB is 139 and not 138.
    EXPECT_EQ(gfnVolumeEntries().size(), 31u);
}

TEST(UnitExportArea, UpdateTimeThatIsNoBcdDateFailsTheLoad)
{
    // 0x1A is not a BCD month. The next call has valid BCD digits but names 30 February, which
    // must fail too.
    EXPECT_THROW(gfnsUnitUpdateTimeText({0x20, 0x26, 0x1A, 0x10, 0x08, 0x30, 0x05}), QvrError);
    EXPECT_THROW(gfnsUnitUpdateTimeText({0x20, 0x26, 0x02, 0x30, 0x08, 0x30, 0x05}), QvrError);
}

TEST(UnitExportArea, StoredDayAndTableStandAtTheirOffsets)
{
    ExportFile f;
    // The block keeps its inner layout in the file: 59904 + 6 is the first step, + 390 the
    // interval and + 403 the first BGM period. Slots left at FF end their lists.
    f.put(59904, bytes({0x20, 0x26, 0x12, 0x10, 0x07, 0x01}))
        .put(59910, bytes({0x08, 0x30, 0x00, 0x02, 0x65, 0x01}))   // step slot 1
        .put(60294, bytes({0xFF}))                                  // no interval
        .put(60307, bytes({0x09, 0x00, 0x00, 0x09, 0x30, 0x00, 0xF9}))   // BGM slot 1
        .put(60352, bytes({0x20, 0x26, 0x12, 0x14, 0x08, 0x00, 0x00, 0x00, 0x01, 0x05}))
        .put(60452, bytes({0x20, 0x26, 0x12, 0x15, 0x00, 0x00, 0x00, 0x00}))
        .put(60349, bytes({1, 2, 3}))                               // unread bytes
        .put(60532, QByteArray(64, char(0x11)));
    const TodaySchedule day = gfnDecodeTodaySchedule(gfnExportRange(f.file, UnitExport::Today, TodayBlock::Size));
    EXPECT_EQ(day.patternNo, 7);
    EXPECT_EQ(day.flags, 1);
    ASSERT_EQ(day.steps.size(), 1u);
    EXPECT_EQ(day.steps[0].record.time.minute, 30);
    EXPECT_FALSE(day.interval.has_value());
    ASSERT_EQ(day.bgm.size(), 1u);
    EXPECT_EQ(day.bgm[0].end.minute, 30);

    const QByteArrayView table = gfnExportRange(f.file, UnitExport::ShiftPauseTable, ShiftPause::TableSize);
    // The shifts take the first 100 bytes in records of 10, the pauses start at 60452 in records
    // of 8. A shift's last byte is its minutes.
    const auto shifts = gfnShiftPauseRecords(table, ShiftPauseList::Shifts);
    ASSERT_EQ(shifts.size(), 1u);
    EXPECT_EQ(shifts[0].minutes, 5);
    EXPECT_EQ(gfnShiftPauseRecords(table, ShiftPauseList::Pauses).size(), 1u);
}

class ExportYear : public ProjectFixture {};

TEST_F(ExportYear, MergeWritesTheUnitsDaysAndBuildsTheMarks)
{
    addWeekdayBase(3);
    const QDate today(2026, 12, 10);
    // A year table starts with the year's last two digits in BCD, then one pattern byte per day,
    // and is padded with FF to its full size.
    QByteArray image(1, char(0x26));
    image += fnsMakeDayTable(project, 2026, 2035, true, today);
    image += QByteArray(kYearDayTableSize - image.size(), char(0xFF));
    QByteArray unit = image;
    // The + 1 skips the year byte: 24 December is 357 days after 1 January, so its pattern stands
    // at index 358.
    unit[QDate(2026, 1, 1).daysTo(QDate(2026, 12, 24)) + 1] = 9;

    ExportFile f;
    f.put(52640, image).put(60596, unit)
        .put(59904, bytes({0x20, 0x26, 0x12, 0x10, 0x07, 0x02}))
        .put(60352, bytes({0x20, 0x26, 0x12, 0x14, 0x08, 0x00, 0x00, 0x00, 0x01, 0x05}))
        .put(60331, QByteArray(21, char(0x33)));   // the bytes before the table are not read
    QByteArray marks;
    ASSERT_TRUE(fnfMergeExportDayTable(project, f.file, 2026, today, marks));
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT fldPattern FROM tblYear WHERE fldYear = 2026 AND fldMonth = 12 "
                                            "AND fldDay = 24")).toInt(), 9);
    // The unit's table differs from the file's own one on a single day, and only that day becomes
    // a row.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblYear")).toInt(), 1);

    // The marks are 21 zero bytes, the 180-byte table, the stored day's date, four zeros and its
    // flags. The day's pattern number 7 is not carried over.
    QByteArray expected = QByteArray(21, '\0') + f.file.mid(60352, 180) + bytes({0x20, 0x26, 0x12, 0x10, 0, 0, 0, 0, 0x02});
    EXPECT_EQ(marks.toHex(' '), expected.toHex(' '));

    QByteArray untouched = marks;
    // A file of 60000 bytes ends before the unit's table at 60596. The merge then reports false
    // and leaves the caller's marks alone.
    EXPECT_FALSE(fnfMergeExportDayTable(project, f.file.first(60000), 2026, today, untouched));
    EXPECT_EQ(untouched, marks);
}

} // namespace
