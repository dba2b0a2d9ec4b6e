// The data-read screen's rules without a window: the schedule labels and sound rows of the file
// information, the history file name, the progress plan of a sound, the missing-sound text,
// and the stores that never cost the old file.
#include "core/QvrError.h"
#include "core/mdlFile.h"
#include "session/mdlNetReceive.h"
#include "session/mdlNetSendReceive.h"
#include "session/mdlSoundList.h"
#include "core/SoundIcon.h"
#include "platform/SpreadGrid.h"
#include "session/SoundTransfer.h"
#include "tests/support/ProgramFolderTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Tests the receive rules on made-up data, with no unit and no session. The label and sound row
// tests read one synthetic file information frame, built here with known values at fixed offsets,
// and damage or shorten it for the bad cases. The store tests work in a temporary program folder:
// chunks are staged in one file, which then replaces the target, and injected faults make single
// steps fail so that the old content can be compared. The grid tests fill rows directly and read
// marks, totals and column widths back.
QByteArray fileInfoFrame(const QByteArray &type)
{
    QByteArray frame(10181, '\0');
    // Each replacement puts in exactly as many bytes as it takes out; a different length would
    // shift all the offsets after it.
    frame.replace(29, 4, type);
    // Shown as 1.20, or as 1.20.00 when the caller asks for the full form. The array has no
    // terminator, so its length must be passed.
    const char version[] = {1, 2, 0, 0};
    frame.replace(33, 4, QByteArray(version, 4));
    // Two decimal digits per byte, one in each half: 0x20 0x24 is the year 2024, and the last byte
    // is the seconds.
    const char stamp[] = {0x20, 0x24, 0x04, 0x01, 0x08, 0x30, 0x00};
    frame.replace(45, 7, QByteArray(stamp, 7));
    frame.replace(53, 12, " TESTSCHOOL ");
    // chime 16: name, code 0x02, 44,100 bytes, 1,000 ms
    frame.replace(86 + 24 * 15, 6, "  ab  ");
    // Slots are 16 bytes and sound numbers start at 1, so chime 16 is at 6181 + 240 = 6421.
    const int slot = 6181 + 16 * 15;
    frame[slot] = 0x02;
    // Low byte first: 0xAC44 is 44,100. The duration at offset 12 works the same way, 0x03E8 being
    // 1,000.
    frame[slot + 8] = char(0x44), frame[slot + 9] = char(0xAC);
    frame[slot + 12] = char(0xE8), frame[slot + 13] = 0x03;
    // message 5: code 0x12 but no duration
    frame[6181 + 16 * 104] = 0x12;
    // A size of 16 without a duration, so the row test can tell that the reader drops the size
    // instead of finding it zero.
    frame[6181 + 16 * 104 + 8] = 0x10;
    return frame;
}

// A file that cannot be opened gives a marker text, so a comparison tells it from an empty file.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed assertion leaves only this helper, and the calling test goes on. The bytes reach the
// disk when the file object closes at the end.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The 24 leading bytes take the place of the frame's header, which staging must strip; only the
// payload may reach the file.
QByteArray chunk(const QByteArray &payload) { return QByteArray(24, '\0') + payload; }

} // namespace

TEST(NetReceiveRules, TheScheduleLabelsFollowTheFileInformation)
{
    const UnitScheduleLabels school = gfnUnitScheduleLabels(fileInfoFrame("SCHL"), false);
    EXPECT_EQ(school.type, QStringLiteral("学校用"));
    EXPECT_EQ(school.version, QStringLiteral("1.20"));
    EXPECT_EQ(school.update, QStringLiteral("2024/04/01 08:30:00"));
    EXPECT_EQ(school.file, QStringLiteral(" TESTSCHOOL "));   // up to the first NUL, not trimmed
    EXPECT_EQ(gfnUnitScheduleLabels(fileInfoFrame("DATA"), true).type, QStringLiteral("一般用"));
    EXPECT_EQ(gfnUnitScheduleLabels(fileInfoFrame("DATA"), true).version, QStringLiteral("1.20.00"));
    EXPECT_EQ(gfnUnitScheduleLabels(fileInfoFrame("ABCD"), false).type, QStringLiteral("？？？"));
}

// An erased or damaged stamp, from the unit or in a folder's schedule file, leaves the update
// blank and the rest of the labels shown.
TEST(NetReceiveRules, AStampThatIsNoTimeLeavesTheUpdateBlank)
{
    // In 0xFF neither half is a decimal digit, in 0xD4 only the low half is one.
    for (const QByteArray &stamp : {QByteArray(7, char(0xFF)), QByteArray(7, char(0xD4))}) {
        QByteArray frame = fileInfoFrame("SCHL");
        frame.replace(45, 7, stamp);
        const UnitScheduleLabels unit = gfnUnitScheduleLabels(frame, false);
        EXPECT_EQ(unit.update, QString()) << stamp.toHex().constData();
        EXPECT_EQ(unit.type, QStringLiteral("学校用"));
        EXPECT_EQ(unit.file, QStringLiteral(" TESTSCHOOL "));

        // A schedule file has the eight-character code followed by the same fields as the frame,
        // so an offset in the file is 21 less than in the frame: the stamp moves from 45 to 24.
        const std::optional<UnitScheduleLabels> local = gfnLocalScheduleLabels("QVR-X740" + frame.sliced(29, 56));
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(local->update, QString());
        EXPECT_EQ(local->version, QStringLiteral("1.20.00"));
    }
    // Cut at 48, the frame keeps only the first three of the stamp's seven bytes.
    EXPECT_EQ(gfnUnitScheduleLabels(fileInfoFrame("SCHL").first(48), false).update, QString());
}

TEST(NetReceiveRules, ASoundRowNeedsADurationAndAKnownCode)
{
    const QByteArray frame = fileInfoFrame("SCHL");
    const SoundListRow chime = gfnUnitSoundRow(frame, 16);
    // Unlike the schedule's file name, a sound's name is trimmed.
    EXPECT_EQ(chime.name, QStringLiteral("ab"));
    EXPECT_EQ(chime.kind, 2);
    EXPECT_EQ(chime.size, 44100);
    EXPECT_EQ(chime.duration, 1000);
    const SoundListRow message = gfnUnitSoundRow(frame, 105);
    EXPECT_EQ(message.kind, 0);
    EXPECT_EQ(message.size, 0);
}

TEST(NetReceiveRules, HistoryFileNames)
{
    // 0 accepts the name, 89 means nothing stands before the extension, and 91 a character a file
    // name may not have. Only an ending .csv counts, in either case, so a.csv.bak gets another
    // one. A refused name stays as typed.
    const struct {
        const char *typed;
        int message;
        const char *used;
    } cases[] = {{" report ", 0, "report.csv"}, {"abc", 0, "abc.csv"},        {"log.txt", 0, "log.txt.csv"},
                 {"a.CSV", 0, "a.CSV"},         {"a.csv.bak", 0, "a.csv.bak.csv"}, {"", 89, ""},
                 {".csv", 89, ".csv"},          {"a:b", 91, "a:b"},        {"a*b", 91, "a*b"}};
    for (const auto &c : cases) {
        QString name = QString::fromUtf8(c.typed);
        EXPECT_EQ(gfniCheckHistoryName(name), c.message) << c.typed;
        EXPECT_EQ(name, QString::fromUtf8(c.used)) << c.typed;
    }
}

TEST(NetReceiveRules, PlannedStepsRoundHalvesToEven)
{
    // The results match size / 102400 + 0.5 with halves rounded to even: 102,400 gives 1.5 and so
    // 2, 307,200 gives 3.5 and so 4. The case of 204,800 tells the rule apart, since 2.5 gives 2
    // where ordinary rounding would give 3.
    EXPECT_EQ(gfniSoundSteps(102400), 2);
    EXPECT_EQ(gfniSoundSteps(204800), 2);
    EXPECT_EQ(gfniSoundSteps(150000), 2);
    EXPECT_EQ(gfniSoundSteps(44100), 1);
    EXPECT_EQ(gfniSoundSteps(307200), 4);
}

TEST(NetReceiveRules, MissingSoundTexts)
{
    EXPECT_EQ(gfnsMissingSoundText(16, false),
              QStringLiteral("指定されたチャイム(16)が本体に存在しません。\r\n音声受信を継続しますか？"));
    // Sound numbers above 100 are messages, shown less 100, so 105 is message 5. The flag turns
    // the question into a statement that the process ends.
    EXPECT_EQ(gfnsMissingSoundText(105, true),
              QStringLiteral("指定されたメッセージ(5)が本体に存在しません。\r\n処理を終了します。"));
}

class NetReceiveStoreTest : public ProgramFolderTest {
protected:
    void TearDown() override
    {
        // The fault is global and would otherwise carry over into the next test.
        gsbSetStoreFault({});
        ProgramFolderTest::TearDown();
    }
    QString file(const char *name) const { return programFile(QString::fromLatin1(name)); }
};

TEST_F(NetReceiveStoreTest, ChunksAreStagedThenPutInPlaceWhole)
{
    gsbStageChunk(file("TempNET.dat"), chunk("old"), 1);
    // Sequence 1 starts the staging file afresh, so what an earlier transfer left there is lost;
    // higher numbers append.
    gsbStageChunk(file("TempNET.dat"), chunk("one,"), 1);
    gsbStageChunk(file("TempNET.dat"), chunk("two,"), 2);
    gsbStageChunk(file("TempNET.dat"), chunk("three"), 3);
    write(file("REMOTE.csv"), "previous");
    gsbReplaceWithStaged(file("TempNET.dat"), file("REMOTE.csv"));
    EXPECT_EQ(read(file("REMOTE.csv")), QByteArray("one,two,three"));
    EXPECT_FALSE(QFile::exists(file("TempNET.dat")));
}

TEST_F(NetReceiveStoreTest, AFailedStoreLeavesTheOldFile)
{
    write(file("REMOTE.csv"), "previous");
    write(file("SCHEDULE.DAT"), "old schedule");
    write(file("network.tmp"), "new schedule");
    gsbStageChunk(file("TempNET.dat"), chunk("new"), 1);
    // Only the final names fail. The staging file and network.tmp stay usable, so the failure
    // falls on the replacement itself.
    gsbSetStoreFault([](const QString &path) { return path.endsWith(QLatin1String(".csv")) || path.endsWith(QLatin1String(".DAT")) ? 70 : 0; });
    EXPECT_THROW(gsbReplaceWithStaged(file("TempNET.dat"), file("REMOTE.csv")), QvrError);
    EXPECT_THROW(gsbReplaceWithCopy(file("network.tmp"), file("SCHEDULE.DAT")), QvrError);
    EXPECT_EQ(read(file("REMOTE.csv")), QByteArray("previous"));
    EXPECT_EQ(read(file("SCHEDULE.DAT")), QByteArray("old schedule"));
    QString error;
    // The check reports failure through its result and text rather than by throwing, and must
    // leave the history's content untouched.
    EXPECT_FALSE(gfnfHistoryWritable(file("REMOTE.csv"), error));
    EXPECT_TRUE(error.endsWith(QLatin1String("(70)"))) << error.toStdString();
    EXPECT_EQ(read(file("REMOTE.csv")), QByteArray("previous"));

    gsbSetStoreFault({});
    // The same source works on a second try, so the failed copy has not used it up.
    gsbReplaceWithCopy(file("network.tmp"), file("SCHEDULE.DAT"));
    EXPECT_EQ(read(file("SCHEDULE.DAT")), QByteArray("new schedule"));
    EXPECT_TRUE(gfnfHistoryWritable(file("REMOTE.csv"), error));

    // Another account's history file: the system's words and the file, as the other stores tell it.
    gsbSetFileSystemFault([](const QString &path) { return path.endsWith(QLatin1String(".csv")) ? EACCES : 0; });
    // This fault returns a system error code, not the program's own number as the store fault
    // does; EACCES must come out as 70 all the same.
    EXPECT_FALSE(gfnfHistoryWritable(file("REMOTE.csv"), error));
    // Cleared at once, because TearDown resets only the store fault.
    gsbSetFileSystemFault({});
    EXPECT_EQ(error, gfnFileSystemError(EACCES).description + QStringLiteral(": ") + file("REMOTE.csv") + QStringLiteral("(70)"));
    EXPECT_EQ(read(file("REMOTE.csv")), QByteArray("previous"));
}

TEST_F(NetReceiveStoreTest, OnlyRowsWithASoundTakeAMark)
{
    SoundIcon icons;
    SpreadGrid grid;
    gsbSetupSoundList(grid, 4, icons, false);
    gsbFillSoundRow(grid, 1, {QStringLiteral("a"), 2, 1000, 44100});
    gsbFillSoundRow(grid, 3, {QStringLiteral("b"), 4, 500, 44100});
    EXPECT_EQ(grid.GetText(SoundListCol::Time, 1), QStringLiteral(" 0:01"));
    EXPECT_EQ(grid.GetText(SoundListCol::Size, 2), QString()); // never filled
    EXPECT_FALSE(gfnfSetRowMark(grid, SoundListCol::Mark, 2, true));
    // A mark is refused in any column but the mark column, even on a row with a sound.
    EXPECT_FALSE(gfnfSetRowMark(grid, SoundListCol::Name, 1, true));
    EXPECT_TRUE(gfnfSetRowMark(grid, SoundListCol::Mark, 1, true));
    EXPECT_EQ(gfnCountMarked(grid).count, 1);
    // The total is more than the sound's own length: one sound of 1,000 ms counts as 2000.
    EXPECT_EQ(gfnCountMarked(grid).time, 2000);
    // Row 1 loses its mark and row 3 gains one, while the empty row 2 is passed over. For the same
    // reason selecting all marks two rows, not four.
    gsbSelectRows(grid, ssReverse);
    EXPECT_FALSE(gfnfSoundRowMarked(grid, 1));
    EXPECT_TRUE(gfnfSoundRowMarked(grid, 3));
    EXPECT_FALSE(gfnfSoundRowMarked(grid, 2));
    gsbSelectRows(grid, ssAll);
    EXPECT_EQ(gfnCountMarked(grid).count, 2);
    gsbSelectRows(grid, ssNone);
    EXPECT_EQ(gfnCountMarked(grid).count, 0);
}

// Debug mode's value columns show their values whole, a long one widening its column, and the
// name column gives way so that every column stays inside the list.
TEST_F(NetReceiveStoreTest, DebugValueColumnsHoldTheirValuesInsideTheList)
{
    SoundIcon icons;
    SpreadGrid grid;
    gsbSetupSoundList(grid, 4, icons, true);
    // Narrow on purpose, so that the wide numbers fit only if the name column shrinks.
    grid.resize(330, 200);
    grid.show();
    const int sizeBefore = grid.ColWidth(SoundListCol::Size);
    gsbFillSoundRow(grid, 1, {QStringLiteral("a"), 4, 180000, 15876000});
    // The largest signed and unsigned 32-bit values, as the longest numbers to show; the size
    // needs a 64-bit literal.
    gsbFillSoundRow(grid, 2, {QStringLiteral("b"), 4, 2147483647, 4294967295LL});
    EXPECT_GT(grid.ColWidth(SoundListCol::Size), sizeBefore);
    gsbFillSoundRow(grid, 3, {QStringLiteral("c"), 1, 5, 9});   // a short value leaves it wide
    const QFontMetrics metrics = grid.fontMetrics();
    for (int col : {SoundListCol::Duration, SoundListCol::Kind, SoundListCol::Size}) {
        EXPECT_FALSE(grid.ColHidden(col));
        for (int row = 1; row <= 3; ++row)
            EXPECT_GT(grid.ColWidth(col), metrics.horizontalAdvance(grid.GetText(col, row))) << col << ',' << row;
    }
    // Delivers the waiting layout requests now, since the test runs no event loop that would do it
    // before the positions are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QHeaderView *columns = grid.horizontalHeader();
    // Grid columns count from 1, header sections from 0.
    const int last = SoundListCol::Size - 1;
    EXPECT_LE(columns->sectionPosition(last) + columns->sectionSize(last), grid.viewport()->width());
}
