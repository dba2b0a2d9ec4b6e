#pragma once
// A plain host for the day-pattern engine: lists as cell tables, controls as texts, and a
// fixture over a fresh project database. The driver functions press the step editor's buttons
// the way its commands call the engine, so chains and the list can be checked end to end.

#include "core/mdlCodec.h"
#include "platform/Database.h"
#include "schedule/DayStepHost.h"
#include "schedule/TimeChartPicture.h"
#include "schedule/mdlDayStep.h"
#include "tests/support/ProgramFolderTest.h"

#include <map>
#include <set>
#include <vector>

class TestGrid : public DayStepGrid {
public:
    TestGrid(int rows, int cols) : m_rows(rows), m_cols(cols), m_cells(rows * cols) {}
    int maxRows() const override { return m_rows; }
    int maxCols() const override { return m_cols; }
    QString text(int row, int col) const override { return m_cells[index(row, col)]; }
    void setText(int row, int col, const QString &text) override { m_cells[index(row, col)] = text; }
    int activeRow() const override { return m_active; }
    std::vector<int> selectedRows() const override { return m_selected; }
    void selectRow(int row) override
    {
        m_active = row;
        m_selected = {row};
    }
    void insertRow(int row) override;
    void setTopRow(int row) override { topRow = row; }
    int visibleRows() const override { return 16; }
    void setRedraw(bool) override {}
    void clearAll() override { std::fill(m_cells.begin(), m_cells.end(), QString()); }

    int topRow = 1;

private:
    int index(int row, int col) const { return (row - 1) * m_cols + (col - 1); }
    int m_rows, m_cols;
    std::vector<QString> m_cells;
    int m_active = 1;
    std::vector<int> m_selected{1};
};

class TestHost : public DayStepHost {
public:
    TestHost(Database &db, int patternNo) : m_db(db), m_patternNo(patternNo) {}

    DayStepGrid &sstBroadcast() override { return steps; }
    DayStepGrid &sstStep() override { return bgmRows; }
    TimeChartPicture &picTimeChart() override { return chart; }
    QString text(DayStepControl control) const override;
    void setText(DayStepControl control, const QString &text) override { texts[control] = text; }
    bool isEnabled(DayStepControl control) const override { return !disabled.count(control); }
    void setFocusSafe(DayStepControl control) override { focused = control; }
    // Shows the selected row as the step editor does: its sequence and flag into the hidden labels.
    void showSelectedStep() override;
    void reloadStepList() override;
    void reloadBgmIntervalList() override { ++bgmReloads; }
    void showBgmIntervalStep() override;
    void beep() override { ++beeps; }

    // Selects a list row and shows it.
    void select(int row);
    // Types a step into the inputs.
    void type(int hour, int minute, int second, int chime, int message = 0, int repeat = 1,
              const QString &comment = {}, int timeSignal = 0);

    TestGrid steps{64, 9};
    TestGrid bgmRows{7, 6};
    TimeChartPicture chart;
    mutable std::map<DayStepControl, QString> texts;
    std::set<DayStepControl> disabled;
    DayStepControl focused = DayStepControl::txtChime;
    int beeps = 0;
    int stepReloads = 0;
    int bgmReloads = 0;

private:
    Database &m_db;
    int m_patternNo;
};

class DayStepTest : public ProgramFolderTest {
protected:
    static constexpr int Pattern = 3;

    void SetUp() override;
    void TearDown() override;

    // A row written straight into tblBroadcast.
    void putStep(int patternNo, int hour, int minute, int second, int joinSeq = 0, int joinFlg = 0,
                 int chime = 1, const QString &comment = {});
    // The step buttons of the editor; each answers whether the step table changed.
    bool insertStep(int mode);
    bool updateStep();
    bool deleteSelectedStep();
    // Every field of every step row, in storage order.
    QString tableContent();

    // Catalogue numbers shown since the test began.
    std::vector<int> shownMessages();

    struct Row {
        int hour, minute, second, joinSeq, joinFlg;
        bool operator==(const Row &) const = default;
    };
    std::vector<Row> tableRows(int patternNo = Pattern);
    // The list's steps from row 1 to the first empty row.
    std::vector<Row> listRows();

    Database db;
    TestHost host{db, Pattern};
};
