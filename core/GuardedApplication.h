#pragma once
// The application object of both programs: the last guard of the event loop. An exception that
// a handler let through is reported here (the internal cancel quietly) and the event counts as
// not handled, so no exception ever crosses the event loop. Each event runs as a handler of its
// receiver, and a screen's deferred deletion waits for its handlers (core/ScreenLifetime.h). It
// registers the windows of the message boxes that code without widgets asks for
// (core/MsgBoxShow.h, platform/StdDialogs.h), installs the programs' font rule
// (core/WindowsFonts.h), gives Enter and Esc their desktop's meaning and keeps a key's release with the window
// that took its press (core/FormKeys.h), and lets option and check boxes take a click on their
// whole width (core/OptionBoxClick.h).

#include <QApplication>

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
