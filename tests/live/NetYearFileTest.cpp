// What the live annual screen sends besides its requests, byte for byte: the changed days of
// 0x64, the rebuilt schedule file "Work.dat" (against a hand-made unit file and against the
// schedule-image writer), and the session copies made once the unit took the file.

#include "core/FileHeader.h"
#include "core/ProgramState.h"
#include "core/mdlCodec.h"
#include "devicedata/mdlMakeSchedule.h"
#include "live/mdlNetYear.h"
#include "live/mdlYearDayTable.h"
#include "tests/schedule/ProjectFixture.h"
#include "tests/support/Bytes.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

// A Tuesday, so the weekday base pattern 3 applies to it unless a test stores a special day.
const QDate kToday(2025, 6, 10);
const QDateTime kMade(kToday, QTime(9, 8, 7));

// Sets up a project with a weekday base and offers the files the code under test reads from the
// program folder. The working database is a second connection on a copy of the project, so
// whatever belongs in it has to be added to the project first.
class NetYearFile : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        addWeekdayBase(3);   // weekdays 3, weekends 0
        addPattern(3, QStringLiteral("平日"), true);
    }

    void addSpecialDay(const QDate &day, int pattern)
    {
        project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldComment, fldPattern) "
                                       "VALUES (?, ?, ?, '', ?)"),
                        {day.year(), day.month(), day.day(), pattern});
    }
    // The unit's schedule file as the session downloaded it: a hand-made image whose every
    // byte after the header is its own (offset % 251), then some database bytes.
    QByteArray unitFile()
    {
        QByteArray image = QByteArray("QVR-X740SCHL") + bytes({1, 2, 0, 0});
        image = image.leftJustified(32, '\x11') + QByteArray("学校").leftJustified(24, '\x22');
        // 251 is prime, so the bytes do not repeat in step with any power of two: a block taken
        // from a wrong place compares unequal unless it is off by a multiple of 251.
        for (int i = 64; i < 65536; ++i)
            image += char(i % 251);
        return image + QByteArray(4096, '\x33');
    }
    // The working database "TempNET.dat": the project as it stands.
    void makeWorkingDatabase()
    {
        // The project is closed before its file is copied, so the copy is taken from a file that
        // is no longer in use. Afterwards the project connection cannot be read, and since
        // QFile::copy does not overwrite, this works once per test.
        project.close();
        QFile::copy(programFile(QStringLiteral("QVR-PC.dat")), programFile(QStringLiteral("TempNET.dat")));
        working.open(programFile(QStringLiteral("TempNET.dat")));
    }
    QByteArray workFile() { return readWholeFile(programFile(QStringLiteral("Work.dat"))); }
    static quint32 le32(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
    static quint16 sumOf(const QByteArray &b, int from, int to)
    {
        // Adds the bytes from "from" up to but not including "to" and wraps at 65536. The cast to
        // quint8 matters: where char is signed, 0xFF would otherwise add -1 instead of 255.
        quint16 sum = 0;
        for (int i = from; i < to; ++i)
            sum = quint16(sum + quint8(b.at(i)));
        return sum;
    }

    Database working;
};

TEST_F(NetYearFile, SendBodyCarriesOnlyTheChangedDaysInEitherSpanLength)
{
    struct Case {
        int startYear;
        int days;
    };
    // Ten years from 2025 contain the leap days of 2028 and 2032, 3,652 days; from 2027 the one of
    // 2036 comes on top, 3,653 days.
    for (const Case c : {Case{2025, 3652}, Case{2027, 3653}}) {
        // Removes the special days of the previous round, so the table taken next is the unpainted
        // state.
        project.execute(QStringLiteral("DELETE FROM tblYear"));
        // This table is the state the body is compared with, so it has to be taken before the
        // special days are added; afterwards they would count as unchanged.
        LiveYearDays days{fnsMakeDayTable(project, c.startYear, c.startYear + 9, false, kToday), false};
        const QDate last = QDate(c.startYear + 9, 12, 31);   // a weekday in both spans
        addSpecialDay(QDate(c.startYear, 3, 1), 7);
        addSpecialDay(last, 9);
        const QByteArray body = gfnYearSendBody(project, c.startYear, kToday, days);
        ASSERT_EQ(body.size(), kYearDayTableSize) << c.startYear;
        // Byte 0 is the start year in BCD, 0x25 for 2025. The days follow from byte 1, and 0xFF
        // there means unchanged.
        EXPECT_EQ(quint8(body[0]), gfnbToBcd(c.startYear - 2000));
        int changed = 0;
        for (int i = 1; i < body.size(); ++i)
            changed += quint8(body[i]) != 0xFF;
        // March 1 is 59 days after January 1 in both start years, so the 7 sits in slot 60.
        EXPECT_EQ(body[1 + QDate(c.startYear, 1, 1).daysTo(QDate(c.startYear, 3, 1))], 7);
        EXPECT_EQ(body[c.days], 9) << "the span's last day is slot " << c.days;
        EXPECT_EQ(changed, 2) << c.startYear;
        // The table has room for 3,653 days, and the shorter span leaves its last slot unused.
        if (c.days == 3652) {
            EXPECT_EQ(quint8(body[3653]), 0xFF);
        }
    }
}

TEST_F(NetYearFile, TodayGoesOnlyWhenItWasChanged)
{
    LiveYearDays days{fnsMakeDayTable(project, 2025, 2034, false, kToday), false};
    addSpecialDay(kToday, 8);
    // June 10 is 160 days after January 1, so today is slot 161.
    const int slot = 1 + int(QDate(2025, 1, 1).daysTo(kToday));
    EXPECT_EQ(quint8(gfnYearSendBody(project, 2025, kToday, days)[slot]), 0xFF);
    // The stored pattern is the same 8 in both calls; this flag alone decides whether today is
    // sent.
    days.todayChanged = true;
    EXPECT_EQ(gfnYearSendBody(project, 2025, kToday, days)[slot], 8);
}

TEST_F(NetYearFile, WorkFileIsTheUnitFileWithTheNewSpanTimeAndDatabase)
{
    addSpecialDay(QDate(2025, 7, 1), 9);
    QByteArray unit = unitFile();
    // The unit's own area is filled in: it stays as the unit's file has it.
    unit.replace(59400, 64249 - 59400 + 1, QByteArray(64249 - 59400 + 1, '\x5A'));
    writeProgramFile(QStringLiteral("network.tmp"), unit);
    // Longer than the file to be made, so writing over it without cutting it would leave old bytes
    // at the end and break the length check below.
    writeProgramFile(QStringLiteral("Work.dat"), QByteArray(200000, '\x77'));   // an older, longer one
    makeWorkingDatabase();
    // Read before the call, because a successful making closes the working database.
    const QByteArray days = fnsMakeDayTable(working, 2025, 2034, true, kToday);

    gsbMakeWorkFile(working, gState().gsAppPath, 2025, kMade, kToday);
    EXPECT_FALSE(working.isOpen());
    const QByteArray work = workFile();
    ASSERT_GT(work.size(), 65536);
    EXPECT_EQ(work.left(8), QByteArray("QVR-X740"));
    EXPECT_EQ(work.mid(8, 8), unit.mid(8, 8));
    EXPECT_EQ(work.mid(16, 4), bytes({0xC0, 0xFF, 0x00, 0x00}));
    // The sum covers offsets 64 to 65535: neither the header, which holds the sum itself, nor the
    // appended database counts. It is a 16-bit sum in a four-byte field.
    EXPECT_EQ(le32(work, 20), sumOf(work, 64, 65536));
    // The time of making in BCD, one byte for two digits: 2025-06-10 09:08:07.
    EXPECT_EQ(work.mid(24, 7), bytes({0x20, 0x25, 0x06, 0x10, 0x09, 0x08, 0x07}));
    EXPECT_EQ(work.mid(31, 25), unit.mid(31, 25));
    // First and last year as little-endian 16-bit numbers: E9 07 is 0x07E9 = 2025, F2 07 is 0x07F2
    // = 2034.
    EXPECT_EQ(work.mid(56, 4), bytes({0xE9, 0x07, 0xF2, 0x07}));
    EXPECT_EQ(le32(work, 60), quint32(work.size()));
    EXPECT_EQ(work.mid(64, 52640 - 64), unit.mid(64, 52640 - 64));
    // The day area starts with the BCD year at 52640, followed by 3,653 day slots from 52641 to
    // 56293. The bytes before and after it must come through from the unit's file unchanged.
    EXPECT_EQ(quint8(work[52640]), 0x25);
    EXPECT_EQ(work.mid(52641, 3652), days);
    EXPECT_EQ(work[52641 + QDate(2025, 1, 1).daysTo(kToday)], 3) << "today carries its real pattern";
    EXPECT_EQ(work[52641 + QDate(2025, 1, 1).daysTo(QDate(2025, 7, 1))], 9);
    EXPECT_EQ(quint8(work[56293]), 0xFF) << "3,652 days leave the last slot";
    EXPECT_EQ(work.mid(56294, 65536 - 56294), unit.mid(56294, 65536 - 56294));

    // The appended database is the working one, with the painted day.
    writeProgramFile(QStringLiteral("appended.dat"), work.mid(65536));
    Database appended(programFile(QStringLiteral("appended.dat")));
    EXPECT_EQ(appended.scalar(QStringLiteral("SELECT fldPattern FROM tblYear WHERE fldYear = 2025 AND fldMonth = 7")).toInt(), 9);
    // Nothing but the finished file is left of the making.
    EXPECT_EQ(QDir(gState().gsAppPath).entryList({QStringLiteral("Work*")}, QDir::Files), QStringList{QStringLiteral("Work.dat")});
}

TEST_F(NetYearFile, FullSpanFillsEveryDaySlot)
{
    // The last day of the longer span: 52641 + 3652 = 56293, the slot that stays 0xFF with 3,652
    // days.
    addSpecialDay(QDate(2036, 12, 31), 5);
    writeProgramFile(QStringLiteral("network.tmp"), unitFile());
    makeWorkingDatabase();
    gsbMakeWorkFile(working, gState().gsAppPath, 2027, kMade, kToday);
    const QByteArray work = workFile();
    EXPECT_EQ(quint8(work[52640]), 0x27);
    EXPECT_EQ(work[56293], 5);
}

TEST_F(NetYearFile, WorkFileEqualsTheWritersImageOfTheSameDatabase)
{
    addSpecialDay(QDate(2026, 2, 2), 9);
    project.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1) VALUES ('s101', 101, 26)"));
    gState().giStartYear = 2026;
    const QString name = QStringLiteral("学校");
    // The header is written into the file on disk, not into the array, so the image has to be read
    // back to include it.
    const auto imageMadeAt = [&](const QDateTime &made) {
        const QByteArray image = gfnBuildScheduleImage(gfnReadScheduleSource(project), {name, made, 2026});
        const QString path = writeProgramFile(QStringLiteral("image.dat"), image);
        gsbWriteFileHeader(path, true);
        return readWholeFile(path);
    };
    // The unit's file was itself written by the writer, at another time.
    writeProgramFile(QStringLiteral("network.tmp"), imageMadeAt(kMade.addDays(-3)) + QByteArray(1000, '\x44'));
    // Has to be made before makeWorkingDatabase closes the project it is built from. The unit's
    // file is three days older, so a header time merely carried over from it would differ from
    // this one.
    const QByteArray expected = imageMadeAt(kMade);
    makeWorkingDatabase();

    gsbMakeWorkFile(working, gState().gsAppPath, 2026, kMade, kToday);
    const QByteArray work = workFile();
    ASSERT_EQ(work.size() >= 65536, true);
    for (int at = 0; at < 65536; ++at)
        if (at < 60 || at >= 64) {   // the total length belongs to the appended file
            ASSERT_EQ(work[at], expected[at]) << "offset " << at;
        }
}

TEST_F(NetYearFile, MissingUnitFileBuildsNothing)
{
    // An earlier result must not survive a failed making, or it could be taken for the new file.
    writeProgramFile(QStringLiteral("Work.dat"), QByteArray(100, '\x77'));
    makeWorkingDatabase();
    EXPECT_THROW(gsbMakeWorkFile(working, gState().gsAppPath, 2025, kMade, kToday), std::exception);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Work.dat"))));
    EXPECT_TRUE(working.isOpen()) << "the working database stays as it was";
}

TEST_F(NetYearFile, SentFilesBecomeTheSessionCopies)
{
    const QByteArray database = QByteArray("the edited database");
    const QByteArray sent = unitFile();
    writeProgramFile(QStringLiteral("TempNET.dat"), database);
    writeProgramFile(QStringLiteral("Work.dat"), sent);
    writeProgramFile(QStringLiteral("QVR-NET.dat"), "old database");
    writeProgramFile(QStringLiteral("network.tmp"), "old file");

    // The edited database replaces the session's database and the sent file replaces the
    // downloaded one. The file information becomes the first 64 bytes of what was sent, and the
    // work file is gone afterwards.
    gsbAdoptSentSchedule(gState().gsAppPath);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-NET.dat"))), database);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("network.tmp"))), sent);
    EXPECT_EQ(gState().gbFileInfo, sent.left(64));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Work.dat"))));
}

TEST_F(NetYearFile, FailedCopyLeavesTheOldFileAndTheOldFileInformation)
{
    // The database copy has its source, so it is the schedule file that fails. Its old version and
    // the file information must still belong together afterwards.
    writeProgramFile(QStringLiteral("TempNET.dat"), "the edited database");
    writeProgramFile(QStringLiteral("network.tmp"), "old file");
    gState().gbFileInfo = QByteArray(64, '\x01');
    // "Work.dat" is gone: its copy fails.
    EXPECT_THROW(gsbAdoptSentSchedule(gState().gsAppPath), std::exception);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("network.tmp"))), QByteArray("old file"));
    EXPECT_EQ(gState().gbFileInfo, QByteArray(64, '\x01'));
    // The pattern would also catch a half-made copy under a similar name.
    EXPECT_EQ(QDir(gState().gsAppPath).entryList({QStringLiteral("network*")}, QDir::Files),
              QStringList{QStringLiteral("network.tmp")});
}

} // namespace
