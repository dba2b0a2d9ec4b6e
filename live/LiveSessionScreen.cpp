#include "live/LiveSessionScreen.h"

#include "core/ProgramState.h"
#include "core/frmDlgConnecting.h"

#include <QDir>

QString gfnsSessionDatabasePath() { return QDir(gState().gsAppPath).filePath(QStringLiteral("QVR-NET.dat")); }

void gsbShowConnecting(bool shown)
{
    if (shown)
        frmDlgConnecting::load()->show();
    else if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
        dialog->hide();
}
