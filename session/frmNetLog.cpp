#include "session/frmNetLog.h"

#include "core/Cp932.h"
#include "core/FormLoaded.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/UpDownBuddy.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlCodec.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlInput.h"
#include "core/mdlLocalSetting.h"
#include "core/mdlMsg.h"
#include "link/LanFrame.h"
#include "platform/Database.h"
#include "session/NetStatusStrip.h"
#include "session/mdlNetLog.h"
#include "session/mdlNetwork.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

using namespace LanCommand;
using namespace LanResult;
using namespace NetModeCode;

namespace {

quint8 at(const QByteArray &frame, int offset) { return offset < frame.size() ? quint8(frame.at(offset)) : 0; }

QString programFile(const QString &name) { return QDir(gState().gsAppPath).filePath(name); }

bool appendBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size();
}

} // namespace

QString gfnsFormName(const QWidget *form)
{
    if (!form)
        return {};
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

frmNetLog::frmNetLog() : LanHubWindow(std::make_unique<LanResultPolicyPc>())
{
    connect(tmrConnKeep, &QTimer::timeout, this, &frmNetLog::tmrConnKeep_Timer);
    // The hub's handlers run before those of the screen that shares the control.
    connect(tcpSock, &QVRTcpipSocket::Connected, this, &frmNetLog::tcpSock_Connected);
    connect(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &frmNetLog::tcpSock_ReceiveComplete);
    connect(tcpSock, &QVRTcpipSocket::SendComplete, this, &frmNetLog::tcpSock_SendComplete);
    connect(tcpSock, &QVRTcpipSocket::ReceiveNowOnAir, this, &frmNetLog::tcpSock_ReceiveNowOnAir);
    connect(tcpSock, &QVRTcpipSocket::ReceiveModeChange, this, &frmNetLog::tcpSock_ReceiveModeChange);
    connect(tcpSock, &QVRTcpipSocket::ReceiveTakeTime, this, &frmNetLog::tcpSock_ReceiveTakeTime);
    connect(tcpSock, &QVRTcpipSocket::ReceiveConnectNG, this, &frmNetLog::tcpSock_ReceiveConnectNG);
    connect(tcpSock, &QVRTcpipSocket::ReceiveDataError, this, &frmNetLog::tcpSock_ReceiveDataError);
    connect(tcpSock, &QVRTcpipSocket::Error, this, &frmNetLog::tcpSock_Error);
    connect(tcpSock, &QVRTcpipSocket::Closed, this, &frmNetLog::tcpSock_Closed);
    connect(tcpSock, &QVRTcpipSocket::StateChange, this, &frmNetLog::tcpSock_StateChange);
}

frmNetLog::~frmNetLog() = default;

QString frmNetLog::netModeWord() const { return gfnsNetModeWord(NetMode); }

void frmNetLog::Form_Load()
{
    resetLogWindow(timing.deferredMs);
    ++m_session;
    m_loaded = true;
    NetMode = nmInitialize;
    tcpSock->setConnectMode(ConnectMode);
    ActModeBack = false;
    mfDisconnecting = false;
    mfErrorShown = false;

    tcpSock->setDebugMode(gState().gfDebugMode && gfnfNetFrameDumpChecked());

    frmDlgConnecting::load();
    if (gState().gfDebugMode)
        QDir().mkpath(programFile(QStringLiteral("SocketLog")));
    tcpSock->setRemoteHost(gfnsUnitIpAddress());
    tcpSock->setRemotePort(gState().glUnitPort);

    if (m_parentForm) {
        msbSocketLogMemo(QStringLiteral("★") + gfnsFormName(m_parentForm) + QStringLiteral(" 起動"));
        msbConnect();
    } else if (gState().gfDebugMode) {
        show();
        frmMsgBox::ShowModeless(QStringLiteral("呼び出し元フォーム未設定"), mbiCritical, mbbOk, mbdFirst);
    }
}

bool frmNetLog::Form_Unload()
{
    if (!m_loaded)
        return true;
    if (tcpSock->State() == 7 && !mfDisconnecting) {
        msbSocketLogMemo(QStringLiteral("☆") + gfnsFormName(m_parentForm) + QStringLiteral(" 終了"));
        mfDisconnecting = true;
        msbSendCommand(LanCommand::cmdDisconnect);
        return false;
    }
    m_loaded = false;
    ++m_session;
    tmrConnKeep->stop();
    tmrSendInterval->stop();
    tcpSock->Disconnect();
    frmDlgConnecting::unload();
    if (gState().gfDebugMode)
        appendLogFile(QString());
    gsbHideStrip();
    hide();
    m_parentForm = nullptr;
    mbSendData = QByteArray(1, '\0');
    emit unloaded();
    return true;
}

void frmNetLog::pressDisconnect() { cmdDisconnect->click(); }

void frmNetLog::later(int ms, std::function<void()> action)
{
    const quint64 session = m_session;
    QTimer::singleShot(ms, this, [this, session, action = std::move(action)] {
        if (m_loaded && session == m_session)
            gsbRunGuarded(action);
    });
}

void frmNetLog::unloadScreen()
{
    // Closed once the handler has returned, so the screen's closing does not run inside the
    // link control's event.
    if (QWidget *screen = m_parentForm.data())
        QMetaObject::invokeMethod(screen, "close", Qt::QueuedConnection);
}

bool frmNetLog::screenSendsSchedules() const
{
    const QString name = gfnsFormName(m_parentForm);
    return name == QLatin1String("frmFileMake") || name == QLatin1String("frmNetSendReceive");
}

// ---- start-up and dispatcher ----

void frmNetLog::tcpSock_Connected()
{
    gsbRunGuarded([&] {
        chkInitMode->setEnabled(false);
        chkInitMode->setChecked(false);
        QByteArray frame(22, '\0');
        frame[21] = char(ConnectMode == ConnectModeCode::cmTest ? 1 : ConnectMode);
        msbSendData(cmdConnectAuth, frame);
    });
}

void frmNetLog::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    gsbRunGuarded([&] { dispatch(RecvData); });
}

void frmNetLog::dispatch(const QByteArray &frame)
{
    msbLogFrame(frame, false, {});
    const quint8 command = at(frame, LanFrameLayout::CommandOffset);
    const quint8 result = at(frame, LanFrameLayout::ResultOffset);
    int w = command;
    switch (command) {
    case cmdScheduleRecv:
        if (NetMode == nmInitialize && !onScheduleChunk(frame))
            return;
        break;
    case cmdScheduleSend:
    case cmdScheduleSendYear:
    case cmdSoundSend:
        if (at(mbSendData, LanFrameLayout::ChunkFlagOffset) == LanChunkFlag::cfMore)
            w = 9;
        break;
    case cmdSoundRecvRq:
        if (result == resNoSchedule)
            w = 0x0A;
        break;
    case cmdRemoteLogRecvRq:
    case cmdRemoteLogRecv:
        if (result == resRemoteOnAir || result == resNoSchedule)
            w = 0x0A;
        break;
    case cmdTodayRecvRq:
        if (result == resNoSchedule) {
            if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
                dialog->hide();
            NetMode = nmNone;
            msbSendCommand(cmdConnKeep);
            gfniShowMsg(159);
            unloadScreen();
            return;
        }
        break;
    case cmdManualBroadcast:
        if (ConnectMode == ConnectModeCode::cmManualBroadcast) {
        } else if (NetMode == nmSend || NetMode == nmReceive) {
            later(timing.afterStopMs, [this] { msbSendCommand(cmdConnKeep); });
            w = 9;
        } else if (NetMode == nmCancel) {
            later(timing.cancelMs, [this] {
                NetMode = nmChange;
                msbSendCommand(cmdConnKeep);
            });
        }
        break;
    case cmdFileInfoRq:
        mbFileInfoResult = result;
        break;
    case cmdFileInfo:
        if (NetMode == nmInitialize && !onFileInfo(frame))
            return;
        break;
    case cmdActModeChange:
        if (result == resNoSchedule) {
            if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
                dialog->hide();
            msbSendCommand(cmdConnKeep);
            switch (at(frame, LanFrameLayout::DetailOffset)) {
            case 0: gfniShowMsg(83); break;
            case 3: gfniShowMsg(158); break;
            case 4: gfniShowMsg(159); break;
            default: break;
            }
            return;
        }
        msbSendCommand(NetMode == nmInitialize ? cmdFileInfoRq : cmdConnKeep);
        w = 9;
        break;
    case cmdConnectAuth:
        if (ConnectMode == ConnectModeCode::cmTest) {
            pressDisconnect();
        } else if (NetMode == nmInitialize) {
            later(timing.beforeFileInfoMs, [this] { msbSendCommand(cmdFileInfoRq); });
        } else {
            m_modeStatus = at(frame, LanFrameLayout::UnitModeOffset);
            msbShowUnitMode();
        }
        return;
    case cmdConnKeep:
        if (mbFileInfoResult == resNoSchedule && !screenSendsSchedules()) {
            pressDisconnect();
            gfniShowMsg(83);
            unloadScreen();
            return;
        }
        if (NetMode == nmSend || NetMode == nmReceive) {
            w = 9;
            if (!msRetryFrame.isEmpty()) {
                later(timing.retryMs, [this] {
                    if (msRetryFrame.isEmpty())
                        return;
                    mbSendData = msRetryFrame;
                    msRetryFrame.clear();
                    tcpSock->SendBytes(mbSendData);
                });
            }
        }
        m_modeStatus = at(frame, LanFrameLayout::UnitModeOffset);
        msbShowUnitMode();
        break;
    case LanCommand::cmdDisconnect:
        imgConnKeep->setPixmap(ilsConnKeep[1]);
        tcpSock->Disconnect();
        if (mfDisconnecting)
            Form_Unload();
        return;
    default:
        break;
    }
    switch (w & 0x0F) {
    case 0x4:
    case 0x5:
    case 0xA:
    case 0xB:
    case 0xC:
        startKeepAlive(command, QStringLiteral("受信完了"));
        break;
    default:
        break;
    }
}

bool frmNetLog::onFileInfo(const QByteArray &frame)
{
    msbSendResult(cmdFileInfo, resOK);
    if (mbFileInfoResult == resNoSchedule) {
        deferCommand(cmdConnKeep);
        return true;
    }
    switch (mfniCompareFileInfo(frame)) {
    case 0:
        deferCommand(cmdScheduleRecvRq);
        return true;
    case 1:
        deferCommand(cmdConnKeep);
        return true;
    case 90:
        pressDisconnect();
        gfniShowMsg(84);
        unloadScreen();
        return false;
    default:
        pressDisconnect();
        gfniShowMsg(85);
        unloadScreen();
        return false;
    }
}

bool frmNetLog::onScheduleChunk(const QByteArray &frame)
{
    const int seq = at(frame, 21) + 256 * at(frame, 22);
    const bool last = at(frame, LanFrameLayout::ChunkFlagOffset) == LanChunkFlag::cfLast;
    msbSendResultSeq(cmdScheduleRecv, resOK, qint16(seq), last);
    msbSaveScheduleChunk(frame, seq, last);
    if (!last)
        return true;
    if (!mfnfOpenNetDatabase()) {
        unloadScreen();
        return false;
    }
    deferCommand(cmdConnKeep);
    return true;
}

int frmNetLog::mfniCompareFileInfo(const QByteArray &block)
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
    gsbFileInfoStore(header);
    return 0;
}

void frmNetLog::msbSaveScheduleChunk(const QByteArray &frame, int seq, bool last)
{
    const QString network = programFile(QStringLiteral("network.tmp"));
    const QString temp = programFile(QStringLiteral("TempNET.dat"));
    const QByteArray payload = frame.mid(LanFrameLayout::ChunkHeaderSize);
    if (seq == 1) {
        m_downloadFailed = false;
        m_downloadOffset = 0;
        QFile::remove(network);
        QFile::remove(temp);
    }
    if (!appendBytes(network, payload))
        m_downloadFailed = true;
    // The project database starts at byte 65,536 of the schedule file, whatever the chunks'
    // size.
    const qint64 skip = qBound<qint64>(0, 65536 - m_downloadOffset, payload.size());
    m_downloadOffset += payload.size();
    if (!appendBytes(temp, payload.mid(skip)))
        m_downloadFailed = true;
    if (!last)
        return;
    const QString database = programFile(QStringLiteral("QVR-NET.dat"));
    QFile::remove(database);
    // A download that could not be written whole never becomes the session's database.
    if (m_downloadFailed || !QFile::rename(temp, database))
        QFile::remove(temp);
}

bool frmNetLog::mfnfOpenNetDatabase()
{
    const QString path = programFile(QStringLiteral("QVR-NET.dat"));
    bool opened = false;
    if (gfnfFileExists(path)) {
        try {
            Database db(path, Database::Mode::ReadOnly);
            db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            opened = true;
        } catch (const std::exception &) {
            opened = false;
        }
    }
    if (opened)
        return true;
    QFile::remove(path);
    if (screenSendsSchedules())
        return true;
    gfniShowMsg(69);
    return false;
}

void frmNetLog::msbReload()
{
    NetMode = nmInitialize;
    if (ActModeBack) {
        gsbSendActMode(1);
        ActModeBack = false;
    } else {
        msbSendCommand(cmdFileInfoRq);
    }
}

// ---- keep-alive, unit mode and link events ----

void frmNetLog::tmrConnKeep_Timer()
{
    if (gfnsFormName(m_parentForm) == QLatin1String("frmFileMake") || NetMode == nmNone
        || ConnectMode == ConnectModeCode::cmManualBroadcast)
        gsbRunGuarded([&] { msbSendCommand(cmdConnKeep); });
}

void frmNetLog::tcpSock_SendComplete(const QByteArray &)
{
    gsbRunGuarded([&] {
        msbLogFrame(mbSendData, true, {});
        const quint8 command = at(mbSendData, LanFrameLayout::CommandOffset);
        bool start = false;
        switch (command) {
        case cmdScheduleRecv:
        case cmdSoundRecv:
        case cmdRemoteLogRecv:
            start = mfLastChunk;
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

void frmNetLog::tcpSock_ReceiveTakeTime(quint8 Command)
{
    if (Command == cmdSoundDelete)
        gsbRunGuarded([&] { msbSendCommand(cmdConnKeep); });
}

void frmNetLog::tcpSock_ReceiveNowOnAir(quint8 Result, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        msbLogFrame(RecvData, false, QStringLiteral("ReceiveNowOnAir"));
        msRetryFrame = mbSendData;
        if (Result == resAutoOnAir) {
            ActModeBack = true;
            gsbSendActMode(0);
            return;
        }
        const qint32 remembered = NetMode;
        NetMode = nmNone;
        tmrConnKeep->start();
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        const int question = Result == resManualOnAir ? 98 : (m_modeStatus == 64 || m_modeStatus == 65) ? 153 : 99;
        const int answer = gfniShowMsg(question);
        if (answer == mbrYes) {
            if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
                dialog->show();
            NetMode = remembered;
            if (m_modeStatus == 0 || m_modeStatus == 1 || m_modeStatus == 16 || m_modeStatus == 17)
                msbSendCommand(cmdConnKeep);
            else
                gsbSendBroadStop();
        } else if (answer == mbrNo) {
            if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
                dialog->show();
            msRetryFrame.clear();
            NetMode = nmChange;
            msbSendCommand(cmdConnKeep);
        } else {
            msRetryFrame.clear();
        }
    });
}

void frmNetLog::tcpSock_ReceiveModeChange(quint8, quint8 Result, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        msbLogFrame(RecvData, false, QStringLiteral("ReceiveModeChange"));
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        NetMode = nmNone;
        tmrConnKeep->start();
        if (Result == resAutoOnAir)
            gfniShowMsg(134);
        else if (Result == resManualOnAir)
            gfniShowMsg(135);
        else if (Result == resRemoteOnAir)
            gfniShowMsg(136);
        NetMode = nmChange;
        msbSendCommand(cmdConnKeep);
    });
}

void frmNetLog::tcpSock_ReceiveConnectNG(quint8 Command, const QByteArray &RecvData, quint8 SubCode)
{
    gsbRunGuarded([&] {
        msbLogFrame(RecvData, false, QStringLiteral("ReceiveConnectNG"));
        if (Command == cmdManualBroadcast)
            return;
        if (Command == cmdConnectAuth) {
            pressDisconnect();
            gfniShowMsg(94);
            unloadScreen();
            return;
        }
        frmMsgBox::unload();
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        frmMsgBox::ShowModeless(QStringLiteral("セッション数オーバーエラーのため接続できません。(0x") + lanHex(Command)
                                    + QStringLiteral(" : 0xF6 - 0x") + lanHex(SubCode) + QLatin1Char(')'),
                                mbiCritical, mbbOk, mbdFirst);
        unloadScreen();
    });
}

void frmNetLog::tcpSock_ReceiveDataError(qint16 Number, const QString &Description, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        writeLogRow(QStringLiteral("エラー"), msbSplitFrameFields(RecvData, false), Description);
        if (Number == LanErrorCode::leBadCommand && at(RecvData, LanFrameLayout::CommandOffset) == cmdConnKeep
            && RecvData.size() > LanFrameLayout::CommandOffset)
            return;
        tcpSock->Disconnect();
        frmMsgBox::unload();
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        frmMsgBox::ShowModeless(Description, mbiCritical, mbbOk, mbdFirst);
        if (mfDisconnecting)
            Form_Unload(); // the screen's closing waits on the hub, which no answer will end now
        unloadScreen();
    });
}

void frmNetLog::tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode)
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
        frmMsgBox::unload();
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        if (!mfDisconnecting && tcpSock->State() == 7) {
            if (sCode != 0)
                tcpSock->Disconnect();
            else
                pressDisconnect();
        }
        writeLogRow(QStringLiteral("エラー"),
                    NetLogFields{QString::number(sCode), QString::number(Number), sCode, Number, QStringLiteral(" "),
                                 QStringLiteral(" ")},
                    text);
        gsbRestoreStripCursor();
        const bool socketError = Number == 10053 || Number == 10054 || Number == 10060 || Number == 10061;
        frmMsgBox::ShowModeless(socketError || sCode == 0 ? text : QString::number(Number) + QStringLiteral(" : ") + text,
                                mbiCritical, mbbOk, mbdFirst);
        if (mfDisconnecting) {
            Form_Unload();
            return;
        }
        if (!m_parentForm)
            return;
        if (gfnsFormName(m_parentForm) != QLatin1String("frmSetLanConnect"))
            unloadScreen();
    });
}

void frmNetLog::tcpSock_Closed()
{
    if (mfDisconnecting) {
        // The unit ended the link before answering the disconnect: the session is over.
        gsbRunGuarded([&] { Form_Unload(); });
        return;
    }
    gsbRunGuarded([&] {
        gsbRestoreStripCursor();
        if (!frmMsgBox::isLoaded())
            gfniShowMsg(86);
        unloadScreen();
    });
}

void frmNetLog::tcpSock_StateChange(qint16 State)
{
    if (const NetStatusStrip *strip = gNetStatusStrip(); strip && strip->lblUpdateTime)
        strip->lblUpdateTime->setToolTip(lblStateSock->text());
    gsbShowConnectState(State);
}

void frmNetLog::msbShowUnitMode() { gsbShowUnitModeStrip(m_modeStatus, ConnectMode); }

void frmNetLog::msbActModeChange()
{
    if (!ActModeBack)
        return;
    NetMode = nmChange;
    gsbSendActMode(1);
    ActModeBack = false;
}

void frmNetLog::msbBroadCancel()
{
    NetMode = nmCancel;
    gsbSendBroadStop();
}

void frmNetLog::msbSendTimeAdjust()
{
    const quint64 session = m_session;
    while (NetworkActive()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!m_loaded || session != m_session || !m_parentForm)
            return;
    }
    msbSendTimeAdjustAt(QDateTime::currentDateTime());
}

void frmNetLog::msbSendTimeAdjustAt(const QDateTime &now)
{
    QByteArray frame(29, '\0');
    frame.replace(21, 7, bcdDateTimeBytes(now));
    frame[28] = char(now.date().dayOfWeek() % 7);
    msbSendData(cmdTimeAdjust, frame);
}

// ---- log window ----

void frmNetLog::msbSocketLogMemo(const QString &sLogText)
{
    if (gState().gfDebugMode)
        appendLogFile(sLogText);
}

void frmNetLog::msbLogFrame(const QByteArray &frame, bool sent, const QString &eventText)
{
    if (!gState().gfDebugMode)
        return;
    writeLogRow(sent ? QStringLiteral("送信==>") : QStringLiteral("<--受信"), msbSplitFrameFields(frame, sent),
                gfnsFrameDetail(frame, sent, eventText));
}
