#include "qztool/shell/QzSession.h"

#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "platform/MsgBoxCodes.h"
#include "link/LanFrame.h"
#include "link/LanResultPolicyQz.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/QzScreenLinks.h"
#include "qztool/shell/QzSessionOwner.h"
#include "qztool/shell/mdlQzCommand.h"
#include "qztool/shell/mdlQzLog.h"


using namespace LanCommand;
using namespace LanResult;

namespace qz {

namespace {

const QString DisconnectedText = QStringLiteral("本体から通信が切断されました。");

QzSession *g_current = nullptr;

quint8 at(const QByteArray &frame, int offset) { return offset < frame.size() ? quint8(frame.at(offset)) : 0; }

QString unitAddressText()
{
    const IpBytes &ip = gQz().gbUnitIp;
    return QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
}

const QzMonitorLink &monitor() { return gQzLinks().monitor; }
bool monitorLoaded() { return monitor().loaded && monitor().loaded(); }
bool monitorVisible() { return monitorLoaded() && monitor().visible && monitor().visible(); }

} // namespace

QzSession::QzSession(QObject *parent) : LanSessionCore(std::make_unique<LanResultPolicyQz>(), parent)
{
    g_current = this;
    connect(tcpSock, &QVRTcpipSocket::UnitVersionChecked, this,
            [](bool supported) { gQz().gfProtocolVersionError = !supported; });
    connect(tcpSock, &QVRTcpipSocket::SendComplete, this, [this](const QByteArray &frame) { m_ack.frameSent(frame); });
}

QzSession::~QzSession()
{
    if (g_current == this)
        g_current = nullptr;
}

QzSession *QzSession::current() { return g_current; }

// ---- opening ----

void QzSession::open(QzSessionOwner &owner, quint8 bMode, qint32 eMode)
{
    if (!isLoaded() || unload()) {
        openNow(owner, bMode, eMode);
        return;
    }
    // The running session is ending with its disconnect command: the new one opens when it
    // has, so the old owner alone hears the old answer. A later open replaces a waiting one.
    m_pending = {owner.sessionForm(), &owner, bMode, eMode};
    disconnect(m_waiting);
    m_waiting = connect(this, &LanSessionCore::unloaded, this, [this] {
        disconnect(m_waiting);
        if (m_pending.form)
            openNow(*m_pending.owner, m_pending.mode, m_pending.purpose);
    }, Qt::QueuedConnection);
}

void QzSession::openNow(QzSessionOwner &owner, quint8 bMode, qint32 eMode)
{
    setParentForm(&owner);
    ConnectMode = bMode;
    NetMode = eMode;
    // The owner is attached before the session connects, so it hears even an error raised at once.
    attachOwner(owner);
    load();
    view().showConnecting(LanSessionView::Connecting::Show);
    gsbWriteDebugLog(QStringLiteral("Load frmNetLog from ") + ownerName());
}

// The owner hears the control's answers, errors and close after the session (connected after
// it), except what the unit still owed a session that is ending.
void QzSession::attachOwner(QzSessionOwner &owner)
{
    for (const QMetaObject::Connection &c : m_ownerConnections)
        disconnect(c);
    m_ownerConnections.clear();
    owner.tcpSock = tcpSock;
    QObject *form = owner.sessionForm();
    QzSessionOwner *target = &owner;
    m_ownerConnections.push_back(connect(tcpSock, &QVRTcpipSocket::ReceiveComplete, form,
                                         [this, form, target](qint32 bytesTotal, const QByteArray &data) {
                                             if (!eventSetAside())
                                                 gsbRunGuarded(form, [&] { target->tcpSock_ReceiveComplete(bytesTotal, data); });
                                         }));
    m_ownerConnections.push_back(connect(tcpSock, &QVRTcpipSocket::Error, form,
                                         [this, form, target](qint16 number, const QString &description, qint32 sCode) {
                                             if (!eventSetAside())
                                                 gsbRunGuarded(form, [&] { target->tcpSock_Error(number, description, sCode); });
                                         }));
    m_ownerConnections.push_back(connect(tcpSock, &QVRTcpipSocket::Closed, form, [form, target] {
        gsbRunGuarded(form, [&] { target->tcpSock_Closed(); });
    }));
}

QzSessionOwner *QzSession::ParentForm() const { return m_ownerGuard ? m_owner : nullptr; }

void QzSession::setParentForm(QzSessionOwner *owner)
{
    m_owner = owner;
    m_ownerGuard = owner ? owner->sessionForm() : nullptr;
}

// ---- what sets this session apart ----

LanSessionCore::Settings QzSession::settings() const
{
    const QzProgramState &state = gQz();
    return {unitAddressText(), quint16(state.glUnitPort), state.gfDebugMode, state.gsAppPath, timing.deferredMs};
}

QString QzSession::currentOwnerName() const
{
    QzSessionOwner *owner = ParentForm();
    const QObject *form = owner ? owner->sessionForm() : nullptr;
    if (!form)
        return {};
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className()) : form->objectName();
}

void QzSession::resetForLoad()
{
    mfReRead = false;
    // A refusal remembered from an earlier session must not end this one.
    mbQzSettingResult = 0;
}

void QzSession::releaseAtUnload()
{
    m_ack.drop();
    setParentForm(nullptr);
    gsbWriteDebugLog(QStringLiteral("Unload frmNetLog (") + ownerName() + QLatin1Char(')'));
}

quint8 QzSession::startUpRequest() const { return cmdQzSettingRecvRq; }

QString QzSession::closingMemo() const { return QStringLiteral("○") + ownerName() + QStringLiteral(" 終了準備"); }

// A refused mode change ends the adapter tool's session.
quint8 QzSession::afterRefusedModeChange() const { return LanCommand::cmdDisconnect; }

// The re-read goes on, and its end closes the session: a keep-alive's answer would leave the
// session open with its owner waiting.
quint8 QzSession::afterRefusedSwitchBack() const { return startUpRequest(); }

bool QzSession::ownerIsMainOrMonitor() const
{
    return ownerName() == QLatin1String("frmMain") || ownerName() == QLatin1String("frmMonitorQZ");
}

void QzSession::closeSessionLater()
{
    later(timing.stepMs, [this] { unload(); });
}

void QzSession::msbReload()
{
    mfReRead = true;
    LanSessionCore::msbReload();
}

// ---- answers ----

void QzSession::dispatch(const QByteArray &frame)
{
    view().logFrame(frame, false, {});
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
        setModeStatus(frame);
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
        w = onModeChangeAnswer(frame);
        break;
    case cmdRemoteEntryRecv:
        onRemoteEntries(frame);
        break;
    case cmdConnKeep:
        if (mbQzSettingResult == resNoSchedule) {
            pressDisconnect();
            view().showMessage(83);
            if (QzSessionOwner *owner = ParentForm())
                owner->unloadForSession();
            return;
        }
        w = onKeepAliveAnswer(frame, timing.stepMs);
        break;
    case LanCommand::cmdDisconnect:
        onDisconnectAnswer(frame);
        return;
    case cmdManualBroadcast:
        if (keepAliveAfterStop(timing.afterStopMs))
            w = NoKeepAlive;
        break;
    default:
        break;
    }
    applyKeepAliveRule(command, w);
}

void QzSession::afterConnectAuth()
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

void QzSession::onRegistrationData(const QByteArray &frame)
{
    // The data is kept once the acknowledgement has gone out, and the pause before the next
    // request counts from there.
    m_ack.send(*this, cmdQzSettingRecv, [this, frame] { afterRegistrationAcknowledged(frame); });
}

void QzSession::afterRegistrationAcknowledged(const QByteArray &frame)
{
    if (!msbSaveRegData(frame)) {
        closeSessionLater();
        return;
    }
    if (NetMode == nmInitialize) {
        if (gQz().gfMonitorUse && !mfReRead) {
            later(timing.stepMs, [] { gsbSendMonitorEntry(true); });
        } else {
            mfReRead = false;
            closeSessionLater();
        }
    } else if (NetMode == nmReceive) {
        later(timing.stepMs, [this] { msbSendCommand(cmdRemoteEntryRecvRq); });
    }
}

void QzSession::onMonitorEntryAnswer()
{
    const bool registering = NetMode == nmInitialize;
    tray().showTrayIcon(registering ? ticEntered : ticStandby, false);
    if (monitorLoaded() && monitor().msbAddEventLog)
        monitor().msbAddEventLog(registering ? QStringLiteral("監視開始") : QStringLiteral("監視解除"), alcInfo, false,
                                 false, true, false);
    switch (NetMode) {
    case nmInitialize:
        if (monitorLoaded() && monitor().msbReadSetting)
            monitor().msbReadSetting(true);
        closeSessionLater();
        break;
    case nmSend:
        msbSendCommand(cmdQzSettingSendRq);
        break;
    case nmReceive:
        msbSendCommand(cmdQzSettingRecvRq);
        break;
    case nmMonitorCancel:
        closeSessionLater();
        break;
    default:
        break;
    }
}

void QzSession::onRemoteEntries(const QByteArray &frame)
{
    msbSendResult(cmdRemoteEntryRecv, resOK);
    const QzRegDataLink &regData = gQzLinks().regData;
    mfRemoteStored = msbStoreReceived([&] {
        if (regData.readRemoteData)
            regData.readRemoteData(frame, NetMode == nmRemoteCheck);
    });
    mfReRead = false;
    closeSessionLater();
}

bool QzSession::msbSaveRegData(const QByteArray &frame)
{
    const QzRegDataLink &regData = gQzLinks().regData;
    return msbStoreReceived([&] {
        if (regData.saveRegImage)
            regData.saveRegImage(frame.mid(LanFrameLayout::HeaderSize));
    });
}

bool QzSession::msbStoreReceived(const std::function<void()> &store)
{
    try {
        store();
        return true;
    } catch (const std::exception &fault) {
        // The old image and tables stay; the session ends as after a link error, without
        // what would follow. A write the disk or another program refused is told by its cause;
        // the internal cancel comes from a store that has told its fault itself.
        const bool told = dynamic_cast<const InternalCancel *>(&fault) || tellRefusedWrite(std::current_exception());
        const QvrError *known = dynamic_cast<const QvrError *>(&fault);
        const QString text = QStringLiteral("ＱＺ設定データの保存に失敗しました。")
                             + (known ? QStringLiteral("(%1)").arg(known->number()) : QString());
        gsbAppLog(text + QLatin1Char(' ') + QString::fromUtf8(fault.what()), alcError);
        hideConnecting();
        if (ownerIsMainOrMonitor())
            reportToMonitor(text);
        else if (!told)
            view().showLinkText(text);
        return false;
    }
}

// ---- refusals ----

void QzSession::onSessionRefused(quint8 command, quint8 subCode)
{
    // The session ends with the refusal: no disconnect command is sent.
    mfDisconnecting = true;
    QzSessionOwner *owner = ParentForm();
    const QPointer<QObject> form = owner ? owner->sessionForm() : nullptr;
    const bool mainOrMonitor = ownerIsMainOrMonitor();
    const bool monitorsOwn = ownerName() == QLatin1String("frmMonitorQZ");
    const QString text = showSessionOver(command, subCode);
    unload();
    // The box is the one report. A registration counts as lost as after a link error, and
    // the re-registration timer starts as when the unit closes the link; the window that
    // waits for the session is usable again through its own error handler.
    if (!monitorsOwn) {
        gQz().gfMonitorEntry = false;
        tray().showTrayIcon(ticError, gQz().gfMonitorUse);
    }
    if (mainOrMonitor)
        enableMenuOrMonitor();
    if (form)
        gsbRunGuarded(form, [&] { owner->sessionRefused(text); });
}

// ---- failures ----

void QzSession::onSpoiltFrame(qint16 number, const QString &description, const QByteArray &frame)
{
    const quint64 session = currentSession();
    if (!takeDataError(number, description, frame) || !sessionStill(session))
        return;
    // The session ends as after a link error, and the owner hears of it through its error
    // handler, so the window or menu that waits for the session is usable again.
    endAfterLinkError(number, description, 0, false);
    emit tcpSock->Error(number, description, 0);
}

void QzSession::onLinkError(qint16 number, const QString &description, qint32 sCode)
{
    QString text;
    if (isLoaded() && beginLinkError(number, description, text, true))
        endAfterLinkError(number, text, sCode, true);
}

void QzSession::endAfterLinkError(qint16 Number, const QString &text, qint32 sCode, bool showBox)
{
    QzProgramState &state = gQz();
    if (ownerName() != QLatin1String("frmMonitorQZ"))
        state.gfMonitorEntry = false;
    noteLinkError(sCode, Number, text);
    endLinkAfterError(sCode);
    const quint64 session = currentSession();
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
        view().showLinkText(linkErrorBox(Number, sCode, text));
    }
    if (sessionStill(session))
        unload();
}

// The monitor's error state (with its pop-up), then the monitor or the menu usable again.
void QzSession::reportToMonitor(const QString &text)
{
    const QzMonitorLink &link = monitor();
    if (!monitorLoaded() && link.loadHidden)
        link.loadHidden();
    if (link.msbEventErrRetry)
        link.msbEventErrRetry(text, true);
    enableMenuOrMonitor();
}

void QzSession::enableMenuOrMonitor()
{
    if (monitorVisible()) {
        if (monitor().setEnabled)
            monitor().setEnabled(true);
    } else {
        tray().enableTrayMenu();
    }
}

// The unit closing the link of a registration or its cancel puts the monitor into its error
// state, and gives back the monitor the registration held; the session stays loaded.
bool QzSession::tellsClosedElsewhere()
{
    if (ownerName() != QLatin1String("frmMain"))
        return false;
    reportToMonitor(DisconnectedText);
    return true;
}

void QzSession::afterLinkClosed()
{
    gQz().gfMonitorEntry = false;
    tray().showTrayIcon(ticError, gQz().gfMonitorUse);
}

} // namespace qz
