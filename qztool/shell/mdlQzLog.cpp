/*
 * Writes the tool's log lines and supplies the texts used in them. A message goes to the debug log
 * and, on request, through gsbAppLog to APP_LOG.txt in the Log folder under the program's path. If
 * that write fails, the callback given to the opener shows a message box. The remaining functions
 * turn addresses and channel numbers into display text.
 */
#include "qztool/shell/mdlQzLog.h"

#include "core/Cp932.h"
#include "core/MsgBoxShow.h"
#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "qztool/shell/QzProgramState.h"

#include <QDateTime>

namespace {
void reportAppLogFailure(const QString &description, int number)
{
    gfniShowBox({QStringLiteral("アプリケーションログ出力時にエラーが発生しました。\r\n") + description
                     + QStringLiteral("(%1)").arg(number),
                 mbiCritical, mbbOk, mbdFirst},
                0);
}
} // namespace

void gsbWriteDebugLog(const QString &text, bool appLog, int category)
{
    gsbWriteDebugLog(text);
    if (appLog)
        gsbAppLog(text, category);
}

QString gfnsAppLogCategory(int category)
{
    // Each label fills six half-width cells, the shorter ones padded with spaces, so the column
    // lines up in a fixed-pitch font. Information and unknown categories share the default.
    switch (category) {
    case alcError: return QStringLiteral("エラー");
    case alcMonitor: return QStringLiteral(" 監視 ");
    case alcFault: return QStringLiteral(" 異常 ");
    default: return QStringLiteral(" 情報 ");
    }
}

void gsbAppLog(const QString &text, int category)
{
    // Date and time come from one clock reading, so a line written around midnight cannot mix two
    // days.
    const QDateTime now = QDateTime::currentDateTime();
    const QString line = now.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('\t')
                         + now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('\t') + gfnsAppLogCategory(category)
                         + QLatin1Char('\t') + text + QStringLiteral("\r\n");
    // Told by the opener and then in the application log's own box; the program goes on.
    gsbOpenLogFile(gQz().gsAppPath + QStringLiteral("\\Log"), QStringLiteral("\\APP_LOG.txt"), line.toUtf8(),
                   [](const QvrError &failure) { reportAppLogFailure(failure.description(), failure.number()); });
}

QString gfnsIpText(const std::array<std::uint8_t, 4> &ip)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ip[0], 3).arg(ip[1], 3).arg(ip[2], 3).arg(ip[3], 3);
}

QString gfnsRemoteChText(std::uint8_t remoteCh)
{
    // 0 gives an empty text and 255 a word instead of a number; other values appear in full-width
    // digits, 12 as "１２".
    if (remoteCh == 0)
        return {};
    if (remoteCh == 255)
        return QStringLiteral("中止");
    return Cp932::toFullWidth(QString::number(remoteCh));
}
