#include "link/FrameDump.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/mdlFile.h"
#include "link/LanFrame.h"
#include "platform/StdDialogs.h"

#include <QFile>

QString frameDumpName(const QDateTime &at, int counter, bool sent, quint8 command)
{
    return QStringLiteral("Log-%1_%2-%3-0x%4.dat")
        .arg(at.toString(QStringLiteral("yyMMdd_HHmmss_zzz")))
        .arg(counter, 2, 10, QLatin1Char('0'))
        .arg(sent ? QStringLiteral("Send") : QStringLiteral("Recv"), lanHex(command));
}

void writeFrameDump(const QString &name, const QByteArray &bytes)
{
    const QString folder = gState().gsAppPath + QStringLiteral("/SocketLog");
    try {
        // A dump that has no folder to go to is skipped.
        if (!gfnfFolderExists(folder) && !gfnfCreateFolder(folder))
            return;
    } catch (const QvrError &) {
        return;
    }
    try {
        gsbWriteFileReplacing(folder + QLatin1Char('/') + name, bytes);
    } catch (const QvrError &e) {
        // A dump lost is told, and the link goes on.
        StdDialogs::messageBox(QStringLiteral("(%1)").arg(e.number()) + e.description(), mbiCritical, mbbOk);
    }
}
