/*
 * Commits one pattern's row in a single pass. It fetches the engine's edit flags, looks in the
 * content tables, reads the stored row, and then takes one branch: insert, delete or update. The
 * operator's answers decide only about the names and the deletion, while the content flag and
 * total of an existing row follow the edit flags. Those flags are cleared only after the branch
 * has run, so an exception on the way leaves them for the next attempt.
 */
#include "editors/mdlPrgDayStep.h"

#include "core/ProgramState.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "schedule/mdlDayStep.h"

namespace {

constexpr int kMsgOverwriteName = 21;
constexpr int kMsgDeleteName = 32;

bool hasRows(Database &db, const char *table, int pattern)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE fldPatternNo = ?").arg(QLatin1String(table)),
                     {pattern})
               .toInt() > 0;
}

// The pattern has content: steps, or (the school edition has none) BGM periods or an interval.
bool hasContent(Database &db, int pattern)
{
    if (hasRows(db, "tblBroadcast", pattern))
        return true;
    return !gState().gfSchoolMode && (hasRows(db, "tblBgm", pattern) || hasRows(db, "tblInterval", pattern));
}

void markEdited() { gState().gfEdited = true; }

} // namespace

std::optional<PatternNames> gfnSavePatternHeader(Database &gdbSchedule, int pattern, const PatternNames &shown,
                                                 int totalMinutes, bool nameEdited)
{
    bool stepsEdited = false;
    bool bgmEdited = false;
    bool intervalEdited = false;
    gsbGetEditFlags(stepsEdited, bgmEdited, intervalEdited);
    // Asked of the content tables, not of the stored fldProgramStep: content is written as it is
    // edited, so the flag in the row may lag behind until this commit.
    const bool content = hasContent(gdbSchedule, pattern);
    const bool somethingToStore = !shown.name.isEmpty() || !shown.label.isEmpty() || content;

    struct StoredRow {
        PatternNames names;
        int content = 0;
        int totalMinutes = 0;
    };
    // The values are copied out inside a block of their own, so the statement is destroyed before
    // the same row is written below. An empty optional means that the pattern has no row.
    std::optional<StoredRow> stored;
    {
        Statement row(gdbSchedule,
                      QStringLiteral("SELECT fldPatternName, fldPatternNameQVR, fldProgramStep, fldTotalTime "
                                     "FROM tblDayPattern WHERE fldPatternNo = ?"),
                      {pattern});
        if (row.next())
            stored = StoredRow{{row.value(0).toString(), row.value(1).toString()}, row.value(2).toInt(),
                               row.value(3).toInt()};
    }

    std::optional<PatternNames> keptNames;
    if (!stored) {
        if (somethingToStore) {
            // There is no stored total to keep here, so the caller's total is taken whatever the
            // edit flags say.
            gdbSchedule.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, "
                                               "fldPatternNameQVR, fldProgramStep, fldTotalTime) VALUES (?, ?, ?, ?, ?)"),
                                {pattern, shown.name, shown.label, content ? 1 : 0, totalMinutes});
            markEdited();
        }
    } else if (!somethingToStore && (!nameEdited || gfniShowMsg(kMsgDeleteName) == mbrYes)) {
        // Reached without a question when the names were not edited. Any answer but Yes goes to
        // the update branch instead.
        gdbSchedule.execute(QStringLiteral("DELETE FROM tblDayPattern WHERE fldPatternNo = ?"), {pattern});
        markEdited();
    } else {
        // Starts from the stored values, so whatever is not replaced below is written back
        // unchanged.
        StoredRow row = *stored;
        if (!somethingToStore) {
            keptNames = stored->names;   // No to deleting: the stored names stay
        } else if (nameEdited) {
            if (gfniShowMsg(kMsgOverwriteName) == mbrYes) {
                row.names = shown;
                markEdited();
            } else {
                keptNames = stored->names;
            }
        }
        // The flag follows any edit of the content, the total only an edit of the steps.
        if (stepsEdited || bgmEdited || intervalEdited) {
            row.content = content ? 1 : 0;
            markEdited();
        }
        // With 40 stored and 45 passed in, an edit of the BGM periods alone leaves 40 in the row.
        if (stepsEdited)
            row.totalMinutes = totalMinutes;
        gdbSchedule.execute(QStringLiteral("UPDATE tblDayPattern SET fldPatternName = ?, fldPatternNameQVR = ?, "
                                           "fldProgramStep = ?, fldTotalTime = ? WHERE fldPatternNo = ?"),
                            {row.names.name, row.names.label, row.content, row.totalMinutes, pattern});
    }
    gsbClearEditFlags();
    return keptNames;
}
