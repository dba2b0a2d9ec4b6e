/*
 * Reads port text as a number and builds both corrections on that reading.
 */
#include "link/PortText.h"

#include "core/Cp932.h"

std::optional<qint32> gfnlPortNumber(const QString &text)
{
    bool ok = false;
    const qint64 value = Cp932::toHalfWidth(text).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Bounded before narrowing: 4294967297 would otherwise wrap to 1 and pass as a port, whereas
    // now it ends as 65535.
    return qint32(qBound(qint64(INT32_MIN), value, qint64(INT32_MAX)));
}

QString gfnsClampPortText(const QString &text)
{
    const std::optional<qint32> value = gfnlPortNumber(text);
    if (!value)
        return text;
    if (*value >= 65536)
        return QStringLiteral("65535");
    if (*value <= 0)
        return QStringLiteral("1");
    return Cp932::toHalfWidth(text);
}

QString gfnsPortTextOnLeave(const QString &text, qint32 numberOnEnter)
{
    return gfnlPortNumber(text) ? text : QString::number(numberOnEnter);
}
