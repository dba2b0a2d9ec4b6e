/*
 * Turns the raw state bytes and parameters of the unit's reports into tile looks, event notices
 * and log or message texts. Each function works from its arguments alone and keeps nothing between
 * calls, so the caller has to remember an adapter's previous state and pass it in; that is how a
 * repeated report is told from a change. The adapter and broadcast events share one wording of the
 * remote number and one full-width number format.
 */
#include "qztool/adapters/mdlMonitorEvent.h"

#include "core/Cp932.h"
#include "core/mdlInputText.h"
#include "qztool/adapters/QzMonitorEvent.h"
#include "qztool/shell/mdlQzLog.h"

#include <QStringList>

namespace {

QString twoPlaces(int number) { return Cp932::toFullWidth(QStringLiteral("%1").arg(number, 2)); }

// Not zero-padded. Only 51 to 254 get here from remotePart, so there are always two digits (51
// gives "33").
QString hexText(std::uint8_t value) { return QString::number(value, 16).toUpper(); }

// The remote-number part of a start or broadcast: "（リモート番号　５）" and its variants.
QString remotePart(std::uint8_t remoteNo, bool stopShown)
{
    if (remoteNo == 0)
        return QStringLiteral("（リモート設定なし）");
    if (remoteNo <= 50)
        return QStringLiteral("（リモート番号") + twoPlaces(remoteNo) + QStringLiteral("）");
    // A broadcast notice passes false because its text already opens with 放送中止; the stop would
    // otherwise be told twice.
    if (remoteNo == 255)
        return stopShown ? QStringLiteral("（放送中止）") : QString();
    return QStringLiteral("（0x") + hexText(remoteNo) + QStringLiteral("）");
}

} // namespace

QzTileLook qzTileLook(std::uint8_t state, bool designEnv)
{
    switch (state) {
    // Unlike the empty look of the default case, these fields are set: the tile is actively reset,
    // its text cleared and its picture hidden.
    case qasNone: return {QColor(), QString(), 0};
    case qasNormal: return {QColor(255, 255, 255), QString(), 1};
    case qasStartDetected: return {QColor(128, 255, 128), QStringLiteral("接点起動"), 4};
    case qasIpDuplicate: return {QColor(255, 128, 255), QStringLiteral("ＩＰ重複"), 3};
    // Outside the design environment all three fields stay empty, so the tile keeps the look of
    // its earlier state.
    case qasMacChanged:
        if (!designEnv)
            return {};
        return {QColor(255, 255, 0), QStringLiteral("ＭＡＣ変更"), 1};
    case qasConnectError: return {QColor(255, 128, 128), QStringLiteral("接続異常"), 2};
    default: return {};
    }
}

QString qzAdapterLabel(int adapter) { return QStringLiteral("No.") + twoPlaces(adapter) + QStringLiteral("  "); }

std::optional<QzMonitorNotice> qzAdapterEventNotice(int adapter, std::uint8_t state, std::uint8_t previous,
                                                    std::uint8_t param1, std::uint8_t param2, bool terminalPopup)
{
    if (adapter == 0)
        return std::nullopt;
    const QString label = qzAdapterLabel(adapter);
    switch (state) {
    case qasNone:
        return std::nullopt;
    case qasNormal:
        // Only the way back from a connection error counts as a recovery; a return from any other
        // state gives no notice.
        if (previous != qasConnectError)
            return std::nullopt;
        return QzMonitorNotice{label + QStringLiteral("接続復旧"), QzLogCategory::Monitoring};
    case qasStartDetected:
        if (param2 == 0)
            return std::nullopt;
        return QzMonitorNotice{label + QStringLiteral("起動検出  端子") + Cp932::toFullWidth(QString::number(param2))
                                   + remotePart(param1, true),
                               QzLogCategory::Monitoring, false, terminalPopup};
    // Reported on entry only: a second duplicate report in a row finds the same previous state and
    // raises no further alarm.
    case qasIpDuplicate:
        if (previous == qasIpDuplicate)
            return std::nullopt;
        return QzMonitorNotice{label + QStringLiteral("ＩＰアドレスが重複"), QzLogCategory::Fault, true, true};
    // Has no check of the previous state, so each such report gives a notice, though an unlisted
    // one.
    case qasMacChanged:
        return QzMonitorNotice{label + QStringLiteral("ＭＡＣアドレス変更"), QzLogCategory::Monitoring, false, false, false};
    case qasConnectError:
        if (previous == qasConnectError)
            return std::nullopt;
        return QzMonitorNotice{label + QStringLiteral("接続異常"), QzLogCategory::Fault, true, true};
    // An unknown state is not swallowed: it gives the bare label with category 0, an alarm and a
    // pop-up.
    default:
        return QzMonitorNotice{label, 0, true, true};
    }
}

QzMonitorNotice qzRemoteEventNotice(const QzStateChange &change, bool terminalPopup)
{
    QString text = change.param1 == 255 ? QStringLiteral("放送中止") : QStringLiteral("放送開始");
    text += remotePart(change.param1, false) + QStringLiteral("  ");
    switch (change.param2) {
    case QzBroadcastSource::RemoteTerminal:
        text += QStringLiteral("リモート端子") + Cp932::toFullWidth(QString::number(change.param1));
        break;
    case QzBroadcastSource::RemoteDevice: text += QStringLiteral("QVR-X740 WJ"); break;
    case QzBroadcastSource::LanManual: text += QStringLiteral("ＬＡＮ手動放送"); break;
    case QzBroadcastSource::Adapter: text += QStringLiteral("QVR-QZ290"); break;
    default: break;
    }
    // Only these two sources get the originator's address added.
    if (change.param2 == QzBroadcastSource::LanManual || change.param2 == QzBroadcastSource::Adapter)
        text += QStringLiteral("（") + gfnsIpText(change.originator) + QStringLiteral("）");
    return {text, QzLogCategory::Monitoring, false, terminalPopup};
}

QString qzCancelText(std::uint8_t reason)
{
    QString cause;
    // Each cause ends so that "ため" can follow it directly; a new one must do the same.
    switch (reason) {
    case qcrRegisterMode: cause = QStringLiteral("ＱＺ登録モードの"); break;
    case qcrCheckMode: cause = QStringLiteral("ＱＺ確認モードの"); break;
    case qcrSettingChanged: cause = QStringLiteral("ＱＺ設定データが変更された"); break;
    case qcrRemoteOptionChanged: cause = QStringLiteral("リモート放送オプションが変更された"); break;
    case qcrUnitOperated: cause = QStringLiteral("本体操作中の"); break;
    default: break;
    }
    return cause + QStringLiteral("ため、監視解除します。");
}

QString qzTimeoutText(int seconds)
{
    return QStringLiteral("監視タイムアウト  （無通信：") + Cp932::toFullWidth(QString::number(seconds))
           + QStringLiteral("秒間）");
}

QString qzTileIpText(const Ipv4Bytes &ip)
{
    QStringList parts;
    for (std::uint8_t octet : ip)
        parts << QLatin1Char(' ') + QString::number(octet);
    return parts.join(QLatin1Char('.'));
}

QString qzAdapterListLogLine(int number, const QString &comment, const std::array<std::uint8_t, 6> &mac)
{
    // Bytes are zero-padded here, so 10 shows as "0A" and the addresses line up in the log. The 30
    // blanks added to the comment before the cut fill the column even when the comment is empty.
    QStringList pairs;
    for (std::uint8_t b : mac)
        pairs << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("\tNo.") + twoPlaces(number) + QLatin1Char(' ')
           + gfnsLeftB(comment + QString(30, QLatin1Char(' ')), 30) + QLatin1Char(' ') + pairs.join(QLatin1Char(':'));
}
