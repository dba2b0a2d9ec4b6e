#include "link/QVRTcpipSocket.h"

#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "link/FrameDump.h"
#include "link/LanFrame.h"
#include "link/SocketCodes.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <utility>

using Kind = LanReceiveEvent::Kind;

namespace {

quint8 commandOf(const QByteArray &frame)
{
    return frame.size() > LanFrameLayout::CommandOffset ? lanCommandOf(frame) : 0;
}

void makeSingleShot(QTimer &timer)
{
    timer.setSingleShot(true);
    // A coarse timer may fire a little early; the gap between frames is a floor.
    timer.setTimerType(Qt::PreciseTimer);
}

// The PC sends a command the unit sends its data with only to acknowledge that data.
bool acknowledgesUnitData(const QByteArray &frame)
{
    const std::optional<LanGroupRule> rule = lanGroupOf(commandOf(frame), true);
    return rule && (rule->group == LanFrameGroup::UnitChunk || rule->group == LanFrameGroup::UnitData);
}

} // namespace

QVRTcpipSocket::QVRTcpipSocket(std::unique_ptr<const LanResultPolicy> policy, QObject *parent)
    : QObject(parent), m_receiver(std::move(policy))
{
    // Children by name, as the hubs' own timers are, so that the control's waits can be found.
    const std::pair<QTimer *, const char *> timers[] = {{&m_connectWait, "connectWait"}, {&m_sendWait, "sendWait"},
                                                        {&m_receiveWait, "receiveWait"}, {&m_frameGap, "frameGap"},
                                                        {&m_devideTimer, "devideTimer"}};
    for (const auto &[timer, name] : timers) {
        makeSingleShot(*timer);
        timer->setParent(this);
        timer->setObjectName(QLatin1String(name));
    }
    m_frameGap.setInterval(FrameGapMs);
    loadProperties(Properties{});
    // The unit sits on the school's LAN and is reached straight, never through a desktop proxy.
    m_socket.setProxy(QNetworkProxy::NoProxy);

    connect(&m_connectWait, &QTimer::timeout, this, [this] { raiseOwnError(LanErrorCode::leConnectTimeout); });
    connect(&m_sendWait, &QTimer::timeout, this, [this] { raiseOwnError(LanErrorCode::leSendTimeout); });
    connect(&m_receiveWait, &QTimer::timeout, this, &QVRTcpipSocket::onReceiveWaitOver);
    connect(&m_frameGap, &QTimer::timeout, this, &QVRTcpipSocket::onFrameGapOver);
    connect(&m_devideTimer, &QTimer::timeout, this, &QVRTcpipSocket::writePiece);

    connect(&m_socket, &QTcpSocket::connected, this, &QVRTcpipSocket::onConnected);
    connect(&m_socket, &QTcpSocket::disconnected, this, &QVRTcpipSocket::onDisconnected);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &QVRTcpipSocket::onSocketError);
    // Reported also inside a box that a handler of an earlier write's report shows, where
    // bytesWritten itself is not.
    connect(&m_socket, &QTcpSocket::channelBytesWritten, this,
            [this](int, qint64 bytes) { onBytesWritten(bytes); });
    connect(&m_socket, &QTcpSocket::readyRead, this, &QVRTcpipSocket::onReadyRead);
    // States are named after the event that changed them has been handled, so that an owner
    // never meets StateChange inside its own call, and passing states fold into the last one.
    connect(&m_socket, &QTcpSocket::stateChanged, this, &QVRTcpipSocket::nameState, Qt::QueuedConnection);
}

QVRTcpipSocket::~QVRTcpipSocket()
{
    // The socket reports its own closing while it is destroyed; nobody is left to hear it.
    QObject::disconnect(&m_socket, nullptr, this, nullptr);
    m_socket.abort();
}

void QVRTcpipSocket::loadProperties(const Properties &stored)
{
    setConnectInterval(stored.ConnectInterval);
    setSendInterval(stored.SendInterval);
    setReceiveInterval(stored.ReceiveInterval);
    m_devideSize = stored.DevideSize;
    setDevideInterval(stored.DevideInterval);
    setDebugMode(stored.DebugMode);
}

QString QVRTcpipSocket::LocalIP() const
{
    return m_socket.localAddress().toString();
}

void QVRTcpipSocket::setRemoteHost(const QString &sIpAddress)
{
    const qint16 state = State();
    if (state != SocketState::Connecting && state != SocketState::Connected)
        m_remoteHost = sIpAddress;
}

void QVRTcpipSocket::setRemotePort(qint32 port)
{
    const qint16 state = State();
    if (state != SocketState::Connecting && state != SocketState::Connected)
        m_remotePort = port;
}

qint16 QVRTcpipSocket::State() const
{
    return qint16(m_failed ? SocketState::Error : socketStateNumber(m_socket.state()));
}

void QVRTcpipSocket::setDevideSize(qint32 bytes)
{
    if (bytes == 0 || bytes > MaxDevideSize)
        m_devideSize = MaxDevideSize;
    else if (bytes < MinDevideSize)
        m_devideSize = MinDevideSize;
    else
        m_devideSize = bytes;
}

void QVRTcpipSocket::Connect()
{
    const qint16 state = State();
    if (state == SocketState::Connected) {
        raiseOwnError(LanErrorCode::leAlreadyConnected);
        return;
    }
    // Qt looks the host up before it connects, even for an address: both are connecting.
    if (state == SocketState::ResolvingHost || state == SocketState::Connecting)
        return;
    if (m_remoteHost.isEmpty()) {
        raiseOwnError(LanErrorCode::leNoHost);
        return;
    }
    ++m_link;
    dropUnraised();
    m_failed = false;
    m_selfClosing = false;
    m_naming = true;
    // The wait runs before the socket is asked, so that a failure reported at once stops it.
    m_connectWait.start();
    m_socket.connectToHost(m_remoteHost, quint16(m_remotePort));
}

void QVRTcpipSocket::Disconnect()
{
    ++m_link;
    dropUnraised();
    m_failed = false;
    closeSocket();
}

void QVRTcpipSocket::SendBytes(const QByteArray &bSendData)
{
    if (State() != SocketState::Connected) {
        if (!m_endUnraised)
            raiseOwnError(LanErrorCode::leNotConnected);
        return;
    }
    m_receiver.requestQueued(commandOf(bSendData));
    if (!m_frameGap.isActive() && m_outgoing.isEmpty()) {
        transmit(bSendData);
        return;
    }
    // Too soon after the last frame, or that frame is still going out in pieces: the frame
    // waits for the gap, and only the newest waiting frame is sent. An acknowledgement is never
    // replaced: the unit's stream ends only with it, so what follows waits behind it.
    const quint8 command = commandOf(bSendData);
    if (!m_held.empty() && commandOf(m_held.back()) != command)
        gsbWriteDebugLog(QStringLiteral("LogSendItvl Tag : %1 : SendWait : %2")
                             .arg(lanHex(commandOf(m_held.back())), lanHex(command)));
    if (!m_held.empty() && !acknowledgesUnitData(m_held.back()))
        m_held.back() = bSendData;
    else
        m_held.push_back(bSendData);
}

void QVRTcpipSocket::raiseOwnError(int number)
{
    emit Error(qint16(number), lanErrorText(number), lanErrorSCode(number));
}

void QVRTcpipSocket::stopWaits()
{
    for (QTimer *timer : {&m_connectWait, &m_sendWait, &m_receiveWait, &m_frameGap, &m_devideTimer})
        timer->stop();
}

void QVRTcpipSocket::closeSocket()
{
    // Whatever was under way belongs to the link that ends here; a later link starts clean.
    m_receiver.linkEnded();
    stopWaits();
    m_outgoing.clear();
    m_outgoingAt = 0;
    m_pieceUnwritten = 0;
    m_held.clear();
    m_selfClosing = true;
    // What the owner wrote last (its disconnect command) still leaves before the close.
    m_socket.flush();
    m_socket.abort();
}

void QVRTcpipSocket::transmit(const QByteArray &frame)
{
    m_receiver.frameHandedOver(frame); // throws on a sequence number out of range
    m_outgoing = frame;
    m_outgoingAt = 0;
    writePiece();
}

void QVRTcpipSocket::writePiece()
{
    const qint64 size = qMin<qint64>(m_devideSize, m_outgoing.size() - m_outgoingAt);
    const QByteArray piece = m_outgoing.mid(m_outgoingAt, size);
    m_outgoingAt += size;
    m_pieceUnwritten = size;
    m_sendWait.start();
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.write(piece);
}

void QVRTcpipSocket::onConnected()
{
    m_heard.start();
    // Set once connected: before, the option does not reach the connection, and every small
    // frame would wait for the acknowledgement of the one before.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // A connection that completes after the wait gave up is not reported.
    if (!m_connectWait.isActive())
        return;
    m_connectWait.stop();
    emit Connected();
}

void QVRTcpipSocket::onDisconnected()
{
    if (m_selfClosing)
        return;
    ++m_link;
    closeSocket();
    post([this] { emit Closed(); }, true);
}

void QVRTcpipSocket::onSocketError(QAbstractSocket::SocketError error)
{
    // The unit closing the link (or resetting it) is reported by onDisconnected as Closed.
    if (m_selfClosing || error == QAbstractSocket::RemoteHostClosedError)
        return;
    const bool connecting = m_connectWait.isActive() || m_socket.state() != QAbstractSocket::ConnectedState;
    const SocketFailure failure = socketFailureOf(error, connecting);
    const QString description = m_socket.errorString();
    ++m_link;
    closeSocket();
    m_failed = true;
    gsbWriteDebugLog(QStringLiteral("ソケットエラー：%1\t").arg(failure.number) + description);
    post([this, failure, description] { emit Error(qint16(failure.number), description, failure.sCode); }, true);
}

void QVRTcpipSocket::onBytesWritten(qint64 bytes)
{
    if (m_pieceUnwritten <= 0)
        return;
    m_pieceUnwritten -= bytes;
    const quint64 link = m_link;
    emit SendProgress(qint32(bytes), qint32(qMax<qint64>(m_pieceUnwritten, 0)));
    if (link != m_link || m_pieceUnwritten > 0)
        return;
    m_sendWait.stop();
    if (m_outgoingAt < m_outgoing.size()) {
        m_devideTimer.start();
        return;
    }
    const QByteArray frame = std::exchange(m_outgoing, {});
    m_outgoingAt = 0;
    m_receiveWait.start();
    m_frameGap.start();
    m_receiver.frameSent();
    if (m_debugMode)
        dump(frame, true);
    emit SendComplete(frame);
}

void QVRTcpipSocket::onReadyRead()
{
    if (m_selfClosing)
        return;
    m_heard.start();
    m_receiveWait.stop();
    // Read now, raised from the event loop: this handler returns at once, so the socket reports
    // the next arrival even while a handler of these events shows a box.
    for (const LanReceiveEvent &ev : m_receiver.feed(m_socket.readAll()))
        post([this, ev] { raise(m_receiver.unlessOvertaken(ev)); });
    if (m_receiver.receiveWaitWanted())
        m_receiveWait.start();
}

void QVRTcpipSocket::post(std::function<void()> raiseIt, bool ending)
{
    m_unraised.push_back(std::move(raiseIt));
    if (ending)
        m_endUnraised = true;
    scheduleRaise();
}

void QVRTcpipSocket::scheduleRaise()
{
    if (m_raiseScheduled)
        return;
    m_raiseScheduled = true;
    QMetaObject::invokeMethod(this, &QVRTcpipSocket::raiseNext, Qt::QueuedConnection);
}

void QVRTcpipSocket::raiseNext()
{
    m_raiseScheduled = false;
    if (m_unraised.empty())
        return;
    const std::function<void()> next = std::move(m_unraised.front());
    m_unraised.pop_front();
    if (m_unraised.empty())
        m_endUnraised = false;
    else
        scheduleRaise(); // runs once this event's handlers return, or inside a box they show
    // Its handlers may end the link or the owner with it: nothing of this object is touched
    // after them.
    next();
}

void QVRTcpipSocket::dropUnraised()
{
    m_unraised.clear();
    m_endUnraised = false;
}

void QVRTcpipSocket::raise(const LanReceiveEvent &ev)
{
    if (m_debugMode && !ev.receiveDump.isEmpty())
        dump(ev.receiveDump, false);
    if (m_debugMode && ev.dumpLastSend)
        dump(m_receiver.lastSend(), true);
    if (!ev.logLine.isEmpty())
        gsbWriteDebugLog(ev.logLine);
    m_answeredRequest = ev.request;
    if (ev.unitVersion != LanReceiveEvent::UnitVersion::Unchecked)
        emit UnitVersionChecked(ev.unitVersion == LanReceiveEvent::UnitVersion::Supported);
    switch (ev.kind) {
    case Kind::Progress:
        emit ReceiveProgress(qint32(ev.bytesReceived), qint32(ev.bytesRemaining));
        break;
    case Kind::Complete:
        emit ReceiveComplete(qint32(ev.bytesTotal), ev.data);
        break;
    case Kind::ModeChange:
        emit ReceiveModeChange(ev.command, ev.result, ev.data);
        break;
    case Kind::NowOnAir:
        emit ReceiveNowOnAir(ev.result, ev.data);
        break;
    case Kind::ConnectNG:
        emit ReceiveConnectNG(ev.command, ev.data, ev.subCode);
        break;
    case Kind::Absorbed:
        break;
    case Kind::DataError:
        emit ReceiveDataError(qint16(ev.number), ev.description, ev.data);
        break;
    case Kind::Error:
        emit Error(qint16(ev.number), ev.description, qint32(ev.sCode));
        break;
    }
}

void QVRTcpipSocket::onFrameGapOver()
{
    if (m_held.empty())
        return;
    const QByteArray frame = std::move(m_held.front());
    m_held.pop_front();
    try {
        SendBytes(frame);
    } catch (const QvrError &fault) {
        // The caller that handed the frame over has long returned: the fault becomes an event.
        emit Error(qint16(fault.number()), fault.description(), fault.number());
    }
}

void QVRTcpipSocket::onReceiveWaitOver()
{
    // A frame the unit left unfinished for the whole wait will not be finished: what comes
    // next is a frame of its own.
    m_receiver.reset();
    // Deleting a sound may take the unit longer than any answer: its owner keeps the link
    // alive meanwhile, and the late answer is still taken.
    if (m_receiver.expectCommand() == LanCommand::cmdSoundDelete) {
        m_receiver.awaitLateSoundDelete();
        emit ReceiveTakeTime(LanCommand::cmdSoundDelete);
        return;
    }
    raiseOwnError(LanErrorCode::leReceiveTimeout);
}

void QVRTcpipSocket::giveUpLateSoundDelete()
{
    if (!m_receiver.awaitingLateSoundDelete())
        return;
    m_receiver.giveUpLateSoundDelete();
    // A keep-alive still out keeps its own wait.
    if (m_receiver.expectCommand() == 0)
        m_receiveWait.stop();
    const QByteArray cancelled = lanBuildFrame(LanCommand::cmdSoundDelete, QByteArray(1, char(LanResult::resAbort)));
    emit ReceiveComplete(qint32(cancelled.size()), cancelled);
}

void QVRTcpipSocket::nameState()
{
    if (!m_naming)
        return;
    const qint16 state = State();
    const QString text = socketStateText(state);
    if (text == m_stateText)
        return;
    m_stateText = text;
    if (state == SocketState::Closed || state == SocketState::Closing || state == SocketState::Error)
        m_naming = false;
    emit StateChange(state);
}

void QVRTcpipSocket::dump(const QByteArray &frame, bool sent)
{
    // The receive dumps after a send are numbered from 01 on.
    m_dumpCount = sent ? 0 : m_dumpCount + 1;
    writeFrameDump(frameDumpName(QDateTime::currentDateTime(), m_dumpCount, sent, commandOf(frame)),
                   frame);
}
