// The data check before a schedule file is made: which findings it lists, their kind, and
// whether the list has to be shown.
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "devicedata/mdlDataCheck.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"

#include "tests/schedule/ProjectFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Most tests start from completeProject() and then remove or add a few rows, so a line in the
// result can be traced back to those rows. Expected lists are compared whole, which fixes the
// order of the findings as well as their wording.
class DataCheckTest : public ProjectFixture {
protected:
    void sql(const QString &statement, const QVariantList &params = {}) { project.execute(statement, params); }
    // A project whose calendar, holidays and labels are all in place: pattern 1 with content
    // is the general edition's monthly base, a yearly holiday and a special day exist, and
    // chime 1 and message 1 carry unit labels.
    void completeProject()
    {
        addPattern(1, QStringLiteral("通常"), true);
        sql(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern) VALUES (0, 1, 1, 1)"));
        sql(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldSyukujitu) VALUES (1, 1, 1)"));
        // Pattern 0 is enough here: what counts is that a yearly holiday row exists, not that it
        // points to a pattern with content.
        sql(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern) VALUES (8, 15, 0)"));
        sql(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (2026, 4, 6, 1)"));
        // Every channel gets a row but channel 1 alone gets a label. That one label holds back the
        // summary line for the whole kind, so a test that uses another channel gets a line naming
        // that channel instead.
        for (int ch = 1; ch <= 31; ++ch)
            sql(QStringLiteral("INSERT INTO tblChime (fldCh, fldCommentQVR) VALUES (?, ?)"),
                {ch, ch == 1 ? QStringLiteral("ﾁｬｲﾑ") : QString()});
        for (int ch = 1; ch <= 99; ++ch)
            sql(QStringLiteral("INSERT INTO tblMessage (fldCh, fldCommentQVR) VALUES (?, ?)"),
                {ch, ch == 1 ? QStringLiteral("ｱｻ") : QString()});
    }
    // The default chime 1 is the one completeProject() labels, so a step added without a chime
    // number brings no label finding of its own.
    void step(int pattern, int h, int m, int s, int chime = 1)
    {
        sql(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, fldChime) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {pattern, h, m, s, chime});
    }
    void interval(int pattern, int sh, int sm, int eh, int em, int minutes)
    {
        sql(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldStartHour, fldStartMinute, fldEndHour, "
                           "fldEndMinute, fldInterval) VALUES (?, ?, ?, ?, ?, ?)"),
            {pattern, sh, sm, eh, em, minutes});
    }
    // Value 1 makes the check refuse the external chime, value 0 lets it pass. completeProject()
    // leaves this row out, so a test that uses chime 31 has to call this first unless it wants the
    // missing setting.
    void clockDevice(int value)
    {
        sql(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1, fldMode) VALUES ('時計', 11, ?, 17)"),
            {value});
    }
    // Keeps the order of the result. With warningsOnly the advisories drop out, so a test on
    // warnings does not depend on which labels happen to be missing.
    static QStringList texts(const DataCheckResult &result, bool warningsOnly = false)
    {
        QStringList list;
        for (const DataCheckLine &line : result.lines)
            if (!warningsOnly || line.warning)
                list << line.text;
        return list;
    }
};

TEST_F(DataCheckTest, AnEmptyProjectListsEveryGapAndMustBeShown)
{
    const DataCheckResult result = gfnCheckScheduleData(project);
    // The two answers are separate: fResult false asks for the list to be shown, while
    // hasWarning() tells whether a line in it is marked. Here the gaps are all advisories and the
    // list must still be shown.
    EXPECT_FALSE(result.fResult);
    EXPECT_FALSE(result.hasWarning());
    EXPECT_EQ(texts(result), (QStringList{QStringLiteral("日課パターンが登録されていません。"),
                                          QStringLiteral("チャイムの装置表示が登録されていません。"),
                                          QStringLiteral("メッセージの装置表示が登録されていません。"),
                                          QStringLiteral("月間スケジュールが登録されていません。"),
                                          QStringLiteral("祝日が登録されていません。"),
                                          QStringLiteral("祝日スケジュールが登録されていません。"),
                                          QStringLiteral("休日スケジュールが登録されていません。"),
                                          QStringLiteral("特定日スケジュールが登録されていません。")}));
}

TEST_F(DataCheckTest, OnlyUnmarkedAdvisoriesLeaveTheListUnshown)
{
    completeProject();
    // Taking out the one holiday row gives two lines, one for the holidays and one for their
    // schedule.
    sql(QStringLiteral("DELETE FROM tblSyukujitu"));
    sql(QStringLiteral("UPDATE tblChime SET fldCommentQVR = ''"));
    addStep(1, 20, 0); // a used chime, yet no chime has a label: the summary line alone
    const DataCheckResult result = gfnCheckScheduleData(project);
    EXPECT_TRUE(result.fResult);
    EXPECT_EQ(texts(result), (QStringList{QStringLiteral("チャイムの装置表示が登録されていません。"),
                                          QStringLiteral("祝日が登録されていません。"),
                                          QStringLiteral("祝日スケジュールが登録されていません。")}));
}

TEST_F(DataCheckTest, PatternAndSoundFindingsNameTheirNumbersInFullWidth)
{
    completeProject();
    gState().gfSchoolMode = true; // the weekly base lives in months 1-12
    // Pattern 12 is named by the base schedule but has no content, and that is the one finding
    // here that is a warning.
    sql(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern) VALUES (4, 1, 2, 12)"));
    addPattern(2, QString(), true);
    sql(QStringLiteral("UPDATE tblDayPattern SET fldPatternNameQVR = NULL WHERE fldPatternNo = 2"));
    // Chime 20 and message 5 have rows without labels. Since channel 1 of each kind is labelled,
    // both are listed singly and no summary line appears.
    addStep(2, 20, 5);
    const DataCheckResult result = gfnCheckScheduleData(project);
    EXPECT_FALSE(result.fResult);
    EXPECT_TRUE(result.hasWarning());
    EXPECT_EQ(texts(result), (QStringList{QStringLiteral("日課パターン １２は内容が登録されていません。"),
                                          QStringLiteral("日課パターン ２は装置表示が登録されていません。"),
                                          QStringLiteral("チャイム ２０ｃｈは装置表示が登録されていません。"),
                                          QStringLiteral("メッセージ ５ｃｈは装置表示が登録されていません。")}));
    // The missing labels stay advisories even beside a warning, so the marked part of the list
    // holds the pattern without content alone.
    EXPECT_EQ(texts(result, true), QStringList{QStringLiteral("日課パターン １２は内容が登録されていません。")});
}

// A write into the unit: chime 20 on a step (use 1), chime 21 in a remote broadcast only (2),
// message 5 in both (3), message 6 in a remote broadcast only (2), and chime 5, built into the
// unit, on a step. No WAV is assigned and the unit holds none of their sounds.
TEST_F(DataCheckTest, AWriteIntoTheUnitTellsEachUsedSoundTheUnitWouldLack)
{
    completeProject();
    addStep(1, 20, 5);
    addStep(1, 5, 0);
    setRemoteInputs(1);
    setRemote(1, 6, 21, 0);
    setRemote(2, 5, 0, 0);
    // The callbacks below capture these two containers by reference, so a later insert changes
    // what unitSounds answers without building it again. The key is grid and channel, with grid 0
    // for chimes; an id that onUnit does not hold reads as 0, meaning the unit lacks the sound.
    std::set<std::pair<int, int>> assigned;
    std::map<int, qint32> onUnit;
    const UnitSoundState unitSounds{[&](int grid, int channel) { return assigned.count({grid, channel}) > 0; },
                                    [&](int id) { return onUnit.count(id) ? onUnit[id] : 0; }};
    const auto name = [](const char *kind, const char *ch) {
        return QString::fromUtf8(kind) + QString::fromUtf8(ch) + QStringLiteral("ｃｈは装置表示が登録されていません。");
    };
    // A sound used by a step gets this line even when a remote broadcast uses it too, as message 5
    // does. The line after it is for sounds that remote broadcasts alone use, here chime 21 and
    // message 6.
    const QString noFile = QStringLiteral("ｃｈは音声ファイルが割り付けされていません。");
    const QString remote = QStringLiteral("ｃｈはリモート放送に使用されています。");
    // The label lines come with chimes before messages and in channel order. The sound line of a
    // channel follows directly after its label line. Chime 5 gets a label line but no sound line,
    // because the unit has it built in.
    const QStringList driveLines{name("チャイム ", "５"), name("チャイム ", "２０"), name("チャイム ", "２１"),
                                 name("メッセージ ", "５"), name("メッセージ ", "６")};

    const DataCheckResult unit = gfnCheckScheduleData(project, &unitSounds);
    EXPECT_EQ(texts(unit), (QStringList{driveLines[0], driveLines[1], QStringLiteral("チャイム ２０") + noFile,
                                        driveLines[2], QStringLiteral("チャイム ２１") + remote, driveLines[3],
                                        QStringLiteral("メッセージ ５") + noFile, driveLines[4],
                                        QStringLiteral("メッセージ ６") + remote}));
    EXPECT_FALSE(unit.hasWarning()) << "advisory lines: the write may go on";

    // Without the second argument there is no unit to compare with, so the lines about missing
    // sounds stay away and the label lines remain.
    EXPECT_EQ(texts(gfnCheckScheduleData(project)), driveLines) << "making for a drive";

    // A WAV for chime 20 and the unit's own message 6: only chime 21 and message 5 lack theirs.
    assigned.insert({0, 20});
    // Message ids lie 100 above the channel, so 106 is message 6. A length other than 0 means that
    // the unit already holds the sound, and its line goes although no WAV is assigned.
    onUnit[106] = 44100;
    EXPECT_EQ(texts(gfnCheckScheduleData(project, &unitSounds)),
              (QStringList{driveLines[0], driveLines[1], driveLines[2], QStringLiteral("チャイム ２１") + remote,
                           driveLines[3], QStringLiteral("メッセージ ５") + noFile, driveLines[4]}));

    // Where no chime or message has a label the summary lines stand for the names; the sound
    // lines still come, and alone they mark the result.
    sql(QStringLiteral("UPDATE tblChime SET fldCommentQVR = ''"));
    sql(QStringLiteral("UPDATE tblMessage SET fldCommentQVR = ''"));
    const DataCheckResult unlabelled = gfnCheckScheduleData(project, &unitSounds);
    EXPECT_EQ(texts(unlabelled), (QStringList{QStringLiteral("チャイムの装置表示が登録されていません。"),
                                              QStringLiteral("チャイム ２１") + remote,
                                              QStringLiteral("メッセージの装置表示が登録されていません。"),
                                              QStringLiteral("メッセージ ５") + noFile}));
    EXPECT_FALSE(unlabelled.fResult);
}

TEST_F(DataCheckTest, ExternalChimeIsRefusedWithTheClockDeviceInTheGeneralEditionOnly)
{
    completeProject();
    addPattern(3, QStringLiteral("三"), true);
    addPattern(5, QStringLiteral("五"), true);
    // Pattern 5 gets two steps with chime 31 and is entered before pattern 3. The result must name
    // each pattern once and in ascending order.
    for (int pattern : {5, 3, 5})
        step(pattern, 9, pattern, 0, 31);
    clockDevice(1);
    const QStringList external{QStringLiteral("ミレトーンを使用する場合、外部チャイムは設定できません。"),
                               QStringLiteral("日課パターン ３に外部チャイムが設定されています。"),
                               QStringLiteral("日課パターン ５に外部チャイムが設定されています。")};
    EXPECT_EQ(texts(gfnCheckScheduleData(project), true), external);

    gState().gfSchoolMode = true;
    EXPECT_TRUE(texts(gfnCheckScheduleData(project), true).isEmpty());

    // The edition goes back to general so that the changed setting is the one thing left that can
    // silence the warnings.
    gState().gfSchoolMode = false;
    sql(QStringLiteral("UPDATE tblSetting SET fldValue1 = 0 WHERE fldSettingNo = 11"));
    EXPECT_TRUE(texts(gfnCheckScheduleData(project), true).isEmpty());
}

TEST_F(DataCheckTest, ExternalChimeOfARemoteBroadcastAloneGivesTheGeneralLine)
{
    completeProject();
    setRemoteInputs(1);
    // Chime 31 sits on a remote input and on no step, so there is no pattern to name and the
    // general line stands alone.
    setRemote(1, 1, 31, 0);
    clockDevice(1);
    const DataCheckResult result = gfnCheckScheduleData(project);
    EXPECT_EQ(texts(result, true), QStringList{QStringLiteral("ミレトーンを使用する場合、外部チャイムは設定できません。")});
    EXPECT_FALSE(result.fResult);
}

TEST_F(DataCheckTest, AMissingClockDeviceSettingIsToldAndEndsTheCheck)
{
    completeProject();
    // The external chime makes the check read the clock device setting, which this project does
    // not have.
    step(1, 9, 0, 0, 31);
    // The answer has to be queued before the call, because the check prompts while it runs. It
    // then leaves by InternalCancel, so the caller gets no result list at all.
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_THROW(gfnCheckScheduleData(project), InternalCancel);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].number, 139);
}

TEST_F(DataCheckTest, IntervalCoverage)
{
    // The end time does not count as a broadcast time. From 8:00 to 9:00 every 30 minutes gives
    // 8:00 and 8:30, so those two steps cover it without one at 9:00. An interval of 0 minutes
    // needs its own way out, as stepping by 0 would never reach the end.
    struct Case {
        const char *name;
        int sh, sm, eh, em, minutes;
        std::vector<std::array<int, 2>> steps; // hour, minute
        bool expected;                         // true: some interval time has no step
    };
    const Case cases[] = {
        {"every time covered", 8, 0, 9, 0, 30, {{8, 0}, {8, 30}}, false},
        {"one time missing", 8, 0, 9, 0, 30, {{8, 0}}, true},
        {"no steps at all", 8, 0, 9, 0, 30, {}, true},
        {"start not before end", 9, 0, 9, 0, 30, {{12, 0}}, false},
        {"interval of no minutes", 8, 0, 9, 0, 0, {{8, 0}}, false},
        {"end at midnight", 23, 0, 24, 0, 30, {{23, 0}, {23, 30}}, false},
    };
    for (const Case &c : cases) {
        // Both tables are emptied so that steps of the case before cannot cover times of this one.
        sql(QStringLiteral("DELETE FROM tblInterval"));
        sql(QStringLiteral("DELETE FROM tblBroadcast"));
        interval(7, c.sh, c.sm, c.eh, c.em, c.minutes);
        for (const auto &s : c.steps)
            step(7, s[0], s[1], 0);
        EXPECT_EQ(gfnfCheckIntervalSteps(project, 7), c.expected) << c.name;
    }
    sql(QStringLiteral("DELETE FROM tblInterval"));
    // With no interval row the answer is true, the same as for an uncovered time, although steps
    // of the last case are still in the table. A row that yields no times, such as 9:00 to 9:00,
    // answers false instead.
    EXPECT_TRUE(gfnfCheckIntervalSteps(project, 7)) << "no interval broadcast";
}

TEST_F(DataCheckTest, ACoveredIntervalIsAnAdvisoryThatMustBeShown)
{
    completeProject();
    interval(1, 8, 0, 9, 0, 30);
    step(1, 8, 0, 0);
    step(1, 8, 30, 0);
    const DataCheckResult result = gfnCheckScheduleData(project);
    // This advisory differs from a missing label: it carries no warning mark, yet it alone turns
    // fResult to false.
    EXPECT_FALSE(result.fResult);
    EXPECT_FALSE(result.hasWarning());
    EXPECT_TRUE(texts(result).contains(QStringLiteral("日課パターン １の間隔放送はすべて定時放送と重なっています。")));
}

} // namespace
