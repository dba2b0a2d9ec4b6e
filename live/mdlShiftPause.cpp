/*
 * Converts between the unit's table records and the text rows of the shift and pause lists.
 * Reading takes the records of one list from a frame, turns each time into text and adds kind and
 * minutes for shifts. Sending goes the other way for both lists at once, dropping empty rows and
 * refusing texts that do not parse. Sorting is separate: sending keeps the order it is given.
 */
#include "live/mdlShiftPause.h"

#include "core/QvrError.h"
#include "core/mdlCodec.h"

#include <QDate>
#include <QTime>
#include <algorithm>

namespace {

// A kind the unit sent that has no word shows as its number in hexadecimal.
QString kindText(int kind)
{
    const QString word = gfnsShiftKindWord(kind);
    return word.isEmpty() ? QStringLiteral("0x") + QString::number(kind, 16).toUpper() : word;
}

// Blank text counts as 0, whereas other text that is not a whole number throws.
int numberOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw QvrError(ErrNo::TypeMismatch, QStringLiteral("型が一致しません。(%1)").arg(text));
    return value;
}

ShiftPauseRecord recordOf(const ShiftPauseRow &row, bool shift)
{
    const QDate date = QDate::fromString(row.date, QStringLiteral("yyyy/MM/dd"));
    // Accepts hours and minutes only, so a row read with seconds, such as "08:30:15", is refused
    // when sent.
    const QTime time = QTime::fromString(row.time, QStringLiteral("HH:mm"));
    if (!date.isValid() || !time.isValid())
        throw QvrError(ErrNo::TypeMismatch, QStringLiteral("型が一致しません。(%1 %2)").arg(row.date, row.time));
    ShiftPauseRecord record;
    const QByteArray bcd = bcdDateTimeBytes(QDateTime(date, QTime(time.hour(), time.minute())));
    for (int i = 0; i < 7; ++i)
        record.when[i] = static_cast<std::uint8_t>(bcd[i]);
    // A pause keeps the record's default kind and minutes, whatever its row holds in those
    // columns.
    if (shift) {
        record.kind = numberOf(row.kind);
        record.minutes = numberOf(row.minutes);
    }
    return record;
}

std::vector<ShiftPauseRecord> recordsOf(const std::vector<ShiftPauseRow> &rows, bool shift)
{
    // An empty row in the middle would end the list for the unit and lose the entries after
    // it, so only the entries are written, in row order.
    std::vector<ShiftPauseRecord> records;
    for (const ShiftPauseRow &row : rows)
        if (!row.date.isEmpty())
            records.push_back(recordOf(row, shift));
    return records;
}

} // namespace

bool gfnfRowComplete(const ShiftPauseRow &row, ShiftPauseList list)
{
    return !row.date.isEmpty() && !row.time.isEmpty()
           && (list == ShiftPauseList::Pauses || (!row.minutes.isEmpty() && !row.kind.isEmpty()));
}

std::vector<ShiftPauseRow> sbReadShiftPauseTable(QByteArrayView frame, ShiftPauseList list, ShiftPauseReading reading)
{
    // The limit keeps the slice within a frame shorter than 21 bytes, which then gives an empty
    // table.
    const QByteArrayView table = frame.sliced(qMin<qsizetype>(kShiftPauseFrameTable, frame.size()));
    std::vector<ShiftPauseRow> rows;
    for (const ShiftPauseRecord &record : gfnShiftPauseRecords(table, list)) {
        QDateTime when;
        // The strict reading leaves out a damaged record and goes on with the next; the other lets
        // the conversion throw, which abandons the whole list.
        if (reading.skipDamaged) {
            const std::optional<QDateTime> strict = gfnStrictRecordTime(record.when);
            if (!strict)
                continue;
            when = *strict;
        } else {
            when = gfndBytesToDate(QByteArrayView(reinterpret_cast<const char *>(record.when.data()), 7), true);
        }
        ShiftPauseRow row;
        row.date = when.toString(QStringLiteral("yyyy/MM/dd"));
        row.time = when.toString(reading.withSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        if (list == ShiftPauseList::Shifts) {
            row.kindText = kindText(record.kind);
            row.kind = QString::number(record.kind);
            row.minutes = QString::number(record.minutes);
        }
        rows.push_back(row);
    }
    return rows;
}

void sbSortList(std::vector<ShiftPauseRow> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const ShiftPauseRow &a, const ShiftPauseRow &b) {
        // Two rows without a date compare as equal, as the sort requires of a consistent order;
        // returning true for both directions would break it.
        if (a.date.isEmpty() || b.date.isEmpty())
            return !a.date.isEmpty() && b.date.isEmpty();
        // Comparing texts gives time order because the fields are zero-padded with the year first:
        // "2024/02/10" comes before "2024/11/01".
        return std::tie(a.date, a.time) < std::tie(b.date, b.time);
    });
}

QByteArray sbSendShiftPauseTable(const std::vector<ShiftPauseRow> &shifts, const std::vector<ShiftPauseRow> &pauses)
{
    // The table starts right after these 21 zero bytes, the same offset the reader slices at.
    QByteArray frame(kShiftPauseFrameTable, '\0');
    frame += gfnEncodeShiftPauseTable(recordsOf(shifts, true), recordsOf(pauses, false));
    return frame;
}
