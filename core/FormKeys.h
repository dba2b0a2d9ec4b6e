#pragma once
// Enter and Esc as the desktop the programs were made for has them, for every window of both
// programs (the application object hands each key press to formKeyPress before anything else):
// - a command button that has the focus takes Enter (it takes Space by itself), and no other
//   button runs;
// - an option button or a check box drawn as a push button is no command button: Enter on it is
//   Enter on any other control, and Space is its own (it selects, toggles, or is ignored where
//   its screen says so);
// - Enter on any other control presses the form's default button where the form names one, and
//   otherwise does nothing;
// - Esc presses the form's cancel button where the form names one, and otherwise does nothing: a
//   form is never closed by a key past its button's own handler;
// - a form that gives Enter a rule of its own (Enter moves the focus, say) keeps that rule, and a
//   focused button on it still takes Enter first (the walk ends on the button that registers),
//   unless the form's rule takes every Enter, whatever has the focus: then no button runs;
// - a cell being edited in a grid, a pop-up (a combo box's list, a menu) and the desktop's
//   standard dialogs keep their own keys, and a picker standing over its screen keeps its Esc.
// The form of a control is the nearest widget, from the control up to its window, that names
// its buttons or keeps its own Enter rule. A named button presses only while it is enabled and
// shown.

class QEvent;
class QObject;
class QPushButton;
class QWidget;

// Names the form's default button (Enter) and cancel button (Esc); either may be null, and one
// button may be both.
void setFormButtons(QWidget *form, QPushButton *defaultButton, QPushButton *cancelButton);

// The form, or a control of its own (a list that chooses on Enter), handles Enter itself.
void keepOwnEnterRule(QWidget *form);

// The form's own rule takes every Enter, on its buttons too (it moves the focus from them).
void keepEveryEnter(QWidget *form);

// `popup` is a picker that stands over its screen (core/Picker.h): Esc inside it is its own.
void keepOwnEscape(QWidget *popup);

// `button` is an option button drawn as a push button that is released again at each press (a
// key of a pad). A checkable push button (an option or a check box drawn as a push button) is
// taken as one without being named.
void keepAsOptionButton(QPushButton *button);

// Applies the rules to a key press on its way to `receiver`; true when the press was taken.
bool formKeyPress(QObject *receiver, QEvent *event);
