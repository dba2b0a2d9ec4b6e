#include "schedule/DayStepText.h"

#include <QStringEncoder>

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

int channelFromText(const QString &text)
{
    if (text.trimmed() == QStringLiteral("外部"))
        return 31;
    return numericValue(text);
}

int numericValue(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    long value = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128 && value < 100000; ++i)
        value = value * 10 + t[i].digitValue();
    return static_cast<int>(negative ? -value : value);
}

QString toFullWidth(const QString &text)
{
    QString wide;
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            wide += QChar(0x3000);
        else if (c.unicode() > 0x20 && c.unicode() < 0x7f)
            wide += QChar(c.unicode() - 0x20 + 0xff00);
        else
            wide += c;
    }
    return wide;
}

QString leftBytes(const QString &text, int n)
{
    QStringEncoder encode("windows-31j");
    QString result;
    int used = 0;
    for (int i = 0; i < text.size(); ++i) {
        const int len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString piece = text.mid(i, len);
        const int bytes = static_cast<int>(QByteArray(encode.encode(piece)).size());
        if (used + bytes > n)
            break;
        used += bytes;
        result += piece;
        i += len - 1;
    }
    return result;
}

} // namespace DayStepText
