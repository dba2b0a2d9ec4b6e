/*
 * Edits the chime and message rows through one shared pattern: read the row, decide whether the
 * operator must be asked, write, then set gfEdited. The two tables differ in what a missing row
 * means. A chime is emptied by resetting its row, while a message is registered by inserting a row
 * and removed by deleting it. The two functions that clear a whole table work in one statement,
 * ask nothing themselves and set gfEdited only when a row was affected.
 */
#include "editors/mdlSetMessage.h"

#include "core/ProgramState.h"
#include "core/mdlErrorReport.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SystemBeep.h"

#include <optional>

namespace {

constexpr int kMsgDelete = 1;
constexpr int kMsgOverwrite = 5;

struct SoundRow {
    int repeat = 1;
    QString name;
    QString label;
};

std::optional<SoundRow> readRow(Database &db, const char *table, int channel)
{
    // tblMessage is read with the constant 1 in place of a repeat, so both tables fill the same
    // SoundRow. Table and column names cannot be bound as parameters and are put into the text;
    // the callers pass fixed literals.
    const bool chime = QLatin1String(table) == QLatin1String("tblChime");
    Statement row(db,
                  QStringLiteral("SELECT %1, fldComment, fldCommentQVR FROM %2 WHERE fldCh = ?")
                      .arg(chime ? QStringLiteral("fldRepeat") : QStringLiteral("1"), QLatin1String(table)),
                  {channel});
    if (!row.next())
        return std::nullopt;
    // A Null text counts as empty.
    return SoundRow{row.value(0).toInt(), row.value(1).toString(), row.value(2).toString()};
}

bool confirmed(int message) { return gfniShowMsg(message) == mbrYes; }

// Beeps and gives the false that the delete functions return, so that nothing is asked or written
// when there is nothing to delete.
bool refused()
{
    SystemBeep::beep();
    return false;
}

} // namespace

bool gfnfChimeRowEmpty(int repeat, const QString &name, const QString &label)
{
    // A Null repeat is read as 0, so such a row does not count as empty.
    return repeat == 1 && name.isEmpty() && label.isEmpty();
}

bool fnfSetChime(Database &gdbSchedule, int channel, const QString &name, const QString &label, int repeat)
{
    const std::optional<SoundRow> row = readRow(gdbSchedule, "tblChime", channel);
    if (!row) {
        gsbErrorReport(QStringLiteral("指定チャイムチャンネルがない"), true);
        return false;
    }
    // The question comes second in the condition, so an empty chime is written without asking.
    if (!gfnfChimeRowEmpty(row->repeat, row->name, row->label) && !confirmed(kMsgOverwrite))
        return false;
    gdbSchedule.execute(QStringLiteral("UPDATE tblChime SET fldRepeat = ?, fldComment = ?, fldCommentQVR = ? "
                                       "WHERE fldCh = ?"),
                        {repeat, name, label, channel});
    gState().gfEdited = true;
    return true;
}

bool fnfSetMessage(Database &gdbSchedule, int channel, const QString &name, const QString &label)
{
    const std::optional<SoundRow> row = readRow(gdbSchedule, "tblMessage", channel);
    // A row whose two texts are both empty is overwritten without asking, just like a missing one.
    if (row && (!row->name.isEmpty() || !row->label.isEmpty()) && !confirmed(kMsgOverwrite))
        return false;
    // The row's existence, not its texts, chooses between update and insert; a second row for the
    // channel is thus avoided.
    if (row)
        gdbSchedule.execute(QStringLiteral("UPDATE tblMessage SET fldComment = ?, fldCommentQVR = ? WHERE fldCh = ?"),
                            {name, label, channel});
    else
        gdbSchedule.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldComment, fldCommentQVR) VALUES (?, ?, ?)"),
                            {channel, name, label});
    gState().gfEdited = true;
    return true;
}

bool fnfDeleteChime(Database &gdbSchedule, int channel)
{
    const std::optional<SoundRow> row = readRow(gdbSchedule, "tblChime", channel);
    if (!row || gfnfChimeRowEmpty(row->repeat, row->name, row->label))
        return refused();
    if (!confirmed(kMsgDelete))
        return false;
    gdbSchedule.execute(QStringLiteral("UPDATE tblChime SET fldRepeat = 1, fldComment = '', fldCommentQVR = '' "
                                       "WHERE fldCh = ?"),
                        {channel});
    gState().gfEdited = true;
    return true;
}

bool fnfDeleteMessage(Database &gdbSchedule, int channel)
{
    // Only a missing row is refused: a message row with empty texts can still be deleted, whereas
    // an empty chime is refused.
    if (!readRow(gdbSchedule, "tblMessage", channel))
        return refused();
    if (!confirmed(kMsgDelete))
        return false;
    gdbSchedule.execute(QStringLiteral("DELETE FROM tblMessage WHERE fldCh = ?"), {channel});
    gState().gfEdited = true;
    return true;
}

int gfniClearAllChimes(Database &gdbSchedule)
{
    // IS NOT also matches a Null repeat, and COALESCE treats a Null text as empty, which agrees
    // with gfnfChimeRowEmpty. Rows that are already empty stay out of the count: with two named
    // chimes and one of repeat 3, the result is 3.
    const int changed = gdbSchedule.execute(
        QStringLiteral("UPDATE tblChime SET fldRepeat = 1, fldComment = '', fldCommentQVR = '' "
                       "WHERE fldCh BETWEEN 1 AND ? AND (fldRepeat IS NOT 1 OR COALESCE(fldComment, '') <> '' "
                       "OR COALESCE(fldCommentQVR, '') <> '')"),
        {SoundRegister::kLastChime});
    if (changed > 0)
        gState().gfEdited = true;
    return changed;
}

int gfniClearAllMessages(Database &gdbSchedule)
{
    const int removed = gdbSchedule.execute(QStringLiteral("DELETE FROM tblMessage WHERE fldCh <> 0"));
    if (removed > 0)
        gState().gfEdited = true;
    return removed;
}
