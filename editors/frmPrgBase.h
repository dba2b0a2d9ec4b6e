#pragma once
// The base schedule editor: "月間スケジュール" in the general edition (one day pattern per
// weekday and its occurrence in the month), "週間スケジュール" in the school edition (one per
// month and weekday, with "土曜日登録" for the n-th Saturdays of every month). The operator
// paints the grids with the pattern palette; every painted cell is written at once.

#include "core/SingleInstance.h"
#include "editors/CalendarEditor.h"
#include "editors/mdlBaseSchedule.h"

class QGroupBox;

class frmPrgBase : public CalendarEditor, public SingleInstance<frmPrgBase> {
    Q_OBJECT
public:
    frmPrgBase();

    // Opens the editor in front of the annual screen (its first editor button).
    static void open();

    QWidget *picMonth;       // general edition
    SpreadGrid *sstMonth;
    QWidget *picWeek;        // school edition
    SpreadGrid *sstWeek;
    QGroupBox *fraSaturday;
    SpreadGrid *sstSaturday;

private slots:
    void Form_Load();
    void cmdBack_Click();

private:
    friend class CalendarEditor;
    void gridClick(SpreadGrid *grid, int col, int row) override;
    void gridBlock(SpreadGrid *grid, int col1, int row1, int col2, int row2) override;
    int printMode() const override;
    void paintCells(SpreadGrid &grid, const CellBlock &block);
    void sbLoadGrid(SpreadGrid &grid);
    BaseGridKind kindOf(const SpreadGrid &grid) const;

    CellComments msCommentMonth;
    CellComments msCommentWeek;
    CellComments msCommentSaturday;
};
