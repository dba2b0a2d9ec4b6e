#include "core/GuardedApplication.h"

#include "core/mdlErrorReport.h"

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    gsbRunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
