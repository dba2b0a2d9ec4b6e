#include "schedule/UnitShiftMarks.h"

#include <array>
#include <cstdint>
#include <optional>

namespace {

constexpr int kTableStart = 21;
constexpr int kTodayStart = 201;
constexpr std::uint8_t kEndOfList = 0xFF;

// The date of seven BCD bytes (century, year, month, day, hour, minute, second); nothing when a
// digit is no decimal digit or the parts make no real date and time.
std::optional<QDate> bcdDate(const std::array<std::uint8_t, 7> &bytes)
{
    int parts[7];
    for (int i = 0; i < 7; ++i) {
        const std::uint8_t byte = bytes[i];
        if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
            return std::nullopt;
        parts[i] = (byte >> 4) * 10 + (byte & 0x0F);
    }
    const QDate date(parts[0] * 100 + parts[1], parts[2], parts[3]);
    if (!date.isValid() || parts[4] > 23 || parts[5] > 59 || parts[6] > 59)
        return std::nullopt;
    return date;
}

} // namespace

std::vector<UnitShiftMark> gfnUnitShiftMarks(const QByteArray &text)
{
    std::vector<UnitShiftMark> marks;
    const QByteArrayView table = QByteArrayView(text).sliced(qMin<qsizetype>(kTableStart, text.size()));
    for (const ShiftPauseRecord &shift : gfnShiftPauseRecords(table, ShiftPauseList::Shifts))
        if (const auto date = bcdDate(shift.when))
            marks.push_back({*date, gfnsShiftKindWord(shift.kind)});
    for (const ShiftPauseRecord &pause : gfnShiftPauseRecords(table, ShiftPauseList::Pauses))
        if (const auto date = bcdDate(pause.when))
            marks.push_back({*date, QStringLiteral("休止")});

    if (text.size() > UnitShift::TodayFlagsByte && static_cast<std::uint8_t>(text.at(kTodayStart)) != kEndOfList &&
        text.at(UnitShift::TodayFlagsByte) != 0) {
        std::array<std::uint8_t, 7> today{};
        for (int i = 0; i < 7; ++i)
            today[i] = static_cast<std::uint8_t>(text.at(kTodayStart + i));
        if (const auto date = bcdDate(today))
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
