#include "link/LanSessionCore.h"

#include "core/mdlErrorReport.h"
#include "link/LanFrame.h"
#include "platform/MsgBoxCodes.h"

#include <QDir>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

using namespace LanCommand;
using namespace LanResult;
using namespace NetModeCode;
using Connecting = LanSessionView::Connecting;

namespace {

constexpr qint16 StateConnected = 7;

quint8 at(const QByteArray &frame, int offset) { return offset < frame.size() ? quint8(frame.at(offset)) : 0; }

} // namespace

LanSessionCore::LanSessionCore(std::unique_ptr<const LanResultPolicy> policy, QObject *parent)
    : LanHubCore(std::move(policy), parent)
{
    connect(tmrConnKeep, &QTimer::timeout, this, &LanSessionCore::tmrConnKeep_Timer);
    connect(this, &LanHubCore::keepAliveShown, this, [this](bool running) { view().showKeepAlive(running); });
    connect(this, &LanHubCore::memoAdded, this, [this](quint8 command, const QString &memo) { view().logMemo(command, memo); });
    // The session's handlers run before those of the owner that shares the control.
    connect(tcpSock, &QVRTcpipSocket::Connected, this, &LanSessionCore::tcpSock_Connected);
    connect(tcpSock, &QVRTcpipSocket::SendComplete, this, &LanSessionCore::tcpSock_SendComplete);
    connect(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &LanSessionCore::tcpSock_ReceiveComplete);
    connect(tcpSock, &QVRTcpipSocket::ReceiveTakeTime, this, &LanSessionCore::tcpSock_ReceiveTakeTime);
    connect(tcpSock, &QVRTcpipSocket::ReceiveNowOnAir, this, &LanSessionCore::tcpSock_ReceiveNowOnAir);
    connect(tcpSock, &QVRTcpipSocket::ReceiveModeChange, this, &LanSessionCore::tcpSock_ReceiveModeChange);
    connect(tcpSock, &QVRTcpipSocket::ReceiveConnectNG, this, &LanSessionCore::tcpSock_ReceiveConnectNG);
    connect(tcpSock, &QVRTcpipSocket::ReceiveDataError, this, &LanSessionCore::tcpSock_ReceiveDataError);
    connect(tcpSock, &QVRTcpipSocket::Error, this, &LanSessionCore::tcpSock_Error);
    connect(tcpSock, &QVRTcpipSocket::Closed, this, &LanSessionCore::tcpSock_Closed);
}

// ---- load and unload ----

void LanSessionCore::load()
{
    const Settings place = settings();
    view().sessionStarted();
    tmrSendInterval->setInterval(place.deferredMs);
    beginSession();
    ++m_sessionCount;
    tcpSock->setConnectMode(ConnectMode);
    ActModeBack = false;
    mfDisconnecting = false;
    m_unloadAfterEnd = false;
    mfErrorShown = false;
    m_linkEnded = false;
    m_disconnectAfterModeBack = false;
    m_disconnectWhenSettled = false;
    // A frame refused in an earlier session is never sent into this one.
    msRetryFrame.clear();
    resetForLoad();

    view().showConnecting(Connecting::Load);
    if (place.debugMode)
        QDir().mkpath(QDir(place.programFolder).filePath(QStringLiteral("SocketLog")));
    tcpSock->setRemoteHost(place.unitHost);
    tcpSock->setRemotePort(place.unitPort);

    m_ownerName = currentOwnerName();
    if (!m_ownerName.isEmpty()) {
        view().logLine(QStringLiteral("★") + m_ownerName + QStringLiteral(" 起動"));
        msbConnect();
    } else if (place.debugMode) {
        view().reportNoOwner();
    }
}

bool LanSessionCore::unload()
{
    if (!isLoaded())
        return true;
    // The unit has ended the link, and its end is still to be raised: unloaded now, the session
    // would drop that end with it, untold, and the owner waiting for the session would never
    // hear that it is over. The end is handled first.
    if (tcpSock->endUnraised()) {
        m_unloadAfterEnd = true;
        return false;
    }
    if (tcpSock->State() == StateConnected && !mfDisconnecting) {
        view().logLine(closingMemo());
        mfDisconnecting = true;
        // A step still due (a deferred keep-alive, the next request of a flow) would otherwise
        // go after the disconnect, or replace it while the link holds it.
        dropPending();
        disconnectWhenSettled();
        return false;
    }
    m_disconnectWhenSettled = false;
    m_unloadAfterEnd = false;
    endSession();
    ++m_sessionCount;
    tcpSock->Disconnect();
    view().showConnecting(Connecting::Unload);
    view().sessionEnded();
    releaseAtUnload();
    emit unloaded();
    return true;
}

bool LanSessionCore::NetworkActive() const { return tcpSock->State() == StateConnected && !tmrConnKeep->isActive(); }

void LanSessionCore::msbConnect() { tcpSock->Connect(); }

void LanSessionCore::msbReload()
{
    NetMode = nmInitialize;
    if (ActModeBack) {
        sendActMode(1);
        ActModeBack = false;
    } else {
        msbSendCommand(startUpRequest());
    }
}

void LanSessionCore::sendActMode(quint8 mode)
{
    QByteArray frame(22, '\0');
    frame[LanFrameLayout::HeaderSize] = char(mode);
    msbSendData(cmdActModeChange, frame);
}

void LanSessionCore::sendBroadStop()
{
    view().showConnecting(Connecting::Show);
    msbSendData(cmdManualBroadcast, QByteArray(25, '\0'));
}

void LanSessionCore::pressDisconnect()
{
    hideConnecting();
    deferCommand(cmdDisconnect);
    view().enableInitMode(true);
}

// The unit answers in turn: a disconnect sent while it still owes the session a frame would
// take that frame for the disconnect's answer, a fault that is none. It goes once the frame
// has come, and the acknowledgement of owed data has gone out.
void LanSessionCore::disconnectWhenSettled()
{
    m_disconnectWhenSettled = false;
    if (owed() == Owed::Nothing) {
        sendDisconnect();
        return;
    }
    // A disconnect already out: its answer ends the session.
    if (at(lastSent(), LanFrameLayout::CommandOffset) == cmdDisconnect)
        return;
    m_disconnectWhenSettled = true;
    stopKeepAlive();
}

bool LanSessionCore::setAsideOwed(const QByteArray &frame, const QString &eventText, bool dataWasOwed)
{
    if (!m_disconnectWhenSettled)
        return false;
    m_setAside = true;
    view().logFrame(frame, false, eventText);
    gsbRunGuarded([&] {
        // The unit's data is acknowledged as ever; the disconnect follows once that has gone.
        if (dataWasOwed)
            msbSendResult(at(frame, LanFrameLayout::CommandOffset), resOK);
        else if (owed() == Owed::Nothing)
            disconnectWhenSettled();
    });
    return true;
}

void LanSessionCore::sendDisconnect()
{
    // A school's automatic broadcast must not stay off because a session ended.
    if (ActModeBack) {
        ActModeBack = false;
        m_disconnectAfterModeBack = true;
        sendActMode(1);
        return;
    }
    msbSendCommand(cmdDisconnect);
}

void LanSessionCore::sendDeferred(quint8 command)
{
    if (command == cmdDisconnect)
        sendDisconnect();
    else
        msbSendCommand(command);
}

void LanSessionCore::connectByHand(bool initMode)
{
    if (initMode)
        NetMode = nmInitialize;
    tcpSock->Connect();
}

void LanSessionCore::hideConnecting() { view().showConnecting(Connecting::Hide); }

void LanSessionCore::setModeStatus(const QByteArray &answer)
{
    m_modeStatus = at(answer, LanFrameLayout::UnitModeOffset);
    view().showUnitMode(m_modeStatus, ConnectMode);
}

// ---- the shared handlers ----

void LanSessionCore::tcpSock_Connected()
{
    gsbRunGuarded([&] {
        view().enableInitMode(false);
        QByteArray frame(22, '\0');
        frame[LanFrameLayout::HeaderSize] = char(ConnectMode == ConnectModeCode::cmTest ? 1 : ConnectMode);
        msbSendData(cmdConnectAuth, frame);
    });
}

void LanSessionCore::tcpSock_SendComplete(const QByteArray &)
{
    gsbRunGuarded([&] {
        view().logFrame(lastSent(), true, {});
        // The acknowledgement of the last chunk or of a whole data frame ends the exchange.
        const quint8 command = at(lastSent(), LanFrameLayout::CommandOffset);
        bool start = false;
        switch (command) {
        case cmdScheduleRecv:
        case cmdSoundRecv:
        case cmdRemoteLogRecv:
            start = lastChunkAcknowledged();
            break;
        case cmdTodayRecv:
        case cmdShiftRecv:
        case cmdYearRecv:
        case cmdFileInfo:
            start = true;
            break;
        default:
            break;
        }
        if (start)
            startKeepAlive(command, QStringLiteral("送信完了"));
        if (m_disconnectWhenSettled && owed() == Owed::Nothing)
            disconnectWhenSettled();
    });
}

void LanSessionCore::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    m_setAside = false;
    const quint8 command = at(RecvData, LanFrameLayout::CommandOffset);
    if (command == cmdConnKeep)
        keepAliveAnswered();
    const bool dataWasOwed = owed() == Owed::Data;
    unitSent(command, at(RecvData, LanFrameLayout::ResultOffset) == resOK);
    if (command != cmdDisconnect && setAsideOwed(RecvData, {}, dataWasOwed))
        return;
    gsbRunGuarded([&] { dispatch(RecvData); });
}

void LanSessionCore::tcpSock_ReceiveTakeTime(quint8 Command)
{
    if (Command != cmdSoundDelete)
        return;
    // The unit may take longer to delete than any answer: the link is kept alive, unless the
    // operator has stopped waiting, then or later.
    const QPointer<QVRTcpipSocket> link = tcpSock;
    const auto giveUp = [link] {
        if (link)
            link->giveUpLateSoundDelete();
    };
    if (view().watchCancel(giveUp)) {
        QTimer::singleShot(0, tcpSock, giveUp);
        return;
    }
    gsbRunGuarded([&] { msbSendCommand(cmdConnKeep); });
}

void LanSessionCore::tmrConnKeep_Timer()
{
    if (NetMode == nmNone || ConnectMode == ConnectModeCode::cmManualBroadcast || keepsAliveInAnyPhase())
        gsbRunGuarded([&] { msbSendCommand(cmdConnKeep); });
}

void LanSessionCore::applyKeepAliveRule(quint8 command, int workingCode)
{
    if (workingCode != Ends && endsExchange(workingCode))
        startKeepAlive(command, QStringLiteral("受信完了"));
}

int LanSessionCore::onModeChangeAnswer(const QByteArray &frame)
{
    // The switch back before a disconnect: the session ends whatever the answer.
    const bool disconnect = std::exchange(m_disconnectAfterModeBack, false);
    if (at(frame, LanFrameLayout::ResultOffset) == resNoSchedule) {
        hideConnecting();
        msbSendCommand(disconnect                   ? quint8(cmdDisconnect)
                       : NetMode == nmInitialize    ? afterRefusedSwitchBack()
                                                    : quint8(cmdConnKeep));
        switch (at(frame, LanFrameLayout::DetailOffset)) {
        case 0: view().showMessage(83); break;
        case 3: view().showMessage(158); break;
        case 4: view().showMessage(159); break;
        default: break;
        }
        return Ends;
    }
    const quint8 next = disconnect ? quint8(cmdDisconnect) : NetMode == nmInitialize ? startUpRequest() : quint8(cmdConnKeep);
    msbSendCommand(next);
    return next == cmdDisconnect ? Ends : NoKeepAlive;
}

int LanSessionCore::onKeepAliveAnswer(const QByteArray &frame, int retryMs)
{
    int w = cmdConnKeep;
    // A sound deletion waits for its held request as a transfer does: after a switch to
    // standby nothing else would send it.
    if (NetMode == nmSend || NetMode == nmReceive || NetMode == nmSoundDelete) {
        w = NoKeepAlive;
        if (!msRetryFrame.isEmpty()) {
            later(retryMs, [this] {
                if (!msRetryFrame.isEmpty())
                    resendAsIs(std::exchange(msRetryFrame, {}));
            });
        }
    }
    setModeStatus(frame);
    return w;
}

int LanSessionCore::onDisconnectAnswer(const QByteArray &)
{
    view().showKeepAlive(false);
    tcpSock->Disconnect();
    if (mfDisconnecting)
        unload();
    else
        noteLinkEnded(); // loaded still, for its owner to end
    return Ends;
}

bool LanSessionCore::keepAliveAfterStop(int waitMs)
{
    if (NetMode != nmSend && NetMode != nmReceive)
        return false;
    later(waitMs, [this] { msbSendCommand(cmdConnKeep); });
    return true;
}

// ---- refusals ----

int LanSessionCore::onAirQuestion(quint8 result, quint8 detail, qint32 modeStatus)
{
    if (result == resAutoOnAir)
        return detail == 17 ? 97 : 142;
    if (result == resManualOnAir)
        return 98;
    return modeStatus == 64 || modeStatus == 65 ? 153 : 99;
}

void LanSessionCore::tcpSock_ReceiveNowOnAir(quint8 Result, const QByteArray &RecvData)
{
    m_setAside = false;
    unitSent(0, false);
    if (setAsideOwed(RecvData, QStringLiteral("ReceiveNowOnAir"), false))
        return;
    gsbRunGuarded([&] {
        view().logFrame(RecvData, false, QStringLiteral("ReceiveNowOnAir"));
        msRetryFrame = tcpSock->answeredRequest();
        if (!asksOnAir(Result)) {
            resumeAfterOnAir(Result);
            return;
        }
        // While the question is open the keep-alive holds the link, and its answers are
        // handled meanwhile.
        const qint32 remembered = NetMode;
        NetMode = nmNone;
        tmrConnKeep->start();
        hideConnecting();
        const quint64 session = m_sessionCount;
        const int answer = showOwnBox(onAirQuestion(Result, at(RecvData, LanFrameLayout::DetailOffset), m_modeStatus));
        if (!sessionStill(session) || mfErrorShown)
            return; // the session or its link ended while the question was open
        if (answer == mbrYes) {
            view().showConnecting(Connecting::Show);
            NetMode = remembered;
            resumeAfterOnAir(Result);
            return;
        }
        msRetryFrame.clear();
        if (answer == mbrNo)
            declineOnAir();
    });
}

int LanSessionCore::showOwnBox(int number)
{
    const QScopedValueRollback open(m_ownBoxOpen, true);
    return view().showMessage(number);
}

void LanSessionCore::resumeAfterOnAir(quint8 result)
{
    if (result == resAutoOnAir) {
        ActModeBack = true;
        sendActMode(0);
    } else if (m_modeStatus == 0 || m_modeStatus == 1 || m_modeStatus == 16 || m_modeStatus == 17) {
        // A keep-alive of the question still unanswered stands for this one: its answer,
        // taken in the restored phase, sends the held request again.
        if (!keepAliveUnanswered())
            msbSendCommand(cmdConnKeep);
    } else {
        sendBroadStop();
    }
}

void LanSessionCore::tcpSock_ReceiveModeChange(quint8, quint8 Result, const QByteArray &RecvData)
{
    m_setAside = false;
    unitSent(0, false);
    if (setAsideOwed(RecvData, QStringLiteral("ReceiveModeChange"), false))
        return;
    gsbRunGuarded([&] {
        view().logFrame(RecvData, false, QStringLiteral("ReceiveModeChange"));
        // A frame whose recovery failed here is not sent at a later keep-alive answer.
        msRetryFrame.clear();
        // A refused switch to standby left the unit as it was: there is nothing to switch back.
        if (at(tcpSock->answeredRequest(), LanFrameLayout::HeaderSize) == 0)
            ActModeBack = false;
        hideConnecting();
        const int message = Result == resAutoOnAir ? 134 : Result == resManualOnAir ? 135 : 136;
        if (std::exchange(m_disconnectAfterModeBack, false)) {
            // The session is ending: it ends whatever the unit's mode.
            msbSendCommand(cmdDisconnect);
            showOwnBox(message);
            return;
        }
        NetMode = nmNone;
        tmrConnKeep->start();
        view().showKeepAlive(true);
        const quint64 session = m_sessionCount;
        showOwnBox(message);
        if (!sessionStill(session) || mfErrorShown)
            return; // the session or its link ended while the message was open
        NetMode = nmChange;
        msbSendCommand(afterRefusedModeChange());
    });
}

void LanSessionCore::tcpSock_ReceiveConnectNG(quint8 Command, const QByteArray &RecvData, quint8 SubCode)
{
    m_setAside = false;
    unitSent(0, false);
    if (m_disconnectWhenSettled) {
        // The unit refused the session that is ending: it owes nothing more, and wants no
        // disconnect.
        m_setAside = true;
        view().logFrame(RecvData, false, QStringLiteral("ReceiveConnectNG"));
        gsbRunGuarded([&] { unload(); });
        return;
    }
    gsbRunGuarded([&] {
        view().logFrame(RecvData, false, QStringLiteral("ReceiveConnectNG"));
        onSessionRefused(Command, SubCode);
    });
}

QString LanSessionCore::showSessionOver(quint8 command, quint8 subCode)
{
    view().closeMessageBox();
    hideConnecting();
    const QString text = QStringLiteral("セッション数オーバーエラーのため接続できません。(0x") + lanHex(command)
                         + QStringLiteral(" : 0xF6 - 0x") + lanHex(subCode) + QLatin1Char(')');
    view().showLinkText(text);
    return text;
}

// ---- failures ----

void LanSessionCore::tcpSock_ReceiveDataError(qint16 Number, const QString &Description, const QByteArray &RecvData)
{
    m_setAside = false;
    gsbRunGuarded([&] { onSpoiltFrame(Number, Description, RecvData); });
}

void LanSessionCore::tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode)
{
    m_setAside = false;
    // Nothing follows an error: a refused answer is the answer, and after a fault of the link
    // (an answer overdue, say) none is awaited.
    unitSent(0, false);
    if (Number == LanErrorCode::leResult && m_disconnectWhenSettled) {
        m_setAside = true;
        view().logLinkError(sCode, Number, Description);
        gsbRunGuarded([&] { disconnectWhenSettled(); });
        return;
    }
    const QPointer<LanSessionCore> self(this);
    gsbRunGuarded([&] { onLinkError(Number, Description, sCode); });
    if (self)
        unloadAfterEnd();
}

void LanSessionCore::unloadAfterEnd()
{
    if (m_unloadAfterEnd && !tcpSock->endUnraised())
        unload();
}

bool LanSessionCore::endOfLink()
{
    dropPending();
    stopKeepAlive();
    // The communicating dialog says the link is busy: it goes with the link, before anything
    // tells of the end.
    hideConnecting();
    noteLinkEnded();
    return !std::exchange(mfErrorShown, true);
}

void LanSessionCore::noteLinkEnded()
{
    if (!std::exchange(m_linkEnded, true))
        emit linkEnded();
}

bool LanSessionCore::takeDataError(qint16 number, const QString &description, const QByteArray &frame)
{
    view().logDataError(frame, description);
    // A keep-alive answer that arrives after another request was sent is of no account.
    if (number == LanErrorCode::leBadCommand && frame.size() > LanFrameLayout::CommandOffset
        && at(frame, LanFrameLayout::CommandOffset) == cmdConnKeep)
        return false;
    tcpSock->Disconnect();
    if (!endOfLink()) {
        // The end was told already; a session waiting for its disconnect answer ends now.
        if (mfDisconnecting)
            unload();
        return false;
    }
    view().closeMessageBox();
    view().showLinkText(description);
    return true;
}

bool LanSessionCore::beginLinkError(qint16 number, const QString &description, QString &text, bool closeBoxes)
{
    if (!endOfLink())
        return false;
    text = description;
    if (number == 10053)
        text = QStringLiteral("本体から通信が切断されました。");
    else if (number == 10060)
        text = QStringLiteral("接続タイムアウトしました。");
    else if (number == 10061)
        text = QStringLiteral("接続先が見つかりませんでした。");
    if (closeBoxes)
        view().closeMessageBox();
    return true;
}

void LanSessionCore::noteLinkError(qint32 sCode, qint16 number, const QString &text)
{
    view().logLinkError(sCode, number, text);
    view().restoreCursor();
}

void LanSessionCore::endLinkAfterError(qint32 sCode)
{
    if (tcpSock->State() != StateConnected)
        return;
    if (sCode != 0)
        tcpSock->Disconnect();
    else
        pressDisconnect();
}

QString LanSessionCore::linkErrorBox(qint16 number, qint32 sCode, const QString &text)
{
    const bool socketError = number == 10053 || number == 10054 || number == 10060 || number == 10061;
    return socketError || sCode == 0 ? text : QString::number(number) + QStringLiteral(" : ") + text;
}

void LanSessionCore::tcpSock_Closed()
{
    m_setAside = false;
    const bool first = endOfLink();
    const QPointer<LanSessionCore> self(this);
    gsbRunGuarded([&] {
        if (mfDisconnecting) {
            // The unit ended the link before answering the disconnect: the session is over.
            unload();
            return;
        }
        if (!first)
            return; // an error of this link has been told, and its session is ending
        view().restoreCursor();
        if (!tellsClosedElsewhere()) {
            // A box the screen showed stays open over the closing screen; the end is told
            // once the clerk has answered it, so an answer never leaves the end untold.
            if (view().messageBoxOpen())
                view().showMessageAfterBoxes(86);
            else
                view().showMessage(86);
        }
        afterLinkClosed();
    });
    if (self)
        unloadAfterEnd();
}
