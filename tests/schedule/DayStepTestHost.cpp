#include "tests/schedule/DayStepTestHost.h"

#include "core/ProjectSchema.h"
#include "core/mdlMsg.h"
#include "platform/PromptSeam.h"
#include "platform/MsgBoxCodes.h"

using namespace DayStep;
using C = DayStepControl;

void TestGrid::insertRow(int row)
{
    for (int r = m_rows; r > row; --r)
        for (int c = 1; c <= m_cols; ++c)
            setText(r, c, text(r - 1, c));
    for (int c = 1; c <= m_cols; ++c)
        setText(row, c, {});
}

QString TestHost::text(DayStepControl control) const
{
    const auto found = texts.find(control);
    return found == texts.end() ? QString() : found->second;
}

void TestHost::showSelectedStep()
{
    const int row = steps.activeRow();
    setText(C::lblJoinSeq, steps.text(row, colJoinSeq));
    setText(C::lblJoinFlg, steps.text(row, colJoinFlg));
}

void TestHost::reloadStepList()
{
    ++stepReloads;
    steps.clear();
    Statement rows(m_db, QStringLiteral("SELECT fldHour, fldMinute, fldSecond, fldJoinSeq, fldJoinFlg, fldComment, "
                                        "fldChime, fldMessage, fldMesRepeat, fldTimeStamp FROM tblBroadcast "
                                        "WHERE fldPatternNo = ? ORDER BY fldHour, fldMinute, fldSecond, fldJoinSeq"),
                   {m_patternNo});
    for (int row = 1; rows.next() && row <= steps.maxRows(); ++row) {
        BroadcastStep step;
        step.iHour = rows.value(0).toInt();
        step.iMinute = rows.value(1).toInt();
        step.iSecond = rows.value(2).toInt();
        step.iJoinSeq = rows.value(3).toInt();
        step.iJoinFlg = rows.value(4).toInt();
        step.sComment = rows.value(5).toString();
        step.iChime = rows.value(6).toInt();
        step.iMessage = rows.value(7).toInt();
        step.iMesRepeat = rows.value(8).toInt();
        step.iTimeStamp = rows.value(9).toInt();
        gsbSetStepRow(*this, row, step);
    }
}

void TestHost::select(int row)
{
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

void DayStepTest::putStep(int patternNo, int hour, int minute, int second, int joinSeq, int joinFlg, int chime,
                          const QString &comment)
{
    db.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, fldJoinSeq, "
                              "fldJoinFlg, fldComment, fldChime) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {patternNo, hour, minute, second, joinSeq, joinFlg, comment, chime});
}

bool DayStepTest::insertStep(int mode)
{
    BroadcastStep step;
    step.iPatternNo = Pattern;
    const int selected = host.steps.activeRow();
    const bool selectedEmpty = host.steps.text(selected, colKey).isEmpty();
    int row = 0;
    bool outside = false;
    if (!gfnfCheckBroadcastStep(db, mode, host, row, step, outside))
        return false;
    if (outside && gfniShowMsg(44) != mbrYes)
        return false;
    if (!host.steps.text(MaxSteps, colKey).isEmpty()) {
        if (gfniShowMsg(40) != mbrYes) {
            host.select(selected);
            return false;
        }
        gfnfDeleteStepWithChain(db, host, Pattern, MaxSteps, false);
    }
    if (!gfnfAddBroadcastStep(db, step, host))
        return false;
    int at = selected;
    if (!selectedEmpty) {
        at = mode == dsNew ? row : row + 1;
        host.steps.insertRow(at);
    }
    gsbSetStepRow(host, at, step);
    gsbSortStepList(host, row + 1, 0, 0, 0, 0);
    return true;
}

bool DayStepTest::updateStep()
{
    BroadcastStep step;
    step.iPatternNo = Pattern;
    int row = 0;
    bool outside = false;
    if (!gfnfCheckBroadcastStep(db, dsUpdate, host, row, step, outside))
        return false;
    if (gfniShowMsg(outside ? 45 : 5) != mbrYes)
        return false;
    if (!gfnfUpdateBroadcastStep(db, host, step))
        return false;
    gsbSetStepRow(host, row, step);
    gsbSortStepList(host, -1, step.iHour, step.iMinute, step.iSecond, step.iJoinSeq);
    return true;
}

bool DayStepTest::deleteSelectedStep()
{
    const int row = host.steps.activeRow();
    if (!gfnfDeleteStepWithChain(db, host, Pattern, row, true))
        return false;
    gsbSortStepList(host, row, 0, 0, 0, 0);
    return true;
}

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
