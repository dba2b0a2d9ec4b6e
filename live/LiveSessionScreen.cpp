/*
 * Helpers for live screens that locate and open the session database, switch the connecting dialog
 * and end a screen after a caught error.
 */
#include "live/LiveSessionScreen.h"

#include "core/ProgramState.h"
#include "core/ScreenLifetime.h"
#include "core/frmDlgConnecting.h"
#include "core/mdlErrorReport.h"
#include "platform/Database.h"
#include "session/NetStatusStrip.h"

#include <QDir>

QString gfnsSessionDatabasePath() { return QDir(gState().gsAppPath).filePath(QStringLiteral("QVR-NET.dat")); }

void gsbOpenSessionCopy(Database &session)
{
    if (!session.isOpen())
        session.open(gfnsSessionDatabasePath());
    // Runs even when the session was open already, so the settings are read again on each call.
    if (const NetMenuHook *menu = gNetMenuHook(); menu && menu->msbGetSetting)
        menu->msbGetSetting(true);
}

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
