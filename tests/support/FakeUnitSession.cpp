/*
 * Turns the bytes of one client connection into frames and answers them. Incoming data gathers
 * until a whole frame is there; the frame is recorded, matched against the scenario's rules,
 * handed to its command handler, and the frames that come back are spoiled, held, joined or cut
 * before they are written. Writes run as steps, at once or from timers, each keeping its own place
 * in its slices. The stream, upload and awaited acknowledgement outlast a frame and decide whether
 * the next one is in order. Once a close is queued, no further input is handled.
 */
#include "tests/support/FakeUnitSession.h"

#include "link/LanFrame.h"
#include "link/LanReceiver.h"
#include "tests/support/FakeUnit.h"

#include <QTimer>
#include <QtEndian>
#include <utility>

namespace L = LanFrameLayout;

// An answer on its way out: its frames as they will be written, cut into the writes.
struct FakeUnitSession::Write {
    // Used for recording only; the bytes that reach the socket come from the slices. A write
    // without frames still sends its slices but records no frame.
    QList<QByteArray> frames;
    QList<QByteArray> slices;
    int next = 0;            // the slice written next
    qint64 written = 0;      // bytes written so far
    int recorded = 0;        // frames recorded so far
    int gapMs = 0;
    bool closeAfter = false;
};

namespace {

QString hex(quint8 value)
{
    return QStringLiteral("0x") + lanHex(value);
}

// The rule's spoiling of the first frame of an answer.
void spoil(QByteArray &frame, const FakeUnitRule &rule)
{
    if (rule.badTag)
        frame[0] = 'q';
    if (rule.versionBytes)
        for (int i = 0; i < 4; ++i)
            frame[L::VersionOffset + i] = char((*rule.versionBytes)[size_t(i)]);
    if (rule.length)
        qToLittleEndian<quint32>(*rule.length, frame.data() + L::TotalLengthOffset);
}

// 50 bytes with sizes 10 and 30 give slices of 10, 30 and 10. Sizes past the end are ignored, and
// a size larger than what is left takes just the rest.
QList<QByteArray> cut(const QByteArray &bytes, const QList<int> &sizes)
{
    QList<QByteArray> slices;
    qsizetype at = 0;
    for (int size : sizes) {
        if (at >= bytes.size())
            break;
        slices << bytes.mid(at, size);
        at += size;
    }
    if (at < bytes.size())
        slices << bytes.mid(at);
    return slices;
}

} // namespace

FakeUnitSession::FakeUnitSession(FakeUnit &unit, QTcpSocket *socket, int connection)
    : m_unit(unit), m_socket(socket), m_connection(connection)
{
    socket->setParent(this);
    // Slices of a cut answer must leave one by one, not gathered by the stack.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, &FakeUnitSession::readIncoming);
    connect(socket, &QTcpSocket::disconnected, this, [this] { emit closed(m_connection); });
}

void FakeUnitSession::close()
{
    // An empty answer that closes: it takes the same path as a real one, so held frames leave
    // first and the scenario's answer delay applies.
    queue({}, std::nullopt, true);
}

void FakeUnitSession::readIncoming()
{
    const QByteArray read = m_socket->readAll();
    m_unit.recorder().recordRead(read.size());
    m_incoming += read;
    // One read may bring several frames or part of one, so this runs until the rest is incomplete
    // or a close has been queued.
    while (!m_closing && !m_incoming.isEmpty()) {
        if (!lanIsMagicPrefix(m_incoming)) {
            m_unit.addProtocolError(m_connection, QStringLiteral("bytes that begin no frame"));
            close();
            return;
        }
        if (m_incoming.size() < L::HeaderSize)
            return;
        const quint32 length = lanTotalLength(m_incoming);
        // Checked before waiting for the body: a length of 0 would remove nothing from the buffer
        // and loop forever, and a huge one would keep the session waiting.
        if (length < quint32(L::HeaderSize) || length > LanReceiver::MaxFrameLength) {
            m_unit.addProtocolError(m_connection, QStringLiteral("frame length %1").arg(length));
            close();
            return;
        }
        if (quint64(m_incoming.size()) < length)
            return;
        const QByteArray frame = m_incoming.left(length);
        m_incoming.remove(0, length);
        handle(frame);
    }
}

void FakeUnitSession::handle(const QByteArray &frame)
{
    // Recorded before any rule is looked up, so a test also sees the frames that were dropped or
    // met with silence.
    m_unit.recorder().record(FakeUnitFrame::From::Client, m_connection, frame);
    const std::optional<FakeUnitRule> rule = m_unit.scenario().take(frame);
    if (rule && rule->action == FakeUnitRule::Action::Drop) {
        close();
        return;
    }
    // Silent frames count too, dropped ones do not. With a limit of 3, the third frame still gets
    // its answer and the connection closes after it.
    ++m_framesAnswered;
    const int dropAfter = m_unit.scenario().dropAfter();
    const bool closeAfter = dropAfter > 0 && m_framesAnswered >= dropAfter;
    // A silent unit answers nothing, yet takes in the acknowledgement of the data it sent: the
    // client owed it, and a disconnect that follows it is no breach.
    const bool acknowledgement = takeAwaitedAck(frame);
    // Leaves before the command is dispatched, so a frame met with silence changes no stream,
    // upload or unit state.
    if (rule && rule->action == FakeUnitRule::Action::Silent) {
        if (closeAfter)
            close();
        return;
    }
    FakeUnitExchange ex(*this, frame, rule);
    // An acknowledgement needs no handler, but it still passes through the queue, where a held
    // answer or a due close takes effect.
    if (!acknowledgement)
        dispatch(ex);
    queue(ex.takeOutput(), rule, closeAfter);
}

bool FakeUnitSession::takeAwaitedAck(const QByteArray &frame)
{
    if (awaitedAck == 0)
        return false;
    // Cleared before the check, so a missing acknowledgement is reported once and the frame sent
    // in its place is then handled as an ordinary request.
    const quint8 awaited = std::exchange(awaitedAck, 0);
    if (lanCommandOf(frame) == awaited && frame.size() == L::ResultOffset + 2)
        return true;
    m_unit.addProtocolError(m_connection,
                            QStringLiteral("%1 sent before %2 was acknowledged")
                                .arg(hex(lanCommandOf(frame)), hex(awaited)));
    return false;
}

void FakeUnitSession::dispatch(FakeUnitExchange &ex)
{
    const quint8 c = ex.command();
    // A request in the middle of a stream abandons it; the client should have ended it first.
    if (stream && stream->command != c) {
        ex.protocolError(QStringLiteral("%1 sent while the unit's %2 stream was running")
                             .arg(hex(c), hex(stream->command)));
        stream.reset();
    }
    if (upload && upload->command != c) {
        ex.protocolError(QStringLiteral("%1 sent while the unit awaited %2 chunks")
                             .arg(hex(c), hex(upload->command)));
        upload.reset();
    }
    // The order decides the refusal: an unknown command or a wrong length gives a data error
    // before the version is looked at. For an atLeast command the length is a minimum, otherwise
    // it must match exactly.
    const FakeUnitCommand *command = m_unit.command(c);
    const quint32 length = quint32(ex.frame().size());
    if (!command) {
        ex.protocolError(QStringLiteral("unknown command %1").arg(hex(c)));
        ex.reply(LanResult::resDataError);
    } else if (command->atLeast ? length < command->length : length != command->length) {
        ex.protocolError(QStringLiteral("%1 of %2 bytes").arg(hex(c)).arg(length));
        ex.reply(LanResult::resDataError);
    } else if (lanVersionOf(ex.frame()) != gfnbVersionBytes(true)) {
        ex.protocolError(QStringLiteral("%1 with another link version").arg(hex(c)));
        ex.reply(LanResult::resVersion);
    } else {
        command->handle(ex);
    }
}

void FakeUnitSession::queue(QList<QByteArray> frames, const std::optional<FakeUnitRule> &rule,
                            bool closeAfter)
{
    auto write = std::make_shared<Write>();
    if (rule && !frames.isEmpty())
        spoil(frames.first(), *rule);
    // The second frame is the data frame. The announced length is rewritten after the cut, so the
    // client sees a complete but smaller frame instead of waiting for the missing bytes.
    if (rule && rule->dataShortBy > 0 && frames.size() > 1) {
        QByteArray &data = frames[1];
        data.chop(rule->dataShortBy);
        qToLittleEndian<quint32>(quint32(data.size()), data.data() + L::TotalLengthOffset);
    }
    if (rule && rule->withoutData && frames.size() > 1)
        frames = {frames.first()};
    // Held frames add up over several such answers and all leave with the next answer that is not
    // held.
    if (rule && rule->holdForNext) {
        m_heldAnswer += frames;
        return;
    }
    // Must be read before the exchange below empties the list.
    const bool joinHeld = !m_heldAnswer.isEmpty();
    frames = std::exchange(m_heldAnswer, {}) + frames;
    write->frames = frames;
    if (rule && rule->action == FakeUnitRule::Action::HangUpMidAnswer) {
        const QByteArray first = frames.value(0);
        // A 23-byte frame sends 11 bytes. The frame's end is never reached, so it is not recorded
        // as sent.
        write->slices = {first.left(std::max<qsizetype>(1, first.size() / 2))};
        closeAfter = true;
    } else if (rule && !rule->slices.isEmpty()) {
        // Cut across the joined frames, so one slice may hold the end of one frame and the start
        // of the next.
        write->slices = cut(frames.join(), rule->slices);
        write->gapMs = rule->gapMs;
    } else if (joinHeld || (rule && rule->joinFrames)) {
        write->slices = {frames.join()};
    } else {
        write->slices = frames;
    }
    write->closeAfter = closeAfter;
    // Set now, not when the socket closes, so frames that arrive during a delay or between slices
    // are no longer handled.
    if (closeAfter)
        m_closing = true;
    // A held answer does not hold back the answers to later frames: the unit answers a
    // keep-alive while it is still busy deleting a sound.
    const int delayMs = rule && rule->delayMs > 0 ? rule->delayMs : m_unit.scenario().answerDelay();
    later(write, delayMs);
    if (rule && !rule->unasked.isEmpty()) {
        // No frames are set, so these bytes are never recorded as one. Their delay counts from
        // now, like the answer's: 20 ms for the answer and 50 ms more put them at 70 ms.
        auto unasked = std::make_shared<Write>();
        unasked->slices = {rule->unasked};
        later(unasked, delayMs + rule->unaskedAfterMs);
    }
}

void FakeUnitSession::later(const std::shared_ptr<Write> &write, int ms)
{
    // Without a delay the write happens inside this call. A timer is bound to the session, so it
    // dies with it, and the captured pointer keeps the write alive until then.
    if (ms <= 0)
        step(write);
    else
        QTimer::singleShot(ms, Qt::PreciseTimer, this, [this, write] { step(write); });
}

void FakeUnitSession::step(const std::shared_ptr<Write> &write)
{
    // The client may have gone while a timer ran; the remaining slices are then dropped.
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    // A plain close has no slices and falls through to the disconnect.
    if (write->next < write->slices.size()) {
        const QByteArray &slice = write->slices.at(write->next++);
        m_socket->write(slice);
        m_socket->flush();
        m_unit.recorder().recordWrite(slice.size());
        write->written += slice.size();
        // A frame counts as sent when its last byte is.
        qint64 end = 0;
        // Frames of 22 and 40 bytes cut into 10, 30 and 22: nothing is recorded after 10 bytes,
        // the first frame after 40, the second after 62. The recorded count keeps a frame from
        // being entered twice.
        for (int i = 0; i < write->frames.size(); ++i) {
            end += write->frames.at(i).size();
            if (i >= write->recorded && end <= write->written) {
                m_unit.recorder().record(FakeUnitFrame::From::Unit, m_connection, write->frames.at(i));
                write->recorded = i + 1;
            }
        }
    }
    if (write->next < write->slices.size())
        later(write, write->gapMs);
    else if (write->closeAfter)
        m_socket->disconnectFromHost();
}
