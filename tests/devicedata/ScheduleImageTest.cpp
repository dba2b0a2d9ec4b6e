/*
 * Builds schedule images through gfnBuildScheduleImage and checks them against bytes worked out by
 * hand. Whole-image tests patch a HandImage with what their ScheduleSource adds and compare all
 * 65536 bytes, so a stray write outside the expected field also fails; the others read single
 * fields, the error raised or the positions reported. The edition is a flag in the shared program
 * state, which the fixture therefore resets before and after each test.
 */
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "devicedata/ScheduleImage.h"

#include "tests/devicedata/HandImage.h"

#include <gtest/gtest.h>

namespace {

// 2026-04-01 09:05:07 with two decimal digits to a byte, the century first. It has to stay equal
// to the time that header() passes in, or the whole-image comparisons fail from offset 24.
const QByteArray madeBcd = bytes({0x20, 0x26, 0x04, 0x01, 0x09, 0x05, 0x07});

class ScheduleImageTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }

    static ScheduleImageHeader header(int firstYear, const QString &name = QStringLiteral("ABCDEFGHIJKLMNOPQRST"))
    {
        // A fixed time keeps the image the same on each run. The default name has 20 letters while
        // the field takes 15, so the whole-image tests expect it cut after O.
        return {name, QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7)), firstYear};
    }

    // General-edition base rows for every week of the month: pattern 10 + weekday.
    static CalendarSources everyDayByWeekday()
    {
        // The 35 rows cover five weeks of seven weekdays. Weekday 1 is Sunday: a Monday is
        // expected to give 12 and a Saturday 17.
        CalendarSources sources;
        for (int weekNo = 1; weekNo <= 5; ++weekNo)
            for (int week = 1; week <= 7; ++week)
                sources.base.push_back({0, weekNo, week, 10 + week, {}});
        return sources;
    }

    // Turns the exception into a value the caller can inspect. A build that goes through yields
    // number 0 and the text "accepted", which match no expected refusal.
    static QvrError refusal(const ScheduleSource &source)
    {
        try {
            gfnBuildScheduleImage(source, header(2026));
        } catch (const QvrError &e) {
            return e;
        }
        return QvrError(0, QStringLiteral("accepted"));
    }
};

TEST_F(ScheduleImageTest, EmptyGeneralEditionProjectHasEveryFillAndEmptyRecord)
{
    // 2024 to 2033 contains the leap years 2024, 2028 and 2032, hence 3653 zero days, from 52641
    // to 56293.
    HandImage expected("DATA", madeBcd, "ABCDEFGHIJKLMNO", 2024, 3653);
    EXPECT_TRUE(sameImage(expected.image, gfnBuildScheduleImage({}, header(2024))));
}

TEST_F(ScheduleImageTest, NameIsCutOnACharacterBoundaryAndPadded)
{
    // The expected fields are Shift-JIS, in which a half-width kana takes one byte and a kanji
    // two. The third name fills the field exactly: seven kana and the first four kanji make 7 + 8
    // = 15 bytes.
    const struct {
        const char16_t *name;
        QByteArray field;
    } cases[] = {
        {u"", QByteArray(15, ' ')},
        {u"朝会", bytes({0x92, 0xA9, 0x89, 0xEF}) + QByteArray(11, ' ')},
        {u"ｽｹｼﾞｭｰﾙ一二三四五六七八", bytes({0xBD, 0xB9, 0xBC, 0xDE, 0xAD, 0xB0, 0xD9, 0x88, 0xEA, 0x93, 0xF1, 0x8E,
                                            0x4F, 0x8E, 0x6C}) },
        // Seven two-byte characters fill 14 bytes; the eighth would be split by the cut.
        {u"一二三四五六七八", bytes({0x88, 0xEA, 0x93, 0xF1, 0x8E, 0x4F, 0x8E, 0x6C, 0x8C, 0xDC, 0x98, 0x5A, 0x8E,
                                     0xB5, ' '})},
    };
    // Reading 24 bytes from offset 32 takes in the nine after the name, which must stay zero, so a
    // name written past its 15 bytes is caught.
    for (const auto &c : cases)
        EXPECT_EQ(gfnBuildScheduleImage({}, header(2026, QString::fromUtf16(c.name))).mid(32, 24).toHex(' '),
                  (c.field + QByteArray(9, '\0')).toHex(' '));
}

TEST_F(ScheduleImageTest, SchoolEditionWritesNoIntervalOrBgm)
{
    // Has to be set before the build, which takes no edition argument.
    gState().gfSchoolMode = true;
    ScheduleSource source;
    source.content[3].steps.push_back({{8, 45, 0}, 0, 2, 0, 1, false});
    // More than the general edition could hold: nothing of it is written, so nothing overruns.
    source.content[3].bgm.assign(7, {{12, 0, 0}, {13, 0, 0}, 0});
    source.content[3].intervals.assign(2, {{9, 0, 0}, {10, 0, 0}, 15, {1, 0, 0, 0, 0, 0}});

    HandImage expected("SCHL", madeBcd, "ABCDEFGHIJKLMNO", 2025, 3652);
    expected.put(412, bytes({0x01}));   // the periods play the external BGM input: flagged all the same
    // The first step of pattern 3 lies at 9102 + 384 * 2 = 9870; 08:45 is stored as 0x08 0x45.
    expected.put(9102 + 384 * 2, bytes({0x08, 0x45, 0x00, 0x02, 0x00, 0x01}));
    EXPECT_TRUE(sameImage(expected.image, gfnBuildScheduleImage(source, header(2025))));
}

TEST_F(ScheduleImageTest, DayTableCoversTenYearsDayByDay)
{
    ScheduleSource source;
    source.calendar = everyDayByWeekday();
    const struct {
        int firstYear;
        unsigned char yearBcd;
        unsigned char firstDay;   // 1 January of the first year
        int lastDayAt;
        unsigned char lastDay;    // 31 December of the last year
    } cases[] = {
        // Three leap years: 3653 days, the last at 56293. 2024-01-01 is a Monday, 2033-12-31 a Saturday.
        {2024, 0x24, 12, 56293, 17},
        // Two leap years: 3652 days, so 56293 is already fill. 2025-01-01 is a Wednesday,
        // 2034-12-31 a Sunday.
        {2025, 0x25, 14, 56292, 11},
    };
    for (const auto &c : cases) {
        const QByteArray image = gfnBuildScheduleImage(source, header(c.firstYear));
        EXPECT_EQ(quint8(image[52640]), c.yearBcd);
        EXPECT_EQ(quint8(image[52641]), c.firstDay);
        EXPECT_EQ(quint8(image[c.lastDayAt]), c.lastDay) << c.firstYear;
        // The fill runs from the day after the last one up to 56319: 26 bytes for 2024 and 27 for
        // 2025. A day too many would show here.
        EXPECT_EQ(image.mid(c.lastDayAt + 1, 56320 - c.lastDayAt - 1), QByteArray(56320 - c.lastDayAt - 1, char(0xFF)));
    }
}

// Pattern 99 is the last in each table, so a record too many would land in the next region: its
// steps end at 47118, where the intervals start, its interval ends at 48405, where the BGM periods
// start, and those end at 52563, where fill starts.
TEST_F(ScheduleImageTest, FullPatternsFitExactly)
{
    ScheduleSource source;
    // One step a minute from 00:00, so step 60 is 01:00 and step 63 is 01:03.
    for (int i = 0; i < 64; ++i)
        source.content[99].steps.push_back({{i / 60, i % 60, 0}, 0, 1, 0, 1, false});
    for (int i = 0; i < 6; ++i)
        source.content[99].bgm.push_back({{i, 0, 0}, {i, 30, 0}, 1});
    source.content[99].intervals.push_back({{9, 0, 0}, {10, 0, 0}, 15, {}});

    HandImage expected("DATA", madeBcd, "ABCDEFGHIJKLMNO", 2026, 3652);
    for (int i = 0; i < 64; ++i)
        expected.put(9102 + 384 * 98 + 6 * i,
                     bytes({static_cast<unsigned char>(i / 60), static_cast<unsigned char>(i % 60 / 10 * 16 + i % 10),
                            0x00, 0x01, 0x00, 0x01}));
    expected.put(47118 + 13 * 98, bytes({0x09, 0, 0, 0x10, 0, 0, 0x0F, 0, 0, 0, 0, 0, 0}));
    // BGM 1 is stored as 101, which is 0x65.
    for (int i = 0; i < 6; ++i)
        expected.put(48405 + 42 * 98 + 7 * i, bytes({static_cast<unsigned char>(i), 0, 0,
                                                      static_cast<unsigned char>(i), 0x30, 0, 0x65}));
    EXPECT_TRUE(sameImage(expected.image, gfnBuildScheduleImage(source, header(2026))));
}

TEST_F(ScheduleImageTest, WhatWouldOverrunOrCannotBeEncodedIsRefused)
{
    const StepRecord step{{8, 0, 0}, 0, 1, 0, 1, false};
    const BgmRecord bgm{{8, 0, 0}, {9, 0, 0}, 1};
    const IntervalRecord interval{{8, 0, 0}, {9, 0, 0}, 15, {}};
    // The first three cases go one past what a pattern holds: 64 steps, six BGM periods and one
    // interval. The rest put 255 into a setting value that the image has to refuse.
    const struct {
        const char *what;
        std::function<void(ScheduleSource &)> make;
        int number;
        const char16_t *names;
    } cases[] = {
        {"65 steps", [&](ScheduleSource &s) { s.content[7].steps.assign(65, step); }, ErrNo::SubscriptOutOfRange,
         u"日課パターン7の放送が65件"},
        {"7 BGM periods", [&](ScheduleSource &s) { s.content[98].bgm.assign(7, bgm); }, ErrNo::SubscriptOutOfRange,
         u"日課パターン98のＢＧＭが7件"},
        {"2 intervals", [&](ScheduleSource &s) { s.content[1].intervals.assign(2, interval); },
         ErrNo::SubscriptOutOfRange, u"日課パターン1のインターバル放送が2件"},
        {"remote message 255", [](ScheduleSource &s) { s.settings.push_back({15, {255, 1, 0, 0}}); },
         ErrNo::Overflow, u"リモート放送3のメッセージ(255)"},
        {"correction hour 255", [](ScheduleSource &s) { s.settings.push_back({8, {255, 0, 255, 255}}); },
         ErrNo::Overflow, u"修正する時刻"},
        {"correction end minute 255", [](ScheduleSource &s) { s.settings.push_back({8, {1, 0, 2, 255}}); },
         ErrNo::Overflow, u"修正する時刻"},
    };
    // Each case starts from an empty source, so only its own change can cause the refusal. The
    // description need only contain the expected words, which name the offending item.
    for (const auto &c : cases) {
        ScheduleSource source;
        c.make(source);
        const QvrError error = refusal(source);
        EXPECT_EQ(error.number(), c.number) << c.what;
        EXPECT_TRUE(error.description().contains(QString::fromUtf16(c.names))) << c.what << ": "
                                                                              << error.description().toStdString();
    }
}

TEST_F(ScheduleImageTest, ReportsProgressAndStopsAtACancel)
{
    std::vector<int> positions;
    // Returning false lets the build go on, so this run records the full list of positions.
    gfnBuildScheduleImage({}, header(2026), [&](int position) {
        positions.push_back(position);
        return false;
    });
    EXPECT_EQ(positions, (std::vector<int>{25, 27, 31, 35, 40, 44, 48, 53, 58, 62, 66, 71, 76, 80, 81}));

    positions.clear();
    EXPECT_THROW(gfnBuildScheduleImage({}, header(2026),
                                       [&](int position) {
                                           positions.push_back(position);
                                           return position == 44;
                                       }),
                 InternalCancel);
    // Position 44 is the sixth report; as the last one recorded, it shows that the build reported
    // nothing after the cancel.
    EXPECT_EQ(positions.back(), 44);
}

} // namespace
