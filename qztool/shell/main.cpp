// QVR-PCQZ: the adapter tool, resident in the notification area.
#include "core/GuardedApplication.h"
#include "core/QtTranslations.h"
#include "qztool/adapters/QzAdapterLinks.h"
#include "qztool/shell/QzMsgBoxHook.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/frmMain.h"

#include <cstdlib>

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    // The program lives on in the notification area with no window open.
    app.setQuitOnLastWindowClosed(false);
    installQtTranslations();

    resetQzProgramState();
    gsbInstallQzMsgBoxHook();
    gsbInstallQzLinks();
    if (!frmMain::Main(systemQzStartEnvironment(app.arguments(), QCoreApplication::applicationDirPath())))
        return EXIT_FAILURE;
    QObject::connect(frmMain::loaded(), &frmMain::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
