#include "link/LanHubCore.h"

#include "core/QvrError.h"
#include "core/mdlCodec.h"
#include "core/mdlErrorReport.h"
#include "link/LanFrame.h"

namespace {

quint8 commandOf(const QByteArray &frame)
{
    return frame.size() > LanFrameLayout::CommandOffset ? quint8(frame.at(LanFrameLayout::CommandOffset)) : 0;
}

} // namespace

LanHubCore::LanHubCore(std::unique_ptr<const LanResultPolicy> policy, QObject *parent)
    : QObject(parent),
      tcpSock(new QVRTcpipSocket(std::move(policy), this)),
      tmrConnKeep(new QTimer(this)),
      tmrSendInterval(new QTimer(this))
{
    tcpSock->loadProperties(QVRTcpipSocket::HubProperties);
    tmrConnKeep->setInterval(1000);
    tmrSendInterval->setInterval(150);
    connect(tmrSendInterval, &QTimer::timeout, this, &LanHubCore::tmrSendInterval_Timer);
}

LanHubCore::~LanHubCore()
{
    // The link goes without an event, so no handler runs on a half-destroyed hub.
    tcpSock->blockSignals(true);
    tcpSock->Disconnect();
}

void LanHubCore::beginSession()
{
    ++m_session;
    m_open = true;
    m_keepAliveUnanswered = false;
    m_owed = Owed::Nothing;
    stopKeepAlive();
    tmrSendInterval->stop();
    m_deferred = 0;
}

void LanHubCore::endSession()
{
    ++m_session;
    m_open = false;
    tmrConnKeep->stop();
    tmrSendInterval->stop();
    m_deferred = 0;
    m_keepAliveUnanswered = false;
    m_owed = Owed::Nothing;
    mbSendData = QByteArray(1, '\0');
}

void LanHubCore::dropPending()
{
    ++m_session;
    tmrSendInterval->stop();
    m_deferred = 0;
}

void LanHubCore::msbSendFrame(Owed owed)
{
    if (!m_open)
        return;
    m_owed = owed;
    if (tmrConnKeep->isActive()) {
        stopKeepAlive();
        emit memoAdded(commandOf(mbSendData), QStringLiteral("送信直前"));
    }
    mbSendData.replace(0, LanFrameLayout::MagicSize, QByteArray(LanFrameLayout::Magic, LanFrameLayout::MagicSize));
    mbSendData.replace(LanFrameLayout::VersionOffset, 4, QByteArray("\x01\x02\x00\x00", 4));
    gsbLongToBytes(qint32(mbSendData.size()), mbSendData, LanFrameLayout::TotalLengthOffset);
    m_keepAliveUnanswered = commandOf(mbSendData) == LanCommand::cmdConnKeep;
    tcpSock->SendBytes(mbSendData);
}

void LanHubCore::msbSendCommand(quint8 bCommand)
{
    mbSendData = QByteArray(21, '\0');
    mbSendData[20] = char(bCommand);
    msbSendFrame(Owed::Answer);
}

void LanHubCore::msbSendResult(quint8 bCommand, quint8 bResult)
{
    mbSendData = QByteArray(23, '\0');
    mbSendData[20] = char(bCommand);
    mbSendData[21] = char(bResult);
    msbSendFrame(Owed::Nothing);
}

void LanHubCore::msbSendResultSeq(quint8 bCommand, quint8 bResult, qint16 iSeq, bool fLast)
{
    mfLastChunk = fLast;
    mbSendData = QByteArray(25, '\0');
    mbSendData[20] = char(bCommand);
    mbSendData[21] = char(quint16(iSeq) % 256);
    mbSendData[22] = char(quint16(iSeq) / 256);
    mbSendData[23] = char(bResult);
    msbSendFrame(fLast ? Owed::Nothing : Owed::Answer);
}

void LanHubCore::msbSendData(quint8 bCommand, const QByteArray &bSend)
{
    if (bSend.size() < LanFrameLayout::HeaderSize)
        throw QvrError(ErrNo::SubscriptOutOfRange, QString());
    mbSendData = bSend;
    mbSendData[20] = char(bCommand);
    msbSendFrame(Owed::Answer);
}

void LanHubCore::resendAsIs(const QByteArray &frame)
{
    if (!m_open)
        return;
    mbSendData = frame;
    m_owed = Owed::Answer;
    m_keepAliveUnanswered = false;
    tcpSock->SendBytes(mbSendData);
}

void LanHubCore::unitSent(quint8 command, bool accepted)
{
    m_owed = accepted && lanRequestsData(command) ? Owed::Data : Owed::Nothing;
}

void LanHubCore::startKeepAlive(quint8 command, const QString &memo)
{
    tmrConnKeep->start();
    emit keepAliveShown(true);
    emit memoAdded(command, memo);
}

void LanHubCore::resumeKeepAlive()
{
    if (m_open && !tmrConnKeep->isActive() && !m_keepAliveUnanswered && m_owed == Owed::Nothing)
        startKeepAlive(LanCommand::cmdConnKeep, QStringLiteral("受信完了"));
}

void LanHubCore::stopKeepAlive()
{
    tmrConnKeep->stop();
    emit keepAliveShown(false);
}

bool LanHubCore::endsExchange(int workingCode)
{
    switch (workingCode & 0x0F) {
    case 0x4:
    case 0x5:
    case 0xA:
    case 0xB:
    case 0xC:
        return true;
    default:
        return false;
    }
}

void LanHubCore::deferCommand(quint8 command)
{
    m_deferred = command;
    tmrSendInterval->start();
}

void LanHubCore::tmrSendInterval_Timer()
{
    const quint8 command = std::exchange(m_deferred, 0);
    tmrSendInterval->stop();
    if (command != 0)
        gsbRunGuarded([&] { sendDeferred(command); });
}

void LanHubCore::later(int ms, std::function<void()> action)
{
    const quint64 session = m_session;
    QTimer::singleShot(ms, this, [this, session, action = std::move(action)] {
        if (m_open && session == m_session)
            gsbRunGuarded(action);
    });
}
