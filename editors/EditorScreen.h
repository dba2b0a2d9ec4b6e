#pragma once
// What the naming editors (chime and message register, day-pattern list) share as screens:
// their place in the main window's work area, the project database they open for each
// operation, their number boxes, and the hidden clear-all gesture of their delete buttons.

#include <QRect>
#include <QString>

class Database;
class QEvent;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QSpinBox;
class QWidget;

// Names and places a control of a screen.
template <class Control>
Control *named(Control *control, const char *name, const QRect &place)
{
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place);
    return control;
}
QLabel *namedLabel(QWidget *parent, const char *name, const QString &text, const QRect &place);

// A key press of Enter (either key).
bool gfnfIsEnterKey(const QEvent *event);

// "QVR-PC.dat" in the program folder, opened for one operation.
Database gfnOpenProject();

// Centres the screen (its child-window frame inside the main window's work area, or the
// window itself without a main window) and removes the main window's hourglass.
void gsbCentreScreen(QWidget *screen);

// A number box with its up-down: digits only (full-width digits taken as digits), the whole
// text selected when the box gets the focus.
void gsbBindNumberBox(QLineEdit *box, QSpinBox *upDown);

// Releasing the right button with Shift and Ctrl held and Alt not.
bool gfnfClearAllGesture(const QMouseEvent *release);
