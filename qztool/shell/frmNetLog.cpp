#include "qztool/shell/frmNetLog.h"

#include "core/QvrError.h"
#include "core/WaitCursor.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlMsg.h"
#include "link/LanFrame.h"
#include "link/LanResultPolicyQz.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/QzScreenLinks.h"
#include "qztool/shell/QzSessionCodes.h"
#include "qztool/shell/QzSessionOwner.h"
#include "qztool/shell/frmMain.h"
#include "qztool/shell/mdlQzCommand.h"
#include "qztool/shell/mdlQzLog.h"
#include "qztool/shell/mdlQzNetLog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <vector>

using namespace LanCommand;
using namespace LanResult;

namespace qz {

namespace {

constexpr qint16 StateConnected = 7;
const QString DisconnectedText = QStringLiteral("本体から通信が切断されました。");

quint8 at(const QByteArray &frame, int offset) { return offset < frame.size() ? quint8(frame.at(offset)) : 0; }

QString unitAddressText()
{
    const IpBytes &ip = gQz().gbUnitIp;
    return QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
}

QString formName(QzSessionOwner *owner)
{
    QWidget *form = owner ? owner->sessionForm() : nullptr;
    if (!form)
        return {};
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

const QzMonitorLink &monitor() { return gQzLinks().monitor; }
bool monitorLoaded() { return monitor().loaded && monitor().loaded(); }
bool monitorVisible() { return monitorLoaded() && monitor().visible && monitor().visible(); }

void showCritical(const QString &text)
{
    frmMsgBox::ShowModeless(text, mbiCritical, mbbOk, mbdFirst);
}

void setIcon(int icon, bool restart)
{
    if (frmMain *main = frmMain::loaded())
        main->msbIconChange(icon, restart);
}

// The session waiting for the running one to end (gsbNetSessionOpen while connected).
struct PendingOpen {
    QPointer<QObject> form;
    QzSessionOwner *owner = nullptr;
    quint8 mode = 0;
    qint32 purpose = 0;
};

std::vector<QMetaObject::Connection> &ownerConnections()
{
    static std::vector<QMetaObject::Connection> connections;
    return connections;
}

// The owner hears the control's answers and errors after the hub (connected after it).
void attachOwner(frmNetLog *hub, QzSessionOwner &owner)
{
    for (const QMetaObject::Connection &c : ownerConnections())
        QObject::disconnect(c);
    ownerConnections().clear();
    owner.tcpSock = hub->tcpSock;
    QWidget *form = owner.sessionForm();
    QzSessionOwner *target = &owner;
    ownerConnections().push_back(QObject::connect(
        hub->tcpSock, &QVRTcpipSocket::ReceiveComplete, form,
        [target](qint32 bytesTotal, const QByteArray &data) {
            gsbRunGuarded([&] { target->tcpSock_ReceiveComplete(bytesTotal, data); });
        }));
    ownerConnections().push_back(QObject::connect(
        hub->tcpSock, &QVRTcpipSocket::Error, form,
        [target](qint16 number, const QString &description, qint32 sCode) {
            gsbRunGuarded([&] { target->tcpSock_Error(number, description, sCode); });
        }));
}

void openNow(QzSessionOwner &owner, quint8 bMode, qint32 eMode)
{
    frmNetLog *hub = frmNetLog::load();
    hub->setParentForm(&owner);
    hub->ConnectMode = bMode;
    hub->NetMode = eMode;
    // The owner is attached before the hub connects, so it hears even an error raised at once.
    attachOwner(hub, owner);
    hub->Form_Load();
    if (frmDlgConnecting *dialog = frmDlgConnecting::load())
        dialog->show();
    gsbWriteDebugLog(QStringLiteral("Load frmNetLog from ") + hub->ownerName());
}

} // namespace

void gsbNetSessionOpen(QzSessionOwner &frmForm, quint8 bMode, qint32 eMode)
{
    frmNetLog *hub = frmNetLog::load();
    if (!hub->isLoaded() || hub->Form_Unload()) {
        openNow(frmForm, bMode, eMode);
        return;
    }
    // The running session is ending with its disconnect command: the new one opens when it
    // has, so the old owner alone hears the old answer. A later open replaces a waiting one.
    static PendingOpen pending;
    static QMetaObject::Connection waiting;
    pending = {frmForm.sessionForm(), &frmForm, bMode, eMode};
    QObject::disconnect(waiting);
    waiting = QObject::connect(hub, &frmNetLog::unloaded, hub, [] {
        QObject::disconnect(waiting);
        if (pending.form)
            openNow(*pending.owner, pending.mode, pending.purpose);
    }, Qt::QueuedConnection);
}

frmNetLog::frmNetLog() : core(std::make_unique<LanResultPolicyQz>())
{
    attachLink(tcpSock, tmrConnKeep);
    connect(&core, &LanHubCore::keepAliveShown, this, &frmNetLog::showKeepAlivePicture);
    connect(&core, &LanHubCore::memoAdded, this, &frmNetLog::writeMemoRow);
    connect(cmdConnect, &QPushButton::clicked, this, &frmNetLog::cmdConnect_Click);
    connect(cmdDisconnect, &QPushButton::clicked, this, &frmNetLog::cmdDisconnect_Click);
    connect(tmrConnKeep, &QTimer::timeout, this, &frmNetLog::tmrConnKeep_Timer);
    // The hub's handlers run before those of the window that shares the control.
    connect(tcpSock, &QVRTcpipSocket::Connected, this, &frmNetLog::tcpSock_Connected);
    connect(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &frmNetLog::tcpSock_ReceiveComplete);
    connect(tcpSock, &QVRTcpipSocket::SendComplete, this, &frmNetLog::tcpSock_SendComplete);
    connect(tcpSock, &QVRTcpipSocket::ReceiveNowOnAir, this, &frmNetLog::tcpSock_ReceiveNowOnAir);
    connect(tcpSock, &QVRTcpipSocket::ReceiveModeChange, this, &frmNetLog::tcpSock_ReceiveModeChange);
    connect(tcpSock, &QVRTcpipSocket::ReceiveConnectNG, this, &frmNetLog::tcpSock_ReceiveConnectNG);
    connect(tcpSock, &QVRTcpipSocket::ReceiveDataError, this, &frmNetLog::tcpSock_ReceiveDataError);
    connect(tcpSock, &QVRTcpipSocket::Error, this, &frmNetLog::tcpSock_Error);
    connect(tcpSock, &QVRTcpipSocket::Closed, this, &frmNetLog::tcpSock_Closed);
    connect(tcpSock, &QVRTcpipSocket::UnitVersionChecked, this,
            [](bool supported) { gQz().gfProtocolVersionError = !supported; });
}

frmNetLog::~frmNetLog() = default;

QzSessionOwner *frmNetLog::ParentForm() const { return m_ownerGuard ? m_owner : nullptr; }

void frmNetLog::setParentForm(QzSessionOwner *owner)
{
    m_owner = owner;
    m_ownerGuard = owner ? owner->sessionForm() : nullptr;
}

QString frmNetLog::netModeWord() const { return gfnsNetModeWord(NetMode); }

void frmNetLog::Form_Load()
{
    const QzProgramState &state = gQz();
    resetLogWindow();
    tmrSendInterval->setInterval(timing.deferredMs);
    core.beginSession();
    ++m_session;
    tcpSock->setConnectMode(ConnectMode);
    ActModeBack = false;
    mfReRead = false;
    mfClosing = false;
    mfErrorHandled = false;
    // A refusal remembered from an earlier session must not end this one.
    mbQzSettingResult = 0;
    frmDlgConnecting::load();
    if (state.gfDebugMode)
        QDir().mkpath(QDir(state.gsAppPath).filePath(QStringLiteral("SocketLog")));
    tcpSock->setRemoteHost(unitAddressText());
    tcpSock->setRemotePort(state.glUnitPort);

    if (ParentForm()) {
        msOwnerName = formName(ParentForm());
        msbSocketLogMemo(QStringLiteral("★") + msOwnerName + QStringLiteral(" 起動"));
        msbConnect();
    } else if (state.gfDebugMode) {
        show();
        showCritical(QStringLiteral("呼び出し元フォーム未設定"));
    }
}

bool frmNetLog::Form_Unload()
{
    if (!isLoaded())
        return true;
    if (tcpSock->State() == StateConnected && !mfClosing) {
        mfClosing = true;
        msbSocketLogMemo(QStringLiteral("○") + msOwnerName + QStringLiteral(" 終了準備"));
        msbSendCommand(LanCommand::cmdDisconnect);
        return false;
    }
    core.endSession();
    ++m_session;
    tcpSock->Disconnect();
    frmDlgConnecting::unload();
    if (gQz().gfDebugMode)
        appendLogFile(QString());
    hide();
    setParentForm(nullptr);
    gsbWriteDebugLog(QStringLiteral("Unload frmNetLog (") + msOwnerName + QLatin1Char(')'));
    emit unloaded();
    return true;
}

bool frmNetLog::NetworkActive() const { return tcpSock->State() == StateConnected && !tmrConnKeep->isActive(); }

void frmNetLog::cmdConnect_Click()
{
    if (chkInitMode->isChecked())
        NetMode = nmInitialize;
    tcpSock->Connect();
}

void frmNetLog::cmdDisconnect_Click()
{
    hideConnecting();
    core.deferCommand(LanCommand::cmdDisconnect);
    chkInitMode->setEnabled(true);
}

void frmNetLog::pressDisconnect() { cmdDisconnect_Click(); }

void frmNetLog::closeSession() { Form_Unload(); }

void frmNetLog::hideConnecting()
{
    if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
        dialog->hide();
}

bool frmNetLog::ownerIsMainOrMonitor() const
{
    return msOwnerName == QLatin1String("frmMain") || msOwnerName == QLatin1String("frmMonitorQZ");
}

void frmNetLog::msbReload()
{
    NetMode = nmInitialize;
    mfReRead = true;
    if (ActModeBack) {
        gsbSendActMode(1);
        ActModeBack = false;
    } else {
        msbSendCommand(cmdQzSettingRecvRq);
    }
}

// ---- answers ----

void frmNetLog::tcpSock_Connected()
{
    gsbRunGuarded([&] {
        chkInitMode->setEnabled(false);
        chkInitMode->setChecked(false);
        QByteArray frame(22, '\0');
        frame[21] = char(ConnectMode == cmTest ? 1 : ConnectMode);
        msbSendData(cmdConnectAuth, frame);
    });
}

void frmNetLog::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    gsbRunGuarded([&] { dispatch(RecvData); });
}

void frmNetLog::tcpSock_SendComplete(const QByteArray &)
{
    gsbRunGuarded([&] { msbLogFrame(lastSent(), true); });
}

void frmNetLog::dispatch(const QByteArray &frame)
{
    msbLogFrame(frame, false);
    const quint8 command = at(frame, LanFrameLayout::CommandOffset);
    const quint8 result = at(frame, LanFrameLayout::ResultOffset);
    int w = command; // what the keep-alive rule looks at
    switch (command) {
    case cmdConnectAuth:
        if (ConnectMode == cmTest) {
            pressDisconnect();
            return;
        }
        later(timing.stepMs, [this] { afterConnectAuth(); });
        m_modeStatus = at(frame, LanFrameLayout::UnitModeOffset);
        return;
    case cmdQzSettingRecvRq:
        mbQzSettingResult = result;
        if (result != resOK)
            pressDisconnect();
        break;
    case cmdQzSettingRecv:
        onRegistrationData(frame);
        break;
    case cmdQzMonitorEntry:
        onMonitorEntryAnswer();
        break;
    case cmdActModeChange:
        if (result == resNoSchedule) {
            hideConnecting();
            msbSendCommand(cmdConnKeep);
            switch (at(frame, LanFrameLayout::DetailOffset)) {
            case 0: gfniShowMsg(83); break;
            case 3: gfniShowMsg(158); break;
            case 4: gfniShowMsg(159); break;
            default: break;
            }
            return;
        }
        msbSendCommand(NetMode == nmInitialize ? cmdQzSettingRecvRq : cmdConnKeep);
        w = 9;
        break;
    case cmdRemoteEntryRecv:
        onRemoteEntries(frame);
        break;
    case cmdConnKeep:
        if (mbQzSettingResult == resNoSchedule) {
            pressDisconnect();
            gfniShowMsg(83);
            if (QzSessionOwner *owner = ParentForm())
                owner->unloadForSession();
            return;
        }
        if (NetMode == nmSend || NetMode == nmReceive) {
            w = 9;
            if (!mbHeldFrame.isEmpty()) {
                later(timing.stepMs, [this] {
                    if (!mbHeldFrame.isEmpty())
                        core.resendAsIs(std::exchange(mbHeldFrame, {}));
                });
            }
        }
        m_modeStatus = at(frame, LanFrameLayout::UnitModeOffset);
        break;
    case LanCommand::cmdDisconnect:
        showKeepAlivePicture(false);
        tcpSock->Disconnect();
        if (mfClosing)
            Form_Unload();
        return;
    case cmdManualBroadcast:
        if (NetMode == nmSend || NetMode == nmReceive) {
            later(timing.afterStopMs, [this] { msbSendCommand(cmdConnKeep); });
            w = 9;
        }
        break;
    default:
        break;
    }
    if (LanHubCore::endsExchange(w))
        core.startKeepAlive(command, QStringLiteral("受信完了"));
}

void frmNetLog::afterConnectAuth()
{
    const bool registered = gQz().gfMonitorEntry;
    switch (NetMode) {
    case nmInitialize:
        msbSendCommand(cmdQzSettingRecvRq);
        break;
    case nmSend:
        registered ? gsbSendMonitorEntry(false) : msbSendCommand(cmdQzSettingSendRq);
        break;
    case nmReceive:
        registered ? gsbSendMonitorEntry(false) : msbSendCommand(cmdQzSettingRecvRq);
        break;
    case nmMonitorCancel:
        gsbSendMonitorEntry(false);
        break;
    case nmRemoteCheck:
        msbSendCommand(cmdRemoteEntryRecvRq);
        break;
    default:
        break;
    }
}

void frmNetLog::onRegistrationData(const QByteArray &frame)
{
    msbSendResult(cmdQzSettingRecv, resOK);
    if (!msbSaveRegData(frame)) {
        later(timing.stepMs, [this] { closeSession(); });
        return;
    }
    if (NetMode == nmInitialize) {
        if (gQz().gfMonitorUse && !mfReRead) {
            later(timing.stepMs, [] { gsbSendMonitorEntry(true); });
        } else {
            mfReRead = false;
            later(timing.stepMs, [this] { closeSession(); });
        }
    } else if (NetMode == nmReceive) {
        later(timing.stepMs, [this] { msbSendCommand(cmdRemoteEntryRecvRq); });
    }
}

void frmNetLog::onMonitorEntryAnswer()
{
    const bool registering = NetMode == nmInitialize;
    setIcon(registering ? ticEntered : ticStandby, false);
    if (monitorLoaded() && monitor().msbAddEventLog)
        monitor().msbAddEventLog(registering ? QStringLiteral("監視開始") : QStringLiteral("監視解除"), alcInfo, false,
                                 false, true, false);
    switch (NetMode) {
    case nmInitialize:
        if (monitorLoaded() && monitor().msbReadSetting)
            monitor().msbReadSetting(true);
        later(timing.stepMs, [this] { closeSession(); });
        break;
    case nmSend:
        msbSendCommand(cmdQzSettingSendRq);
        break;
    case nmReceive:
        msbSendCommand(cmdQzSettingRecvRq);
        break;
    case nmMonitorCancel:
        later(timing.stepMs, [this] { closeSession(); });
        break;
    default:
        break;
    }
}

void frmNetLog::onRemoteEntries(const QByteArray &frame)
{
    msbSendResult(cmdRemoteEntryRecv, resOK);
    const QzRegDataLink &regData = gQzLinks().regData;
    if (regData.readRemoteData)
        regData.readRemoteData(frame, NetMode == nmRemoteCheck);
    mfReRead = false;
    later(timing.stepMs, [this] { closeSession(); });
}

bool frmNetLog::msbSaveRegData(const QByteArray &frame)
{
    const QzRegDataLink &regData = gQzLinks().regData;
    try {
        if (regData.saveRegImage)
            regData.saveRegImage(frame.mid(LanFrameLayout::HeaderSize));
        return true;
    } catch (const std::exception &fault) {
        // The old image and table stay; the session ends as after a link error, without
        // the registration that would follow.
        const QvrError *known = dynamic_cast<const QvrError *>(&fault);
        const QString text = QStringLiteral("ＱＺ設定データの保存に失敗しました。")
                             + (known ? QStringLiteral("(%1)").arg(known->number()) : QString());
        gsbAppLog(text + QLatin1Char(' ') + QString::fromUtf8(fault.what()), alcError);
        if (ownerIsMainOrMonitor()) {
            reportToMonitor(text);
        } else {
            hideConnecting();
            showCritical(text);
        }
        return false;
    }
}

void frmNetLog::tmrConnKeep_Timer()
{
    if (NetMode == nmNone || ConnectMode == 16)
        gsbRunGuarded([&] { msbSendCommand(cmdConnKeep); });
}

// ---- refusals ----

void frmNetLog::tcpSock_ReceiveNowOnAir(quint8 Result, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        msbLogFrame(RecvData, false, QStringLiteral("ReceiveNowOnAir"));
        mbHeldFrame = lastSent();
        const qint32 remembered = NetMode;
        NetMode = nmNone;
        tmrConnKeep->start();
        showKeepAlivePicture(true);
        hideConnecting();
        int question = 0;
        if (Result == resAutoOnAir)
            question = at(RecvData, LanFrameLayout::DetailOffset) == 17 ? 97 : 142;
        else if (Result == resManualOnAir)
            question = 98;
        else
            question = m_modeStatus == 64 || m_modeStatus == 65 ? 153 : 99;
        const quint64 session = m_session;
        const int answer = gfniShowMsg(question);
        if (!sessionStill(session))
            return; // the session ended while the question was open
        if (answer == mbrYes) {
            if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
                dialog->show();
            NetMode = remembered;
            if (Result == resAutoOnAir) {
                ActModeBack = true;
                gsbSendActMode(0);
            } else if (m_modeStatus == 0 || m_modeStatus == 1 || m_modeStatus == 16 || m_modeStatus == 17) {
                msbSendCommand(cmdConnKeep);
            } else {
                gsbSendBroadStop();
            }
        } else if (answer == mbrNo) {
            mbHeldFrame.clear();
            later(timing.stepMs, [this] { closeSession(); });
        } else {
            mbHeldFrame.clear();
        }
    });
}

void frmNetLog::tcpSock_ReceiveModeChange(quint8, quint8 Result, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        msbLogFrame(RecvData, false, QStringLiteral("ReceiveModeChange"));
        hideConnecting();
        NetMode = nmNone;
        tmrConnKeep->start();
        showKeepAlivePicture(true);
        const quint64 session = m_session;
        gfniShowMsg(Result == resAutoOnAir ? 134 : Result == resManualOnAir ? 135 : 136);
        if (!sessionStill(session))
            return;
        NetMode = nmChange;
        msbSendCommand(LanCommand::cmdDisconnect);
    });
}

void frmNetLog::tcpSock_ReceiveConnectNG(quint8 Command, const QByteArray &RecvData, quint8 SubCode)
{
    gsbRunGuarded([&] {
        msbLogFrame(RecvData, false, QStringLiteral("ReceiveConnectNG"));
        frmMsgBox::unload();
        hideConnecting();
        mfClosing = true;
        showCritical(QStringLiteral("セッション数オーバーエラーのため接続できません。(0x") + lanHex(Command)
                     + QStringLiteral(" : 0xF6 - 0x") + lanHex(SubCode) + QLatin1Char(')'));
        Form_Unload();
    });
}

// ---- failures ----

void frmNetLog::tcpSock_ReceiveDataError(qint16 Number, const QString &Description, const QByteArray &RecvData)
{
    gsbRunGuarded([&] {
        msbLogRow(QStringLiteral("エラー"), msbSplitFrameFields(RecvData, false), Description);
        // A keep-alive answer that comes after another request was sent is of no account.
        if (Number == LanErrorCode::leBadCommand && RecvData.size() > LanFrameLayout::CommandOffset
            && at(RecvData, LanFrameLayout::CommandOffset) == cmdConnKeep)
            return;
        tcpSock->Disconnect();
        frmMsgBox::unload();
        hideConnecting();
        const quint64 session = m_session;
        showCritical(Description);
        if (!sessionStill(session) || mfErrorHandled)
            return;
        // The session ends as after a link error, and the owner hears of it through its error
        // handler, so the window or menu that waits for the session is usable again.
        handleLinkError(Number, Description, 0, false);
        emit tcpSock->Error(Number, Description, 0);
    });
}

void frmNetLog::tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode)
{
    if (mfErrorHandled || !isLoaded())
        return;
    gsbRunGuarded([&] { handleLinkError(Number, Description, sCode, true); });
}

void frmNetLog::handleLinkError(qint16 Number, const QString &Description, qint32 sCode, bool showBox)
{
    mfErrorHandled = true;
    QString text = Description;
    if (Number == 10053)
        text = DisconnectedText;
    else if (Number == 10060)
        text = QStringLiteral("接続タイムアウトしました。");
    else if (Number == 10061)
        text = QStringLiteral("接続先が見つかりませんでした。");
    QzProgramState &state = gQz();
    if (msOwnerName != QLatin1String("frmMonitorQZ"))
        state.gfMonitorEntry = false;
    if (!mfClosing)
        core.stopKeepAlive();
    if (showBox) {
        frmMsgBox::unload();
        hideConnecting();
    }
    msbLogRow(QStringLiteral("エラー"),
              NetLogFields{QString::number(sCode), QString::number(Number), sCode, Number, QStringLiteral(" "),
                           QStringLiteral(" ")},
              text);
    restoreNormalCursor();
    if (tcpSock->State() == StateConnected)
        pressDisconnect();
    const quint64 session = m_session;
    if (ownerIsMainOrMonitor()) {
        reportToMonitor(text);
    } else if (showBox) {
        if (ConnectMode != cmTest) {
            const bool entryFailed = lastSent().size() >= LanFrameLayout::HeaderSize
                                     && lanCommandOf(lastSent()) == cmdQzMonitorEntry;
            if (state.gfMonitorUse && entryFailed && monitor().msbEventErrRetry)
                monitor().msbEventErrRetry(text, false);
            else
                gsbAppLog(text, alcError);
        }
        const bool socketError = Number == 10053 || Number == 10054 || Number == 10060 || Number == 10061;
        showCritical(socketError || sCode == 0 ? text : QString::number(Number) + QStringLiteral(" : ") + text);
    }
    if (sessionStill(session))
        Form_Unload();
}

// The monitor's error state (with its pop-up), then the monitor or the menu usable again.
void frmNetLog::reportToMonitor(const QString &text)
{
    const QzMonitorLink &link = monitor();
    if (!monitorLoaded() && link.loadHidden)
        link.loadHidden();
    if (link.msbEventErrRetry)
        link.msbEventErrRetry(text, true);
    if (monitorVisible()) {
        if (link.setEnabled)
            link.setEnabled(true);
    } else if (frmMain *main = frmMain::loaded()) {
        main->msbEnablePopupMenu(true);
    }
}

void frmNetLog::tcpSock_Closed()
{
    gsbRunGuarded([&] {
        if (mfClosing) {
            // The unit ended the link before answering the disconnect: the session is over.
            Form_Unload();
            return;
        }
        restoreNormalCursor();
        if (msOwnerName == QLatin1String("frmMain")) {
            if (!monitorLoaded() && monitor().loadHidden)
                monitor().loadHidden();
            if (monitor().msbEventErrRetry)
                monitor().msbEventErrRetry(DisconnectedText, true);
        } else if (!frmMsgBox::isLoaded()) {
            gfniShowMsg(86);
        }
        gQz().gfMonitorEntry = false;
        setIcon(ticError, gQz().gfMonitorUse);
    });
}

// ---- log ----

void frmNetLog::msbSocketLogMemo(const QString &sLogText)
{
    if (gQz().gfDebugMode)
        appendLogFile(sLogText);
}

void frmNetLog::msbLogFrame(const QByteArray &frame, bool sent, const QString &eventText)
{
    if (!gQz().gfDebugMode)
        return;
    msbLogRow(sent ? QStringLiteral("送信==>") : QStringLiteral("<--受信"), msbSplitFrameFields(frame, sent),
              gfnsFrameDetail(frame, sent, eventText));
}

void frmNetLog::msbLogRow(const QString &direction, const NetLogFields &fields, const QString &detail)
{
    if (!gQz().gfDebugMode)
        return;
    writeLogRow(direction, fields, detail);
    gsbWriteDebugLog(direction + QLatin1Char(' ') + fields.command + QLatin1Char(' ') + fields.commandName
                     + QLatin1Char(' ') + detail);
}

} // namespace qz
