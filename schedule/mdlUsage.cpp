/*
 * Works out which pattern, chime and message numbers the queried tables refer to, stores that in
 * the usage tables, and fills the lists that show it. A usage routine gathers the numbers in a
 * set, turns the set into an array indexed by number and saves it through writeUsage; the full
 * pattern, chime and message lists call it first, so showing one of them also writes to the
 * database. GridFill greys a grid before other colours go on, so a number that no later step
 * colours stays grey. Reading total times and clamping a date stand apart from this.
 */
#include "schedule/mdlUsage.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/mdlDisplayText.h"
#include "core/mdlInput.h"
#include "platform/Database.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "schedule/mdlCalendar.h"

#include <QDate>
#include <set>

namespace {

constexpr int kFirstRemoteRow = 13;   // tblSetting rows 13-62 are remote broadcasts 1-50

// Puts the values of every column of every row into one set. toInt() turns NULL into 0, which does
// no harm because the callers look up numbers from 1 upwards.
std::set<int> distinctValues(Database &db, const QString &sql, const QVariantList &params = {})
{
    std::set<int> values;
    Statement query(db, sql, params);
    while (query.next())
        for (int column = 0; column < query.columnCount(); ++column)
            values.insert(query.value(column).toInt());
    return values;
}

// The remote broadcasts within the unit's remote-input count, as (message, start chime, end
// chime); none when the unit has no remote inputs.
std::set<int> remoteValues(Database &db, const QString &fields)
{
    const int count = gfnbRemoteInputCount(db);
    if (count == 0)
        return {};
    // Remote broadcast 1 sits in row 13, so a count of 8 reads rows 13 to 20. Column names cannot
    // be bound as parameters, hence arg().
    return distinctValues(db,
                          QStringLiteral("SELECT %1 FROM tblSetting WHERE fldSettingNo BETWEEN ? AND ?")
                              .arg(fields),
                          {kFirstRemoteRow, kFirstRemoteRow + count - 1});
}

// Writes one usage value per number; a project that lacks the row of a number gets it added
// rather than losing that number's usage.
template <std::size_t N, typename T>
void writeUsage(Database &db, const QString &table, const QString &key, const std::array<T, N> &values)
{
    // commit() is reached after the last row, so an error part-way leaves the function before
    // anything is committed.
    Transaction transaction(db);
    const QString update = QStringLiteral("UPDATE %1 SET fldUse = ? WHERE %2 = ?").arg(table, key);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2, fldUse) VALUES (?, ?)").arg(table, key);
    for (int number = 1; number < static_cast<int>(N); ++number) {
        const int use = static_cast<int>(values[number]);
        // 0 changed rows is taken to mean that the number has no row yet. The two statements bind
        // their values in opposite order.
        if (db.execute(update, {use, number}) == 0)
            db.execute(insert, {number, use});
    }
    transaction.commit();
}

QString flagText(bool flag) { return flag ? QStringLiteral("-1") : QStringLiteral("0"); }

// Block mode goes off first, so the colour lands on one cell and not on a block still selected.
void colourCell(SpreadGrid *grid, int row, int col, std::uint32_t colour)
{
    grid->setBlockMode(false);
    grid->setRow(row);
    grid->setCol(col);
    grid->setBackColor(colour);
}

// Hides the grid and stops its drawing, greys every cell; the destructor shows it again.
class GridFill {
public:
    explicit GridFill(SpreadGrid *grid) : m_grid(grid)
    {
        m_grid->setVisible(false);
        m_grid->setReDraw(false);
        m_grid->setBlockMode(true);
        m_grid->setRow(1);
        m_grid->setRow2(-1);
        m_grid->setCol(1);
        m_grid->setCol2(-1);
        m_grid->setBackColor(UseColour::Grey);
        m_grid->setBlockMode(false);
    }
    // Runs on an exception too, so a failed query does not leave the grid hidden.
    ~GridFill()
    {
        m_grid->setVisible(true);
        m_grid->setReDraw(true);
    }
    GridFill(const GridFill &) = delete;
    GridFill &operator=(const GridFill &) = delete;

private:
    SpreadGrid *m_grid;
};

// What sets a chime grid apart from a message grid.
struct SoundGridKind {
    const char *table;
    // Indexes the usage array, so it must stay below the array's size: 31 for 32 entries, 99 for
    // 100.
    int lastChannel;
    int lastColouredCompact;      // the compact layout leaves the external chime uncoloured
    bool numberColumn;            // column 1 carries the channel number
    bool repeatColumn;            // column 2 the repeat count
    bool repairNullTexts;
};

// N follows from the getUse pointer: 32 for chimes, 100 for messages. List form 1 builds a picker
// with channel 0 and no usage colours; otherwise the usage is recomputed and coloured. Rows are
// placed by channel number, so a channel missing from the table does not move later ones up.
template <std::size_t N>
void fillSoundGrid(Database &db, SpreadGrid *grid, int listForm, int compact, const SoundGridKind &kind,
                   void (*getUse)(Database &, std::array<std::uint8_t, N> &))
{
    const bool withNone = listForm == 1;
    const int rowOffset = withNone ? 1 : 0;
    GridFill fill(grid);
    gsbSpreadSelectBlock(grid, 2, false, false);

    if (withNone) {
        grid->setRow(1);
        grid->setCol(1);
        grid->setForeColor(UseColour::GreyText);
        // A picker lists every channel, registered or not, so its number column shows them all;
        // the table numbers only the channels it holds.
        if (!kind.numberColumn)
            for (int ch = 0; ch <= kind.lastChannel; ++ch)
                grid->SetText(1, ch + 1, QString::number(ch));
    } else {
        std::array<std::uint8_t, N> used{};
        getUse(db, used);
        // For compact chimes this is 30, so channel 31 keeps the grey from GridFill.
        const int last = compact ? kind.lastColouredCompact : kind.lastChannel;
        for (int ch = 1; ch <= last; ++ch)
            colourCell(grid, ch, 1, useByteColour(used[ch]));
    }

    const QString table = QLatin1String(kind.table);
    const int commentCol = kind.repeatColumn ? 3 : 2;
    // Values are read by name below because fldRepeat, selected for chimes alone, shifts the
    // positions. Without a picker row, channel 0 would be written to row 0, the heading row.
    Statement rows(db, QStringLiteral("SELECT fldCh, %1 fldComment, fldCommentQVR FROM %2 %3 ORDER BY fldCh")
                           .arg(kind.repeatColumn ? QStringLiteral("fldRepeat,") : QString(), table,
                                withNone ? QString() : QStringLiteral("WHERE fldCh <> 0")));
    bool repairNulls = false;
    while (rows.next()) {
        const int ch = rows.value(QStringLiteral("fldCh")).toInt();
        const int row = ch + rowOffset;
        const QVariant comment = rows.value(QStringLiteral("fldComment"));
        const QVariant label = rows.value(QStringLiteral("fldCommentQVR"));
        repairNulls = repairNulls || comment.isNull() || label.isNull();
        if (kind.numberColumn && ch != kind.lastChannel)
            grid->SetText(1, row, QString::number(ch));
        if (kind.repeatColumn)
            grid->SetText(2, row, gfnsChimeRepeatText(ch, rows.value(QStringLiteral("fldRepeat")).toInt()));
        // A picker shows the comment whatever compact says. The table shows comment and label side
        // by side, for chimes in columns 3 and 4, or when compact the label alone in column 3.
        if (withNone || !compact)
            grid->SetText(commentCol, row, comment.toString());
        if (!withNone)
            grid->SetText(compact ? commentCol : commentCol + 1, row, label.toString());
    }
    if (kind.repairNullTexts && repairNulls)
        db.execute(QStringLiteral("UPDATE %1 SET fldComment = COALESCE(fldComment, ''), "
                                  "fldCommentQVR = COALESCE(fldCommentQVR, '') "
                                  "WHERE fldComment IS NULL OR fldCommentQVR IS NULL")
                       .arg(table));
}

QDate parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Accepts unpadded parts such as 2024/4/1; 2024-04-01 is left to the ISO attempt. If both fail
    // the result is an invalid date, which the caller must test.
    QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy/M/d"));
    if (!date.isValid())
        date = QDate::fromString(trimmed, Qt::ISODate);
    return date;
}

} // namespace

std::uint32_t useByteColour(std::uint8_t use)
{
    // The labels match the whole byte, so 1 | 2 = 3 is a case of its own, and 0 falls to grey.
    switch (use) {
    case UseBit::Program: return UseColour::LightBlue;
    case UseBit::Remote: return UseColour::LightYellow;
    case UseBit::Program | UseBit::Remote: return UseColour::LightGreen;
    default: return UseColour::Grey;
    }
}

// Gathers the references in one UNION query and keeps those from 1 to 99. The bound edition flag
// is compared with (fldMonth <> 0): 1 keeps base rows that have a month, 0 those with month 0. The
// other tables count in both editions.
void gsbGetUsePattern(Database &gdbSchedule, PatternUse &used)
{
    // The edition decides which base rows are live: the general edition's rows carry month 0,
    // the school edition's weekly and Saturday rows a month of their own.
    const std::set<int> patterns = distinctValues(
        gdbSchedule,
        QStringLiteral("SELECT fldPattern FROM tblBase WHERE (fldMonth <> 0) = ? "
                       "UNION SELECT fldSyukujitu FROM tblSyukujitu "
                       "UNION SELECT fldMonday FROM tblSyukujitu "
                       "UNION SELECT fldSunday FROM tblSyukujitu "
                       "UNION SELECT fldPattern FROM tblHoliday "
                       "UNION SELECT fldPattern FROM tblYear"),
        {gState().gfSchoolMode ? 1 : 0});
    used.fill(false);
    for (int pattern = 1; pattern < static_cast<int>(used.size()); ++pattern)
        used[pattern] = patterns.count(pattern) > 0;
    writeUsage(gdbSchedule, QStringLiteral("tblUsePattern"), QStringLiteral("fldPattern"), used);
}

// Combines two sets into one byte per channel. A channel 7 that a broadcast row names and a remote
// broadcast has as its end chime gets 1 | 2 = 3, which useByteColour shows as light green.
void gsbGetUseChime(Database &gdbSchedule, ChimeUse &used)
{
    const std::set<int> program = distinctValues(gdbSchedule, QStringLiteral("SELECT DISTINCT fldChime FROM tblBroadcast"));
    const std::set<int> remote = remoteValues(gdbSchedule, QStringLiteral("fldValue3, fldValue4"));
    used.fill(0);
    for (int ch = 1; ch < static_cast<int>(used.size()); ++ch)
        used[ch] = (program.count(ch) ? UseBit::Program : 0) | (remote.count(ch) ? UseBit::Remote : 0);
    writeUsage(gdbSchedule, QStringLiteral("tblUseChime"), QStringLiteral("fldCh"), used);
}

void gsbGetUseMessage(Database &gdbSchedule, MessageUse &used)
{
    QString programSql = QStringLiteral("SELECT fldMessage FROM tblBroadcast");
    // BGM and interval broadcasts exist in the general edition only; rows a school project may
    // still hold from a general one play nothing.
    if (!gState().gfSchoolMode)
        programSql += QStringLiteral(" UNION SELECT fldMessage FROM tblBgm "
                                     "UNION SELECT fldBroadcast1 FROM tblInterval "
                                     "UNION SELECT fldBroadcast2 FROM tblInterval "
                                     "UNION SELECT fldBroadcast3 FROM tblInterval "
                                     "UNION SELECT fldBroadcast4 FROM tblInterval "
                                     "UNION SELECT fldBroadcast5 FROM tblInterval "
                                     "UNION SELECT fldBroadcast6 FROM tblInterval");
    const std::set<int> program = distinctValues(gdbSchedule, programSql);
    const std::set<int> remote = remoteValues(gdbSchedule, QStringLiteral("fldValue1"));
    used.fill(0);
    for (int ch = 1; ch < static_cast<int>(used.size()); ++ch)
        used[ch] = (program.count(ch) ? UseBit::Program : 0) | (remote.count(ch) ? UseBit::Remote : 0);
    writeUsage(gdbSchedule, QStringLiteral("tblUseMessage"), QStringLiteral("fldCh"), used);
}

// Runs in two passes: usage flags first, in the full form, then names and content. Both colour
// column 1 and the later one wins, so in the full list a pattern that is used and has content ends
// light blue, and light red remains for one that is used but empty.
void gsbFillPatternGrid(Database &gdbSchedule, SpreadGrid *grid, bool shortForm, bool contentList)
{
    const bool fullForm = !shortForm;
    {
        GridFill fill(grid);
        if (fullForm)
            for (int col = 4; col <= 6; ++col)
                grid->setColHiddenAt(col, true);
        gsbSpreadSelectBlock(grid, contentList ? 1 : 2, false, false);

        if (fullForm) {
            PatternUse used{};
            gsbGetUsePattern(gdbSchedule, used);
            for (int pattern = 1; pattern < static_cast<int>(used.size()); ++pattern) {
                if (used[pattern])
                    colourCell(grid, pattern + 1, 1, UseColour::LightRed);
                grid->SetText(6, pattern + 1, flagText(used[pattern]));
            }
        }

        // Working copies above 99 (the live editors' scratch patterns) are never listed: they
        // are no pattern a calendar could be given.
        Statement patterns(gdbSchedule,
                           QStringLiteral("SELECT fldPatternNo, fldPatternName, fldPatternNameQVR, "
                                          "fldProgramStep, fldTotalTime FROM tblDayPattern "
                                          "WHERE fldPatternNo BETWEEN 0 AND 99 %1")
                               .arg(contentList ? QStringLiteral("ORDER BY fldPatternNo ASC") : QString()));
        // The content list always opens with pattern 0, the day without broadcasts, whether or
        // not it has been named: a new project and a unit's schedule hold no row for it.
        int nextListRow = 1;
        if (contentList)
            grid->SetText(1, nextListRow++, QStringLiteral("0"));
        while (patterns.next()) {
            const int pattern = patterns.value(0).toInt();
            const bool hasContent = patterns.value(3).toInt() != 0;
            int row = pattern + 1;
            // Rows are handed out in reading order, hence the ORDER BY for this list. With
            // patterns 0, 3 (no content), 5 and 8 on file, 0 goes to row 1, 3 is skipped, 5 gets
            // row 2 and 8 gets row 3.
            if (contentList) {
                if (pattern == 0) {
                    row = 1;
                } else if (!hasContent) {
                    continue;
                } else {
                    row = nextListRow++;
                    grid->SetText(1, row, QString::number(pattern));
                }
            }
            grid->SetText(2, row, patterns.value(1).toString());
            if (fullForm) {
                grid->SetText(3, row, patterns.value(2).toString());
                grid->SetText(4, row, flagText(hasContent));
                grid->SetText(5, row, QString::number(patterns.value(4).toInt()));
            }
            if (hasContent)
                colourCell(grid, row, 1, UseColour::LightBlue);
        }
    }
    if (fullForm && gState().gfDebugMode)
        for (int col = 4; col <= 6; ++col)
            grid->setColHiddenAt(col, false);
}

void gsbFillChimeGrid(Database &gdbSchedule, SpreadGrid *grid, int listForm, int compact)
{
    // The flags are positional: number column, repeat column, NULL repair. Reordering the struct's
    // fields would silently swap them.
    static const SoundGridKind chimes{"tblChime", 31, 30, true, true, true};
    fillSoundGrid(gdbSchedule, grid, listForm, compact, chimes, &gsbGetUseChime);
}

void gsbFillMessageGrid(Database &gdbSchedule, SpreadGrid *grid, int listForm, int compact)
{
    static const SoundGridKind messages{"tblMessage", 99, 99, false, false, false};
    fillSoundGrid(gdbSchedule, grid, listForm, compact, messages, &gsbGetUseMessage);
}

void gsbGetPatternTotalTime(Database &gdbSchedule, PatternTotals &totals)
{
    Statement patterns(gdbSchedule, QStringLiteral("SELECT fldPatternNo, fldTotalTime FROM tblDayPattern"));
    while (patterns.next()) {
        const int pattern = patterns.value(0).toInt();
        // The table can also hold working copies above 99, which would index past the array.
        if (pattern >= 0 && pattern < static_cast<int>(totals.size()))
            totals[pattern] = static_cast<std::int16_t>(patterns.value(1).toInt());
    }
}

// With giStartYear 2020 and lastFirstMonth 7, 2031/3/5 becomes July 2029 and 2019/12/1 becomes
// January 2020. A date within the last year passes unchanged even after lastFirstMonth, so
// 2029/11/1 gives November; the annual calendar's month handler applies that limit itself.
void gsbClampYearMonth(const QString &dateText, int &year, int &month, int lastFirstMonth)
{
    QDate date = parseDate(dateText);
    // Thrown before year and month are written, so the caller's values stay as they were.
    if (!date.isValid())
        throw QvrError(ErrNo::TypeMismatch, QStringLiteral("型が一致しません。"));
    const int first = gState().giStartYear;
    const int last = first + 9;
    if (date.year() < first) {
        SystemBeep::beep();
        date = QDate(first, 1, 1);
    } else if (date.year() > last) {
        SystemBeep::beep();
        date = QDate(last, lastFirstMonth, 1);
    }
    year = date.year();
    month = date.month();
}
