#pragma once
// The clerk's own inputs as faults of a run: a press given twice, Esc or the window system's ✕
// on a box, and Esc or ✕ on the screen in front. Each is delivered as the clerk's input is,
// through QTest and the window system's close request, so that the program meets it where it
// meets the clerk.

#include "tests/support/DoubleClick.h"

#include <QStringList>
#include <QPointer>
#include <QWidget>

class QAction;
class QAbstractButton;
class QEvent;
class QMenu;
class QObject;

// A press the clerk can give twice (a double click, a key struck twice): a click on anything
// but a toggle or a value control, Enter, and Space on a button. A second character typed, a
// second Tab or a second toggle is another input the clerk made, not the same press again.
bool isRepeatablePress(QObject *receiver, QEvent *event);

// The press again, as the clerk gives it: a click's second press at the same screen point within
// the double-click interval, to whatever lies there once the first has done its work (DoubleClick.h);
// a key to whatever has the keyboard now, while the control it went to is shown.
class RepeatedPress {
public:
    RepeatedPress() = default;
    RepeatedPress(QObject *receiver, QEvent *event);
    bool pending() const { return m_pending; }
    void deliver();
    // A modal box or picker shown before the press came again takes it: the window system hands
    // the clerk's second click to the box, not to the screen under it.
    void drop() { m_pending = false; }

private:
    bool m_pending = false;
    bool m_click = false;
    QPointer<QWidget> m_control;
    ScreenPress m_press;
    int m_key = 0;
    int m_modifiers = 0;
};

// The screen standing in front: a modal dialog of the program, else the foremost sub-window of
// the main window but its menu, else the program's active window but the main window. Boxes and
// the desktop's standard dialogs are no screens.
QWidget *frontScreen();
// The screen whose ✕ the clerk's mouse reaches: the screen in front, or, where the modeless
// communicating box stands over the main window's screen, that screen (the box's own ✕ does
// nothing).
QWidget *screenUnderTheClerksClose();
// Whether the clerk can reach the screen's ✕: a sub-window's frame draws it only where the
// screen asked for it; the window system may offer it on any window of the program's own.
bool screenCloseOffered(QWidget *screen);
// The button Esc on the screen presses (its cancel button, 戻る and the like), or none where Esc
// does nothing there.
QAbstractButton *escapeButtonOf(QWidget *screen);
// Whether an Esc on the screen reaches its form: the screen and its focused control enabled, no
// pop-up open and no cell being edited.
bool escapeReachesItsForm(QWidget *screen);
// Esc on the screen, or its ✕ as the window system asks.
void escapeOrCloseScreen(QWidget *screen, bool escape);

// Esc, or the ✕ as the window system asks, on a box shown: a box that stays open then gets the
// answer the flow meant to give it, by its button. Returns the button (MsgResult) the Esc or ✕
// itself ended the box with (0: closed unanswered), or -1 when the box stayed open.
int escapeOrCloseBox(QWidget *box, bool escape, int answer);

// The entries the clerk can pick in the menu of the notification area, as kinds: "trayMenu<Entry>"
// for each enabled entry named "mnu<Entry>".
QStringList trayMenuKinds(QMenu *menu);
// The kind of the entry: "trayMenu<Entry>" for the entry named "mnu<Entry>".
QString trayMenuKind(const QAction *entry);
// The menu opened as the icon's right click opens it, and the entry of the kind clicked.
void pickTrayMenuEntry(QMenu *menu, const QString &kind);
