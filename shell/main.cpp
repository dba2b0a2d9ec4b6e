/*
 * Runs the start routine, enters the event loop only if the start succeeded, and unloads the main
 * window in either case.
 */
#include "core/GuardedApplication.h"
#include "core/QtTranslations.h"
#include "core/StartEnvironment.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"

#include <cstdlib>

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QVR-PC"));
    installQtTranslations();
    const bool started =
        gfnfStartProgram(systemStartEnvironment(QApplication::arguments(), QApplication::applicationDirPath()));
    // Queued, so a programEnded raised before exec() waits for the event loop; calling quit()
    // directly at that point would have no effect.
    if (started)
        QObject::connect(frmMainMenu::loaded(), &frmMainMenu::programEnded, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
    const int status = started ? app.exec() : EXIT_FAILURE;
    // Releases the single-instance lock with the window.
    frmMain::unload();
    return status;
}
