#include "qztool/adapters/mdlPrintAdapterList.h"

#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "printing/PrintDialogParts.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "qztool/adapters/QzAdapterSchema.h"
#include "qztool/adapters/mdlRegFile.h"
#include "qztool/shell/mdlQzLog.h"

#include <QDateTime>
#include <algorithm>
#include <map>

namespace {

constexpr int kMsgNoEntries = 28;
constexpr int kAdapters = 50;
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

enum Align { Left, Right };

struct Column {
    QString heading;
    QString sizing;
    Align align;
};

const Column kColumns[7] = {
    {QStringLiteral("No."), QStringLiteral("NNNN"), Right},
    {QStringLiteral("IPアドレス"), QString(16, QLatin1Char('N')), Left},
    {QStringLiteral("ｻﾌﾞﾈｯﾄﾏｽｸ"), QString(16, QLatin1Char('N')), Left},
    {QStringLiteral("ﾃﾞﾌｫﾙﾄｹﾞｰﾄｳｪｲ"), QString(16, QLatin1Char('N')), Left},
    {QStringLiteral("端子１"), QStringLiteral("ＷＷＷN"), Right},
    {QStringLiteral("端子２"), QStringLiteral("ＷＷＷN"), Right},
    {QStringLiteral("コメント"), QString(15, QChar(0xFF37)) + QLatin1Char('N'), Left},
};
constexpr int kTerminal1 = 4;
constexpr int kTerminal2 = 5;

// The header's line height at 9 pt.
int headerLine(PrintTarget &target)
{
    target.setFont(kGothic, 9);
    return gfniRoundEven(1.2 * target.textHeight(QStringLiteral("1")));
}

QStringList cellTexts(int number, const QzAdapterRow *row)
{
    if (!row)
        return {QString::number(number)};
    return {QString::number(number),       gfnsIpText(row->ip),
            gfnsIpText(row->subnet),        gfnsIpText(row->gateway),
            gfnsRemoteChText(row->fldRemoteCh1), gfnsRemoteChText(row->fldRemoteCh2),
            row->fldComment};
}

} // namespace

int fniPrintPageHeader(PrintJob &job, bool marginFrame, bool debugMode)
{
    gsbStartPrintPage(job, marginFrame, debugMode);
    PrintTarget &target = *job.moPrintTarget;
    target.setFont(kGothic, 14);
    target.printText(job.miMarginLeft, job.miMarginTop, job.msPrintTitle);
    const int h9 = headerLine(target);
    const QString printed = QStringLiteral("印刷日時 ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    target.printText(job.miPrintRight - target.textWidth(printed), job.miMarginTop + h9, printed);
    return job.miMarginTop + 2 * h9;
}

bool fnfPrintAdapterList(PrintJob &job, Database &work)
{
    std::map<int, QzAdapterRow> adapters;
    for (const QzAdapterRow &row : qzReadAdapterRows(work, QzTable::SettingQZ))
        if (row.fldNum >= 1 && row.fldNum <= kAdapters)
            adapters.emplace(row.fldNum, row);
    if (work.scalar(QStringLiteral("SELECT COUNT(*) FROM tblSettingQZ")).toInt() == 0
        && gfniShowMsg(kMsgNoEntries) == mbrNo)
        return false;

    PrintTarget &target = *job.moPrintTarget;
    const int headerBottom = job.miMarginTop + 2 * headerLine(target);
    target.setFont(kGothic, 10);
    const int w1 = gfniRoundEven(target.textWidth(QStringLiteral("1")));
    const int half = gfniRoundEven(w1 * 0.5);
    const int rh = gfniRoundEven(1.4 * target.textHeight(QStringLiteral("1")));
    const int dy = gfniRoundEven(rh * 0.2);
    int widths[7];
    int tw = 0;
    for (int c = 0; c < 7; ++c)
        tw += widths[c] = gfniRoundEven(target.textWidth(kColumns[c].sizing));

    // Rows that would run past the bottom margin go on to the next page.
    const int perPage = std::clamp((job.miPrintBottom - headerBottom - 2 * rh) / std::max(rh, 1), 1, kAdapters);
    job.giPageCount = (kAdapters + perPage - 1) / perPage;
    for (int page = 1; page <= job.giPageCount; ++page) {
        if (job.mfPreview && page != job.giPageNo)
            continue;
        job.sbShowPrintProgress(page, job.giPageCount);
        const int y0 = job.fniPrintHeader();
        target.setFont(kGothic, 10);
        const int first = (page - 1) * perPage + 1;
        const int last = std::min(kAdapters, page * perPage);
        const int rows = last - first + 1;

        int x = job.miMarginLeft;
        for (int c = 0; c < 7; ++c) {
            const double headingWidth = target.textWidth(kColumns[c].heading);
            const int centred = x + int(widths[c] - headingWidth) / 2;
            if (c == kTerminal1) {
                const QString group = QStringLiteral("リモート番号");
                target.box(x, y0, widths[kTerminal1] + widths[kTerminal2], rh);
                target.printText(x + int(widths[kTerminal1] + widths[kTerminal2] - target.textWidth(group)) / 2, y0 + dy,
                                 group);
            }
            if (c == kTerminal1 || c == kTerminal2) {
                target.box(x, y0 + rh, widths[c], (rows + 1) * rh);
                target.printText(centred, y0 + rh + dy, kColumns[c].heading);
            } else {
                target.box(x, y0, widths[c], (rows + 2) * rh);
                target.printText(centred, y0 + dy + rh * 0.5, kColumns[c].heading);
            }
            x += widths[c];
        }
        for (int n = first; n <= last; ++n) {
            const int yn = y0 + (n - first + 2) * rh;
            target.line(job.miMarginLeft, yn, tw, 0);
            const auto found = adapters.find(n);
            const QStringList texts = cellTexts(n, found == adapters.end() ? nullptr : &found->second);
            int left = job.miMarginLeft;
            for (int c = 0; c < texts.size(); ++c) {
                const double textX = kColumns[c].align == Right ? left + widths[c] - half - target.textWidth(texts[c])
                                                                : left + half;
                target.printText(textX, yn + dy, texts[c]);
                left += widths[c];
            }
        }
        job.sbShowPrintProgress(page, job.giPageCount);
        const QString pageNumber = QStringLiteral("%1／%2").arg(page).arg(job.giPageCount);
        target.printText((job.miPaperWidth - int(target.textWidth(pageNumber))) / 2,
                         job.miPrintBottom - target.textHeight(pageNumber), pageNumber);
        if (!job.mfPreview && page < job.giPageCount)
            target.newPage();
    }
    return true;
}
