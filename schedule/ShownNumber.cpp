#include "schedule/ShownNumber.h"

int shownNumber(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    // The boxes hold a few digits; reading stops before a pasted run of them could overflow.
    long value = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128 && value < 100000; ++i)
        value = value * 10 + t[i].digitValue();
    return static_cast<int>(negative ? -value : value);
}
