#pragma once
// How a TCP or UDP port box corrects what is typed, in both programs' settings screens.

#include <QString>
#include <optional>

// The port text as a number, when it is one; full-width digits (typed with the input method
// on) count as digits.
std::optional<qint32> gfnlPortNumber(const QString &text);

// What a change of the port text becomes: 65,536 or more is 65535, 0 or less is 1; other
// numbers stay, in half-width digits, and texts that are no number stay as typed.
QString gfnsClampPortText(const QString &text);

// What the port box holds when it loses the focus: a text that is no number gives way to the
// number it held when it got the focus.
QString gfnsPortTextOnLeave(const QString &text, qint32 numberOnEnter);
