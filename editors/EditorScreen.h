#pragma once
// What the naming editors (chime and message register, day-pattern list) share as screens:
// their place in the main window's work area, the project database they open for each
// operation, their number boxes, and the hidden clear-all gesture of their delete buttons.

#include "core/ScreenKit.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

class Database;
class QEvent;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QSpinBox;
class QWidget;

QLabel *namedLabel(QWidget *parent, const char *name, const QString &text, const QRect &place);
QLabel *namedLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place);

// A key press of Enter (either key).
bool gfnfIsEnterKey(const QEvent *event);

// "QVR-PC.dat" in the program folder, opened for one operation.
Database gfnOpenProject();

// Loads a screen: centred (its child-window frame in the main window's work area) and
// disabled while `load` fills it, then enabled, and the main window's hourglass removed. When
// `load` fails (the project's tables cannot be read, or its usage marks cannot be written) the
// failure is reported, a refused write told by its cause, and the screen closes; false then.
bool gfnfLoadScreen(QWidget *screen, const std::function<void()> &load);

// A number box with its up-down: digits only (full-width digits taken as digits), the whole
// text selected when the box gets the focus.
void gsbBindNumberBox(QLineEdit *box, QSpinBox *upDown);

// Releasing the right button with Shift and Ctrl held and Alt not.
bool gfnfClearAllGesture(const QMouseEvent *release);

// What every naming editor does with the events of its watched controls; true when the event
// was taken. Enter moves the focus to what `nextOnEnter` gives for the control (the key is
// swallowed; null leaves the key alone); the clear-all gesture on `deleteButton` runs
// `clearAll`; a grid that gets the focus hooks the mouse wheel of the screen, and releases it
// when it loses the focus.
bool gfnfEditorEvent(QWidget *screen, QObject *watched, QEvent *event,
                     const std::function<QWidget *(QObject *)> &nextOnEnter, QObject *deleteButton,
                     const std::function<void()> &clearAll);
