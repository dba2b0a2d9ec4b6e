/*
 * Checks how a project database becomes the 65536-byte schedule image and then the finished
 * schedule file. The fixture fills the tables through small insert helpers, the source reader and
 * the image builder turn them into bytes, and the result is compared with an image put together by
 * hand at fixed offsets. Later tests run the whole path: the image goes to "Temp.dat" while the
 * project is open, the project is closed, and the two files are then joined into the target. The
 * failure tests check that a cancel or an error leaves the earlier files as they were.
 */
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/QvrError.h"
#include "core/frmDlgProgress.h"
#include "devicedata/mdlMakeSchedule.h"
#include "platform/Database.h"

#include "tests/devicedata/HandImage.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// 2026-04-01 09:05:07 with two decimal digits to a byte, the century in a byte of its own. It has
// to agree with the time that buildFixtureImage() puts into the header.
const QByteArray madeBcd = bytes({0x20, 0x26, 0x04, 0x01, 0x09, 0x05, 0x07});

// Reads four bytes with the lowest first: 0A 00 01 00 gives 65546. The casts keep bytes of 0x80
// and above from being taken as negative.
quint32 le32(const QByteArray &b, int at)
{
    return quint8(b[at]) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
        | quint32(quint8(b[at + 3])) << 24;
}

// A new project as the program creates it: the template rows of "Master.dat" for chimes,
// messages, settings and usage; no base schedule, holidays or patterns yet.
class MakeScheduleTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        gState().giStartYear = 2026;
        project.open(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
        // A scratch file: no need to wait for the disk after every row the test writes.
        project.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        createProjectTables(project);
        project.attach(programFile(QStringLiteral("Master.dat")), QStringLiteral("master"));
        // A table name cannot be a bound parameter, so it is put into the text, where arg() fills
        // both places marked %1. SELECT * needs the table in both files to have the same columns
        // in the same order.
        for (const char *table : {"tblChime", "tblMessage", "tblUseChime", "tblUseMessage"})
            project.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM master.%1").arg(QLatin1String(table)));
        project.execute(QStringLiteral("INSERT INTO tblSetting SELECT fldItem, fldSettingNo, fldValue1, fldValue2, "
                                       "fldValue3, fldValue4, fldMode FROM master.tblSetting"));
        project.detach(QStringLiteral("master"));
    }
    void TearDown() override
    {
        // The cancel test leaves mfCancel set in a loaded dialog; unloading it here keeps that
        // from reaching the next test.
        frmDlgProgress::unload();
        project.close();
        ProgramFolderTest::TearDown();
    }

    void sql(const QString &statement, const QVariantList &params = {}) { project.execute(statement, params); }
    // This is an update, so a number without a row changes nothing and raises no error. A setting
    // that the template does not have must be inserted, as addFixtureContent() does for 70.
    void setting(int number, int v1, int v2, int v3, int v4)
    {
        sql(QStringLiteral("UPDATE tblSetting SET fldValue1 = ?, fldValue2 = ?, fldValue3 = ?, fldValue4 = ? "
                           "WHERE fldSettingNo = ?"),
            {v1, v2, v3, v4, number});
    }
    // Steps of the same pattern and time form a chain, ordered by joinSeq from 0. The time stamp
    // argument turns a step into a time signal when it is above 0.
    void step(int pattern, int h, int m, int s, int joinSeq, int chime, int message, int repeat, int timeStamp = 0)
    {
        sql(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, fldJoinSeq, "
                           "fldChime, fldMessage, fldMesRepeat, fldTimeStamp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {pattern, h, m, s, joinSeq, chime, message, repeat, timeStamp});
    }
    void bgm(int pattern, int sh, int sm, int eh, int em, int message)
    {
        sql(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldStartMinute, fldStartSecond, "
                           "fldEndHour, fldEndMinute, fldEndSecond, fldMessage) VALUES (?, ?, ?, 0, ?, ?, 0, ?)"),
            {pattern, sh, sm, eh, em, message});
    }
    // A missing row reads as 0 as well, so 0 means that no start year has been stored.
    int startYearValue()
    {
        return project.scalar(QStringLiteral("SELECT fldValue1 FROM tblSetting WHERE fldSettingNo = 101")).toInt();
    }

    // Every kind of content the image carries, each with its awkward case.
    void addFixtureContent()
    {
        // The name of pattern 5 has 22 characters and is cut to 18 in the image, and the NULL name
        // of pattern 2 leaves its record empty. Pattern 99 gets steps below but no row here, so
        // its content flag stays unset.
        sql(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternNameQVR, fldProgramStep) VALUES "
                           "(0, 'ｵﾌ', 0), (1, 'ｱｻ', 1), (2, NULL, 1), (5, 'ABCDEFGHIJKLMNOPQRSTUV', 0)"));
        // A chain of three at 08:30:00, stored out of order among the other steps.
        step(1, 8, 30, 0, 2, 0, 6, 1);
        step(1, 12, 0, 0, 0, 0, 0, 1, 1); // time signal
        step(1, 8, 30, 0, 0, 3, 0, 1);
        step(1, 8, 30, 0, 1, 0, 5, 2);
        step(1, 7, 0, 0, 0, 1, 0, 1);
        // The upper end of the ranges in one record: pattern 99, the last second of the day, chime
        // 31, message 99 and nine repeats.
        step(99, 23, 59, 59, 0, 31, 99, 9);
        step(99, 6, 0, 0, 0, 0, 0, 1, 2); // any stamp above 0 is a time signal, for the record and the flag alike
        // Entered before the 8:00 row although it plays later, so the image shows that BGM records
        // are sorted by start time.
        bgm(1, 12, 30, 13, 0, 0); // the external BGM input
        bgm(1, 8, 0, 8, 10, 3);
        bgm(2, 16, 0, 24, 0, 12);
        sql(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldStartHour, fldStartMinute, fldStartSecond, "
                           "fldEndHour, fldEndMinute, fldEndSecond, fldInterval, fldBroadcast1, fldBroadcast2) "
                           "VALUES (2, 9, 0, 0, 10, 0, 0, 15, 1, 2)"));

        // All chimes get 4 first and the lines below make the exceptions, so their order matters.
        sql(QStringLiteral("UPDATE tblChime SET fldRepeat = 4"));
        sql(QStringLiteral("UPDATE tblChime SET fldRepeat = 2, fldCommentQVR = 'ﾁｬｲﾑ3' WHERE fldCh = 3"));
        sql(QStringLiteral("UPDATE tblChime SET fldRepeat = 3 WHERE fldCh = 30"));
        sql(QStringLiteral("UPDATE tblChime SET fldCommentQVR = 'ｶﾞｲﾌﾞ' WHERE fldCh = 31"));
        sql(QStringLiteral("UPDATE tblChime SET fldCommentQVR = NULL WHERE fldCh = 1"));
        sql(QStringLiteral("DELETE FROM tblChime WHERE fldCh = 4"));
        // The name of message 5 takes 1 + 9 * 2 = 19 bytes in the unit's code page. A cut at 18
        // would split the last character, so that character goes whole and a space fills the
        // place: 1 + 8 * 2 + 1 = 18.
        sql(QStringLiteral("INSERT INTO tblMessage (fldCh, fldCommentQVR) VALUES (5, 'Aあいうえおかきくけ'), "
                           "(6, NULL), (7, 'ﾘﾓｰﾄ'), (12, 'BGM12'), (99, 'ABCDEFGHIJKLMNOPQRST')"));

        // Usage as the data check leaves it: 1 steps, 2 remote broadcasts only, 3 both.
        for (const auto &[ch, use] : {std::pair{1, 1}, {3, 1}, {5, 2}, {16, 2}, {31, 1}})
            sql(QStringLiteral("UPDATE tblUseChime SET fldUse = ? WHERE fldCh = ?"), {use, ch});
        for (const auto &[ch, use] : {std::pair{1, 1}, {2, 1}, {3, 1}, {5, 3}, {6, 1}, {7, 2}, {12, 1}})
            sql(QStringLiteral("UPDATE tblUseMessage SET fldUse = ? WHERE fldCh = ?"), {use, ch});

        setting(1, 5, 255, 255, 255);
        setting(2, 255, 255, 255, 255); // a value the edition does not use is copied as it stands
        // The first value is the low part and the second counts 256s: 44 + 1 * 256 = 300.
        setting(4, 44, 1, 255, 255);    // 300 seconds
        setting(5, 1, 255, 255, 255);
        setting(6, 2, 255, 255, 255);
        setting(7, 192, 168, 1, 10);
        setting(8, 5, 30, 255, 255);    // one time, no range
        setting(9, 1, 255, 255, 255);
        setting(10, 1, 255, 255, 255);  // kept in the project only
        setting(11, 2, 255, 255, 255);
        // Settings 13 and 14 are remotes 1 and 2, each with message, repeat and two chimes. The
        // image record puts the first chime in front, so 7, 3, 5, 16 becomes 05 6B 03 10, where 6B
        // is 107 for message 7.
        setting(13, 7, 3, 5, 16);
        setting(14, 5, 1, 0, 0);
        // No field of the image belongs to this row; the expected bytes do not show its 9, so the
        // reader has to pass over it.
        sql(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1) VALUES ('予備', 70, 9)"));
    }

    // The fixture's image, written out from the offset table.
    static QByteArray fixtureImage(bool school)
    {
        // The header is given a name of 20 characters, of which the image keeps the first 15.
        HandImage e(school ? "SCHL" : "DATA", madeBcd, "ABCDEFGHIJKLMNO", 2026, 3652);
        // Content flags start at 64 with pattern 0, so 65 and 66 are patterns 1 and 2. They follow
        // fldProgramStep and not the rows in tblBroadcast.
        e.put(65, bytes({0x01, 0x01}));
        // Chime usage starts at 164 with chime 1, so 164, 166 and 194 are chimes 1, 3 and 31.
        // Message usage follows in the same way from 264, which puts message 12 at 275.
        for (const int at : {164, 166, 194})
            e.put(at, bytes({0x01}));
        for (const int at : {168, 179})
            e.put(at, bytes({0x02}));
        e.put(264, bytes({0x01, 0x01, 0x01, 0x00, 0x03, 0x01, 0x02}));
        e.put(275, bytes({0x01}));
        // External BGM (pattern 1) and a time signal; the BGM flag stands in the school
        // edition too, though its BGM records stay empty.
        e.put(412, bytes({0x01, 0x01}));

        e.put(432, bytes({0x05, 0xFF, 0x03, 0x01, 0x2C, 0x01, 0x00, 0x01}));
        e.put(440, bytes({0x05, 0x6B, 0x03, 0x10, 0x00, 0x69, 0x01, 0x00}));
        // Remotes without a setting of their own have no sounds but a repeat of 1, so these
        // records are not all zero. Fifty records of 4 bytes end at 640, where the next block
        // begins.
        for (int remote = 3; remote <= 50; ++remote)
            e.put(440 + 4 * (remote - 1), bytes({0x00, 0x00, 0x01, 0x00}));
        // The time 5:30 stands twice: with 255 for its end the setting has no range, and the start
        // is written as the end too. The digits are BCD, so minute 30 is the byte 0x30.
        e.put(640, bytes({0x02, 0xC0, 0xA8, 0x01, 0x0A, 0x05, 0x30, 0x05, 0x30, 0x01, 0x00, 0x02}));

        // One byte for each of chimes 1 to 30. Chime 31 has no repeat field here, so the 4 it got
        // in the table does not show.
        e.fill(672, 702, 0x04);
        e.put(674, bytes({0x02, 0x01})); // chime 4 has no row: once
        e.put(701, bytes({0x03}));
        // Sound names take 24 bytes each and are placed by id - 1. Chime 3 is therefore at index
        // 2, and message 5, with id 105, at index 104.
        e.put(702 + 24 * 2, HandImage::name(bytes({0xC1, 0xAC, 0xB2, 0xD1, '3'}) + QByteArray(13, ' ')));
        e.put(702 + 24 * 30, HandImage::name(bytes({0xB6, 0xDE, 0xB2, 0xCC, 0xDE}) + QByteArray(13, ' ')));
        e.put(702 + 24 * 104, HandImage::name(bytes({'A', 0x82, 0xA0, 0x82, 0xA2, 0x82, 0xA4, 0x82, 0xA6, 0x82, 0xA8,
                                                     0x82, 0xA9, 0x82, 0xAB, 0x82, 0xAD, ' '})));
        e.put(702 + 24 * 106, HandImage::name(bytes({0xD8, 0xD3, 0xB0, 0xC4}) + QByteArray(14, ' ')));
        e.put(702 + 24 * 111, HandImage::name("BGM12" + QByteArray(13, ' ')));
        e.put(702 + 24 * 198, HandImage::name("ABCDEFGHIJKLMNOPQR"));
        // Pattern names are placed by the pattern number itself, since pattern 0 has a record too.
        e.put(6702, HandImage::name(bytes({0xB5, 0xCC}) + QByteArray(16, ' ')));
        e.put(6702 + 24, HandImage::name(bytes({0xB1, 0xBB}) + QByteArray(16, ' ')));
        e.put(6702 + 24 * 5, HandImage::name("ABCDEFGHIJKLMNOPQR"));

        // Each step takes 6 bytes: BCD time, chime, message id and repeat. Later steps of a chain
        // have AA in place of the time, which keeps them tied to the record before, so the order
        // by time and then joinSeq matters. A time signal has FA where the chime would stand.
        e.put(9102, bytes({0x07, 0x00, 0x00, 0x01, 0x00, 0x01,
                           0x08, 0x30, 0x00, 0x03, 0x00, 0x01,
                           0xAA, 0xAA, 0xAA, 0x00, 0x69, 0x02,
                           0xAA, 0xAA, 0xAA, 0x00, 0x6A, 0x01,
                           0x12, 0x00, 0x00, 0xFA, 0x00, 0x01}));
        // Each pattern has 384 bytes, room for 64 steps, and pattern 1 comes first, hence the
        // factor 98 for pattern 99. Its last step ends in 1F C7 09: chime 31, message id 199, nine
        // times.
        e.put(9102 + 384 * 98, bytes({0x06, 0x00, 0x00, 0xFA, 0x00, 0x01,
                                      0x23, 0x59, 0x59, 0x1F, 0xC7, 0x09}));
        if (!school) {
            // Pattern 2 has the second record of 13 bytes. The interval of 15 minutes is plain
            // binary, 0F, unlike the BCD times before it, and 65 and 66 are the ids of messages 1
            // and 2.
            e.put(47118 + 13, bytes({0x09, 0x00, 0x00, 0x10, 0x00, 0x00, 0x0F, 0x65, 0x66, 0x00, 0x00, 0x00, 0x00}));
            // BGM records take 7 bytes, start and end time and then the message id; F9 stands for
            // the external input. Each pattern has 42 bytes, so pattern 2 begins 42 further on,
            // and its end at midnight is kept as hour 24.
            e.put(48405, bytes({0x08, 0x00, 0x00, 0x08, 0x10, 0x00, 0x67, 0x12, 0x30, 0x00, 0x13, 0x00, 0x00, 0xF9}));
            e.put(48405 + 42, bytes({0x16, 0x00, 0x00, 0x24, 0x00, 0x00, 0x70}));
        }
        return e.image;
    }

    QByteArray buildFixtureImage()
    {
        const ScheduleImageHeader header{QStringLiteral("ABCDEFGHIJKLMNOPQRST"),
                                         QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7)), 2026};
        return gfnBuildScheduleImage(gfnReadScheduleSource(project), header);
    }

    Database project;
};

TEST_F(MakeScheduleTest, FixtureProjectGivesItsImageByteForByte)
{
    addFixtureContent();
    EXPECT_TRUE(sameImage(fixtureImage(false), buildFixtureImage()));
}

// Rows written and not yet committed are part of what is read, from every table.
TEST_F(MakeScheduleTest, ReadInsideAnOpenWriteSeesItsRows)
{
    // The rows are visible only through the connection that wrote them. A reader that opened the
    // file a second time would find the tables without them.
    Transaction write(project);
    addFixtureContent();
    EXPECT_TRUE(sameImage(fixtureImage(false), buildFixtureImage()));
}

TEST_F(MakeScheduleTest, SchoolEditionEmptiesEveryIntervalAndBgmRecord)
{
    addFixtureContent();
    // The project rows stay the same as in the general test; the edition is what changes the
    // marker and leaves the interval and BGM records empty.
    gState().gfSchoolMode = true;
    EXPECT_TRUE(sameImage(fixtureImage(true), buildFixtureImage()));
}

TEST_F(MakeScheduleTest, DayTableCarriesTheHolidaysOfTheMonthCalendar)
{
    // Weeks 1-4 of every month by weekday (pattern 10 + weekday); no row for a fifth week.
    for (int weekNo = 1; weekNo <= 4; ++weekNo)
        for (int week = 1; week <= 7; ++week)
            sql(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern) VALUES (0, ?, ?, ?)"),
                {weekNo, week, 10 + week});
    // On the holiday 50, on its substitute 51, on a Sunday 52; the in-between holiday 53.
    sql(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName, fldSyukujitu, fldMonday, fldSunday) "
                       "VALUES (4, 29, '昭和の日', 50, 51, 52), (5, 3, '憲法記念日', 50, 51, 52), "
                       "(5, 4, 'みどりの日', 50, 51, 52), (5, 5, 'こどもの日', 50, 51, 52), "
                       "(9, 62, '敬老の日', 50, 51, 52), (9, 35, '秋分の日', 50, 51, 52), "
                       "(13, 36, '国民の休日', 53, 255, 255)"));
    // By weekday May 1 would get 16 and May 2 would get 17. The two rows show that a yearly
    // holiday and a special day both go before the base schedule.
    sql(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern) VALUES (5, 1, 61)"));
    sql(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (2026, 5, 2, 60)"));

    // April 28 is the fourth Tuesday, and with Sunday as weekday 1 that gives 10 + 3 = 13. May 7
    // and 8, Thursday and Friday of the first week, give 15 and 16 at the end of the range.
    const QByteArray image = buildFixtureImage();
    // 2026-04-28 is day 118 of the year: offset 52641 + 117. Apr 30 is the fifth Thursday (no
    // row: 0), May 1 the yearly holiday, May 2 the special day, May 3 a Sunday holiday whose
    // substitute is May 6.
    EXPECT_EQ(image.mid(52758, 11).toHex(' '),
              bytes({13, 50, 0, 61, 60, 52, 50, 50, 51, 15, 16}).toHex(' '));
    // 2026-09-19 is day 262: Sep 21 the third Monday, Sep 23 the equinox, Sep 22 between them.
    EXPECT_EQ(image.mid(52902, 6).toHex(' '), bytes({17, 11, 50, 53, 50, 15}).toHex(' '));
    // Sep 29 and 30 are a fifth Tuesday and Wednesday.
    EXPECT_EQ(image.mid(52912, 2).toHex(' '), bytes({0, 0}).toHex(' '));
    // May 29 (day 149) is a fifth Friday: nothing decides it, so it is 0, not the holiday that
    // April 29 left in a month array used again.
    EXPECT_EQ(quint8(image[52789]), 0);
}

TEST_F(MakeScheduleTest, MakesTempDatAndKeepsTheStartYearRow)
{
    // The cases share one project and run in order: the second leaves a newly made row that the
    // update of the third relies on. The edited flag may be set just when the stored year really
    // changes.
    const struct {
        const char *what;
        const char *prepare;
        bool edited;
    } cases[] = {
        {"stale year", "UPDATE tblSetting SET fldValue1 = 25 WHERE fldSettingNo = 101", true},
        {"missing row", "DELETE FROM tblSetting WHERE fldSettingNo = 101", true},
        {"same year", "UPDATE tblSetting SET fldValue1 = 26 WHERE fldSettingNo = 101", false},
    };
    for (const auto &c : cases) {
        sql(QLatin1String(c.prepare));
        gState().gfEdited = false;
        const QDateTime before = QDateTime::currentDateTime();
        gsbMakeScheduleImage(QStringLiteral("朝"));
        const QDateTime after = QDateTime::currentDateTime();

        const QByteArray image = readWholeFile(programFile(QStringLiteral("Temp.dat")));
        ASSERT_EQ(image.size(), 65536) << c.what;
        EXPECT_EQ(image.mid(8, 4), QByteArray("DATA"));
        // The two bytes are one character in the unit's code page, and 13 spaces fill the name
        // field to its 15 bytes.
        EXPECT_EQ(image.mid(32, 15), bytes({0x92, 0xA9}) + QByteArray(13, ' '));
        const auto bcd = [&](int at) { return quint8(image[at]) / 16 * 10 + quint8(image[at]) % 16; };
        const QDateTime made(QDate(bcd(24) * 100 + bcd(25), bcd(26), bcd(27)), QTime(bcd(28), bcd(29), bcd(30)));
        // The image keeps whole seconds, so the milliseconds are taken off the lower bound.
        // Otherwise a start at 07.400 would seem later than the 07 in the image.
        EXPECT_TRUE(made >= before.addMSecs(-before.time().msec()) && made <= after) << c.what;
        EXPECT_EQ(startYearValue(), 26) << c.what;
        EXPECT_EQ(gState().gfEdited, c.edited) << c.what;
    }
    // The row was deleted in the second case, so its item name must have been written again
    // together with the year.
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT fldItem FROM tblSetting WHERE fldSettingNo = 101")).toString(),
              QStringLiteral("開始年"));
}

TEST_F(MakeScheduleTest, CancelInTheProgressDialogWritesNothing)
{
    writeProgramFile(QStringLiteral("Temp.dat"), "old scratch");
    // The dialog is loaded and marked beforehand, so the making meets the cancel without a user.
    frmDlgProgress::load()->mfCancel = true;
    EXPECT_THROW(gsbMakeScheduleImage(QString()), InternalCancel);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("Temp.dat"))), QByteArray("old scratch"));
    // The cancel comes before the start year is stored, so neither the project nor its edited flag
    // changes.
    EXPECT_EQ(startYearValue(), 0);
    EXPECT_FALSE(gState().gfEdited);
}

TEST_F(MakeScheduleTest, ScheduleFileIsStampedAppendedAndPutInPlaceWhole)
{
    addFixtureContent();
    const QString target = writeProgramFile(QStringLiteral("QVR-X740/SCHEDULE.DAT"), "old schedule");
    gsbMakeScheduleImage(QStringLiteral("朝"));
    // The next step reads the database as a plain file by its path, so the project is closed
    // first.
    project.close();
    const QByteArray image = readWholeFile(programFile(QStringLiteral("Temp.dat")));
    const QByteArray database = readWholeFile(programFile(QStringLiteral("QVR-PC.dat")));
    ASSERT_GT(database.size(), 0);

    gsbWriteScheduleFile(programFile(QStringLiteral("Temp.dat")), programFile(QStringLiteral("QVR-PC.dat")), target);

    const QByteArray file = readWholeFile(target);
    ASSERT_EQ(file.size(), 65536 + database.size());
    EXPECT_EQ(le32(file, 60), quint32(65536 + database.size()));
    EXPECT_EQ(file.left(8), QByteArray("QVR-X740"));
    EXPECT_EQ(le32(file, 16), 65472u);
    quint16 sum = 0;
    // The sum wraps at 16 bits and starts after the header, so stamping the header does not alter
    // it.
    for (int i = 64; i < 65536; ++i)
        sum = quint16(sum + quint8(file[i]));
    EXPECT_EQ(le32(file, 20), sum);
    // Stamping may touch the mark at 0, the length and checksum at 16 to 23 and the total length
    // at 60. The ranges compared here are the rest of the image.
    EXPECT_EQ(file.mid(8, 8), image.mid(8, 8));
    EXPECT_EQ(file.mid(24, 36), image.mid(24, 36));
    EXPECT_EQ(file.mid(64, 65536 - 64), image.mid(64));
    EXPECT_EQ(file.mid(65536), database);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Temp.dat"))));
    // Hidden files are listed too, so a work file left beside the target would show up.
    EXPECT_EQ(QDir(programFile(QStringLiteral("QVR-X740"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("SCHEDULE.DAT")});
}

TEST_F(MakeScheduleTest, AFailedScheduleFileLeavesTheOldOne)
{
    const QString target = writeProgramFile(QStringLiteral("QVR-X740/SCHEDULE.DAT"), "old schedule");
    gsbMakeScheduleImage(QString());
    EXPECT_THROW(gsbWriteScheduleFile(programFile(QStringLiteral("Temp.dat")), programFile(QStringLiteral("gone.dat")),
                                      target),
                 QvrError);
    EXPECT_EQ(readWholeFile(target), QByteArray("old schedule"));
    EXPECT_EQ(QDir(programFile(QStringLiteral("QVR-X740"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("SCHEDULE.DAT")});
    // The image is removed after a success alone; here it stays, as does the old schedule.
    EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("Temp.dat"))));
}

TEST_F(MakeScheduleTest, AScheduleFileOnAFullDiskNamesTheFileAndTheCause)
{
    SmallDisk disk("128k");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    addFixtureContent();
    // The image fits on the disk; the database appended to it does not.
    project.execute(QStringLiteral("CREATE TABLE tblPad (fldBytes BLOB)"));
    // The sizes decide the test: 65536 + 100000 is more than the 131072 bytes of the disk, while
    // the image by itself fits.
    project.execute(QStringLiteral("INSERT INTO tblPad VALUES (zeroblob(100000))"));
    gsbMakeScheduleImage(QString());
    project.close();
    const QString target = disk.filePath(QStringLiteral("SCHEDULE.DAT"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old schedule");
    }
    try {
        gsbWriteScheduleFile(programFile(QStringLiteral("Temp.dat")), programFile(QStringLiteral("QVR-PC.dat")), target);
        ADD_FAILURE() << "no error";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), 61);
        // The text must begin with the path of the target the caller asked for, not with that of a
        // work file.
        EXPECT_TRUE(e.description().startsWith(target + QStringLiteral(": "))) << e.description().toStdString();
    }
    EXPECT_EQ(readWholeFile(target), QByteArray("old schedule"));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("SCHEDULE.DAT")});
}

TEST_F(MakeScheduleTest, AppendWritesTheDatabaseAndTheWholeLength)
{
    const QString database = writeProgramFile(QStringLiteral("db.dat"), "0123456789");
    // A stale tail from a longer file goes; a file shorter than an image is refused untouched.
    const QString schedule = writeProgramFile(QStringLiteral("Work.dat"), QByteArray(65536, 'i') + "stale tail bytes");
    gsbAppendProjectDatabase(database, schedule);
    const QByteArray file = readWholeFile(schedule);
    // The 16 stale bytes are gone and the 10 of the database stand in their place: 65536 + 10 =
    // 65546.
    ASSERT_EQ(file.size(), 65546);
    EXPECT_EQ(le32(file, 60), 65546u);
    EXPECT_EQ(file.mid(65536), QByteArray("0123456789"));
    EXPECT_EQ(file.mid(64, 100), QByteArray(100, 'i'));

    const QString shortFile = writeProgramFile(QStringLiteral("short.dat"), QByteArray(100, 's'));
    // The length has to be checked before the first write, since the file must come out of the
    // error with its 100 bytes unchanged.
    EXPECT_THROW(gsbAppendProjectDatabase(database, shortFile), QvrError);
    EXPECT_EQ(readWholeFile(shortFile), QByteArray(100, 's'));
}

} // namespace
