#include "session/mdlNetwork.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/frmDlgProgress.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "link/LanFrame.h"
#include "session/NetStatusStrip.h"
#include "session/frmNetLog.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace {

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QAbstractButton *screenButton(QWidget *screen, const char *name)
{
    return screen ? screen->findChild<QAbstractButton *>(QLatin1String(name)) : nullptr;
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

void gsbNetSessionClose(QWidget *screen, bool unloadHub)
{
    if (QAbstractButton *cmdBack = screenButton(screen, "cmdBack"))
        cmdBack->setEnabled(false);
    if (screen)
        screen->setEnabled(false);
    const NetStatusStrip *strip = gNetStatusStrip();
    if (strip && strip->picToolbar)
        strip->picToolbar->setEnabled(false);

    QPointer<frmNetLog> hub = frmNetLog::loaded();
    if (!hub)
        return;
    waitMs(hub->timing.closeSettleMs);
    while (hub && hub->NetworkActive())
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
    if (!hub->Form_Unload()) {
        while (hub && hub->isLoaded() && hub->tcpSock->State() == 7)
            waitMs(hub->timing.closePollMs);
    }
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
    if (chunkNo == 0)
        return false;
    try {
        const qint64 length = gfnlFileSize(path);
        if (length == -1) {
            gfniShowMsg(133);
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
