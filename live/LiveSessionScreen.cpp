#include "live/LiveSessionScreen.h"

#include "core/ProgramState.h"
#include "core/ScreenLifetime.h"
#include "core/frmDlgConnecting.h"
#include "core/mdlErrorReport.h"

#include <QDir>

QString gfnsSessionDatabasePath() { return QDir(gState().gsAppPath).filePath(QStringLiteral("QVR-NET.dat")); }

void gsbShowConnecting(bool shown)
{
    if (shown)
        frmDlgConnecting::load()->show();
    else if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
        dialog->hide();
}

void gsbCloseOnCaughtError(QWidget *screen)
{
    gsbShowConnecting(false);
    gsbTellCaughtError();
    closeSoon(screen);
}
