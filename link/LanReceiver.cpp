#include "link/LanReceiver.h"

#include "core/QvrError.h"
#include "link/LanFrame.h"

#include <utility>

using namespace LanCommand;
using Kind = LanReceiveEvent::Kind;
namespace L = LanFrameLayout;

namespace {

const QString OverflowText = QStringLiteral("オーバーフローしました。");

QString lengthText(qint64 length)
{
    return QStringLiteral("受信電文長が不正です。(%1)").arg(length);
}

bool isChunkCommand(quint8 command)
{
    switch (command) {
    case cmdScheduleRecv: case cmdScheduleSend: case cmdSoundRecv: case cmdSoundSend:
    case cmdRemoteLogRecv: case cmdScheduleSendYear:
        return true;
    default:
        return false;
    }
}

QString unexpectedText(quint8 received, quint8 sent)
{
    return QStringLiteral("受信コマンドが不正です。(受信：0x%1 , 送信：0x%2)").arg(lanHex(received), lanHex(sent));
}

// A keep-alive answer that came when another answer was due: the stream is still in step.
bool isStrayKeepAliveAnswer(const LanReceiveEvent &ev)
{
    return ev.kind == Kind::DataError && ev.number == LanErrorCode::leBadCommand
           && ev.data.size() > L::CommandOffset && lanCommandOf(ev.data) == cmdConnKeep;
}

} // namespace

LanReceiver::LanReceiver(std::unique_ptr<const LanResultPolicy> policy,
                         std::function<QDate()> today)
    : m_policy(std::move(policy)), m_today(std::move(today))
{
}

QList<LanReceiveEvent> LanReceiver::feed(const QByteArray &read)
{
    QList<LanReceiveEvent> events;
    m_waitForData = false;
    if (read.isEmpty())
        return events;

    // A new frame while one is incomplete: the unit sent less than it announced.
    if (!m_buffer.isEmpty() && lanBeginsFrame(read)) {
        const bool lengthKnown = m_buffer.size() >= L::TotalLengthOffset + 4;
        events << dataError(LanErrorCode::leBadLength,
                            lengthText(lengthKnown ? lanTotalLength(m_buffer) : m_buffer.size()),
                            m_buffer);
        m_buffer.clear();
        return events;
    }

    m_buffer += read;
    while (!m_buffer.isEmpty()) {
        if (!lanIsMagicPrefix(m_buffer)) {
            events << dataError(LanErrorCode::leBadHeader,
                                QStringLiteral("受信ヘッダが不正です。"), m_buffer);
            break;
        }
        if (m_buffer.size() < L::HeaderSize)
            return events; // the rest of the header is on its way
        const quint32 length = lanTotalLength(m_buffer);
        if (length < quint32(L::HeaderSize) || length > MaxFrameLength) {
            events << dataError(LanErrorCode::leBadLength, lengthText(length), m_buffer);
            break;
        }
        if (quint64(m_buffer.size()) < length) {
            LanReceiveEvent progress;
            progress.kind = Kind::Progress;
            progress.bytesReceived = m_buffer.size();
            progress.bytesRemaining = length - m_buffer.size();
            events << progress;
            return events;
        }
        const QByteArray frame = m_buffer.left(length);
        m_buffer.remove(0, length);
        m_waitForData = false;
        const LanReceiveEvent ev = check(frame);
        events << ev;
        // After a failed check or a fault the stream is out of step: nothing behind the frame
        // can be trusted, and the owner ends the session. A late keep-alive answer is whole,
        // and what follows it is the answer now due.
        const bool fault = ev.kind == Kind::Error && ev.number != LanErrorCode::leResult;
        if ((ev.kind == Kind::DataError && !isStrayKeepAliveAnswer(ev)) || fault)
            break;
    }
    m_buffer.clear();
    return events;
}

LanReceiveEvent LanReceiver::check(QByteArray frame)
{
    const quint8 c = lanCommandOf(frame);
    if (c == cmdSoundDelete && std::exchange(m_lateDeleteGivenUp, false)) {
        LanReceiveEvent late;
        late.kind = Kind::Absorbed;
        late.data = frame;
        late.receiveDump = frame;
        return late;
    }
    if (c == cmdSoundDelete && m_takeTime) {
        m_expectCommand = cmdSoundDelete;
        m_takeTime = false;
    }
    if (c != m_expectCommand)
        return dataError(LanErrorCode::leBadCommand, unexpectedText(c, m_expectCommand), frame);
    // The answer to a request for data, whatever its result, is followed by that data.
    if (lanRequestsData(m_expectCommand))
        ++m_expectCommand;

    const auto rule = lanGroupOf(c, m_policy->hasAdapterCommands());
    if (!rule)
        return dataError(LanErrorCode::leBadCommand,
                         QStringLiteral("不正なコマンドです。(0x%1 , 0x%2)")
                             .arg(lanHex(c), lanHex(m_expectCommand)),
                         frame);
    const qint64 announced = frame.size();
    if (!rule->accepts(quint32(announced)))
        return dataError(LanErrorCode::leBadLength, lengthText(announced), frame);

    quint8 result = LanResult::resOK;
    quint8 detail = 0;
    int sequence = 0;
    switch (rule->group) {
    case LanFrameGroup::Answer:
    case LanFrameGroup::KeepAlive:
        result = quint8(frame.at(L::ResultOffset));
        detail = quint8(frame.at(L::DetailOffset));
        break;
    case LanFrameGroup::Connection:
        // A connection test takes whatever the unit answers.
        result = m_connectMode == 255 ? LanResult::resOK : quint8(frame.at(L::ResultOffset));
        detail = quint8(frame.at(L::DetailOffset));
        break;
    case LanFrameGroup::UnitChunk:
    case LanFrameGroup::ChunkAck: {
        const quint16 raw = lanSequenceOf(frame);
        if (raw > 0x7FFF) {
            // Transfers are numbered in 16 signed bits; a larger number is the unit's fault,
            // reported as an error instead of being wrapped into a wrong order.
            LanReceiveEvent fault;
            fault.kind = Kind::Error;
            fault.number = ErrNo::Overflow;
            fault.description = OverflowText;
            fault.sCode = ErrNo::Overflow;
            fault.logLine =
                QStringLiteral("データ受信例外：%1\t%2").arg(ErrNo::Overflow).arg(OverflowText);
            fault.data = frame;
            fault.command = c;
            return fault;
        }
        if (rule->group == LanFrameGroup::UnitChunk) {
            sequence = raw - 1; // chunk n follows our acknowledgement of chunk n - 1
        } else {
            sequence = raw;
            result = quint8(frame.at(L::AckResultOffset));
            detail = quint8(frame.at(L::AckDetailOffset));
        }
        break;
    }
    case LanFrameGroup::UnitData:
    case LanFrameGroup::Disconnect:
        break;
    }
    if (c == cmdDisconnect && frame.size() < 24)
        frame.append(24 - frame.size(), '\0'); // its owners read a mode answer's bytes

    LanReceiveEvent ev;
    ev.data = frame;
    ev.request = m_lastSend;
    ev.answersRequest = m_dueNumber;
    ev.receiveDump = frame;
    ev.command = c;
    ev.result = result;
    ev.subCode = detail;
    ev.bytesTotal = announced;

    if (m_policy->checksUnitVersion() && c != cmdDisconnect) {
        const VersionBytes unit = lanVersionOf(frame);
        if (unit[0] > 1 || (unit[0] == 1 && unit[1] >= 2)) {
            ev.unitVersion = LanReceiveEvent::UnitVersion::Supported;
        } else {
            ev.unitVersion = LanReceiveEvent::UnitVersion::TooOld;
            ev.kind = Kind::Error;
            ev.number = LanErrorCode::leResult;
            ev.result = LanResult::resVersion;
            ev.description = QStringLiteral("本体バージョンを ") + gfnsVersionText(2, true)
                             + QStringLiteral(" 以降に更新してください。（")
                             + gfnsVersionBytesToText(unit, 2)
                             + QStringLiteral("）");
            ev.logLine = ev.description + LanResultPolicy::codeSuffix(c, LanResult::resVersion, detail);
            return ev;
        }
    }

    const LanVerdict verdict = m_policy->decide({c, result, detail, frame, m_lastSend, m_today()});
    switch (verdict.outcome) {
    case LanOutcome::Refused: {
        const QString suffix = LanResultPolicy::codeSuffix(c, result, detail);
        ev.kind = Kind::Error;
        ev.number = LanErrorCode::leResult;
        ev.description = verdict.withSuffix ? verdict.text + suffix : verdict.text;
        ev.logLine = verdict.text + suffix;
        ev.dumpLastSend = result == LanResult::resDataError;
        return ev;
    }
    case LanOutcome::NowOnAir: ev.kind = Kind::NowOnAir; return ev;
    case LanOutcome::ModeChange: ev.kind = Kind::ModeChange; return ev;
    case LanOutcome::ConnectNG: ev.kind = Kind::ConnectNG; return ev;
    case LanOutcome::Accepted:
    case LanOutcome::AcceptedNoData:
        break;
    }

    if (sequence > 0 && sequence != m_sendSeq) {
        LanReceiveEvent order = dataError(
            LanErrorCode::leBadOrder,
            QStringLiteral("送信順が不正です。(%1 , %2)").arg(sequence).arg(m_sendSeq), frame);
        order.unitVersion = ev.unitVersion;
        return order;
    }
    if (m_takeTime) {
        // A keep-alive answer while a late sound-delete answer is awaited: taken in silently.
        m_expectCommand = cmdSoundDelete;
        m_waitForData = true;
        ev.kind = Kind::Absorbed;
        return ev;
    }
    ev.kind = Kind::Complete;
    setWaitAfter(c, frame, verdict.outcome == LanOutcome::AcceptedNoData);
    return ev;
}

void LanReceiver::setWaitAfter(quint8 command, const QByteArray &frame, bool noDataFollows)
{
    if (noDataFollows)
        m_waitForData = false;
    else if (lanRequestsData(command))
        m_waitForData = true;
    else if (command == cmdScheduleRecv || command == cmdSoundRecv || command == cmdRemoteLogRecv)
        m_waitForData = quint8(frame.at(L::ChunkFlagOffset)) == LanChunkFlag::cfMore;
    else
        m_waitForData = false;
}

LanReceiveEvent LanReceiver::dataError(int number, const QString &text, const QByteArray &bytes)
{
    LanReceiveEvent ev;
    ev.kind = Kind::DataError;
    ev.number = number;
    ev.description = text;
    ev.data = bytes;
    ev.logLine = text;
    ev.receiveDump = bytes;
    m_waitForData = false;
    return ev;
}

void LanReceiver::giveUpLateSoundDelete()
{
    if (!std::exchange(m_takeTime, false))
        return;
    m_lateDeleteGivenUp = true;
    m_waitForData = false;
    // Whatever the link sends next names the answer due.
    if (m_expectCommand == cmdSoundDelete)
        m_expectCommand = 0;
}

void LanReceiver::reset()
{
    m_buffer.clear();
    m_waitForData = false;
}

void LanReceiver::frameHandedOver(const QByteArray &frame)
{
    m_lastSend = frame;
    m_lastSendNumber = m_requestsQueued;
    const quint8 c = frame.size() > L::CommandOffset ? lanCommandOf(frame) : 0;
    if (!isChunkCommand(c) || frame.size() < L::SequenceOffset + 2) {
        m_sendSeq = 0;
        return;
    }
    const quint16 raw = lanSequenceOf(frame);
    if (raw > 0x7FFF)
        throw QvrError(ErrNo::Overflow, OverflowText);
    m_sendSeq = qint16(raw);
}

void LanReceiver::frameSent()
{
    m_expectCommand = m_lastSend.size() > L::CommandOffset ? lanCommandOf(m_lastSend) : 0;
    m_dueNumber = m_lastSendNumber;
    // A new delete's answer is not told from the one given up: it is taken as the new one's.
    if (m_expectCommand == cmdSoundDelete)
        m_lateDeleteGivenUp = false;
}

LanReceiveEvent LanReceiver::unlessOvertaken(LanReceiveEvent ev) const
{
    // Compared by number, not by what has gone out since: the request that overtook the
    // keep-alive may have been handed over, and even sent, between the read and the raise. A
    // refusal of the keep-alive is no answer to that request either: its own answer tells.
    const bool answer = ev.kind == Kind::Complete || ev.kind == Kind::NowOnAir || ev.kind == Kind::ModeChange
                        || ev.kind == Kind::ConnectNG || (ev.kind == Kind::Error && ev.number == LanErrorCode::leResult);
    if (!answer || ev.command != cmdConnKeep || ev.answersRequest == m_requestsQueued)
        return ev;
    LanReceiveEvent stray;
    stray.kind = Kind::DataError;
    stray.number = LanErrorCode::leBadCommand;
    stray.description = unexpectedText(cmdConnKeep, m_newestCommand);
    stray.logLine = stray.description;
    stray.data = ev.data;
    stray.receiveDump = ev.receiveDump;
    stray.unitVersion = ev.unitVersion;
    return stray;
}
