/*
 * Runs a caller's write inside a named savepoint and takes a copy of the in-memory edit flags
 * first, because a database rollback cannot restore those.
 */
#include "schedule/DayStepWrite.h"

#include "platform/Database.h"
#include "core/mdlErrorReport.h"
#include "schedule/mdlDayStep.h"

namespace DayStepWrite {

bool run(Database &db, const std::function<void()> &onFailure, const std::function<bool()> &write)
{
    const DayStepState flagsBefore = gDayStepState();
    bool open = false;
    try {
        db.execute(QStringLiteral("SAVEPOINT daystep"));
        open = true;
        const bool wrote = write();
        if (!wrote)
            db.execute(QStringLiteral("ROLLBACK TO daystep"));
        // ROLLBACK TO undoes the changes but keeps the savepoint open, so a refused write needs
        // this RELEASE too.
        db.execute(QStringLiteral("RELEASE daystep"));
        return wrote;
    } catch (const DbError &error) {
        // If SAVEPOINT itself failed, there is nothing to roll back to.
        if (open) {
            try {
                db.execute(QStringLiteral("ROLLBACK TO daystep"));
                db.execute(QStringLiteral("RELEASE daystep"));
            } catch (const DbError &) {
                // The connection itself failed; nothing more can be undone here.
            }
        }
        gDayStepState() = flagsBefore;
        if (!tellRefusedWrite(error))
            gsbErrorReport(QString(), false);
        // Runs after the rollback, so a reload reads the restored rows.
        if (onFailure)
            onFailure();
        return false;
    }
}

} // namespace DayStepWrite
