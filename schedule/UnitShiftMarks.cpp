/*
 * Turns the unit's shift and pause table into dated marks, and builds the star text and tool-tip
 * wording for marked days. The table's lists and today's date go through the same strict time
 * reader, so an unreadable date yields no mark.
 */
#include "schedule/UnitShiftMarks.h"

#include <array>
#include <cstdint>

namespace {
constexpr int kTableStart = 21;
constexpr int kTodayStart = 201;
constexpr std::uint8_t kEndOfList = 0xFF;
} // namespace

std::vector<UnitShiftMark> gfnUnitShiftMarks(const QByteArray &text)
{
    std::vector<UnitShiftMark> marks;
    // Clamping the start makes a text shorter than 21 bytes, such as the empty one, an empty table
    // instead of an out-of-range slice.
    const QByteArrayView table = QByteArrayView(text).sliced(qMin<qsizetype>(kTableStart, text.size()));
    for (const ShiftPauseRecord &shift : gfnShiftPauseRecords(table, ShiftPauseList::Shifts))
        if (const auto when = gfnStrictRecordTime(shift.when))
            marks.push_back({when->date(), gfnsShiftKindWord(shift.kind)});
    for (const ShiftPauseRecord &pause : gfnShiftPauseRecords(table, ShiftPauseList::Pauses))
        if (const auto when = gfnStrictRecordTime(pause.when))
            marks.push_back({when->date(), QStringLiteral("休止")});

    // The size test must come first: with at least 210 bytes, the reads at 201 to 207 and 209 stay
    // in range.
    if (text.size() > UnitShift::TodayFlagsByte && static_cast<std::uint8_t>(text.at(kTodayStart)) != kEndOfList &&
        text.at(UnitShift::TodayFlagsByte) != 0) {
        std::array<std::uint8_t, 7> today{};
        for (int i = 0; i < 7; ++i)
            today[i] = static_cast<std::uint8_t>(text.at(kTodayStart + i));
        if (const auto when = gfnStrictRecordTime(today))
            marks.push_back({when->date(), QString()});
    }
    return marks;
}

QString gfnsStarPatternText(const QString &cellText)
{
    bool isNumber = false;
    const int number = cellText.trimmed().toInt(&isNumber);
    // A starred text such as "*  5" is no number, so marking a cell twice adds no second star.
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
