/*
 * Stands in for the schedule form and its database, so that the step commands and rules can run
 * without a window. The host keeps control texts and grids in memory, and the fixture gives each
 * test a fresh in-memory project database. Tests prepare rows and typed values, run a command
 * through the fixture, and then compare the stored table, the grid and the message boxes shown.
 */
#include "tests/schedule/DayStepTestHost.h"

#include "core/ProjectSchema.h"
#include "platform/PromptSeam.h"
#include "schedule/mdlDayStepCommand.h"
#include "schedule/mdlDayStepLoad.h"
#include "platform/MsgBoxCodes.h"

using namespace DayStep;
using C = DayStepControl;

// Copies from the bottom upwards so that no row is overwritten before it has been moved. With 4
// rows, insertRow(2) moves 3 to 4 and 2 to 3, then empties 2; the old row 4 is lost.
void TestGrid::insertRow(int row)
{
    for (int r = m_rows; r > row; --r)
        for (int c = 1; c <= m_cols; ++c)
            setText(r, c, text(r - 1, c));
    for (int c = 1; c <= m_cols; ++c)
        setText(row, c, {});
}

// A control that was never set reads as an empty string, and looking it up adds no entry.
QString TestHost::text(DayStepControl control) const
{
    const auto found = texts.find(control);
    return found == texts.end() ? QString() : found->second;
}

// Takes over only the two join fields. The time and chime boxes keep their texts, so a test fills
// them with type.
void TestHost::showSelectedStep()
{
    const int row = steps.activeRow();
    setText(C::lblJoinSeq, steps.text(row, colJoinSeq));
    setText(C::lblJoinFlg, steps.text(row, colJoinFlg));
}

void TestHost::reloadStepList()
{
    ++stepReloads;
    gsbLoadBroadcastGrid(*this, m_db, m_patternNo);
}

void TestHost::showBgmIntervalStep() { bgmRows.selectRow(text(C::lblStepNo).toInt()); }

void TestHost::select(int row)
{
    // The row has to be active before showSelectedStep reads it.
    steps.selectRow(row);
    showSelectedStep();
}

void TestHost::type(int hour, int minute, int second, int chime, int message, int repeat, const QString &comment,
                    int timeSignal)
{
    setText(C::txtHour_0, QString::number(hour));
    setText(C::txtMinute_0, QString::number(minute));
    setText(C::txtSecond_0, QString::number(second));
    setText(C::txtChime, chime == 31 ? QStringLiteral("外部") : QString::number(chime));
    setText(C::txtMessage_0, QString::number(message));
    setText(C::txtMsgRepeat, QString::number(repeat));
    setText(C::cboComment1_1, comment);
    setText(C::chkTimeStamp, QString::number(timeSignal));
}

// The tables can be created only once the database is open. TearDown resets the step state again
// so that nothing carries over to the next test.
void DayStepTest::SetUp()
{
    ProgramFolderTest::SetUp();
    resetDayStepState();
    db.open(QStringLiteral(":memory:"), Database::Mode::Create);
    createProjectTables(db);
}

void DayStepTest::TearDown()
{
    db.close();
    resetDayStepState();
    ProgramFolderTest::TearDown();
}

// Writes straight to the table without running the rules, so a test can also store states they
// would refuse. Columns left out of the statement get their schema defaults.
void DayStepTest::putStep(int patternNo, int hour, int minute, int second, int joinSeq, int joinFlg, int chime,
                          const QString &comment)
{
    db.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, fldJoinSeq, "
                              "fldJoinFlg, fldComment, fldChime) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {patternNo, hour, minute, second, joinSeq, joinFlg, comment, chime});
}

QString DayStepTest::tableContent()
{
    return db.scalar(QStringLiteral("SELECT group_concat(row, '|') FROM (SELECT fldPatternNo || ',' || fldHour || ',' || "
                                    "fldMinute || ',' || fldSecond || ',' || fldJoinSeq || ',' || fldJoinFlg || ',' || "
                                    "fldComment || ',' || fldChime || ',' || fldMessage || ',' || fldMesRepeat || ',' "
                                    "|| fldTimeStamp AS row FROM tblBroadcast ORDER BY rowid)"))
        .toString();
}

// Tells whether the table changed, not what the command reported: a refused insert leaves both
// snapshots equal and gives false.
bool DayStepTest::insertStep(int mode)
{
    const QString before = tableContent();
    gsbInsertBroadcastStep(host, db, Pattern, mode);
    return tableContent() != before;
}

bool DayStepTest::updateStep()
{
    const QString before = tableContent();
    gsbUpdateBroadcastStep(host, db, Pattern);
    return tableContent() != before;
}

bool DayStepTest::deleteSelectedStep()
{
    const QString before = tableContent();
    gsbDeleteBroadcastStep(host, db, Pattern);
    return tableContent() != before;
}

// Keeps the order of showing, so the last number belongs to the latest message box; prompts of
// other kinds are skipped.
std::vector<int> DayStepTest::shownMessages()
{
    std::vector<int> numbers;
    for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
        if (prompt.kind == QStringLiteral("msgbox"))
            numbers.push_back(prompt.number);
    return numbers;
}

std::vector<DayStepTest::Row> DayStepTest::tableRows(int patternNo)
{
    std::vector<Row> rows;
    Statement s(db, QStringLiteral("SELECT fldHour, fldMinute, fldSecond, fldJoinSeq, fldJoinFlg FROM tblBroadcast "
                                   "WHERE fldPatternNo = ? ORDER BY fldHour, fldMinute, fldSecond, fldJoinSeq"),
                {patternNo});
    while (s.next())
        rows.push_back({s.value(0).toInt(), s.value(1).toInt(), s.value(2).toInt(), s.value(3).toInt(),
                        s.value(4).toInt()});
    return rows;
}

// Reads the grid in the same form as tableRows, so the two can be compared directly. The first
// empty key ends the list. A key of 08:31:30 is 30690 seconds, which splits back into 8, 511 % 60
// = 31 and 30.
std::vector<DayStepTest::Row> DayStepTest::listRows()
{
    std::vector<Row> rows;
    for (int r = 1; r <= host.steps.maxRows(); ++r) {
        const QString key = host.steps.text(r, colKey);
        if (key.isEmpty())
            break;
        const int sec = gfnlTimeTextToSec(key);
        rows.push_back({sec / 3600, sec / 60 % 60, sec % 60, host.steps.text(r, colJoinSeq).toInt(),
                        host.steps.text(r, colJoinFlg).toInt()});
    }
    return rows;
}
