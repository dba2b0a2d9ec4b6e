/*
 * Builds the tool's own command frames and hands them to the current QzSession for sending. The
 * registration path reads a whole file and puts it behind an empty header. The monitoring path
 * takes the PC's address from the session's socket and the port and interval from the shared state
 * in gQz(), then logs the request, adjusts the monitor link and sends the frame. Both set the
 * command byte themselves before the session gets the frame.
 */
#include "core/mdlFile.h"
#include "qztool/shell/mdlQzCommand.h"

#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "link/LanFrame.h"
#include "qztool/shell/QzScreenLinks.h"
#include "qztool/shell/QzSession.h"
#include "qztool/shell/mdlQzLog.h"

#include <QFile>
#include <QStringList>

namespace qz {

namespace {
// The fields lie back to back: four address bytes at 21 to 24, two port bytes at 25 and 26, and
// the interval at 27, which makes 28 bytes. Moving one offset means moving those after it and the
// length.
constexpr int EntryLength = 28;
constexpr int AddressOffset = 21;
constexpr int PortOffset = 25;
constexpr int SpanOffset = 27;
constexpr int PastEndOfFile = 62; // an empty file
} // namespace

QByteArray qzMonitorEntryFrame(bool fEntry, const IpBytes &localIp, quint16 port, quint8 span)
{
    QByteArray frame(EntryLength, '\0');
    frame[LanFrameLayout::CommandOffset] = char(LanCommand::cmdQzMonitorEntry);
    // A cancel skips this block and keeps the zeros the frame was filled with.
    if (fEntry) {
        for (int i = 0; i < 4; ++i)
            frame[AddressOffset + i] = char(localIp[i]);
        // Low byte first: port 56011 is 218 * 256 + 203, so 203 goes out before 218.
        frame[PortOffset] = char(port % 256);
        frame[PortOffset + 1] = char(port / 256);
        frame[SpanOffset] = char(span);
    }
    return frame;
}

QString qzMonitorEntryText(bool fEntry, const IpBytes &localIp, int port)
{
    if (!fEntry)
        return QStringLiteral("ＱＺ監視解除");
    return QStringLiteral("ＱＺ監視登録：") + gfnsIpText(localIp) + QLatin1Char('-')
           + QStringLiteral("%1").arg(port, 5);
}

IpBytes qzIpBytes(const QString &dotted)
{
    IpBytes bytes{};
    const QStringList parts = dotted.split(QLatin1Char('.'));
    // Parts beyond the fourth are ignored and absent ones stay 0, so "10.1" gives 10, 1, 0, 0.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        bytes[i] = std::uint8_t(parts[i].toUInt());
    return bytes;
}

bool gfnfSendRegFile(const QString &path)
{
    // Failures are thrown inside this block so that they share one report in the catch below, and
    // no exception reaches the caller.
    try {
        QFile file(path);
        // A file the system refuses is told by its cause and the file, not as the tool's fault.
        if (const ReadFailure failed = gfnOpenForReading(file))
            throw QvrError(gfnFileSystemError(failed.error).number, failed.text + QStringLiteral(": ") + path, path,
                           failed.error);
        const QByteArray bytes = file.readAll();
        if (bytes.isEmpty())
            throw QvrError(PastEndOfFile, path);
        QByteArray frame(LanFrameLayout::HeaderSize, '\0');
        frame[LanFrameLayout::CommandOffset] = char(LanCommand::cmdQzSettingSend);
        if (QzSession *session = QzSession::current())
            session->msbSendData(LanCommand::cmdQzSettingSend, frame + bytes);
        return true;
    } catch (...) {
        gsbTellCaughtError();
        return false;
    }
}

void gsbSendMonitorEntry(bool fEntry)
{
    // Without a session nothing changes: neither the registration flag nor the watchdog is
    // touched, and no log line is written.
    QzSession *session = QzSession::current();
    if (!session)
        return;
    QzProgramState &state = gQz();
    // The address is read anew for each request, from the socket that carries this session.
    state.gbLocalIp = qzIpBytes(session->tcpSock->LocalIP());
    const QByteArray frame = qzMonitorEntryFrame(fEntry, state.gbLocalIp, quint16(state.glMonitorPort),
                                                 state.gbMonitorSpan);
    gsbWriteDebugLog(qzMonitorEntryText(fEntry, state.gbLocalIp, state.glMonitorPort), true, alcInfo);
    const QzMonitorLink &monitor = gQzLinks().monitor;
    // The monitor link gets its chance to move to the configured port before the registration
    // naming that port is sent. The links are optional callbacks, so each is tested before it is
    // called.
    if (fEntry && monitor.loaded && monitor.loaded() && monitor.rebindIfPortChanged)
        monitor.rebindIfPortChanged(quint16(state.glMonitorPort));
    // Set before sending, so the flag records what was last requested, not what the unit
    // confirmed.
    state.gfMonitorEntry = fEntry;
    // From its cancel until the PC registers again the unit owes no datagram: that silence is
    // the tool's own, not one for the monitor's watchdog to take for a fault.
    if (!fEntry && monitor.runWatchdog)
        monitor.runWatchdog(false);
    session->msbSendData(LanCommand::cmdQzMonitorEntry, frame);
}

} // namespace qz
