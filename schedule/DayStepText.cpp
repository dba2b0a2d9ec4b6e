/*
 * Formats times and channel numbers for the lists and reads a number back from a box's text.
 */
#include "schedule/DayStepText.h"

namespace DayStepText {

QString timeText(int hour, int minute, int second, bool withSeconds)
{
    QString text = QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char(' ')).arg(minute, 2, 10, QLatin1Char('0'));
    if (withSeconds)
        text += QStringLiteral(":%1").arg(second, 2, 10, QLatin1Char('0'));
    return text;
}

QString channelPad(int value, int width, bool externalAllowed)
{
    if (value == 31 && externalAllowed)
        return QStringLiteral("外部");
    if (value == 0)
        return {};
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char(' '));
}

int numericValue(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    long value = 0;
    // Stops at the first character that is no ASCII digit, or once the value has reached 100000,
    // which keeps it far from overflow: "12:5" gives 12 and "-1234567" gives -123456.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128 && value < 100000; ++i)
        value = value * 10 + t[i].digitValue();
    return static_cast<int>(negative ? -value : value);
}

} // namespace DayStepText
