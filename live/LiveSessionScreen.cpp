#include "live/LiveSessionScreen.h"

#include "core/ProgramState.h"
#include "core/frmDlgConnecting.h"
#include "link/LanFrame.h"
#include "session/frmNetLog.h"

#include <QDir>
#include <utility>

QString gfnsSessionDatabasePath() { return QDir(gState().gsAppPath).filePath(QStringLiteral("QVR-NET.dat")); }

void gsbShowConnecting(bool shown)
{
    if (shown)
        frmDlgConnecting::load()->show();
    else if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
        dialog->hide();
}

void AfterAcknowledgement::send(frmNetLog &hub, quint8 command, std::function<void()> next)
{
    m_command = command;
    m_next = std::move(next);
    hub.msbSendResult(command, LanResult::resOK);
}

void AfterAcknowledgement::frameSent(const QByteArray &frame)
{
    if (!m_next || frame.size() != LanFrameLayout::ResultOffset + 2 || lanCommandOf(frame) != m_command)
        return;
    std::exchange(m_next, {})();
}
