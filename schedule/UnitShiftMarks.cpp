#include "schedule/UnitShiftMarks.h"

#include <cstdint>
#include <optional>

namespace {

constexpr int kRecords = 10;
constexpr int kShiftStart = 21;
constexpr int kShiftSize = 10;
constexpr int kShiftKindByte = 8;
constexpr int kPauseStart = 121;
constexpr int kPauseSize = 8;
constexpr int kTodayStart = 201;
constexpr std::uint8_t kEndOfList = 0xFF;

std::uint8_t byteAt(const QByteArray &text, int offset) { return static_cast<std::uint8_t>(text.at(offset)); }

// The date of seven BCD bytes (century, year, month, day, hour, minute, second); nothing when a
// digit is no decimal digit or the parts make no real date and time.
std::optional<QDate> bcdDate(const QByteArray &text, int offset)
{
    int parts[7];
    for (int i = 0; i < 7; ++i) {
        const std::uint8_t byte = byteAt(text, offset + i);
        if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
            return std::nullopt;
        parts[i] = (byte >> 4) * 10 + (byte & 0x0F);
    }
    const QDate date(parts[0] * 100 + parts[1], parts[2], parts[3]);
    if (!date.isValid() || parts[4] > 23 || parts[5] > 59 || parts[6] > 59)
        return std::nullopt;
    return date;
}

QString shiftWord(int kind)
{
    switch (kind) {
    case skEarlier: return QStringLiteral("繰上げ");
    case skLater: return QStringLiteral("繰下げ");
    default: return {};
    }
}

} // namespace

std::vector<UnitShiftMark> gfnUnitShiftMarks(const QByteArray &text)
{
    std::vector<UnitShiftMark> marks;
    // Walks one list; a record cut off by a short text ends it like the end mark.
    const auto walk = [&](int start, int size, const auto &wordOf) {
        for (int j = 0; j < kRecords; ++j) {
            const int offset = start + j * size;
            if (offset + size > text.size() || byteAt(text, offset) == kEndOfList)
                return;
            if (const auto date = bcdDate(text, offset))
                marks.push_back({*date, wordOf(offset)});
        }
    };
    walk(kShiftStart, kShiftSize, [&](int offset) { return shiftWord(byteAt(text, offset + kShiftKindByte)); });
    walk(kPauseStart, kPauseSize, [](int) { return QStringLiteral("休止"); });

    if (text.size() > UnitShift::TodayFlagsByte && byteAt(text, kTodayStart) != kEndOfList &&
        byteAt(text, UnitShift::TodayFlagsByte) != 0) {
        if (const auto date = bcdDate(text, kTodayStart))
            marks.push_back({*date, QString()});
    }
    return marks;
}

QString gfnsStarPatternText(const QString &cellText)
{
    bool isNumber = false;
    const int number = cellText.trimmed().toInt(&isNumber);
    if (!isNumber || number <= 0)
        return cellText;
    return QStringLiteral("*%1").arg(number, 3);
}

QString gfnsAddTipWord(const QString &tip, const QString &word)
{
    if (word.isEmpty() || tip.contains(word))
        return tip;
    return tip + QLatin1Char(' ') + word;
}
