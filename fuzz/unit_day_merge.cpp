// Merges arbitrary unit answers into a project database: today's schedule (0x42) into the
// working day pattern, and the unit's ten-year day table (0x62) into the special days. A
// refused answer leaves the database as it was; an accepted one is stored whole, and the
// stored day goes back out with the steps and BGM periods it came with.
//
// Input: one selector byte (bit 0: the day table), then for today's schedule the frame; for
// the day table the image's first year and the screen's start year (each 2000 + byte % 42: the
// screen's ten years end by 2050), then the frame.

#include "core/ProjectSchema.h"
#include "core/QvrError.h"
#include "core/mdlCodec.h"
#include "live/TodayScheduleData.h"
#include "live/mdlTodaySchedule.h"
#include "live/mdlYearDayTable.h"
#include "platform/Database.h"

#include <QHash>
#include <cstdlib>

namespace {

const QDate kToday(2026, 12, 10);

// One project per process: weekdays run pattern 3, pattern 7 has a step chain and a BGM period
// with comments for the received day to find, and one special day is painted.
Database &project()
{
    static Database db = [] {
        Database created;
        created.open(QStringLiteral(":memory:"), Database::Mode::Create);
        createProjectTables(created);
        for (int weekNo = 1; weekNo <= 5; ++weekNo)
            for (int week = 1; week <= 7; ++week)
                created.execute(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern) "
                                               "VALUES (0, ?, ?, ?)"),
                                {weekNo, week, week == 1 || week == 7 ? 0 : 3});
        created.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldJoinSeq, fldComment) "
                                       "VALUES (7, 8, 0, '朝'), (7, 8, 1, '朝の続き')"));
        created.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldEndHour, fldEndMinute, "
                                       "fldComment) VALUES (7, 8, 8, 30, '始業前')"));
        return created;
    }();
    return db;
}

// Every row of a table a merge writes, as one text.
QString rowsOf(const QString &table)
{
    const QString row = table == u"tblYear" ? QStringLiteral("fldYear, fldMonth, fldDay, fldPattern, fldComment")
                                            : QStringLiteral("fldPatternNo, fldComment");
    return project()
        .scalar(QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT json_array(%1) AS r FROM %2 ORDER BY rowid)")
                    .arg(row, table))
        .toString();
}

int rowCount(const QString &table, int pattern)
{
    return project().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE fldPatternNo = ?").arg(table), {pattern}).toInt();
}

void todaySchedule(QByteArrayView frame)
{
    Database &db = project();
    // The working patterns of the last input go; the stored patterns stay.
    for (const char *table : {"tblBroadcast", "tblInterval", "tblBgm"})
        db.execute(QStringLiteral("DELETE FROM %1 WHERE fldPatternNo >= 100").arg(QLatin1String(table)));
    const QString before = rowsOf(QStringLiteral("tblBroadcast")) + rowsOf(QStringLiteral("tblBgm"));

    TodayDayState state;
    QString message;
    try {
        message = sbReadTodaySchedule(db, frame, state);
    } catch (const QvrError &) {
        // Refused before anything was written.
        if (rowsOf(QStringLiteral("tblBroadcast")) + rowsOf(QStringLiteral("tblBgm")) != before
            || db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblInterval")).toInt() != 0)
            std::abort();
        return;
    }
    const QByteArrayView block = frame.sliced(qMin<qsizetype>(TodayBlock::FrameOffset, frame.size()));
    // A day without a pattern is read no further, so its later bytes may hold anything.
    if (quint8(block[TodayBlock::PatternNo]) == 0) {
        if (state.EditPatternNo != 0 || !message.isEmpty())
            std::abort();
        return;
    }
    const TodaySchedule day = gfnDecodeTodaySchedule(block);
    if (state.EditPatternNo != day.patternNo + kEditPatternOffset || (!message.isEmpty() && !state.mfDayChanged)
        || rowCount(QStringLiteral("tblBroadcast"), state.EditPatternNo) != int(day.steps.size())
        || rowCount(QStringLiteral("tblBgm"), state.EditPatternNo) != int(day.bgm.size())
        || rowCount(QStringLiteral("tblInterval"), state.EditPatternNo) > 1)
        std::abort();

    QByteArray sent;
    try {
        sent = gfnBuildTodayFrame(db, kToday, state, false);
    } catch (const QvrError &) {
        return;   // a time that was no BCD does not go back out
    }
    const TodaySchedule back = gfnDecodeTodaySchedule(QByteArrayView(sent).sliced(TodayBlock::FrameOffset));
    if (sent.size() != TodayBlock::FrameSize || back.steps.size() != day.steps.size() || back.bgm.size() != day.bgm.size()
        || back.patternNo != day.patternNo)
        std::abort();
}

// The image's day table as the schedule image carries it: BCD first year, ten years of days.
const QByteArray &imageTable(int firstYear)
{
    static QHash<int, QByteArray> tables;
    auto found = tables.find(firstYear);
    if (found == tables.end()) {
        QByteArray table(1, char(gfnbToBcd(firstYear - 2000)));
        table += fnsMakeDayTable(project(), firstYear, firstYear + 9, true, kToday);
        table += QByteArray(kYearDayTableSize - table.size(), char(kUnchangedDay));
        found = tables.insert(firstYear, table);
    }
    return *found;
}

void dayTable(QByteArrayView input)
{
    if (input.size() < 2)
        return;
    const int imageFirst = 2000 + quint8(input[0]) % 42;
    const int startYear = 2000 + quint8(input[1]) % 42;
    const QByteArrayView frame = input.sliced(2);
    Database &db = project();
    const QByteArray &image = imageTable(imageFirst);
    db.execute(QStringLiteral("DELETE FROM tblYear"));
    db.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldComment, fldPattern) "
                              "VALUES (2026, 6, 1, '運動会', 7)"));
    const QString before = rowsOf(QStringLiteral("tblYear"));

    LiveYearDays days{QByteArray("earlier"), true};
    if (!fnfMergeUnitDayTable(db, image, frame, startYear, kToday, days)) {
        if (rowsOf(QStringLiteral("tblYear")) != before || days.loaded != "earlier" || !days.todayChanged)
            std::abort();
        return;
    }
    if (days.loaded.size() != QDate(startYear, 1, 1).daysTo(QDate(startYear + 10, 1, 1)) || days.todayChanged)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1)
        dayTable(bytes);
    else
        todaySchedule(bytes);
    return 0;
}
