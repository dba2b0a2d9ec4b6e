#pragma once
// What a link session shows, and what it asks the operator: the program's message boxes, the
// communicating dialog, the main window's strip and the communication log. The session hub's
// window fills it with the program's own dialogs and controls; a test fills it with a recorder.
// Every member does nothing by default, so a session without a view runs silently and an
// unanswered question counts as closed.

#include <QByteArray>
#include <QString>
#include <functional>

class LanSessionView {
public:
    virtual ~LanSessionView() = default;

    // The program's message box with catalogue message `number`; the button pressed.
    virtual int showMessage(int /*number*/) { return 0; }
    // A link error's text in the message box (critical icon, OK).
    virtual void showLinkText(const QString & /*text*/) {}
    virtual bool messageBoxOpen() const { return false; }
    // Catalogue message `number` once every open message box has closed: the box a screen
    // showed stays in front, and what the session has to tell comes after it.
    virtual void showMessageAfterBoxes(int number) { showMessage(number); }
    // Removes a message box that is still open.
    virtual void closeMessageBox() {}
    // A load without an owner, in debug mode.
    virtual void reportNoOwner() {}

    enum class Connecting { Load, Show, Hide, Unload };
    // The communicating dialog; Show and Hide act only on a loaded dialog, Hide only when
    // it is visible.
    virtual void showConnecting(Connecting /*step*/) {}

    // A wait that no answer may end (a sound delete the unit keeps back): `cancel` runs, once
    // the events in hand are done, when the operator presses 中止 of the progress dialog; true
    // when it was pressed already.
    virtual bool watchCancel(const std::function<void()> & /*cancel*/) { return false; }

    // The main window's strip: the unit's mode and lamp, its pointer, its end of a session.
    virtual void showUnitMode(qint32 /*modeStatus*/, quint8 /*connectMode*/) {}
    virtual void restoreCursor() {}
    // A session is loading (the log window starts afresh), or has been unloaded.
    virtual void sessionStarted() {}
    virtual void sessionEnded() {}

    // The log window.
    virtual void showKeepAlive(bool /*running*/) {}
    virtual void enableInitMode(bool /*enabled*/) {}
    // A frame as sent or received, with the name of the event that raised it.
    virtual void logFrame(const QByteArray & /*frame*/, bool /*sent*/, const QString & /*eventText*/) {}
    // A frame that failed the link control's checks.
    virtual void logDataError(const QByteArray & /*frame*/, const QString & /*description*/) {}
    // A link error.
    virtual void logLinkError(qint32 /*sCode*/, qint16 /*number*/, const QString & /*text*/) {}
    virtual void logMemo(quint8 /*command*/, const QString & /*memo*/) {}
    // A line of its own in "TcpLog.log".
    virtual void logLine(const QString & /*line*/) {}
};
