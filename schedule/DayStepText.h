#pragma once
// The text conversions of the day-pattern engine's lists that the application core does not
// offer: the time and channel texts the lists show, and the value of a box's text.

#include <QString>

namespace DayStepText {

// Hour right-aligned in two characters, ":mm", and ":ss" when withSeconds.
QString timeText(int hour, int minute, int second, bool withSeconds);
// "外部" for 31 when external is allowed, empty for 0, else the number padded on the left.
QString channelPad(int value, int width, bool externalAllowed);
// The leading integer of a text (blanks skipped), 0 when there is none.
int numericValue(const QString &text);

} // namespace DayStepText
