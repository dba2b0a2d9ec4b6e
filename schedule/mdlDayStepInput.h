#pragma once
// The shared handlers of the two step editors: showing a step or a BGM/interval row in the
// inputs, keeping the inputs enabled as the selection and the time-signal box require, the
// checks of the hour, chime and message boxes as the operator types, the chime and message
// pickers, the tab switch, the Enter-key walk, and loading a pattern into the window.

#include <cstdint>

class DayStepView;
class QFrame;
class QLineEdit;
class QWidget;
class SpreadGrid;

void gsbShowBroadcastStep(DayStepView &view);
void gsbShowSelectedBroadcast(DayStepView &view);
void gsbSetTimeSignal(DayStepView &view);
void gsbShowBgmIntervalStep(DayStepView &view);
void gsbSelectStepTab(DayStepView &view, std::int32_t &savedTopRow);

// The chime picker: also opened by the LAN manual-broadcast screen and the unit settings screen
// for their own chime boxes. It shows whole inside the screen that holds it.
void gsbShowChimeList(QLineEdit *chimeBox, QFrame *picker, SpreadGrid *grid, std::uint8_t &previousChime);
void gsbShowMessageList(DayStepView &view, int index);
// button: 1 left (the pick), anything else does nothing.
void gsbPickSoundListRow(SpreadGrid *grid, QFrame *picker, QLineEdit *box, int button);
// Closes a picker as its list loses the focus: the wheel let go, the frame hidden, the focus in
// the box.
void gsbHideSoundList(QFrame *picker, QLineEdit *box);
void gsbCloseInputPopups(DayStepView &view);

void gsbCheckHourText(DayStepView &view, int index);
// Also checks the chime boxes of the LAN manual-broadcast screen and the unit-settings editor.
void gsbCheckChimeText(QLineEdit *chimeBox, int previousChime, bool showMessage);
void gsbCheckMessageText(DayStepView &view, int index);

// Enter (13) typed into `active` moves the focus to the next input and is consumed (key set to
// 0), except in the comment boxes, which still receive it. Other keys are left alone.
void gsbStepEnterKey(DayStepView &view, QWidget *active, int &key);

// Loads pattern patternNo into the window (the header from headerPatternNo when above 0) and
// leaves the window disabled for its caller to enable.
void gsbInitDayStep(DayStepView &view, std::int32_t &savedTopRow, int patternNo, int headerPatternNo);
