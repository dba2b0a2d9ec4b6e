// Sounds the monitor's alarm and ends as the adapter tool ends, the alarm still sounding, with
// the folder of the shipped "Alarm.wav" (the first argument) as the folder it was installed
// in. The player must go with the application object: one left to be torn down after it
// crashes the exit on some sound systems. Exit code 0 when it went, and the exit was clean.
#include "core/GuardedApplication.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/mdlQzWindow.h"

#include <QTimer>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 2)
        return EXIT_FAILURE;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    {
        GuardedApplication app(argc, argv);
        gQz().shippedFolder = QString::fromLocal8Bit(argv[1]);
        gsbAlarmSound(true);
        if (!gfnfAlarmSounding())
            return EXIT_FAILURE;
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        if (app.exec() != 0)
            return EXIT_FAILURE;
    }
    return gfnfAlarmSounding() ? EXIT_FAILURE : EXIT_SUCCESS;
}
