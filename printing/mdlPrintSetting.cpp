#include "printing/mdlPrintSetting.h"

#include "core/MainWindowRef.h"
#include "core/ModalWait.h"
#include "core/ScreenFocus.h"
#include "core/ProgramState.h"
#include "core/mdlErrorReport.h"
#include "core/mdlMsg.h"
#include "platform/Printers.h"
#include "platform/YieldSeam.h"
#include "printing/frmSetPrinter.h"

#include <QPointer>
#include <QScopeGuard>

void gsbShowPrintSetting(int iPrintMode, int iPatternNo, const QString &databasePath)
{
    if (Printers::currentName().isEmpty()) {
        gfniShowMsg(118);
        return;
    }
    if (iPatternNo > 0)
        gState().print.giPatternNo = iPatternNo;
    QPointer<frmSetPrinter> dialog;
    try {
        dialog = frmSetPrinter::load(iPrintMode, mainWindow());
    } catch (...) {
        // The stored margins and paper the storage keeps back (a held, failing or damaged master
        // database): told by cause and file, and the screen that asked goes on without a dialog.
        gsbTellCaughtError();
        return;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->databasePath = databasePath;
    focusWhenShown(dialog);
    {
        const auto closed = qScopeGuard([&dialog] { delete dialog.data(); });
        gsbRunModalWait(*dialog);
    }
    gsbProcessEvents();
}
