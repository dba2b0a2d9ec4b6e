#include "session/LanSession.h"

#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/ScreenLifetime.h"
#include "core/mdlCodec.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlLocalSetting.h"
#include "link/LanFrame.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/YieldSeam.h"
#include "session/NetStatusStrip.h"
#include "session/mdlNetwork.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>

using namespace LanCommand;
using namespace LanResult;
using namespace NetModeCode;

namespace {

quint8 at(const QByteArray &frame, int offset) { return offset < frame.size() ? quint8(frame.at(offset)) : 0; }

QString programFile(const QString &name) { return QDir(gState().gsAppPath).filePath(name); }

// Where a download is gathered until it is whole: the schedule file, and the project
// database that starts at its byte 65,536.
QString stagedSchedule() { return programFile(QStringLiteral("network.part")); }
QString stagedDatabase() { return programFile(QStringLiteral("TempNET.dat")); }

bool appendBytes(const QString &path, const QByteArray &bytes)
{
    try {
        gsbWriteScratchFile(path, bytes, ScratchWrite::Append);
        return true;
    } catch (const QvrError &) {
        return false;
    }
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

LanSession::LanSession(QObject *parent) : LanSessionCore(std::make_unique<LanResultPolicyPc>(), parent) {}

// ---- what sets this session apart ----

LanSessionCore::Settings LanSession::settings() const
{
    return {gfnsUnitIpAddress(), quint16(gState().glUnitPort), gState().gfDebugMode, gState().gsAppPath,
            timing.deferredMs};
}

QString LanSession::currentOwnerName() const { return gfnsFormName(m_parentForm); }

void LanSession::resetForLoad()
{
    NetMode = nmInitialize;
    tcpSock->setDebugMode(gState().gfDebugMode && gfnfNetFrameDumpChecked());
}

quint8 LanSession::startUpRequest() const { return cmdFileInfoRq; }

QString LanSession::closingMemo() const
{
    return QStringLiteral("☆") + gfnsFormName(m_parentForm) + QStringLiteral(" 終了");
}

// A refused mode change leaves the screen's session open: the keep-alive goes on.
quint8 LanSession::afterRefusedModeChange() const { return cmdConnKeep; }

// The screens go on at the keep-alive's answer: the device-data screen reloads once the
// refusal's message is closed, and then shows the result of its write.
quint8 LanSession::afterRefusedSwitchBack() const { return cmdConnKeep; }

// The schedule writing keeps its link alive through every phase.
bool LanSession::keepsAliveInAnyPhase() const { return gfnsFormName(m_parentForm) == QLatin1String("frmFileMake"); }

// A download the session did not finish is no use to anyone after it: however the session
// ends, nothing of it stays in the program folder.
void LanSession::releaseAtUnload()
{
    m_parentForm = nullptr;
    dropStagedSchedule();
}

void LanSession::unloadScreen()
{
    // Closed once the handler has returned, so the screen's closing does not run inside the
    // link control's event; its handlers stop at once.
    if (QObject *screen = m_parentForm.data())
        closeSoon(screen);
}

bool LanSession::screenSendsSchedules() const
{
    const QString name = gfnsFormName(m_parentForm);
    return name == QLatin1String("frmFileMake") || name == QLatin1String("frmNetSendReceive");
}

// ---- start-up and dispatcher ----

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
    case cmdScheduleRecvRq: return &LanSession::onScheduleRequestAnswer;
    case cmdFileInfo: return &LanSession::onFileInfo;
    case cmdActModeChange: return &LanSession::onModeChangeAnswer;
    case cmdConnectAuth: return &LanSession::onConnectAnswer;
    case cmdConnKeep: return &LanSession::onStartUpKeepAliveAnswer;
    case cmdDisconnect: return &LanSession::onDisconnectAnswer;
    default: return nullptr;
    }
}

void LanSession::dispatch(const QByteArray &frame)
{
    view().logFrame(frame, false, {});
    const quint8 command = at(frame, LanFrameLayout::CommandOffset);
    const Handler handler = handlerOf(command);
    applyKeepAliveRule(command, handler ? (this->*handler)(frame) : command);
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
    if (keepAliveAfterStop(timing.afterStopMs))
        return NoKeepAlive;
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

// A download the unit accepts with no data to follow would leave the start-up waiting for ever:
// the unit holds no schedule after all, so the start-up ends as when its file information says
// so, and no older copy stays to be taken for the unit's.
int LanSession::onScheduleRequestAnswer(const QByteArray &frame)
{
    if (NetMode != nmInitialize || at(frame, LanFrameLayout::ResultOffset) != resNoSchedule)
        return cmdScheduleRecvRq;
    mbFileInfoResult = resNoSchedule;
    dropSessionSchedule();
    deferCommand(cmdConnKeep);
    return cmdScheduleRecvRq;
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

int LanSession::onConnectAnswer(const QByteArray &frame)
{
    if (ConnectMode == ConnectModeCode::cmTest) {
        pressDisconnect();
    } else if (NetMode == nmInitialize) {
        later(timing.beforeFileInfoMs, [this] { msbSendCommand(cmdFileInfoRq); });
    } else {
        setModeStatus(frame);
    }
    return Ends;
}

int LanSession::onStartUpKeepAliveAnswer(const QByteArray &frame)
{
    if (mbFileInfoResult == resNoSchedule && !screenSendsSchedules()) {
        pressDisconnect();
        view().showMessage(83);
        unloadScreen();
        return Ends;
    }
    return onKeepAliveAnswer(frame, timing.retryMs);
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
        dropStagedSchedule();
    }
    // The project database starts at byte 65,536 of the schedule file, whatever the chunks'
    // size.
    const qint64 skip = qBound<qint64>(0, 65536 - m_downloadOffset, payload.size());
    m_downloadOffset += payload.size();
    if (appendBytes(stagedSchedule(), payload) && appendBytes(stagedDatabase(), payload.mid(skip)))
        return true;
    dropStagedSchedule();
    return false;
}

bool LanSession::mfnfOpenNetDatabase()
{
    // The download is checked before it replaces anything; the schedule file and its database
    // then take their places together.
    const QString database = programFile(QStringLiteral("QVR-NET.dat"));
    if (!databaseOpens(stagedDatabase()) || !removeDatabaseSideFiles(database)
        || !replaceFile(stagedDatabase(), database)
        || !replaceFile(stagedSchedule(), programFile(QStringLiteral("network.tmp"))))
        return goOnWithoutDatabase();
    gsbFileInfoStore(m_newFileInfo);
    return true;
}

void LanSession::dropStagedSchedule()
{
    tryDeleteFile(stagedSchedule());
    removeDatabaseFile(stagedDatabase());
}

void LanSession::dropSessionSchedule()
{
    dropStagedSchedule();
    tryDeleteFile(programFile(QStringLiteral("network.tmp")));
    removeDatabaseFile(programFile(QStringLiteral("QVR-NET.dat")));
}

bool LanSession::goOnWithoutDatabase()
{
    // A refused download leaves no copy of the unit's schedule, neither its own nor an older
    // one that could be taken for it.
    dropSessionSchedule();
    if (screenSendsSchedules())
        return true;
    view().showMessage(69);
    return false;
}

// ---- keep-alive, unit mode and link events ----

// The automatic broadcast gives way without a question.
bool LanSession::asksOnAir(quint8 result) const { return result != resAutoOnAir; }

void LanSession::declineOnAir()
{
    view().showConnecting(LanSessionView::Connecting::Show);
    NetMode = nmChange;
    msbSendCommand(cmdConnKeep);
}

void LanSession::onSessionRefused(quint8 command, quint8 subCode)
{
    if (command == cmdManualBroadcast)
        return;
    // The refusal ends the session, as a refused request does: whatever the unit then does with
    // the disconnect (answers, stays silent, hangs up, refuses again) is told no more, and a
    // session whose end has been told already tells no refusal after it.
    if (!endOfLink())
        return;
    // The disconnect goes now, so that the screen's close finds no exchange left to wait for.
    pressDisconnect();
    if (command == cmdConnectAuth)
        view().showMessage(94);
    else
        showSessionOver(command, subCode);
    unloadScreen();
}

void LanSession::onSpoiltFrame(qint16 number, const QString &description, const QByteArray &frame)
{
    if (!takeDataError(number, description, frame))
        return;
    if (mfDisconnecting)
        unload(); // the screen's closing waits on the session, which no answer will end now
    unloadScreen();
}

void LanSession::onLinkError(qint16 number, const QString &description, qint32 sCode)
{
    QString text;
    if (!beginLinkError(number, description, text, true))
        return;
    if (!mfDisconnecting)
        endLinkAfterError(sCode);
    noteLinkError(sCode, number, text);
    view().showLinkText(linkErrorBox(number, sCode, text));
    if (mfDisconnecting) {
        unload();
        return;
    }
    if (m_parentForm && !ownerEndsItsTest())
        unloadScreen();
}

bool LanSession::ownerEndsItsTest() const
{
    return m_parentForm && gfnsFormName(m_parentForm) == QLatin1String("frmSetLanConnect");
}

void LanSession::afterLinkClosed()
{
    if (!ownerEndsItsTest())
        unloadScreen();
}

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

void LanSession::actModeToggle()
{
    NetMode = nmChange;
    sendActMode((ModeStatus() & 0x0F) == 0 ? 1 : 0);
}

void LanSession::msbSendTimeAdjust()
{
    const QPointer<QObject> owner = m_parentForm;
    while (NetworkActive()) {
        gsbProcessEvents(QEventLoop::WaitForMoreEvents);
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
