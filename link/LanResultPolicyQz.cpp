/*
 * Holds the adapter tool's own result rows, which LanResultPolicy::decide() asks for before its
 * shared ones. A row applies only to the commands it names; the rest is left to the shared rows.
 */
#include "link/LanResultPolicyQz.h"

#include "link/LanFrame.h"

using namespace LanCommand;
using namespace LanResult;

std::optional<LanVerdict> LanResultPolicyQz::programRow(const LanResultQuery &q) const
{
    const quint8 c = q.command;
    switch (q.result) {
    case resAutoOnAir:
    case resManualOnAir:
    case resRemoteOnAir:
        if (c == cmdQzSettingSendRq)
            return event(LanOutcome::NowOnAir);
        break;
    // The shared row would raise ConnectNG without a text; this one makes it an error with a
    // message.
    case resSessionOver:
        if (c == cmdConnectAuth)
            return refused(QStringLiteral("本体への同時接続数をオーバーしました。"), false);
        break;
    case resNoSchedule:
        if (c == cmdQzSettingRecvRq || c == cmdQzSettingRecv || c == cmdQzSettingSendRq
            || c == cmdQzMonitorEntry || c == cmdRemoteEntryRecvRq)
            return noAdapterDataRow(q.detail);
        break;
    case resWriteError:
        if (c == cmdQzMonitorEntry)
            return refused(QStringLiteral("すでに別のパソコンで監視されています。"), false);
        if (c == cmdQzSettingSendRq || c == cmdQzSettingSend)
            return refused(QStringLiteral("別のパソコンからＱＺ設定データが参照されたため、"
                                          "書き込みに失敗しました。"),
                           false);
        break;
    // cmdQzSettingRecv is not listed, so its read error gets the shared refusal with the code
    // suffix.
    case resReadError:
        if (c == cmdQzSettingRecvRq || c == cmdQzSettingSendRq || c == cmdQzMonitorEntry
            || c == cmdRemoteEntryRecvRq)
            return refused(QStringLiteral("装置データ更新中のため接続できません。"), false);
        break;
    default:
        break;
    }
    // Empty means "no row here", which differs from an accepted verdict: decide() then goes on to
    // its own switch.
    return std::nullopt;
}

QString LanResultPolicyQz::updateProgramAdvice() const
{
    return QStringLiteral("ＱＺ設定ソフトをバージョンアップしてください。");
}

QString LanResultPolicyQz::programVersionLabel() const
{
    return QStringLiteral("，設定ソフト：");
}

// Reached only for resNoSchedule, where the detail byte tells what is lacking. An unlisted detail
// gets the shared text with its codes, so the number can be read from the message.
LanVerdict LanResultPolicyQz::noAdapterDataRow(quint8 detail)
{
    switch (detail) {
    case 0: return refused(QStringLiteral("スケジュールファイルが登録されていません。"), false);
    case 16: return refused(QStringLiteral("ＱＺ設定データが登録されていません。"), false);
    case 17:
        return refused(
            QStringLiteral("装置設定「リモート放送の使用」が「ｵﾌﾟｼｮﾝ:50」になっていません。"), false);
    case 18:
        // The unit has nothing registered yet and still sends the data that follows.
        return accepted();
    default: return refused(noScheduleText(), true);
    }
}
