#include "live/LiveSessionScreen.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/frmDlgConnecting.h"
#include "session/NetStatusStrip.h"

#include <QDir>
#include <QWidget>

QString gfnsSessionDatabasePath() { return QDir(gState().gsAppPath).filePath(QStringLiteral("QVR-NET.dat")); }

void gsbShowBusyPointer(bool busy)
{
    if (!busy)
        gsbRestoreStripCursor();
    else if (QWidget *main = mainWindow())
        main->setCursor(Qt::WaitCursor);
}

void gsbShowConnecting(bool shown)
{
    if (shown)
        frmDlgConnecting::load()->show();
    else if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
        dialog->hide();
}
