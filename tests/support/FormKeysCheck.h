#pragma once
// What both programs' key tables check of a shown form, as the operator meets it with the
// keyboard: Enter on each command button it shows presses that button and no other; Enter on any
// other control (an option button or a check box drawn as a push button included) presses the
// form's default button, or nothing; Esc anywhere presses its cancel button, or nothing, and
// never closes the form past that button; a form with an Enter rule of its own presses no button
// on Enter but the focused command button (none at all where its rule takes every Enter), nor
// does a box that takes Enter itself; and Tab and Shift+Tab lead out of each of its grids.
// The buttons are watched, not run: the check takes their handlers off them first, so the form
// is left with buttons that do nothing and is for the check alone.

#include <qnamespace.h>

class QWidget;

struct ExpectedKeys {
    const char *defaultButton = nullptr;   // object names; null where the form names none
    const char *cancelButton = nullptr;
    bool ownEnterRule = false;
    bool everyEnter = false;               // the form's rule takes Enter on its buttons too
    const char *ownEnterBox = nullptr;     // a box that takes Enter itself, on a form without a rule
};

void expectFormKeys(QWidget *form, const ExpectedKeys &keys);

// The Tab walk of a form as it opens (no control has had the focus yet): Tab from its first
// button reaches every button it shows, meets each option group at its selected option and each
// address box as one stop, and Shift+Tab walks back exactly the way Tab came, whether Shift comes
// up after Tab or before it. The keys go as a keyboard gives them, each to the control that has
// the focus as it goes down or comes up.
void expectTabWalk(QWidget *form);

// Which of Shift+Tab's keys the operator lets go first.
enum class ShiftUp { AfterTab, BeforeTab };

// Tab, or Shift+Tab with `shift`, to the window as a keyboard gives it: each key (Shift too) goes
// to the control that has the focus as it goes down or comes up, so the keys come up over the
// control the Tab reached. Shift+Tab goes down as Backtab; with Shift let go first, Tab comes up
// as Tab.
void keyboardTab(QWidget *window, Qt::KeyboardModifier shift, ShiftUp order = ShiftUp::AfterTab);
