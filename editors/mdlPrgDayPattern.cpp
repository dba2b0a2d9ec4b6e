/*
 * Sets, deletes and copies day patterns, each a row of tblDayPattern with its content in three
 * further tables under the same fldPatternNo. Setting, deleting and copying first read the row,
 * then ask the operator where existing data would be lost, and only then write. Changes to a row
 * and its content are grouped in a transaction, and a finished change sets the program's edited
 * flag.
 */
#include "editors/mdlPrgDayPattern.h"

#include "core/ProgramState.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SystemBeep.h"

#include <optional>

namespace {

constexpr int kMsgDelete = 1;
constexpr int kMsgOverwrite = 5;
constexpr int kMsgDeleteContent = 7;
constexpr int kMsgNoSource = 22;

const char *const kContentTables[] = {"tblBroadcast", "tblBgm", "tblInterval"};

struct PatternRow {
    QString name;
    QString label;
    bool hasContent = false;
    int totalTime = 0;
};

// An empty result means the number has no row, which callers treat differently from a row with
// blank names. Any nonzero fldProgramStep counts as having content.
std::optional<PatternRow> readPattern(Database &db, int pattern)
{
    Statement row(db,
                  QStringLiteral("SELECT fldPatternName, fldPatternNameQVR, fldProgramStep, fldTotalTime "
                                 "FROM tblDayPattern WHERE fldPatternNo = ?"),
                  {pattern});
    if (!row.next())
        return std::nullopt;
    return PatternRow{row.value(0).toString(), row.value(1).toString(), row.value(2).toInt() != 0,
                      row.value(3).toInt()};
}

void markEdited() { gState().gfEdited = true; }

} // namespace

bool fnfSetPattern(Database &gdbSchedule, int pattern, const QString &name, const QString &label)
{
    const std::optional<PatternRow> row = readPattern(gdbSchedule, pattern);
    if (!row) {
        gdbSchedule.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldPatternNameQVR, "
                                           "fldProgramStep, fldTotalTime) VALUES (?, ?, ?, 0, 0)"),
                            {pattern, name, label});
    } else {
        // A row whose names are both blank, as after NamesCleared, is filled without asking. The
        // update touches only the names, so the content and total time stay.
        if ((!row->name.isEmpty() || !row->label.isEmpty()) && gfniShowMsg(kMsgOverwrite) != mbrYes)
            return false;
        gdbSchedule.execute(QStringLiteral("UPDATE tblDayPattern SET fldPatternName = ?, fldPatternNameQVR = ? "
                                           "WHERE fldPatternNo = ?"),
                            {name, label, pattern});
    }
    markEdited();
    return true;
}

int fniDeletePattern(Database &gdbSchedule, int pattern)
{
    const std::optional<PatternRow> row = readPattern(gdbSchedule, pattern);
    if (!row) {
        SystemBeep::beep();
        return PatternDeleted::Nothing;
    }
    // With content the question has three outcomes: yes deletes the row and its content, no blanks
    // the names but keeps the row and content, and any other answer changes nothing.
    if (row->hasContent) {
        switch (gfniShowMsg(kMsgDeleteContent)) {
        case mbrYes: {
            // The row and its content go together: the commit comes only after both deletes, and
            // the edited flag only after the commit.
            Transaction both(gdbSchedule);
            gdbSchedule.execute(QStringLiteral("DELETE FROM tblDayPattern WHERE fldPatternNo = ?"), {pattern});
            sbDeletePatternStep(gdbSchedule, pattern);
            both.commit();
            markEdited();
            return PatternDeleted::Removed;
        }
        case mbrNo:
            gdbSchedule.execute(QStringLiteral("UPDATE tblDayPattern SET fldPatternName = '', fldPatternNameQVR = '' "
                                               "WHERE fldPatternNo = ?"),
                                {pattern});
            markEdited();
            return PatternDeleted::NamesCleared;
        default:
            return PatternDeleted::Nothing;
        }
    }
    if (gfniShowMsg(kMsgDelete) != mbrYes)
        return PatternDeleted::Nothing;
    gdbSchedule.execute(QStringLiteral("DELETE FROM tblDayPattern WHERE fldPatternNo = ?"), {pattern});
    markEdited();
    return PatternDeleted::Removed;
}

bool fnfCopyPattern(Database &gdbSchedule, int source, int destination, const QString &name, const QString &label)
{
    const std::optional<PatternRow> from = readPattern(gdbSchedule, source);
    if (!from) {
        gfniShowMsg(kMsgNoSource);
        return false;
    }
    const bool destinationExists = readPattern(gdbSchedule, destination).has_value();
    // An existing destination is confirmed even when its names are blank, unlike in fnfSetPattern,
    // because its content is replaced too. The question comes before the transaction, so none is
    // held open while the operator decides.
    if (destinationExists && gfniShowMsg(kMsgOverwrite) != mbrYes)
        return false;

    Transaction copy(gdbSchedule);
    // A bare row is enough here, because the update below fills in the other columns for new and
    // existing destinations alike.
    if (!destinationExists)
        gdbSchedule.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo) VALUES (?)"), {destination});
    // The step value is reduced to 1 or 0, since readPattern keeps only whether it was nonzero.
    gdbSchedule.execute(QStringLiteral("UPDATE tblDayPattern SET fldPatternName = ?, fldPatternNameQVR = ?, "
                                       "fldProgramStep = ?, fldTotalTime = ? WHERE fldPatternNo = ?"),
                        {name, label, from->hasContent ? 1 : 0, from->totalTime, destination});
    sbCopyPatternStep(gdbSchedule, source, destination);
    copy.commit();
    markEdited();
    return true;
}

void sbDeletePatternStep(Database &gdbSchedule, int pattern)
{
    for (const char *table : kContentTables)
        gdbSchedule.execute(QStringLiteral("DELETE FROM %1 WHERE fldPatternNo = ?").arg(QLatin1String(table)), {pattern});
}

void sbCopyPatternStep(Database &gdbSchedule, int source, int destination)
{
    for (const char *name : kContentTables) {
        const QString table = QLatin1String(name);
        // Every column as it stands, the pattern number replaced.
        const QStringList columns = gdbSchedule.fieldNames(table);
        QStringList values;
        // The select list mirrors the column list, with a placeholder in place of the pattern
        // number: columns fldPatternNo, a, b give "?, a, b". Columns added to a table later are
        // copied without a change here.
        for (const QString &column : columns)
            values << (column == QLatin1String("fldPatternNo") ? QStringLiteral("?") : column);
        gdbSchedule.execute(QStringLiteral("DELETE FROM %1 WHERE fldPatternNo = ?").arg(table), {destination});
        // The placeholder in the select list comes before the one in WHERE, so the destination is
        // bound first and the source second.
        gdbSchedule.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE fldPatternNo = ?")
                                .arg(table, columns.join(QLatin1String(", ")), values.join(QLatin1String(", "))),
                            {destination, source});
    }
}

void gsbDeleteAllPatterns(Database &gdbSchedule)
{
    // The edited flag is set only when a table really lost rows, so clearing an empty project
    // leaves it as it was.
    for (const char *table : {"tblDayPattern", "tblBroadcast", "tblBgm", "tblInterval"})
        if (gdbSchedule.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))) > 0)
            markEdited();
}
