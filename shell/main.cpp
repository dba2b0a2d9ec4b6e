#include "shell/StartEnvironment.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QVR-PC"));
    gsbSubstituteWindowsFonts();
    const bool started =
        gfnfStartProgram(systemStartEnvironment(QApplication::arguments(), QApplication::applicationDirPath()));
    const int status = started ? app.exec() : EXIT_FAILURE;
    // Releases the single-instance lock with the window.
    frmMain::unload();
    return status;
}
