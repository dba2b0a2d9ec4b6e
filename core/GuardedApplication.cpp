#include "core/GuardedApplication.h"

#include "core/WindowsFonts.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "platform/StdDialogs.h"

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The boxes that code without widgets asks for are shown by these windows.
    setMsgBoxWindow(&frmMsgBox::showRequest);
    StdDialogs::setMessageBoxWindow(&StdDialogs::messageBoxWindow);
    installWindowsFonts();
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    gsbRunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
