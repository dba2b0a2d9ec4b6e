/*
 * Prints day patterns either as a name list of fixed size or as one content page per pattern. The
 * routes to content pages first settle which patterns to print and ask or tell the operator when
 * there is nothing, then meet in sbDrawPatternPage, which reads the steps, periods and intervals
 * from the database and draws them. The PrintJob carries the shared state: page number and count,
 * margins and the target. Page count and number must be set before a page is drawn, and the page
 * number is printed after it.
 */
#include "printing/mdlPrintPattern.h"

#include "core/Cp932.h"
#include "core/ProgramState.h"
#include "core/mdlDisplayText.h"
#include "core/mdlMsg.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Recordset.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "printing/mdlRuledList.h"

#include <algorithm>
#include <map>
#include <set>

namespace {
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kOne = QStringLiteral("1");
constexpr int kListRows = 50;       // pattern numbers on one page of the name list
constexpr int kFirstBlockRows = 39; // steps in the left table of a content page
// Step rows over both tables of a content page; the right one gets 64 - 39 = 25.
constexpr int kSteps = 64;
constexpr int kBgmRows = 6;

int widthOf(const PrintTarget &target, const QString &text) { return gfniRoundEven(target.textWidth(text)); }

// Total on-air time as "　６時間 ２６分".
QString totalTimeText(int minutes)
{
    // The figures are padded to two places before widening, so the pad blank turns wide too and
    // the columns line up. 386 minutes gives 386 / 60 = 6 hours and 386 % 60 = 26 minutes.
    return Cp932::toFullWidth(QStringLiteral("%1時間").arg(minutes / 60, 2)) + QLatin1Char(' ') +
           Cp932::toFullWidth(QStringLiteral("%1分").arg(minutes % 60, 2));
}

struct PatternNames {
    int number = 0;
    QString name;
    QString unitName;
};

PatternNames namesOf(const Recordset &row)
{
    return {row.value(QStringLiteral("fldPatternNo")).toInt(), row.value(QStringLiteral("fldPatternName")).toString(),
            row.value(QStringLiteral("fldPatternNameQVR")).toString()};
}

void printPageNumber(PrintJob &job)
{
    gsbPrintPageNumber(*job.moPrintTarget, job.giPageNo, job.giPageCount, job.miPaperWidth, job.miPrintBottom);
}

// One content page per pattern: in a preview the page giPageNo only, else all of them with
// giPageNo counting along.
bool printPatternPages(PrintJob &job, Database &project, const std::vector<PatternNames> &patterns)
{
    job.giPageCount = static_cast<int>(patterns.size());
    if (patterns.empty()) {
        // Leaving here also keeps the clamp below valid, which needs at least one page as its
        // upper bound.
        gfniShowMsg(29);
        return false;
    }
    if (job.mfPreview) {
        // A page number outside the list shows the nearest pattern: of three patterns, page 5
        // gives index 2 and page 0 gives index 0.
        const PatternNames &shown = patterns[std::clamp(job.giPageNo, 1, job.giPageCount) - 1];
        sbDrawPatternPage(job, project, shown.number, shown.name, shown.unitName);
        printPageNumber(job);
        return true;
    }
    // The count goes on from the giPageNo the caller set. It is raised only after the page number
    // is printed, so the progress display and the printed number of one page agree.
    for (const PatternNames &pattern : patterns) {
        sbDrawPatternPage(job, project, pattern.number, pattern.name, pattern.unitName);
        printPageNumber(job);
        ++job.giPageNo;
        job.moPrintTarget->newPage();
    }
    return true;
}

std::vector<PatternNames> patternsWithContent(Database &project, const QString &where, const QVariantList &params)
{
    std::vector<PatternNames> patterns;
    // `where` has to end in "WHERE " or "AND ", because the content condition is appended straight
    // to it; `params` fill its question marks in order.
    Recordset rows(project, QStringLiteral("tblDayPattern"),
                   where + QStringLiteral("fldProgramStep <> 0 ORDER BY fldPatternNo ASC"), params);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        patterns.push_back(namesOf(rows));
    return patterns;
}

// The measures of a content-page table in the current font.
RuledMetrics tableMetrics(const PrintTarget &target)
{
    // Everything is read from the font now set, so the caller selects the table's font first. The
    // text offset comes from the row height after rounding.
    RuledMetrics m;
    m.charWidth = widthOf(target, kOne);
    m.rowHeight = gfniRoundEven(1.2 * target.textHeight(kOne));
    m.halfChar = gfniRoundEven(0.5 * m.charWidth);
    m.textOffset = gfniRoundEven(0.15 * m.rowHeight);
    return m;
}

QString timeOf(const Recordset &row, const char *prefix, bool withSeconds)
{
    // The prefix and the part make the field name: "fldStart" and "Hour" read fldStartHour.
    const auto field = [&](const char *part) { return row.value(QLatin1String(prefix) + QLatin1String(part)).toInt(); };
    return gfnsTimeText(field("Hour"), field("Minute"), field("Second"), withSeconds);
}

// A table from (x, y): its column boxes of `frameRows` row heights (plus `extra`), its titles,
// the given rows numbered from 1, and empty rows numbered up to `rows`.
void drawTable(PrintTarget &target, const RuledMetrics &m, std::vector<RuledColumn> columns, int x, int y, int rows,
               int extra, int firstNumber, const std::vector<QStringList> &cells)
{
    // `columns` is a copy, so whatever measuring changes in it stays inside this call.
    gsbMeasureColumns(target, columns);
    const int width = gfniRuledTitleRow(target, m, columns, x, y, (rows + 1) * m.rowHeight + extra);
    // `rows` is a lower limit here: a longer list is drawn whole, while the frame's height follows
    // `rows` alone. A caller that must stay inside the frame cuts its list first, as the step
    // tables do.
    const int shown = std::max(rows, static_cast<int>(cells.size()));
    for (int r = 1; r <= shown; ++r) {
        // The number fills the first column, so the entries of `cells` begin with the second. With
        // firstNumber 40 the first row is numbered 40, the second 41.
        QStringList row{QString::number(firstNumber + r - 1)};
        if (r <= static_cast<int>(cells.size()))
            row << cells[r - 1];
        gsbRuledFramedRow(target, m, columns, x, width, y + r * m.rowHeight, row);
    }
}
}

bool fnfPrintPatternList(PrintJob &job, Database &project)
{
    job.giPageCount = 2;
    std::map<int, PatternNames> registered;
    std::map<int, int> totals;
    {
        // A row counts as registered when it has a total time or either name; COALESCE makes a
        // null name count as an empty one.
        Recordset rows(project, QStringLiteral("tblDayPattern"),
                       QStringLiteral("WHERE NOT (fldTotalTime = 0 AND COALESCE(fldPatternName, '') = '' AND "
                                      "COALESCE(fldPatternNameQVR, '') = '')"));
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const PatternNames names = namesOf(rows);
            registered[names.number] = names;
            totals[names.number] = rows.value(QStringLiteral("fldTotalTime")).toInt();
        }
    }
    if (registered.empty()) {
        // Any answer but No goes on and prints both pages with blank names and zero times.
        if (gfniShowMsg(28) == mbrNo)
            return false;
    } else if (job.giPageNo == 1 && registered.upper_bound(kListRows - 1) == registered.end()) {
        // Reached when no registered number is above 49, which means page 2, for 50 to 99, would
        // hold only blank rows. The question comes up only when the job stands at page 1; No cuts
        // the list to that page.
        if (gfniShowMsg(34) == mbrNo)
            job.giPageCount = 1;
    }

    PrintTarget &target = *job.moPrintTarget;
    const QString lastTitle = gState().gfSchoolMode ? QStringLiteral("総授業時間") : QStringLiteral("総稼動時間");
    std::vector<RuledColumn> columns{{QStringLiteral("ﾊﾟﾀｰﾝ"), gfnsNarrowSample(6), CellAlign::Centre},
                                     {QStringLiteral("パターン名"), gfnsWideSample(15), CellAlign::Left},
                                     {QStringLiteral("装置表示"), gfnsNarrowSample(19), CellAlign::Left},
                                     {lastTitle, gfnsWideSample(8), CellAlign::Right}};
    gsbPrintPagePlan(job, job.giPageCount, [&](int page, int top) {
        target.setFont(kGothic, 10);
        const RuledMetrics m = gfnRuledMetrics(target);
        gsbMeasureColumns(target, columns);
        const int width = gfniRuledTitleRow(target, m, columns, job.miMarginLeft, top, (kListRows + 1) * m.rowHeight);
        for (int r = 1; r <= kListRows; ++r) {
            // Numbers start at 0: page 1 runs from 0 to 49, and the first row of page 2 is 50 * 1
            // + 1 - 1 = 50.
            const int number = kListRows * (page - 1) + r - 1;
            const auto found = registered.find(number);
            const PatternNames names = found == registered.end() ? PatternNames{} : found->second;
            // totals is indexed only for a number found in `registered`, and both maps are filled
            // together, so [] adds no entry here.
            const int total = found == registered.end() ? 0 : totals[number];
            gsbRuledFramedRow(target, m, columns, job.miMarginLeft, width, top + r * m.rowHeight,
                              {gfnsOffOrNumber(number), names.name, names.unitName, totalTimeText(total)});
        }
    });
    return true;
}

bool fnfPrintAllPatternPages(PrintJob &job, Database &project)
{
    return printPatternPages(job, project, patternsWithContent(project, QStringLiteral("WHERE "), {}));
}

bool fnfPrintSelectedPatternPages(PrintJob &job, Database &project, const QString &sNumbers)
{
    QVariantList numbers;
    QStringList marks;
    for (const QString &part : sNumbers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A part that is no whole number becomes 0 and is looked up as pattern 0, as is the "0"
        // that fnsSelectedPatternNumbers returns for an empty choice.
        numbers << part.trimmed().toInt();
        marks << QStringLiteral("?");
    }
    // An empty list skips the query, which would otherwise have an empty IN (), and still gets
    // message 29 from printPatternPages.
    if (numbers.isEmpty())
        return printPatternPages(job, project, {});
    // One question mark per number keeps the values out of the SQL text: "3,5,7" gives IN (?,?,?),
    // with the three numbers bound in that order.
    const QString where = QStringLiteral("WHERE fldPatternNo IN (%1) AND ").arg(marks.join(QLatin1Char(',')));
    return printPatternPages(job, project, patternsWithContent(project, where, numbers));
}

QString fnsSelectedPatternNumbers(const QString &sText)
{
    // The set drops duplicates and sorts: "12,3, 3,0.4,120" gives "3,12", since 0.4 rounds to 0
    // and 120 is above the limit.
    const QString text = Cp932::toHalfWidth(sText).trimmed();
    std::set<int> numbers;
    for (const QString &part : text.split(QLatin1Char(','))) {
        // The number the part begins with, as a typed figure reads: blanks skipped, a fraction kept.
        const QString piece = part.trimmed();
        // Takes leading digits and at most one point, so "7abc" reads as 7, while "-5" leaves an
        // empty piece that fails to convert and is skipped.
        int end = 0;
        bool point = false;
        while (end < piece.size() && (piece.at(end).isDigit() || (!point && piece.at(end) == QLatin1Char('.')))) {
            point = point || piece.at(end) == QLatin1Char('.');
            ++end;
        }
        bool ok = false;
        const double value = piece.left(end).toDouble(&ok);
        // The limit applies before rounding, so 99.4 is dropped rather than taken as 99.
        if (!ok || value <= 0 || value > 99)
            continue;
        // A small fraction such as 0.4 passes the check above but rounds to 0, which would name
        // the OFF pattern.
        if (const int number = gfniRoundEven(value); number != 0)
            numbers.insert(number);
    }
    if (numbers.empty())
        return QStringLiteral("0");
    QStringList out;
    for (int number : numbers)
        out << QString::number(number);
    return out.join(QLatin1Char(','));
}

bool fnfPrintOnePatternPage(PrintJob &job, Database &project, int iPatternNo)
{
    // Filled with the requested number first, so a pattern without a row can still be printed,
    // with both names empty.
    PatternNames names{iPatternNo, {}, {}};
    bool content = false;
    {
        Recordset row(project, QStringLiteral("tblDayPattern"), QStringLiteral("WHERE fldPatternNo = ?"), {iPatternNo});
        if (row.recordCount() > 0) {
            row.moveFirst();
            names = namesOf(row);
            content = row.value(QStringLiteral("fldProgramStep")).toBool();
        }
    }
    // The question is asked only without content; any answer but No prints the page, whose tables
    // then show just what rows the pattern has.
    if (!content && gfniShowMsg(28) == mbrNo)
        return false;
    job.giPageNo = 1;
    job.giPageCount = 1;
    sbDrawPatternPage(job, project, iPatternNo, names.name, names.unitName);
    printPageNumber(job);
    return true;
}

void sbDrawPatternPage(PrintJob &job, Database &project, int iPatternNo, const QString &sName, const QString &sUnitName)
{
    PrintTarget &target = *job.moPrintTarget;
    const int left = job.miMarginLeft;
    // The header is drawn before the body is opened, and its bottom edge is needed twice: to place
    // the title row and, at the end, to fit the body.
    job.sbShowPrintProgress(job.giPageNo, job.giPageCount);
    const int headerBottom = job.fniPrintHeader();
    beginPageBody(job);

    // Title row: number, name and unit name, each on its own underline.
    target.setFont(kGothic, 10);
    const int c10 = widthOf(target, kOne);
    const int r10 = gfniRoundEven(1.2 * target.textHeight(kOne));
    const int h10 = gfniRoundEven(0.5 * c10);
    const int g10 = gfniRoundEven(0.2 * r10);
    const int y0 = gfniRoundEven(headerBottom - 0.5 * r10);
    // Each field pairs its text with a sample of the widest expected content. Underline length and
    // the start of the next field come from the sample, so the layout stays the same whatever the
    // names are.
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("日課パターン番号：") + Cp932::toFullWidth(QStringLiteral("%1").arg(iPatternNo, 2)) + QStringLiteral("　"),
         QStringLiteral("日課パターン番号：") + QString(2, QChar(0xFF37))},
        {QStringLiteral("パターン名：") + sName, QStringLiteral("パターン名：") + QString(15, QChar(0xFF37))},
        {QStringLiteral("装置表示：") + sUnitName, QStringLiteral("装置表示：") + gfnsNarrowSample(20)},
    };
    int x = left + 2 * c10;
    for (const auto &[text, sample] : fields) {
        target.printText(x + h10, y0 + g10, text);
        const int length = widthOf(target, sample);
        target.line(x, y0 + r10 + g10, length, 0);
        x += length + 2 * c10;
    }
    const int y1 = gfniRoundEven(1.5 * r10 + y0);
    target.printText(left + h10, y1 + g10, QStringLiteral("定時放送"));
    const int yt = y1 + r10 + g10;

    // The fixed-time steps in two tables side by side.
    target.setFont(kGothic, 9);
    // Taken after the switch to 9 points; the tables further down reuse these measures and rely on
    // that font staying set.
    const RuledMetrics m = tableMetrics(target);
    const std::vector<RuledColumn> stepColumns{{QStringLiteral("No."), gfnsNarrowSample(4), CellAlign::Right},
                                               {QStringLiteral("時刻"), gfnsNarrowSample(9), CellAlign::Right},
                                               {QStringLiteral("コメント"), gfnsWideSample(15), CellAlign::Left},
                                               {QStringLiteral("ﾁｬｲﾑ"), gfnsNarrowSample(9), CellAlign::Centre},
                                               {QStringLiteral("ﾒｯｾｰｼﾞ"), gfnsNarrowSample(9), CellAlign::Centre},
                                               {QStringLiteral("送出回数"), gfnsNarrowSample(9), CellAlign::Centre}};
    // The distance from the left table to the right one: the width of all column samples plus
    // eight digit widths.
    int blockWidth = 8 * m.charWidth;
    for (const RuledColumn &column : stepColumns)
        blockWidth += widthOf(target, column.sample);
    std::vector<QStringList> steps;
    {
        const bool withSeconds = gState().gfUseSecond;
        // Sorting by fldJoinSeq last puts the steps that share a time in join order, so a joined
        // step's arrow stands below the step it follows.
        Recordset rows(project, QStringLiteral("tblBroadcast"),
                       QStringLiteral("WHERE fldPatternNo = ? ORDER BY fldHour ASC, fldMinute ASC, fldSecond ASC, fldJoinSeq ASC"),
                       {iPatternNo});
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const int message = rows.value(QStringLiteral("fldMessage")).toInt();
            // Only a step with a join number below 1 shows its time. A time stamp of 1 or more
            // replaces the chime channel with 時報, and the repeat count depends on a message being
            // set.
            steps.push_back({rows.value(QStringLiteral("fldJoinSeq")).toInt() < 1 ? timeOf(rows, "fld", withSeconds)
                                                                                   : QStringLiteral("↓　"),
                             rows.value(QStringLiteral("fldComment")).toString(),
                             rows.value(QStringLiteral("fldTimeStamp")).toInt() < 1
                                 ? gfnsChannelPad(rows.value(QStringLiteral("fldChime")).toInt(), 2, true)
                                 : QStringLiteral("時報"),
                             gfnsChannelPad(message, 2, false),
                             gfnsNumIfFlag(message != 0, rows.value(QStringLiteral("fldMesRepeat")).toInt())});
        }
    }
    for (int k = 0; k < 2; ++k) {
        const int rows = k == 0 ? kFirstBlockRows : kSteps - kFirstBlockRows;
        // Both values are held to the list's size so the iterators stay in range. 45 steps give 39
        // and 6; 20 steps give 20 and none, leaving the right table with numbers only. Steps after
        // the 64th are not drawn.
        const int skip = std::min<int>(k * kFirstBlockRows, static_cast<int>(steps.size()));
        const int taken = std::min<int>(rows, static_cast<int>(steps.size()) - skip);
        drawTable(target, m, stepColumns, left + k * blockWidth, yt, rows, 0, k * kFirstBlockRows + 1,
                  {steps.begin() + skip, steps.begin() + skip + taken});
    }

    if (!gState().gfSchoolMode) {
        // BGM periods and the interval broadcast below the right-hand table.
        const int xs = left + blockWidth;
        const int r9 = m.rowHeight;
        const int p9 = m.textOffset;
        // The right step table ends at row 26 (title and 25 steps), so this heading leaves one row
        // free. The BGM table covers seven rows from 28, the interval heading follows at 36 and
        // its table at 37, which ends before the left table's 40 rows do.
        target.printText(xs + m.halfChar, yt + 27 * r9 + p9, QStringLiteral("ＢＧＭ"));
        std::vector<QStringList> periods;
        {
            Recordset rows(project, QStringLiteral("tblBgm"),
                           QStringLiteral("WHERE fldPatternNo = ? ORDER BY fldStartHour ASC, fldStartMinute ASC, fldStartSecond ASC"),
                           {iPatternNo});
            for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
                const int message = rows.value(QStringLiteral("fldMessage")).toInt();
                // Message 0 means no channel here, and the cell shows 外部 instead.
                periods.push_back({timeOf(rows, "fldStart", false), timeOf(rows, "fldEnd", false),
                                   rows.value(QStringLiteral("fldComment")).toString(),
                                   message != 0 ? gfnsChannelPad(message, 2, false) : QStringLiteral("外部")});
            }
        }
        drawTable(target, m,
                  {{QStringLiteral("No."), gfnsNarrowSample(4), CellAlign::Right},
                   {QStringLiteral("開始時刻"), gfnsNarrowSample(9), CellAlign::Right},
                   {QStringLiteral("終了時刻"), gfnsNarrowSample(9), CellAlign::Right},
                   {QStringLiteral("コメント"), gfnsWideSample(15), CellAlign::Left},
                   {QStringLiteral("ｃｈ"), gfnsNarrowSample(9), CellAlign::Centre}},
                  xs, yt + 28 * r9 + p9, kBgmRows, 0, 1, periods);

        target.printText(xs + m.halfChar, yt + 36 * r9 + 2 * p9, QStringLiteral("間隔放送"));
        std::vector<QStringList> intervals;
        {
            Recordset rows(project, QStringLiteral("tblInterval"),
                           QStringLiteral("WHERE fldPatternNo = ? ORDER BY fldStartHour ASC, fldStartMinute ASC, fldStartSecond ASC"),
                           {iPatternNo});
            for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
                QStringList cells{timeOf(rows, "fldStart", false), timeOf(rows, "fldEnd", false),
                                  Cp932::toFullWidth(QStringLiteral("%1分").arg(rows.value(QStringLiteral("fldInterval")).toInt(), 2))};
                // These six cells and the six columns added below must stay in step: number,
                // start, end and interval time plus six broadcasts make ten columns.
                for (int b = 1; b <= 6; ++b)
                    cells << gfnsChannelPad(rows.value(QStringLiteral("fldBroadcast%1").arg(b)).toInt(), 1, false);
                intervals.push_back(cells);
            }
        }
        std::vector<RuledColumn> intervalColumns{{QStringLiteral("No."), gfnsNarrowSample(4), CellAlign::Right},
                                                 {QStringLiteral("開始時刻"), gfnsNarrowSample(9), CellAlign::Right},
                                                 {QStringLiteral("終了時刻"), gfnsNarrowSample(9), CellAlign::Right},
                                                 {QStringLiteral("間隔時間"), gfnsNarrowSample(9), CellAlign::Centre}};
        for (int b = 1; b <= 6; ++b)
            intervalColumns.push_back({QStringLiteral("放送") + Cp932::toFullWidth(QString::number(b)), gfnsNarrowSample(7),
                                       CellAlign::Centre});
        // One row is framed, with p9 added to the frame's height.
        drawTable(target, m, intervalColumns, xs, yt + 37 * r9 + 2 * p9, 1, p9, 1, intervals);
    }
    // Closes what beginPageBody opened. The callers print the page number after this, so it is not
    // part of the fitted body.
    fitPageBody(job, headerBottom);
    job.sbShowPrintProgress(job.giPageNo, job.giPageCount);
}
