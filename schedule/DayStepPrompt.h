#pragma once
// How the day-pattern engine puts a catalogue message to the operator and reports an error it
// cannot handle itself. Kept in one place so the engine's files depend on nothing else of the
// application core's dialogs.

#include <QString>

namespace DayStepPrompt {

constexpr int Yes = 6;   // the message box's answer values
constexpr int No = 7;

// Shows catalogue message number and returns the button pressed.
int showMsg(int number);
// Reports a non-fatal internal error (logged; shown in debug mode).
void reportError(const QString &text);

} // namespace DayStepPrompt
