/*
 * Checks a project before its schedule file is made and gathers the findings as ready-worded
 * lines. gfnCheckScheduleData first has the usage tables rebuilt, then joins them to the pattern,
 * chime and message tables and hands the rows to the checks, which append to one shared result
 * through Findings. The usage calls must therefore come before the joined queries, and the order
 * of the checks is the order of the lines. A cancel seen by progress leaves by exception, so no
 * partial result reaches the caller.
 */
#include "devicedata/mdlDataCheck.h"

#include "core/Cp932.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/frmDlgProgress.h"
#include "core/mdlMsg.h"
#include "devicedata/SoundFile.h"
#include "devicedata/mdlSetting.h"
#include "platform/Database.h"
#include "schedule/mdlUsage.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr int kExternalChime = 31;
constexpr int kClockDeviceMode = 17;
constexpr int kMsgMissingSetting = 139;
// 86400; the walk over interval times stops here even when the end time lies later.
constexpr int kSecondsPerDay = 24 * 3600;
// Both ends of the range 16-30 belong to it, so 31, the external chime, falls outside and is not
// asked for a sound.
constexpr int kFirstSelfMadeChime = 16;
constexpr int kLastSelfMadeChime = 30;
constexpr int kLastMessage = 99;


// The dialog answers true on a cancel. Throwing here spares the check from testing for it after
// each stage.
void progress(int position)
{
    if (frmDlgProgress::mfnfWorking(position, QString()))
        throw InternalCancel();
}

// 12 becomes "１２", to match the full-width text around it.
QString wide(int number) { return Cp932::toFullWidth(QString::number(number)); }

// A channel or pattern without a partner row comes out of the LEFT JOIN as Null and so counts as
// unlabelled, just like an empty string. A label of spaces is not blank.
bool isBlank(const QVariant &text) { return text.isNull() || text.toString().isEmpty(); }

int rowCount(Database &project, const QString &sql)
{
    return project.scalar(sql).toInt();
}

// One row of tblUsePattern with what tblDayPattern knows of it. Without a day pattern row, the
// joined columns are Null and both `content` and `named` are false.
struct PatternRow {
    int pattern;
    bool used;
    bool content;
    bool named;
};

// `use` keeps the stored number rather than a flag, because checkSounds picks its wording by the
// value.
struct SoundRow {
    int channel;
    int use;
    bool named;
};

// Writes straight into the caller's result, which must outlive this object. fResult is only ever
// lowered here, so a later advisory line cannot undo an earlier finding.
class Findings {
public:
    explicit Findings(DataCheckResult &result) : m_result(result) {}
    void warning(const QString &text)
    {
        m_result.lines.push_back({text, true});
        m_result.fResult = false;
    }
    // With `marks` false the line is still kept: it does not bring the list up by itself, but it
    // is there when another finding does.
    void caution(const QString &text, bool marks)
    {
        m_result.lines.push_back({text, false});
        if (marks)
            m_result.fResult = false;
    }

private:
    DataCheckResult &m_result;
};

// Table names cannot be bound as SQL parameters, so they are put into the text; pass fixed names
// only. The LEFT JOIN keeps a used channel that has no row in `table`, which then reads as
// unlabelled.
std::vector<SoundRow> soundRows(Database &project, const QString &useTable, const QString &table)
{
    std::vector<SoundRow> rows;
    Statement query(project, QStringLiteral("SELECT u.fldCh, u.fldUse, s.fldCommentQVR FROM %1 u "
                                            "LEFT JOIN %2 s ON u.fldCh = s.fldCh ORDER BY u.fldCh")
                                 .arg(useTable, table));
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toInt(), !isBlank(query.value(2))});
    return rows;
}

// The used chimes or messages: their unit labels (one summary line when none has a label at
// all), and on a write into the unit each used channel's sound the unit would lack, after that
// channel's label line.
void checkSounds(Findings &findings, const std::vector<SoundRow> &rows, int grid, const UnitSoundState *unitSounds)
{
    const bool chimes = grid == 0;
    const QString prefix = chimes ? QStringLiteral("チャイム ") : QStringLiteral("メッセージ ");
    // Unused channels count too: one label on an unused chime is enough to replace the summary
    // line by a line for each used chime without a label.
    const bool anyNamed = std::any_of(rows.begin(), rows.end(), [](const SoundRow &r) { return r.named; });
    if (!anyNamed)
        findings.caution(chimes ? QStringLiteral("チャイムの装置表示が登録されていません。")
                                : QStringLiteral("メッセージの装置表示が登録されていません。"),
                         false);
    for (const SoundRow &row : rows) {
        if (row.use <= 0)
            continue;
        if (anyNamed && !row.named)
            findings.caution(prefix + wide(row.channel) + QStringLiteral("ｃｈは装置表示が登録されていません。"), true);
        // Chimes 1-15 are built into the unit and 31 is the external chime: only the self-made
        // ones and the messages have sounds of their own.
        const bool recorded = chimes ? row.channel >= kFirstSelfMadeChime && row.channel <= kLastSelfMadeChime
                                     : row.channel >= 1 && row.channel <= kLastMessage;
        // Without unitSounds there is no unit to compare with, so the check ends at the labels.
        if (!unitSounds || !recorded)
            continue;
        // Messages are shifted by the base so that their ids stay apart from the chimes: message 5
        // is asked for as 105, chime 20 as 20.
        const int id = chimes ? row.channel : kMessageFileBase + row.channel;
        // Either source is enough: a file assigned for sending, or a sound the unit already holds.
        if (unitSounds->fnfIsSoundAssigned(grid, row.channel) || unitSounds->mlUnitSoundLength(id) != 0)
            continue;
        // The remote wording needs a use value equal to UseBit::Remote; a channel with a different
        // value is told that no file is assigned.
        findings.caution(prefix + wide(row.channel)
                             + (row.use == UseBit::Remote ? QStringLiteral("ｃｈはリモート放送に使用されています。")
                                                             : QStringLiteral("ｃｈは音声ファイルが割り付けされていません。")),
                         true);
    }
}

// Seconds since midnight: 8:30:15 gives 28800 + 1800 + 15 = 30615. A Null part counts as 0.
int secondsOf(const QVariant &hour, const QVariant &minute, const QVariant &second)
{
    return hour.toInt() * 3600 + minute.toInt() * 60 + second.toInt();
}

} // namespace

// Not the opposite of fResult: an advisory line can lower fResult too, while this looks for a
// blocking one.
bool DataCheckResult::hasWarning() const
{
    return std::any_of(lines.begin(), lines.end(), [](const DataCheckLine &l) { return l.warning; });
}

QString gfnsDataCheckKindText(bool warning)
{
    return warning ? QStringLiteral("警告") : QStringLiteral("注意");
}

std::vector<int> gfnExternalChimePatterns(Database &project)
{
    std::vector<int> patterns;
    // DISTINCT, because a pattern may have several steps on the external chime and is to be named
    // once.
    Statement steps(project, QStringLiteral("SELECT DISTINCT fldPatternNo FROM tblBroadcast WHERE fldChime = ? "
                                            "ORDER BY fldPatternNo"),
                    {kExternalChime});
    while (steps.next())
        patterns.push_back(steps.value(0).toInt());
    return patterns;
}

// Puts the pattern's step times into a set, then walks the interval times until one is missing
// from it. From 9:00 to 10:00 every 20 minutes the times are 32400, 33600 and 34800; the end,
// 36000, is left out. With steps at all three the result is false; without the 9:20 step the walk
// stops at 33600 with true.
bool gfnfCheckIntervalSteps(Database &project, int pattern)
{
    Statement interval(project, QStringLiteral("SELECT fldStartHour, fldStartMinute, fldStartSecond, fldEndHour, "
                                               "fldEndMinute, fldEndSecond, fldInterval FROM tblInterval "
                                               "WHERE fldPatternNo = ?"),
                       {pattern});
    // One interval row is read per pattern; none means there is nothing to overlap.
    if (!interval.next())
        return true;
    const int start = secondsOf(interval.value(0), interval.value(1), interval.value(2));
    const int end = secondsOf(interval.value(3), interval.value(4), interval.value(5));
    // fldInterval is in minutes, the walk in seconds.
    const int step = interval.value(6).toInt() * 60;

    QSet<int> stepTimes;
    Statement steps(project, QStringLiteral("SELECT fldHour, fldMinute, fldSecond FROM tblBroadcast WHERE fldPatternNo = ?"),
                    {pattern});
    while (steps.next())
        stepTimes.insert(secondsOf(steps.value(0), steps.value(1), steps.value(2)));
    if (stepTimes.isEmpty())
        return true;

    for (int t = start; t < end && t < kSecondsPerDay; t += step) {
        if (!stepTimes.contains(t))
            return true;
        // An interval of no minutes names its start time alone.
        if (step <= 0)
            break;
    }
    return false;
}

// Works in stages between the progress calls: usage and the clock setting first, then patterns,
// sounds, the base schedule and the holiday tables. Findings do not stop the check, so the
// operator gets them all in one list; a cancel, the missing clock setting and database errors do.
DataCheckResult gfnCheckScheduleData(Database &project, const UnitSoundState *unitSounds)
{
    const bool school = gState().gfSchoolMode;
    progress(11);

    PatternUse patternUse{};
    // Must run before the pattern query below, which reads tblUsePattern.
    gsbGetUsePattern(project, patternUse);
    progress(18);

    ChimeUse chimeUse{};
    gsbGetUseChime(project, chimeUse);
    bool clockDeviceInUse = false;
    std::vector<int> externalPatterns;
    // The clock setting is looked up only when the general edition really uses chime 31; otherwise
    // a project without that row passes.
    if (!school && chimeUse[kExternalChime] != 0) {
        Statement clock(project, QStringLiteral("SELECT fldValue1 FROM tblSetting WHERE fldSettingNo = ? AND fldMode = ?"),
                        {int(snClockDevice), kClockDeviceMode});
        // Whether the clock device is in use cannot be told without the row, so the check ends
        // rather than passing over a possible clash.
        if (!clock.next()) {
            gfniShowMsg(kMsgMissingSetting);
            throw InternalCancel();
        }
        // A Null value reads as 0 and counts as no clock device.
        if (clock.value(0).toInt() > 0) {
            clockDeviceInUse = true;
            externalPatterns = gfnExternalChimePatterns(project);
        }
    }

    MessageUse messageUse{};
    gsbGetUseMessage(project, messageUse);

    DataCheckResult result;
    Findings findings(result);
    progress(19);

    std::vector<PatternRow> patterns;
    {
        // Driven by tblUsePattern: a day pattern without a row there is not looked at by the
        // checks below.
        Statement query(project, QStringLiteral("SELECT u.fldPattern, u.fldUse, d.fldProgramStep, d.fldPatternNameQVR "
                                                "FROM tblUsePattern u LEFT JOIN tblDayPattern d "
                                                "ON u.fldPattern = d.fldPatternNo ORDER BY u.fldPattern"));
        while (query.next())
            patterns.push_back({query.value(0).toInt(), query.value(1).toInt() != 0, query.value(2).toInt() != 0,
                                !isBlank(query.value(3))});
    }
    const QString patternPrefix = QStringLiteral("日課パターン ");
    // A pattern the schedule calls for but that has no steps blocks the file; an empty pattern
    // nobody uses is passed over.
    for (const PatternRow &row : patterns)
        if (row.used && !row.content)
            findings.warning(patternPrefix + wide(row.pattern) + QStringLiteral("は内容が登録されていません。"));
    if (clockDeviceInUse) {
        // The first line states the clash, the following ones name the patterns to change.
        findings.warning(QStringLiteral("ミレトーンを使用する場合、外部チャイムは設定できません。"));
        for (int pattern : externalPatterns)
            findings.warning(patternPrefix + wide(pattern) + QStringLiteral("に外部チャイムが設定されています。"));
    }
    // One label or one filled pattern anywhere is enough to drop the summary line below.
    const bool anyContent = std::any_of(patterns.begin(), patterns.end(), [](const PatternRow &r) { return r.content; });
    const bool anyNamed = std::any_of(patterns.begin(), patterns.end(), [](const PatternRow &r) { return r.named; });
    if (!anyContent && !anyNamed)
        findings.caution(QStringLiteral("日課パターンが登録されていません。"), false);
    // Goes by content, not use, so a filled pattern without a label is told even when no schedule
    // calls for it.
    for (const PatternRow &row : patterns)
        if (row.content && !row.named)
            findings.caution(patternPrefix + wide(row.pattern) + QStringLiteral("は装置表示が登録されていません。"), true);
    // A loop of its own, so the overlap lines follow all the label lines.
    for (const PatternRow &row : patterns)
        if (row.content && !gfnfCheckIntervalSteps(project, row.pattern))
            findings.caution(patternPrefix + wide(row.pattern)
                                 + QStringLiteral("の間隔放送はすべて定時放送と重なっています。"),
                             true);
    progress(20);

    checkSounds(findings, soundRows(project, QStringLiteral("tblUseChime"), QStringLiteral("tblChime")), 0, unitSounds);
    checkSounds(findings, soundRows(project, QStringLiteral("tblUseMessage"), QStringLiteral("tblMessage")), 1,
                unitSounds);

    // The school edition keeps a weekly base schedule in months 1-12, the general edition one
    // monthly schedule in month 0.
    const int baseRows = rowCount(project, QStringLiteral("SELECT COUNT(*) FROM tblBase WHERE %1 "
                                                          "AND (fldPattern <> 0 OR COALESCE(fldComment, '') <> '')")
                                               .arg(school ? QStringLiteral("fldMonth <> 0")
                                                           : QStringLiteral("fldMonth = 0")));
    // Rows with pattern 0 and no comment were not counted, so a table holding nothing but such
    // rows is still told as empty.
    if (baseRows == 0)
        findings.caution(school ? QStringLiteral("週間スケジュールが登録されていません。")
                                : QStringLiteral("月間スケジュールが登録されていません。"),
                         true);
    progress(21);

    if (rowCount(project, QStringLiteral("SELECT COUNT(*) FROM tblSyukujitu")) == 0)
        findings.caution(QStringLiteral("祝日が登録されていません。"), false);
    // A row counts as soon as one of the three fields differs from 255. An empty table gives this
    // line as well as the one above.
    if (rowCount(project, QStringLiteral("SELECT COUNT(*) FROM tblSyukujitu WHERE NOT (fldSyukujitu = 255 "
                                         "AND fldMonday = 255 AND fldSunday = 255)"))
        == 0)
        findings.caution(QStringLiteral("祝日スケジュールが登録されていません。"), false);
    if (rowCount(project, QStringLiteral("SELECT COUNT(*) FROM tblHoliday")) == 0)
        findings.caution(QStringLiteral("休日スケジュールが登録されていません。"), true);
    if (rowCount(project, QStringLiteral("SELECT COUNT(*) FROM tblYear")) == 0)
        findings.caution(QStringLiteral("特定日スケジュールが登録されていません。"), true);
    return result;
}
