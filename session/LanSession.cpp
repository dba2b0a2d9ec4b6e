#include "session/LanSession.h"

#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/mdlCodec.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlLocalSetting.h"
#include "link/LanFrame.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "session/NetStatusStrip.h"
#include "session/mdlNetwork.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>

using namespace LanCommand;
using namespace LanResult;
using namespace NetModeCode;
using Connecting = LanSessionView::Connecting;

namespace {

// The working code that keeps the keep-alive off after a frame whose exchange goes on.
constexpr int NoKeepAlive = 9;
// The working code that starts it after a frame that ends an exchange.
constexpr int KeepAlive = 0x0A;

quint8 at(const QByteArray &frame, int offset) { return offset < frame.size() ? quint8(frame.at(offset)) : 0; }

QString programFile(const QString &name) { return QDir(gState().gsAppPath).filePath(name); }

// Where a download is gathered until it is whole: the schedule file, and the project
// database that starts at its byte 65,536.
QString stagedSchedule() { return programFile(QStringLiteral("network.part")); }
QString stagedDatabase() { return programFile(QStringLiteral("TempNET.dat")); }

bool appendBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

// True for a whole project database the program can work on.
bool databaseOpens(const QString &path)
{
    if (!gfnfFileExists(path))
        return false;
    try {
        verifyProjectDatabase(path);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Replaces `target` by `source`; false leaves `target` as it was.
bool replaceFile(const QString &source, const QString &target)
{
    try {
        gsbReplaceWithFile(source, target);
        return true;
    } catch (const QvrError &) {
        return false;
    }
}

} // namespace

QString gfnsFormName(const QObject *form)
{
    if (!form)
        return {};
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

LanSession::LanSession(QObject *parent) : LanHubCore(std::make_unique<LanResultPolicyPc>(), parent)
{
    connect(tmrConnKeep, &QTimer::timeout, this, &LanSession::tmrConnKeep_Timer);
    connect(this, &LanHubCore::keepAliveShown, this, [this](bool running) { view().showKeepAlive(running); });
    connect(this, &LanHubCore::memoAdded, this, [this](quint8 command, const QString &memo) { view().logMemo(command, memo); });

    // The session's handlers run before those of the screen that shares the control.
    connect(tcpSock, &QVRTcpipSocket::Connected, this, &LanSession::tcpSock_Connected);
    connect(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &LanSession::tcpSock_ReceiveComplete);
    connect(tcpSock, &QVRTcpipSocket::SendComplete, this, &LanSession::tcpSock_SendComplete);
    connect(tcpSock, &QVRTcpipSocket::ReceiveNowOnAir, this, &LanSession::tcpSock_ReceiveNowOnAir);
    connect(tcpSock, &QVRTcpipSocket::ReceiveModeChange, this, &LanSession::tcpSock_ReceiveModeChange);
    connect(tcpSock, &QVRTcpipSocket::ReceiveTakeTime, this, &LanSession::tcpSock_ReceiveTakeTime);
    connect(tcpSock, &QVRTcpipSocket::ReceiveConnectNG, this, &LanSession::tcpSock_ReceiveConnectNG);
    connect(tcpSock, &QVRTcpipSocket::ReceiveDataError, this, &LanSession::tcpSock_ReceiveDataError);
    connect(tcpSock, &QVRTcpipSocket::Error, this, &LanSession::tcpSock_Error);
    connect(tcpSock, &QVRTcpipSocket::Closed, this, &LanSession::tcpSock_Closed);
}

// ---- load and unload ----

void LanSession::load()
{
    tmrSendInterval->setInterval(timing.deferredMs);
    beginSession();
    NetMode = nmInitialize;
    tcpSock->setConnectMode(ConnectMode);
    ActModeBack = false;
    mfDisconnecting = false;
    mfErrorShown = false;
    // A frame refused in an earlier session is never sent into this one.
    msRetryFrame.clear();
    tcpSock->setDebugMode(gState().gfDebugMode && gfnfNetFrameDumpChecked());

    view().showConnecting(Connecting::Load);
    if (gState().gfDebugMode)
        QDir().mkpath(programFile(QStringLiteral("SocketLog")));
    tcpSock->setRemoteHost(gfnsUnitIpAddress());
    tcpSock->setRemotePort(gState().glUnitPort);

    if (m_parentForm) {
        view().logLine(QStringLiteral("★") + gfnsFormName(m_parentForm) + QStringLiteral(" 起動"));
        msbConnect();
    } else if (gState().gfDebugMode) {
        view().reportNoOwner();
    }
}

bool LanSession::unload()
{
    if (!isLoaded())
        return true;
    if (tcpSock->State() == 7 && !mfDisconnecting) {
        view().logLine(QStringLiteral("☆") + gfnsFormName(m_parentForm) + QStringLiteral(" 終了"));
        mfDisconnecting = true;
        // A start-up step still due (a deferred keep-alive, the file-information request)
        // would otherwise go after the disconnect, or replace it while the link holds it.
        dropPending();
        msbSendCommand(cmdDisconnect);
        return false;
    }
    endSession();
    tcpSock->Disconnect();
    view().showConnecting(Connecting::Unload);
    view().sessionEnded();
    m_parentForm = nullptr;
    emit unloaded();
    return true;
}

bool LanSession::NetworkActive() const { return tcpSock->State() == 7 && !tmrConnKeep->isActive(); }

void LanSession::msbConnect() { tcpSock->Connect(); }

void LanSession::pressDisconnect()
{
    hideConnecting();
    deferCommand(cmdDisconnect);
    view().enableInitMode(true);
}

void LanSession::connectByHand(bool initMode)
{
    if (initMode)
        NetMode = nmInitialize;
    tcpSock->Connect();
}

void LanSession::hideConnecting() { view().showConnecting(Connecting::Hide); }

void LanSession::unloadScreen()
{
    // Closed once the handler has returned, so the screen's closing does not run inside the
    // link control's event.
    if (QObject *screen = m_parentForm.data())
        QMetaObject::invokeMethod(screen, "close", Qt::QueuedConnection);
}

bool LanSession::screenSendsSchedules() const
{
    const QString name = gfnsFormName(m_parentForm);
    return name == QLatin1String("frmFileMake") || name == QLatin1String("frmNetSendReceive");
}

// ---- start-up and dispatcher ----

void LanSession::tcpSock_Connected()
{
    gsbRunGuarded([&] {
        view().enableInitMode(false);
        QByteArray frame(22, '\0');
        frame[21] = char(ConnectMode == ConnectModeCode::cmTest ? 1 : ConnectMode);
        msbSendData(cmdConnectAuth, frame);
    });
}

void LanSession::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    gsbRunGuarded([&] { dispatch(RecvData); });
}

LanSession::Handler LanSession::handlerOf(quint8 command)
{
    switch (command) {
    case cmdScheduleRecv: return &LanSession::onScheduleChunk;
    case cmdScheduleSend:
    case cmdScheduleSendYear:
    case cmdSoundSend: return &LanSession::onUploadAnswer;
    case cmdSoundRecvRq: return &LanSession::onSoundRequestAnswer;
    case cmdRemoteLogRecvRq:
    case cmdRemoteLogRecv: return &LanSession::onHistoryAnswer;
    case cmdTodayRecvRq: return &LanSession::onTodayRequestAnswer;
    case cmdManualBroadcast: return &LanSession::onBroadcastAnswer;
    case cmdFileInfoRq: return &LanSession::onFileInfoAnswer;
    case cmdFileInfo: return &LanSession::onFileInfo;
    case cmdActModeChange: return &LanSession::onModeChangeAnswer;
    case cmdConnectAuth: return &LanSession::onConnectAnswer;
    case cmdConnKeep: return &LanSession::onKeepAliveAnswer;
    case cmdDisconnect: return &LanSession::onDisconnectAnswer;
    default: return nullptr;
    }
}

void LanSession::dispatch(const QByteArray &frame)
{
    view().logFrame(frame, false, {});
    const quint8 command = at(frame, LanFrameLayout::CommandOffset);
    const Handler handler = handlerOf(command);
    const int w = handler ? (this->*handler)(frame) : command;
    if (w != Ends && endsExchange(w))
        startKeepAlive(command, QStringLiteral("受信完了"));
}

int LanSession::onScheduleChunk(const QByteArray &frame)
{
    // Other phases: the screens handle their own downloads.
    if (NetMode != nmInitialize)
        return cmdScheduleRecv;
    const int seq = at(frame, 21) + 256 * at(frame, 22);
    const bool last = at(frame, LanFrameLayout::ChunkFlagOffset) == LanChunkFlag::cfLast;
    // Each chunk is kept before the unit hears it arrived; one that cannot be kept stops the
    // unit's stream.
    if (!msbSaveScheduleChunk(frame, seq)) {
        msbSendResultSeq(cmdScheduleRecv, resAbort, qint16(seq), true);
        if (!goOnWithoutDatabase()) {
            unloadScreen();
            return Ends;
        }
        deferCommand(cmdConnKeep);
        return cmdScheduleRecv;
    }
    msbSendResultSeq(cmdScheduleRecv, resOK, qint16(seq), last);
    if (!last)
        return cmdScheduleRecv;
    if (!mfnfOpenNetDatabase()) {
        unloadScreen();
        return Ends;
    }
    deferCommand(cmdConnKeep);
    return cmdScheduleRecv;
}

int LanSession::onUploadAnswer(const QByteArray &frame)
{
    // The answer to a chunk that has more to follow does not end the upload.
    if (at(lastSent(), LanFrameLayout::ChunkFlagOffset) == LanChunkFlag::cfMore)
        return NoKeepAlive;
    return at(frame, LanFrameLayout::CommandOffset);
}

int LanSession::onSoundRequestAnswer(const QByteArray &frame)
{
    return at(frame, LanFrameLayout::ResultOffset) == resNoSchedule ? KeepAlive : cmdSoundRecvRq;
}

int LanSession::onHistoryAnswer(const QByteArray &frame)
{
    const quint8 result = at(frame, LanFrameLayout::ResultOffset);
    return result == resRemoteOnAir || result == resNoSchedule ? KeepAlive : at(frame, LanFrameLayout::CommandOffset);
}

int LanSession::onTodayRequestAnswer(const QByteArray &frame)
{
    if (at(frame, LanFrameLayout::ResultOffset) != resNoSchedule)
        return cmdTodayRecvRq;
    hideConnecting();
    NetMode = nmNone;
    msbSendCommand(cmdConnKeep);
    view().showMessage(159);
    unloadScreen();
    return Ends;
}

int LanSession::onBroadcastAnswer(const QByteArray &)
{
    if (ConnectMode == ConnectModeCode::cmManualBroadcast)
        return cmdManualBroadcast;
    if (NetMode == nmSend || NetMode == nmReceive) {
        later(timing.afterStopMs, [this] { msbSendCommand(cmdConnKeep); });
        return NoKeepAlive;
    }
    if (NetMode == nmCancel) {
        later(timing.cancelMs, [this] {
            NetMode = nmChange;
            msbSendCommand(cmdConnKeep);
        });
    }
    return cmdManualBroadcast;
}

int LanSession::onFileInfoAnswer(const QByteArray &frame)
{
    mbFileInfoResult = at(frame, LanFrameLayout::ResultOffset);
    return cmdFileInfoRq;
}

int LanSession::onFileInfo(const QByteArray &frame)
{
    // Other phases: the screens read the block.
    if (NetMode != nmInitialize)
        return cmdFileInfo;
    msbSendResult(cmdFileInfo, resOK);
    if (mbFileInfoResult == resNoSchedule) {
        deferCommand(cmdConnKeep);
        return cmdFileInfo;
    }
    switch (mfniCompareFileInfo(frame)) {
    case 0:
        deferCommand(cmdScheduleRecvRq);
        return cmdFileInfo;
    case 1:
        deferCommand(cmdConnKeep);
        return cmdFileInfo;
    case 90:
        pressDisconnect();
        view().showMessage(84);
        unloadScreen();
        return Ends;
    default:
        pressDisconnect();
        view().showMessage(85);
        unloadScreen();
        return Ends;
    }
}

int LanSession::onModeChangeAnswer(const QByteArray &frame)
{
    if (at(frame, LanFrameLayout::ResultOffset) == resNoSchedule) {
        hideConnecting();
        // A reload that could not switch automatic broadcast back on still reads the unit
        // again: its screen waits for the file information and would be left locked.
        msbSendCommand(NetMode == nmInitialize ? cmdFileInfoRq : cmdConnKeep);
        switch (at(frame, LanFrameLayout::DetailOffset)) {
        case 0: view().showMessage(83); break;
        case 3: view().showMessage(158); break;
        case 4: view().showMessage(159); break;
        default: break;
        }
        return Ends;
    }
    msbSendCommand(NetMode == nmInitialize ? cmdFileInfoRq : cmdConnKeep);
    return NoKeepAlive;
}

int LanSession::onConnectAnswer(const QByteArray &frame)
{
    if (ConnectMode == ConnectModeCode::cmTest) {
        pressDisconnect();
    } else if (NetMode == nmInitialize) {
        later(timing.beforeFileInfoMs, [this] { msbSendCommand(cmdFileInfoRq); });
    } else {
        m_modeStatus = at(frame, LanFrameLayout::UnitModeOffset);
        msbShowUnitMode();
    }
    return Ends;
}

int LanSession::onKeepAliveAnswer(const QByteArray &frame)
{
    if (mbFileInfoResult == resNoSchedule && !screenSendsSchedules()) {
        pressDisconnect();
        view().showMessage(83);
        unloadScreen();
        return Ends;
    }
    int w = cmdConnKeep;
    // A sound deletion waits for its held request as a transfer does: after a switch to
    // standby nothing else would send it, and the screen would stay locked.
    if (NetMode == nmSend || NetMode == nmReceive || NetMode == nmSoundDelete) {
        w = NoKeepAlive;
        if (!msRetryFrame.isEmpty()) {
            later(timing.retryMs, [this] {
                if (!msRetryFrame.isEmpty())
                    resendAsIs(std::exchange(msRetryFrame, {}));
            });
        }
    }
    m_modeStatus = at(frame, LanFrameLayout::UnitModeOffset);
    msbShowUnitMode();
    return w;
}

int LanSession::onDisconnectAnswer(const QByteArray &)
{
    view().showKeepAlive(false);
    tcpSock->Disconnect();
    if (mfDisconnecting)
        unload();
    return Ends;
}

// ---- schedule download ----

int LanSession::mfniCompareFileInfo(const QByteArray &block)
{
    const QByteArray type = block.mid(29, 4);
    const QByteArray edition = gState().gfSchoolMode ? QByteArrayLiteral("SCHL") : QByteArrayLiteral("DATA");
    if (type != edition && !screenSendsSchedules())
        return 90;
    if (at(block, 33) > 1)
        return 91;
    const QByteArray header = block.mid(21, 64);
    const QByteArray cached = gState().gbFileInfo.leftJustified(64, '\0', true);
    if (gfnfFileExists(programFile(QStringLiteral("QVR-NET.dat"))) && cached == header)
        return 1;
    // The cache takes the header only once the download is in place, so that a download cut
    // short is asked for again.
    m_newFileInfo = header;
    return 0;
}

bool LanSession::msbSaveScheduleChunk(const QByteArray &frame, int seq)
{
    const QByteArray payload = frame.mid(LanFrameLayout::ChunkHeaderSize);
    if (seq == 1) {
        m_downloadOffset = 0;
        QFile::remove(stagedSchedule());
        QFile::remove(stagedDatabase());
    }
    // The project database starts at byte 65,536 of the schedule file, whatever the chunks'
    // size.
    const qint64 skip = qBound<qint64>(0, 65536 - m_downloadOffset, payload.size());
    m_downloadOffset += payload.size();
    if (appendBytes(stagedSchedule(), payload) && appendBytes(stagedDatabase(), payload.mid(skip)))
        return true;
    QFile::remove(stagedSchedule());
    QFile::remove(stagedDatabase());
    return false;
}

bool LanSession::mfnfOpenNetDatabase()
{
    const QString database = programFile(QStringLiteral("QVR-NET.dat"));
    if (!replaceFile(stagedSchedule(), programFile(QStringLiteral("network.tmp"))))
        return goOnWithoutDatabase();
    if (!databaseOpens(stagedDatabase()) || !replaceFile(stagedDatabase(), database))
        return goOnWithoutDatabase();
    gsbFileInfoStore(m_newFileInfo);
    return true;
}

bool LanSession::goOnWithoutDatabase()
{
    QFile::remove(stagedSchedule());
    QFile::remove(stagedDatabase());
    QFile::remove(programFile(QStringLiteral("QVR-NET.dat")));
    if (screenSendsSchedules())
        return true;
    view().showMessage(69);
    return false;
}

void LanSession::msbReload()
{
    NetMode = nmInitialize;
    if (ActModeBack) {
        sendActMode(1);
        ActModeBack = false;
    } else {
        msbSendCommand(cmdFileInfoRq);
    }
}

// ---- keep-alive, unit mode and link events ----

void LanSession::tmrConnKeep_Timer()
{
    if (gfnsFormName(m_parentForm) == QLatin1String("frmFileMake") || NetMode == nmNone
        || ConnectMode == ConnectModeCode::cmManualBroadcast)
        gsbRunGuarded([&] { msbSendCommand(cmdConnKeep); });
}

void LanSession::tcpSock_SendComplete(const QByteArray &)
{
    gsbRunGuarded([&] {
        view().logFrame(lastSent(), true, {});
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
    });
}

void LanSession::tcpSock_ReceiveTakeTime(quint8 Command)
{
    if (Command == cmdSoundDelete)
        gsbRunGuarded([&] { msbSendCommand(cmdConnKeep); });
}

void LanSession::tcpSock_ReceiveNowOnAir(quint8 Result, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        view().logFrame(RecvData, false, QStringLiteral("ReceiveNowOnAir"));
        msRetryFrame = lastSent();
        if (Result == resAutoOnAir) {
            ActModeBack = true;
            sendActMode(0);
            return;
        }
        const qint32 remembered = NetMode;
        NetMode = nmNone;
        tmrConnKeep->start();
        hideConnecting();
        const int question = Result == resManualOnAir ? 98 : (m_modeStatus == 64 || m_modeStatus == 65) ? 153 : 99;
        const int answer = view().showMessage(question);
        if (answer == mbrYes) {
            view().showConnecting(Connecting::Show);
            NetMode = remembered;
            if (m_modeStatus == 0 || m_modeStatus == 1 || m_modeStatus == 16 || m_modeStatus == 17)
                msbSendCommand(cmdConnKeep);
            else
                sendBroadStop();
        } else if (answer == mbrNo) {
            view().showConnecting(Connecting::Show);
            msRetryFrame.clear();
            NetMode = nmChange;
            msbSendCommand(cmdConnKeep);
        } else {
            msRetryFrame.clear();
        }
    });
}

void LanSession::tcpSock_ReceiveModeChange(quint8, quint8 Result, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        view().logFrame(RecvData, false, QStringLiteral("ReceiveModeChange"));
        // A frame whose recovery failed here is not sent at a later keep-alive answer.
        msRetryFrame.clear();
        hideConnecting();
        NetMode = nmNone;
        tmrConnKeep->start();
        if (Result == resAutoOnAir)
            view().showMessage(134);
        else if (Result == resManualOnAir)
            view().showMessage(135);
        else if (Result == resRemoteOnAir)
            view().showMessage(136);
        NetMode = nmChange;
        msbSendCommand(cmdConnKeep);
    });
}

void LanSession::tcpSock_ReceiveConnectNG(quint8 Command, const QByteArray &RecvData, quint8 SubCode)
{
    gsbRunGuarded([&] {
        view().logFrame(RecvData, false, QStringLiteral("ReceiveConnectNG"));
        if (Command == cmdManualBroadcast)
            return;
        if (Command == cmdConnectAuth) {
            pressDisconnect();
            view().showMessage(94);
            unloadScreen();
            return;
        }
        view().closeMessageBox();
        hideConnecting();
        view().showLinkText(QStringLiteral("セッション数オーバーエラーのため接続できません。(0x") + lanHex(Command)
                            + QStringLiteral(" : 0xF6 - 0x") + lanHex(SubCode) + QLatin1Char(')'));
        unloadScreen();
    });
}

void LanSession::tcpSock_ReceiveDataError(qint16 Number, const QString &Description, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        view().logDataError(RecvData, Description);
        // A keep-alive answer that arrives after another request was sent is only logged.
        if (Number == LanErrorCode::leBadCommand && RecvData.size() > LanFrameLayout::CommandOffset
            && at(RecvData, LanFrameLayout::CommandOffset) == cmdConnKeep)
            return;
        tcpSock->Disconnect();
        view().closeMessageBox();
        hideConnecting();
        view().showLinkText(Description);
        if (mfDisconnecting)
            unload(); // the screen's closing waits on the session, which no answer will end now
        unloadScreen();
    });
}

void LanSession::tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode)
{
    if (mfErrorShown)
        return;
    mfErrorShown = true;
    gsbRunGuarded([&] {
        QString text = Description;
        if (Number == 10053)
            text = QStringLiteral("本体から通信が切断されました。");
        else if (Number == 10060)
            text = QStringLiteral("接続タイムアウトしました。");
        else if (Number == 10061)
            text = QStringLiteral("接続先が見つかりませんでした。");
        if (!mfDisconnecting)
            stopKeepAlive();
        view().closeMessageBox();
        hideConnecting();
        if (!mfDisconnecting && tcpSock->State() == 7) {
            if (sCode != 0)
                tcpSock->Disconnect();
            else
                pressDisconnect();
        }
        view().logLinkError(sCode, Number, text);
        view().restoreCursor();
        const bool socketError = Number == 10053 || Number == 10054 || Number == 10060 || Number == 10061;
        view().showLinkText(socketError || sCode == 0 ? text : QString::number(Number) + QStringLiteral(" : ") + text);
        if (mfDisconnecting) {
            unload();
            return;
        }
        if (m_parentForm && gfnsFormName(m_parentForm) != QLatin1String("frmSetLanConnect"))
            unloadScreen();
    });
}

void LanSession::tcpSock_Closed()
{
    // Nothing due for the link may go after it: it would only fail, as a second message.
    dropPending();
    if (mfDisconnecting) {
        // The unit ended the link before answering the disconnect: the session is over.
        gsbRunGuarded([&] { unload(); });
        return;
    }
    gsbRunGuarded([&] {
        view().restoreCursor();
        if (!view().messageBoxOpen())
            view().showMessage(86);
        unloadScreen();
    });
}

void LanSession::msbShowUnitMode() { view().showUnitMode(m_modeStatus, ConnectMode); }

void LanSession::msbActModeChange()
{
    if (!ActModeBack)
        return;
    NetMode = nmChange;
    sendActMode(1);
    ActModeBack = false;
}

void LanSession::msbBroadCancel()
{
    NetMode = nmCancel;
    sendBroadStop();
}

void LanSession::sendActMode(quint8 mode)
{
    QByteArray frame(22, '\0');
    frame[21] = char(mode);
    msbSendData(cmdActModeChange, frame);
}

void LanSession::actModeToggle()
{
    NetMode = nmChange;
    sendActMode((m_modeStatus & 0x0F) == 0 ? 1 : 0);
}

void LanSession::sendBroadStop()
{
    view().showConnecting(Connecting::Show);
    msbSendData(cmdManualBroadcast, QByteArray(25, '\0'));
}

void LanSession::msbSendTimeAdjust()
{
    const QPointer<QObject> owner = m_parentForm;
    while (NetworkActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!isLoaded() || !m_parentForm || owner != m_parentForm)
            return;
    }
    msbSendTimeAdjustAt(QDateTime::currentDateTime());
}

void LanSession::msbSendTimeAdjustAt(const QDateTime &now)
{
    QByteArray frame(29, '\0');
    frame.replace(21, 7, bcdDateTimeBytes(now));
    frame[28] = char(now.date().dayOfWeek() % 7);
    msbSendData(cmdTimeAdjust, frame);
}
