/*
 * Keeps the holiday list of a project and exchanges it with the defaults in the master database.
 * Rows are found by month and day code together, and the boolean results tell the caller whether a
 * row was found or written. Adding and changing a holiday both end in clearWeekdayExtras, which
 * keeps n-th weekdays free of substitute and Sunday patterns. Both exchanges with the master
 * replace the whole list inside one transaction and adjust the patterns before the commit.
 */
#include "editors/mdlSyukujitu.h"

#include "platform/Database.h"

namespace {


// The order must match the bits of SyukujituField: index 0 is bit 1, index 1 is bit 2 and index 2
// is bit 4.
const char *const kPatternFields[] = {"fldSyukujitu", "fldMonday", "fldSunday"};

// An n-th weekday has no substitute and no Sunday pattern.
void clearWeekdayExtras(Database &db, int month, int code)
{
    if (code >= 41 && code <= 87)
        db.execute(QStringLiteral("UPDATE tblSyukujitu SET fldMonday = 255, fldSunday = 255 WHERE fldMonth = ? AND "
                                  "fldDay = ?"),
                   {month, code});
}

// Copies every holiday of one database's tblSyukujitu into another's, replacing what it held.
void replaceHolidays(Database &db, const QString &target, const QString &source)
{
    // Both arguments are schema names, which cannot be bound as parameters. The delete and the
    // insert rely on the caller's transaction; without it, a failed insert would leave the list
    // empty.
    db.execute(QStringLiteral("DELETE FROM %1.tblSyukujitu").arg(target));
    db.execute(QStringLiteral("INSERT INTO %1.tblSyukujitu (fldMonth, fldDay, fldName, fldSyukujitu, fldMonday, "
                              "fldSunday) SELECT fldMonth, fldDay, fldName, fldSyukujitu, fldMonday, fldSunday FROM "
                              "%2.tblSyukujitu")
                   .arg(target, source));
}

} // namespace

bool gfnfHolidayHasOnlyItsOwnPattern(int code) { return code == 36 || (code >= 41 && code <= 87); }

std::vector<SyukujituRow> gfnReadSyukujitu(Database &gdbSchedule)
{
    std::vector<SyukujituRow> rows;
    Statement read(gdbSchedule, QStringLiteral("SELECT fldMonth, fldDay, fldName, fldSyukujitu, fldMonday, fldSunday "
                                               "FROM tblSyukujitu ORDER BY fldMonth ASC, fldDay ASC"));
    while (read.next())
        rows.push_back({read.value(0).toInt(), read.value(1).toInt(), read.value(2).toString(), read.value(3).toInt(),
                        read.value(4).toInt(), read.value(5).toInt()});
    return rows;
}

bool gfnfSyukujituExists(Database &gdbSchedule, int month, int code)
{
    // A missing row yields an invalid value, so validity alone answers the question.
    return gdbSchedule.scalar(QStringLiteral("SELECT 1 FROM tblSyukujitu WHERE fldMonth = ? AND fldDay = ?"), {month, code})
        .isValid();
}

bool gfnfSetSyukujituPattern(Database &gdbSchedule, int month, int code, int mask, int pattern)
{
    if (!gfnfSyukujituExists(gdbSchedule, month, code))
        return false;
    QStringList sets;
    for (int bit = 0; bit < 3; ++bit)
        if (mask & (1 << bit))
            sets << QStringLiteral("%1 = ?").arg(QLatin1String(kPatternFields[bit]));
    // The pattern is repeated once per chosen field, then month and code follow in the order of
    // the placeholders. Mask 5 with pattern 12 sets fldSyukujitu and fldSunday and binds 12, 12,
    // month, code. The mask must contain at least one of the three bits, or the SET list is empty.
    QVariantList params(sets.size(), pattern);
    params << month << code;
    gdbSchedule.execute(QStringLiteral("UPDATE tblSyukujitu SET %1 WHERE fldMonth = ? AND fldDay = ?").arg(sets.join(u", ")),
                        params);
    return true;
}

bool gfnfClearSyukujituPattern(Database &gdbSchedule, int month, int code, int mask, int pattern)
{
    bool written = false;
    for (int bit = 0; bit < 3; ++bit) {
        if (!(mask & (1 << bit)))
            continue;
        // Each field has its own statement, because the comparison with the old value makes the
        // row count show a real change. With mask 7, value 255 and stored patterns 12, 255, 255,
        // only the first statement writes, and the result is true.
        written |= gdbSchedule.execute(QStringLiteral("UPDATE tblSyukujitu SET %1 = ? WHERE fldMonth = ? AND fldDay = ? "
                                                      "AND %1 <> ?")
                                           .arg(QLatin1String(kPatternFields[bit])),
                                       {pattern, month, code, pattern}) > 0;
    }
    return written;
}

bool gfnfChangeSyukujitu(Database &gdbSchedule, int oldMonth, int oldCode, const QString &name, int month, int code)
{
    // Moves the key and the name in one update, so the pattern columns travel with the row.
    if (gdbSchedule.execute(QStringLiteral("UPDATE tblSyukujitu SET fldMonth = ?, fldDay = ?, fldName = ? WHERE "
                                           "fldMonth = ? AND fldDay = ?"),
                            {month, code, name, oldMonth, oldCode}) == 0)
        return false;
    // Uses the new key, since the row no longer answers to the old one. A fixed day changed into
    // code 42 loses its substitute and Sunday patterns here.
    clearWeekdayExtras(gdbSchedule, month, code);
    return true;
}

void gsbAddSyukujitu(Database &gdbSchedule, const QString &name, int month, int code)
{
    if (gfnfSyukujituExists(gdbSchedule, month, code))
        gdbSchedule.execute(QStringLiteral("UPDATE tblSyukujitu SET fldName = ? WHERE fldMonth = ? AND fldDay = ?"),
                            {name, month, code});
    else
        gdbSchedule.execute(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName, fldSyukujitu, "
                                           "fldMonday, fldSunday) VALUES (?, ?, ?, 255, 255, 255)"),
                            {month, code, name});
    // Runs for the renamed row too, not only for an inserted one.
    clearWeekdayExtras(gdbSchedule, month, code);
}

bool gfnfDeleteSyukujitu(Database &gdbSchedule, int month, int code)
{
    return gdbSchedule.execute(QStringLiteral("DELETE FROM tblSyukujitu WHERE fldMonth = ? AND fldDay = ?"),
                               {month, code}) > 0;
}

void gsbReadSyukujituDefaults(Database &gdbSchedule, const QString &masterPath, bool schoolMode)
{
    // Attached before the try block, so the handler detaches only a database that was really
    // attached.
    gdbSchedule.attach(masterPath, QStringLiteral("master"));
    try {
        Transaction change(gdbSchedule);
        replaceHolidays(gdbSchedule, QStringLiteral("main"), QStringLiteral("master"));
        if (schoolMode) {
            gdbSchedule.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSyukujitu = 0"));
            // Codes 36 and 41-87 are left out, so they keep the substitute and Sunday values
            // copied from the defaults.
            gdbSchedule.execute(QStringLiteral("UPDATE tblSyukujitu SET fldMonday = 0 WHERE fldDay <= 31 OR fldDay = 35"));
            gdbSchedule.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSunday = 0 WHERE fldDay <= 31 OR fldDay = 35"));
        }
        change.commit();
    } catch (...) {
        // The transaction object belongs to the try block and is already destroyed here, as it is
        // before the detach on the normal path. Detaching before the rethrow leaves the name free
        // for another attempt.
        gdbSchedule.detach(QStringLiteral("master"));
        throw;
    }
    gdbSchedule.detach(QStringLiteral("master"));
}

void gsbSaveSyukujituDefaults(const QString &masterPath, const QString &projectPath)
{
    // The roles are reversed here: the master is the main database and the project is attached,
    // only to be read. The locals are destroyed in reverse order, so the transaction ends before
    // the connection does.
    Database master(masterPath);
    master.attach(projectPath, QStringLiteral("project"));
    Transaction change(master);
    replaceHolidays(master, QStringLiteral("main"), QStringLiteral("project"));
    // The copy brings the project's pattern numbers along; they are reset before the commit, so
    // the defaults never hold them.
    master.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSyukujitu = 255, fldMonday = 255, fldSunday = 255"));
    change.commit();
}
