/*
 * Prints the chime and message lists with one row for each channel, registered or not. The sound
 * table is first read into a map by channel; the page then walks the channel numbers and looks
 * each one up, so gaps become empty rows. beginPage must run before the rows because it supplies
 * the measures, columns and top they are placed by, and endPage closes the page with its number.
 */
#include "printing/mdlPrintList.h"

#include "core/mdlDisplayText.h"
#include "core/mdlMsg.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Recordset.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "printing/mdlRuledList.h"

#include <map>

namespace {
constexpr double kBodyPoints = 10;
// The last chime row, listed without a channel number.
constexpr int kExternalChime = 31;

struct Sound {
    // Stands for channels without a row, and for messages, which have no repeat count read.
    int repeat = 1;
    QString comment;
    QString commentQvr;
};

// The registered rows of a sound table by channel (channel 0 left out); Null texts read empty.
std::map<int, Sound> readSounds(Database &project, const QString &table, bool withRepeat)
{
    std::map<int, Sound> sounds;
    // A row whose channel is Null fails this condition as well and is left out.
    Recordset rows(project, table, QStringLiteral("WHERE NOT fldCh = 0"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        Sound sound;
        if (withRepeat)
            sound.repeat = rows.value(QStringLiteral("fldRepeat")).toInt();
        sound.comment = rows.value(QStringLiteral("fldComment")).toString();
        sound.commentQvr = rows.value(QStringLiteral("fldCommentQVR")).toString();
        // If a channel occurs twice, the row read last replaces the earlier one.
        sounds[rows.value(QStringLiteral("fldCh")).toInt()] = sound;
    }
    return sounds;
}

// A list page under way: its measures, columns, top (where the header ends) and table width.
struct ListPage {
    RuledMetrics m;
    std::vector<RuledColumn> columns;
    int top = 0;
    int width = 0;
};

// The header, then the body begun with each column boxed from the header row down `frameRows`
// rows and its title centred.
ListPage beginPage(PrintJob &job, std::vector<RuledColumn> columns, int frameRows)
{
    PrintTarget &target = *job.moPrintTarget;
    ListPage page;
    // The header comes first: its end is the top of the table, and the body font set next is the
    // one the measures are taken in.
    page.top = job.fniPrintHeader();
    target.setFont(QStringLiteral("ＭＳ ゴシック"), kBodyPoints);
    page.m = gfnRuledMetrics(target);
    gsbMeasureColumns(target, columns);
    page.columns = std::move(columns);
    beginPageBody(job);
    // The frame height covers the title row as well, so callers pass one more than their number of
    // channels.
    page.width = gfniRuledTitleRow(target, page.m, page.columns, job.miMarginLeft, page.top, frameRows * page.m.rowHeight);
    return page;
}

// The body fitted to the page, then the page number.
void endPage(PrintJob &job, const ListPage &list, int page)
{
    fitPageBody(job, list.top);
    job.sbShowPrintProgress(page, job.giPageCount);
    gsbPrintPageNumber(*job.moPrintTarget, page, job.giPageCount, job.miPaperWidth, job.miPrintBottom);
}
}

bool fnfPrintChimeList(PrintJob &job, Database &project)
{
    job.giPageCount = 1;
    // Set in a preview too, as this list has a single page.
    job.giPageNo = 1;
    const std::map<int, Sound> chimes = readSounds(project, QStringLiteral("tblChime"), true);
    // A row with both texts blank does not count as registered, nor does a channel above 31.
    const bool anyRegistered = std::any_of(chimes.begin(), chimes.end(), [](const auto &entry) {
        return entry.first <= kExternalChime && !(entry.second.comment.isEmpty() && entry.second.commentQvr.isEmpty());
    });
    // The question comes before anything is drawn, so declining leaves the page untouched. The
    // message is not shown when a chime is registered.
    if (!anyRegistered && gfniShowMsg(28) == mbrNo)
        return false;

    job.sbShowPrintProgress(job.giPageNo, job.giPageCount);
    // The frame is 32 rows high: the titles and 31 channels.
    const ListPage page = beginPage(job,
                                    {{QStringLiteral("ch"), gfnsNarrowSample(3), CellAlign::Right},
                                     {QStringLiteral("送出回数"), QString(4, QChar(0xFF37)) + QLatin1Char('N'), CellAlign::Centre},
                                     {QStringLiteral("チャイム名"), gfnsWideSample(15), CellAlign::Left},
                                     {QStringLiteral("装置表示"), gfnsNarrowSample(19), CellAlign::Left}},
                                    kExternalChime + 1);
    for (int channel = 1; channel <= kExternalChime; ++channel) {
        const auto found = chimes.find(channel);
        // A missing channel prints with empty names and the repeat text for a count of 1.
        const Sound sound = found == chimes.end() ? Sound{} : found->second;
        const QString number = channel == kExternalChime ? QString() : QString::number(channel);
        // The title row is row 0, so the channel number is also the row number: channel 1 sits one
        // row height below the top.
        gsbRuledFramedRow(*job.moPrintTarget, page.m, page.columns, job.miMarginLeft, page.width,
                          page.top + channel * page.m.rowHeight,
                          {number, gfnsChimeRepeatText(channel, sound.repeat), sound.comment, sound.commentQvr});
    }
    endPage(job, page, 1);
    return true;
}

bool fnfPrintMessageList(PrintJob &job, Database &project)
{
    job.giPageCount = 2;
    const std::map<int, Sound> messages = readSounds(project, QStringLiteral("tblMessage"), false);
    // Here any row with a channel other than 0 counts as registered, even with blank texts, unlike
    // the chime list.
    if (messages.empty() && gfniShowMsg(28) == mbrNo)
        return false;

    // The page index is 0-based: a preview of page 2 runs the loop once with m = 1, a print runs
    // it for 0 and 1.
    const int first = job.mfPreview ? job.giPageNo - 1 : 0;
    const int last = job.mfPreview ? job.giPageNo - 1 : 1;
    for (int m = first; m <= last; ++m) {
        job.sbShowPrintProgress(m + 1, job.giPageCount);
        // The frame is 50 rows high on the first page and 51 on the second, each one more than the
        // channels it holds.
        const ListPage page = beginPage(job,
                                        {{QStringLiteral("ch"), gfnsNarrowSample(3), CellAlign::Right},
                                         {QStringLiteral("放送内容"), gfnsWideSample(15), CellAlign::Left},
                                         {QStringLiteral("装置表示"), gfnsNarrowSample(19), CellAlign::Left}},
                                        m + 50);
        int row = 1;
        // Page one takes channels 1 to 49 and page two 50 to 99. The row restarts at 1 on each
        // page, just below the titles.
        for (int channel = 49 * m + 1; channel <= 50 * m + 49; ++channel, ++row) {
            const auto found = messages.find(channel);
            const Sound sound = found == messages.end() ? Sound{} : found->second;
            gsbRuledFramedRow(*job.moPrintTarget, page.m, page.columns, job.miMarginLeft, page.width,
                              page.top + row * page.m.rowHeight,
                              {QString::number(channel), sound.comment, sound.commentQvr});
        }
        endPage(job, page, m + 1);
        if (!job.mfPreview)
            job.moPrintTarget->newPage();
    }
    return true;
}
