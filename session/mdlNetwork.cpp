#include "session/mdlNetwork.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/WaitCursor.h"
#include "core/frmDlgProgress.h"
#include "core/mdlCodec.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "link/LanFrame.h"
#include "platform/YieldSeam.h"
#include "session/NetStatusStrip.h"
#include "session/frmNetLog.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

void waitMs(int ms, const char *where = __builtin_FUNCTION())
{
    gsbNoteYield(where);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QAbstractButton *screenButton(QWidget *screen, const char *name)
{
    return screen ? screen->findChild<QAbstractButton *>(QLatin1String(name)) : nullptr;
}

// A closing step that fails is tried again with events running between, but not for ever: a
// step that keeps failing is reported and left.
constexpr int kClosingStepTries = 50;

void runClosingStep(const std::function<void()> &step)
{
    for (int attempt = 1;; ++attempt) {
        try {
            step();
            return;
        } catch (const std::exception &) {
            if (attempt == kClosingStepTries) {
                gsbErrorReport(QString(), false);
                return;
            }
        }
        gsbProcessEvents();
    }
}

// Whether the unit has sent nothing for as long as the link waits for an answer (and `marginMs`
// more), counting from the start of `waiting` at the earliest: an exchange it has left that long
// will not end.
bool unitSilent(const frmNetLog &hub, const QElapsedTimer &waiting, int marginMs = 0)
{
    return qMin(waiting.elapsed(), hub.tcpSock->msSinceHeard()) >= hub.tcpSock->ReceiveInterval() + marginMs;
}

// Whether the session is over for the unit's part: its link has ended (the unit refused it, or
// a refused request ended it) and what it handed over, its disconnect, has gone out. The unit is
// owed nothing more and owes nothing the clerk waits for.
bool sessionOver(const frmNetLog &hub) { return hub.session.linkHasEnded() && !hub.tcpSock->sending(); }

// The duration (ms) of a sound in the unit's file information; 0 when the block is too short.
quint32 soundDuration(const QByteArray &block, int soundId)
{
    const int offset = 6181 + 16 * (soundId - 1) + 12;
    return offset + 4 <= block.size() ? quint32(gfnlBytesToLong(QByteArrayView(block).sliced(offset, 4))) : 0;
}

} // namespace

QVRTcpipSocket *gsbNetSessionOpen(QWidget *screen, quint8 connectMode)
{
    frmNetLog *hub = frmNetLog::load();
    if (hub->isLoaded())
        hub->Form_Unload();
    hub->setParentForm(screen);
    hub->ConnectMode = connectMode;
    hub->NetMode = NetModeCode::nmInitialize;
    hub->Form_Load();
    QAbstractButton *chkNetLog = screenButton(screen, "chkNetLog");
    if (chkNetLog)
        chkNetLog->setVisible(gState().gfDebugMode);
    if (gState().gfDebugMode) {
        if (chkNetLog && gfnfNetShowLogChecked())
            chkNetLog->setChecked(true);
        gsbNetLogShow(screen);
    }
    return hub->tcpSock;
}

void gsbNetLogShow(QWidget *screen)
{
    frmNetLog *hub = frmNetLog::loaded();
    if (!hub)
        return;
    QAbstractButton *chkNetLog = screenButton(screen, "chkNetLog");
    if (chkNetLog && chkNetLog->isChecked())
        hub->show();
    else
        hub->hide();
}

void gsbNetSessionClose(QWidget *screenAtStart, bool unloadHub)
{
    // The waits below let events through: the screen may be gone when they end.
    const QPointer<QWidget> screen = screenAtStart;
    if (QAbstractButton *cmdBack = screenButton(screen, "cmdBack"))
        cmdBack->setEnabled(false);
    if (screen)
        screen->setEnabled(false);
    const WaitCursor busy;
    const NetStatusStrip *strip = gNetStatusStrip();
    if (strip && strip->picToolbar)
        strip->picToolbar->setEnabled(false);

    QPointer<frmNetLog> hub = frmNetLog::loaded();
    if (!hub)
        return;
    waitMs(hub->timing.closeSettleMs);
    QElapsedTimer waiting;
    waiting.start();
    bool silent = false;
    while (hub && hub->NetworkActive() && !hub->session.linkHasEnded() && !(silent = unitSilent(*hub, waiting)))
        waitMs(hub->timing.closePollMs);
    if (!hub)
        return;
    // The screen receives no more events of the link.
    if (screen)
        QObject::disconnect(hub->tcpSock, nullptr, screen, nullptr);
    if (!unloadHub) {
        if (strip && strip->picToolbar)
            strip->picToolbar->setEnabled(true);
        return;
    }
    frmDlgProgress::unload();
    if (screen)
        screen->hide();
    runClosingStep([&] {
        if (hub && !hub->Form_Unload()) {
            // Each frame of the disconnect (the switch back to automatic broadcast first, when
            // due) is answered within the link's answer wait or not at all; a unit already
            // silent is not waited for twice, and a session that is over not at all.
            QElapsedTimer closing;
            closing.start();
            const auto overdue = [&] {
                return silent || sessionOver(*hub) || unitSilent(*hub, closing, QVRTcpipSocket::FrameGapMs);
            };
            while (hub && hub->isLoaded() && hub->tcpSock->State() == 7 && !overdue())
                waitMs(hub->timing.closePollMs);
            if (hub && hub->isLoaded() && overdue())
                hub->Form_Unload(); // the disconnect under way: this ends the link
        }
    });
    if (const NetMenuHook *menu = gNetMenuHook(); menu && menu->showMenuAfterSession)
        runClosingStep(menu->showMenuAfterSession);
}

bool gfnfNetFormExit(QWidget *, bool edited)
{
    if (edited && gfniShowMsg(49) == mbrNo)
        return false;
    if (frmNetLog *hub = frmNetLog::loaded())
        hub->NetMode = NetModeCode::nmNone;
    return true;
}

void gsbSoundExistTable(const QByteArray &block, QList<bool> &chime, QList<bool> &message)
{
    chime = QList<bool>(32, false);
    message = QList<bool>(100, false);
    chime[0] = chime[31] = message[0] = true;
    for (int n = 1; n <= 30; ++n)
        chime[n] = soundDuration(block, n) > 0;
    for (int n = 1; n <= 99; ++n)
        message[n] = soundDuration(block, 100 + n) > 0;
}

bool gfnvCheckSoundChannel(QLineEdit *textBox, const QList<bool> &table)
{
    const int n = qRound(textBox->text().trimmed().toDouble());
    if (n >= 0 && n < table.size() && table.at(n))
        return true;
    // The box's screen may go while the message is open.
    const QPointer box(textBox);
    gfniShowMsg(154);
    if (box && box->isEnabled() && box->isVisible())
        box->setFocus();
    return false;
}

void gsbSendActMode(quint8 mode)
{
    if (frmNetLog *hub = frmNetLog::loaded())
        hub->session.sendActMode(mode);
}

void gsbActModeToggle()
{
    if (frmNetLog *hub = frmNetLog::loaded())
        hub->session.actModeToggle();
}

bool gfnfSwitchBackAfterRead()
{
    frmNetLog *hub = frmNetLog::loaded();
    if (!hub || hub->tcpSock->State() != 7)
        return false;
    if (!hub->ActModeBack) {
        hub->session.resumeKeepAlive();
        return false;
    }
    hub->msbActModeChange();
    return true;
}

void gsbSendBroadStop()
{
    if (frmNetLog *hub = frmNetLog::loaded())
        hub->session.sendBroadStop();
}

void gsbFileInfoStore(const QByteArray &bytes) { gState().gbFileInfo = bytes.left(64); }

QByteArray gfnvFileInfoRead(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64);
}

bool gfnfSendFileChunk(const QString &path, std::int16_t &chunkNo, quint8 command)
{
    return gfnfSendFileChunkOf(path, chunkNo, command, 133);
}

void gsbSendChunkAbort(quint8 command, std::int16_t chunkNo)
{
    QByteArray frame(LanFrameLayout::ChunkHeaderSize, '\0');
    frame[21] = char(quint16(chunkNo) % 256);
    frame[22] = char(quint16(chunkNo) / 256);
    frame[23] = char(LanChunkFlag::cfAbort);
    if (frmNetLog *hub = frmNetLog::loaded())
        hub->msbSendData(command, frame);
}

bool gfnfSendFileChunkOf(const QString &path, std::int16_t &chunkNo, quint8 command, int missingMessage)
{
    if (chunkNo == 0)
        return false;
    try {
        const qint64 length = gfnlFileSize(path);
        if (length == -1) {
            gfniShowMsg(missingMessage);
            return false;
        }
        const qint64 start = qint64(chunkNo - 1) * kChunkPayload; // 0-based
        if (start >= length)
            return false;
        const qint64 payloadSize = qMin<qint64>(kChunkPayload, length - start);
        const bool more = start + payloadSize < length;
        if (more && chunkNo == INT16_MAX)
            throw QvrError(ErrNo::Overflow, QString());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(start))
            throw QvrError(gfnFileSystemError(EIO).number, file.errorString());
        const QByteArray payload = file.read(payloadSize);
        if (payload.size() != payloadSize)
            throw QvrError(gfnFileSystemError(EIO).number, file.errorString());
        QByteArray frame(LanFrameLayout::ChunkHeaderSize, '\0');
        frame[20] = char(command);
        frame[21] = char(quint16(chunkNo) % 256);
        frame[22] = char(quint16(chunkNo) / 256);
        frame[23] = char(more ? LanChunkFlag::cfMore : LanChunkFlag::cfLast);
        frame += payload;
        chunkNo = more ? std::int16_t(chunkNo + 1) : std::int16_t(0);
        if (frmNetLog *hub = frmNetLog::loaded())
            hub->msbSendData(command, frame);
        return true;
    } catch (const QvrError &) {
        gsbErrorReport(QString(), false);
        return false;
    }
}
