#pragma once
// The yearly holiday editor "休日スケジュール": the whole year as one grid of months by days,
// painted with the pattern palette; every painted date is written at once. Dates no year has
// (30 and 31 February, the 31st of the short months) are blacked out and never written.

#include "core/SingleInstance.h"
#include "editors/CalendarEditor.h"

class frmPrgHoliday : public CalendarEditor, public SingleInstance<frmPrgHoliday> {
    Q_OBJECT
public:
    frmPrgHoliday();

    // Opens the editor in front of the annual screen (its third editor button).
    static void open();

    QWidget *picHoliday;
    SpreadGrid *sstHoliday;   // rows 1-12 the months, row 13 the day numbers; columns 1-31 the days

private slots:
    void Form_Load();
    void cmdBack_Click();

private:
    friend class CalendarEditor;
    void gridClick(SpreadGrid *grid, int col, int row) override;
    void gridBlock(SpreadGrid *grid, int col1, int row1, int col2, int row2) override;
    int printMode() const override;
    void paintCells(const CellBlock &block);
    void sbLoadHolidayGrid();
    void sbMarkInvalidDates();

    CellComments msComment;
};
