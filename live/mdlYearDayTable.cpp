/*
 * Computes day tables from the project database and merges a unit's ten-year table into tblYear.
 * fnfMergeDayTables does the comparing and storing; the frame and export merges cut the unit's
 * table out of their input, hand it over and fill the caller's result after it succeeded.
 * LiveYearDays links the calls: a merge sets the loaded table, and fnsChangedDayTable later
 * compares a fresh one with it. The merges turn exceptions into false, while the table builders
 * let them through.
 */
#include "live/mdlYearDayTable.h"

#include "core/QvrError.h"
#include "core/mdlCodec.h"
#include "live/TodayScheduleData.h"
#include "live/UnitExportArea.h"
#include "platform/Database.h"
#include "schedule/ShiftPauseTable.h"
#include "schedule/mdlMonthCalendar.h"

namespace {

// Byte 0 holds the year as BCD, so 0x25 gives 2025. The throw on an empty table becomes false in
// the merge that calls this.
int firstYearOf(QByteArrayView table)
{
    if (table.isEmpty())
        throw QvrError(ErrNo::SubscriptOutOfRange, QStringLiteral("日課表がありません。"));
    return gfniFromBcd(static_cast<std::uint8_t>(table[0])) + 2000;
}

void storeDay(Database &schedule, const QDate &date, int pattern)
{
    // An upsert, so a day that already has a row loses its comment and takes the new pattern
    // instead of failing on the key.
    schedule.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldComment, fldPattern) "
                                    "VALUES (?, ?, ?, '', ?) ON CONFLICT (fldYear, fldMonth, fldDay) DO UPDATE "
                                    "SET fldComment = '', fldPattern = excluded.fldPattern"),
                     {date.year(), date.month(), date.day(), pattern});
}

} // namespace

// The result has no leading year byte: index 0 is 1 January of firstYear, unlike the tables the
// merge reads.
QByteArray fnsMakeDayTable(Database &schedule, int firstYear, int lastYear, bool realToday, const QDate &today)
{
    const CalendarSources sources = gfnReadCalendarSources(schedule);
    QByteArray table;
    for (int year = firstYear; year <= lastYear; ++year) {
        QByteArray days = gfnYearDayBytes(year, sources);
        if (!realToday && today.year() == year)
            days[today.dayOfYear() - 1] = static_cast<char>(kUnchangedDay);
        table += days;
    }
    return table;
}

bool fnfMergeDayTables(Database &schedule, QByteArrayView imageTable, QByteArrayView unitTable, int startYear,
                       const QDate &today, const std::function<void()> &yield)
{
    try {
        QByteArray image = imageTable.toByteArray();
        const int s = firstYearOf(image);
        const int u = firstYearOf(unitTable);
        const QDate ds(s, 1, 1), du(u, 1, 1), dy(startYear, 1, 1);
        // g and d are slots in the image's and the unit's table, starting at 1 because byte 0 is
        // the year. They advance together and must point at the same date.
        qsizetype g = 1, d = 1, lastG = 0;
        int lastYear = u + 9;
        if (ds > du) {
            // With the image from 2025 and the unit from 2024 the gap is 366 days: d starts at 367
            // and lastG is 3287, so d ends on the unit's slot 3653.
            d = du.daysTo(ds) + 1;
            lastG = 3653 - du.daysTo(ds);
        } else if (ds == du) {
            lastG = 3653;
            lastYear = s + 9;
            if (dy > ds)
                g = d = ds.daysTo(dy) + 1;
        } else {
            // The image ends before the unit's last year: lengthen it by that year's computed days.
            while (image.size() > 1 && static_cast<std::uint8_t>(image.back()) == kUnchangedDay)
                image.chop(1);
            image += fnsMakeDayTable(schedule, u + 9, u + 9, false, today);
            // With the image from 2024 and the unit from 2025, g starts at 367 beside d = 1; the
            // added year 2034 carries the image on to the unit's last day.
            g = ds.daysTo(du) + 1;
            lastG = image.size() - 1;
        }

        // An exception below, one from yield included, unwinds this object first, so the rows are
        // rolled back before the handler returns false.
        Transaction rows(schedule);
        for (; g <= lastG; ++g, ++d) {
            const QDate date = ds.addDays(g - 1);
            // Ten years from 2025 have 3,652 days, so slot 3653 would already be 1 January 2035;
            // this stops before it.
            if (date.year() > lastYear)
                break;
            if (g >= image.size() || d >= unitTable.size())
                throw QvrError(ErrNo::SubscriptOutOfRange, QStringLiteral("日課表が短すぎます。"));
            const auto unitDay = static_cast<std::uint8_t>(unitTable[d]);
            if (static_cast<std::uint8_t>(image[g]) != unitDay)
                storeDay(schedule, date, unitDay);
            if (yield)
                yield();
        }
        rows.commit();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool fnfMergeUnitDayTable(Database &schedule, QByteArrayView imageTable, QByteArrayView unitFrame, int startYear,
                          const QDate &today, LiveYearDays &days, const std::function<void()> &yield)
{
    // qMin keeps the cut within a short frame. What is left is then an empty view, which the merge
    // rejects.
    const QByteArrayView unitTable = unitFrame.sliced(qMin<qsizetype>(kYearDayTableFrameOffset, unitFrame.size()));
    if (!fnfMergeDayTables(schedule, imageTable, unitTable, startYear, today, yield))
        return false;
    try {
        // Computed after the merge has committed, so the merged days count as loaded. If it
        // throws, days keeps its old table and flag.
        days.loaded = fnsMakeDayTable(schedule, startYear, startYear + 9, false, today);
    } catch (const std::exception &) {
        return false;
    }
    days.todayChanged = false;
    return true;
}

bool fnfMergeExportDayTable(Database &schedule, QByteArrayView exportFile, int startYear, const QDate &today,
                            QByteArray &yearMarkData, const std::function<void()> &yield)
{
    try {
        const QByteArrayView image = gfnExportRange(exportFile, UnitExport::ImageDayTable, kYearDayTableSize);
        const QByteArrayView unit = gfnExportRange(exportFile, UnitExport::UnitDayTable, kYearDayTableSize);
        if (!fnfMergeDayTables(schedule, image, unit, startYear, today, yield))
            return false;
        const QByteArrayView day = gfnExportRange(exportFile, UnitExport::Today, TodayBlock::Flags + 1);
        std::array<std::uint8_t, 4> todayBcd{};
        for (int i = 0; i < 4; ++i)
            todayBcd[i] = static_cast<std::uint8_t>(day[TodayBlock::Day + i]);
        // Set last, so yearMarkData keeps its old content whenever false is returned.
        yearMarkData = gfnYearMarkData(gfnExportRange(exportFile, UnitExport::ShiftPauseTable, ShiftPause::TableSize),
                                       todayBcd, static_cast<std::uint8_t>(day[TodayBlock::Flags]));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QByteArray fnsChangedDayTable(Database &schedule, int startYear, const QDate &today, const LiveYearDays &days)
{
    // A changed today comes with its real pattern and differs from the 0xFF in the loaded table,
    // so it stays in. An unchanged today is 0xFF already.
    QByteArray table = fnsMakeDayTable(schedule, startYear, startYear + 9, days.todayChanged, today);
    // Loaded 3 and computed 5 leaves 5 to send; 3 and 3 becomes 0xFF. Days beyond the end of the
    // loaded table stay as computed.
    for (qsizetype i = 0; i < table.size() && i < days.loaded.size(); ++i)
        if (table[i] == days.loaded[i])
            table[i] = static_cast<char>(kUnchangedDay);
    return table;
}

QByteArray gfnYearMarkData(QByteArrayView shiftPauseTable, const std::array<std::uint8_t, 4> &todayBcd,
                           std::uint8_t todayFlags)
{
    QByteArray marks(kYearMarkDataSize, '\0');
    QByteArray table = shiftPauseTable.first(qMin<qsizetype>(ShiftPause::TableSize, shiftPauseTable.size())).toByteArray();
    // Padding to the full table size makes the replacement as long as the range it replaces, so
    // the offsets behind it hold.
    table += QByteArray(ShiftPause::TableSize - table.size(), static_cast<char>(ShiftPause::EndOfList));
    marks.replace(21, ShiftPause::TableSize, table);
    for (int i = 0; i < 4; ++i)
        marks[201 + i] = static_cast<char>(todayBcd[i]);
    marks[209] = static_cast<char>(todayFlags);
    return marks;
}
