/*
 * Turns the result and command of a checked frame into a verdict, trying the subclass's own row
 * before the rows both programs share. decide() passes the three on-air results to onAirRow() and
 * has the version and date refusals worded by their own helpers. No state is kept between calls,
 * so a verdict comes from the query and from what the subclass supplies.
 */
#include "link/LanResultPolicy.h"

#include "link/LanFrame.h"

#include <initializer_list>

using namespace LanCommand;
using namespace LanResult;

namespace {

bool isOneOf(quint8 command, std::initializer_list<quint8> commands)
{
    for (quint8 c : commands)
        if (c == command)
            return true;
    return false;
}

} // namespace

QString LanResultPolicy::codeSuffix(quint8 command, quint8 result, quint8 detail)
{
    return QStringLiteral("(0x%1 : 0x%2 - 0x%3)").arg(lanHex(command), lanHex(result), lanHex(detail));
}

QString LanResultPolicy::noScheduleText()
{
    return QStringLiteral("スケジュールファイル無しエラーが発生しました。");
}

LanVerdict LanResultPolicy::decide(const LanResultQuery &q) const
{
    // The program's row must come first, since it can replace a shared one: the same result and
    // command may be a refusal with text there and a plain event below.
    if (auto row = programRow(q))
        return *row;

    const quint8 c = q.command;
    switch (q.result) {
    // An abort is accepted like an OK, so the receiver still checks the chunk order and may go on
    // waiting for data.
    case resOK:
    case resAbort:
        return accepted();
    case resUnitBusy:
        // Without the suffix the codes stay out of the description, but the receiver still appends
        // them to its log line.
        if (isOneOf(c, {cmdManualBroadcast, cmdConnectAuth}))
            return refused(QStringLiteral("本体操作中のため、接続を拒否されました。"), false);
        return refused(QStringLiteral("本体操作中のため、接続を解除します。"), false);
    case resAutoOnAir:
    case resManualOnAir:
    case resRemoteOnAir:
        return onAirRow(q);
    case resSessionOver:
        return c == cmdManualBroadcast ? accepted() : event(LanOutcome::ConnectNG);
    case resNoSchedule:
        // Plain accepted() would keep the receive wait running after a command that
        // lanRequestsData() names, although no data follows.
        if (isOneOf(c, {cmdScheduleRecvRq, cmdSoundRecvRq, cmdRemoteLogRecvRq, cmdTodayRecvRq,
                        cmdShiftRecvRq, cmdYearRecvRq, cmdManualBroadcast, cmdFileInfoRq,
                        cmdConnectAuth}))
            return acceptedNoData();
        // Here the helper tests the detail byte, not a command: detail 3 is accepted, detail 1
        // falls through to the refusal.
        if (c == cmdActModeChange && isOneOf(q.detail, {0, 3, 4}))
            return acceptedNoData();
        return refused(noScheduleText(), true);
    case resVersion:
        if (isOneOf(c, {cmdScheduleRecv, cmdScheduleSend, cmdSoundRecv, cmdSoundSend, cmdYearRecv,
                        cmdYearSend, cmdScheduleSendYear, cmdFileInfo}))
            return refused(versionMismatchText(q.frame), true);
        return refused(QStringLiteral("バージョン違いエラーが発生しました。"), true);
    case resWriteError:
        // The receiver raises these as complete frames with the result still set, so the owner has
        // to read it to learn of the write error.
        if (isOneOf(c, {cmdScheduleSendRq, cmdScheduleSend, cmdSoundSend}))
            return accepted();
        return refused(QStringLiteral("データ書き込みエラーが発生しました。"), true);
    case resReadError:
        if (c == cmdManualBroadcast)
            return accepted();
        if (isOneOf(c, {cmdFileInfoRq, cmdFileInfo}))
            return refused(QStringLiteral("装置データ更新中のため接続できません。"), false);
        return refused(QStringLiteral("データ読み取りエラーが発生しました。"), true);
    case resDateMismatch:
        if (isOneOf(c, {cmdTodayRecvRq, cmdTodaySendRq}))
            return refused(dateMismatchText(q), false);
        return refused(QStringLiteral("日付不一致エラーが発生しました。"), true);
    case resNoClock:
        return refused(QStringLiteral("本体に時刻が設定されていません。"), true);
    case resInternal:
        return refused(QStringLiteral("本体内部エラーが発生しました。"), true);
    case resDataError:
        return refused(QStringLiteral("データエラーが発生しました。"), true);
    case resAlarm:
        return refused(QStringLiteral("本体でアラームが発生しました。"), true);
    default:
        return refused(QStringLiteral("応答結果が不正です。"), true);
    }
}

LanVerdict LanResultPolicy::onAirRow(const LanResultQuery &q) const
{
    // The order of the tests matters, as the later ones catch only what the earlier ones let pass.
    // A sound receive request under a manual or remote broadcast matches none of them and ends as
    // a refusal with text.
    const quint8 c = q.command;
    // A sound receive request is refused only while an automatic broadcast is on air.
    const bool onAirRequest =
        isOneOf(c, {cmdScheduleSendRq, cmdSoundSendRq, cmdSoundDelete, cmdTodaySendRq,
                    cmdShiftSendRq, cmdYearSendRq, cmdScheduleSendRqYear})
        || (q.result == resAutoOnAir && c == cmdSoundRecvRq);
    if (onAirRequest)
        return event(LanOutcome::NowOnAir);
    if (q.result == resRemoteOnAir
        && isOneOf(c, {cmdRemoteLogRecvRq, cmdRemoteLogRecv, cmdRemoteLogDelete}))
        return acceptedNoData();
    if (c == cmdActModeChange)
        return event(LanOutcome::ModeChange);
    if (isOneOf(c, {cmdManualBroadcast, cmdConnectAuth}))
        return accepted();
    // decide() calls this for three results only, so the default stands for resRemoteOnAir.
    switch (q.result) {
    case resAutoOnAir: return refused(QStringLiteral("自動放送中エラーが発生しました。"), true);
    case resManualOnAir: return refused(QStringLiteral("手動放送中エラーが発生しました。"), true);
    default: return refused(QStringLiteral("リモート放送中エラーが発生しました。"), true);
    }
}

QString LanResultPolicy::versionMismatchText(const QByteArray &frame) const
{
    const QString unit = gfnsVersionBytesToText(lanVersionOf(frame), 2);
    const QString program = gfnsVersionText(2, false);
    // The versions are compared as text. A negative order means the unit's sorts first and the
    // unit is to be updated; equal texts leave the advice line empty.
    const int order = QString::compare(unit, program, Qt::CaseInsensitive);
    const QString advice = order < 0   ? QStringLiteral("本体をバージョンアップしてください。")
                           : order > 0 ? updateProgramAdvice()
                                       : QString();
    return QStringLiteral("バージョン違いエラーが発生しました。\r\n") + advice
           + QStringLiteral("\r\n（本体：") + unit + programVersionLabel() + program
           + QStringLiteral("）\r\n");
}

// Tells which side's date moved. With today the 15th, a request day byte of 0x15 decodes to 15 and
// counts as today, so the unit's date is the one that differs; 0x14 means the day changed here
// after the request. Only the day of the month is compared.
QString LanResultPolicy::dateMismatchText(const LanResultQuery &q)
{
    // The day we asked for is the BCD day of our last date request; a short last frame
    // names no day, which cannot be today.
    const bool askedForToday =
        q.lastSend.size() > LanFrameLayout::RequestDayOffset
        && gfniFromBcd(quint8(q.lastSend.at(LanFrameLayout::RequestDayOffset))) == q.today.day();
    if (!askedForToday)
        return QStringLiteral("日付が替わりました。");
    return q.command == cmdTodayRecvRq ? QStringLiteral("本体とパソコンの日付が違います。")
                                       : QStringLiteral("本体の日付が替わりました。");
}
