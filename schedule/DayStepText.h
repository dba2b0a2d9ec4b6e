#pragma once
// The small text conversions the day-pattern engine writes into its lists.

#include <QString>

namespace DayStepText {

// Hour right-aligned in two characters, ":mm", and ":ss" when withSeconds.
QString timeText(int hour, int minute, int second, bool withSeconds);
// "外部" for 31 when external is allowed, empty for 0, else the number padded on the left.
QString channelPad(int value, int width, bool externalAllowed);
// 31 for "外部", else the leading number of the text.
int channelFromText(const QString &text);
// The leading integer of a text (blanks skipped), 0 when there is none.
int numericValue(const QString &text);
// Digits, blanks and colons turned into their full-width forms.
QString toFullWidth(const QString &text);
// The first n bytes of the text in the Japanese ANSI code page, a split character dropped.
QString leftBytes(const QString &text, int n);

} // namespace DayStepText
