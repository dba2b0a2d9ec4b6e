#pragma once
// The annual special-day screen opened as the main menu opens it, over a project whose
// recurring-schedule tables start as a new project's do (copied from "Master.dat"), with the
// helpers the calendar editors' tests drive their grids with.

#include "core/ProgramState.h"
#include "editors/frmPrgBase.h"
#include "editors/frmPrgHoliday.h"
#include "editors/frmPrgSyukujitu.h"
#include "editors/frmPrgYear.h"
#include "platform/SpreadGrid.h"
#include "schedule/frmInputPattern.h"
#include "schedule/mdlPalette.h"
#include "tests/schedule/ProjectFixture.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

class EditorFixture : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        gState().giStartYear = QDate::currentDate().year();
        project.attach(programFile(QStringLiteral("Master.dat")), QStringLiteral("master"));
        for (const char *table : {"tblBase", "tblSyukujitu", "tblHoliday"})
            project.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM master.%1").arg(QLatin1String(table)));
        project.detach(QStringLiteral("master"));
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmPrgBase::unload();
        frmPrgHoliday::unload();
        frmPrgSyukujitu::unload();
        frmPrgYear::unload();
        frmInputPattern::Unload();
        ProjectFixture::TearDown();
    }

    frmPrgYear *openYear()
    {
        year = frmPrgYear::openFromMenu();
        return year;
    }
    void palette(int mode, int pattern, const QString &comment = {})
    {
        gState().giPaletteMode = mode;
        gState().giPalettePattern = mode == palRegister ? pattern : 255;
        gState().gsPaletteComment = mode == palRegister ? comment : QString();
    }

    static QPoint cellCentre(SpreadGrid &grid, int row, int col)
    {
        return grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
    }
    static void clickCell(SpreadGrid &grid, int row, int col)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
    }
    // Presses on one cell and releases on another, as a drag selects a block.
    static void dragCells(SpreadGrid &grid, int row1, int col1, int row2, int col2)
    {
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row1, col1));
        QTest::mouseMove(grid.viewport(), cellCentre(grid, row2, col2));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row2, col2));
    }
    // The pointer moves over a cell. Sent to the grid itself: the minimised annual screen may
    // stand over it on the test's screen.
    static void hover(SpreadGrid &grid, int row, int col)
    {
        const QPoint at = cellCentre(grid, row, col);
        QMouseEvent move(QEvent::MouseMove, at, grid.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    }
    static void clickColumnHeader(SpreadGrid &grid, int col)
    {
        QHeaderView *header = grid.horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(col - 1) + 5, 5));
    }
    static void clickRowHeader(SpreadGrid &grid, int row)
    {
        QHeaderView *header = grid.verticalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(5, header->sectionViewportPosition(row - 1) + 5));
    }
    static std::uint32_t back(SpreadGrid &grid, int row, int col)
    {
        grid.setBlockMode(false);
        grid.setRow(row);
        grid.setCol(col);
        return grid.BackColor();
    }
    static std::uint32_t fore(SpreadGrid &grid, int row, int col)
    {
        back(grid, row, col);
        return grid.ForeColor();
    }

    QPointer<frmPrgYear> year;
};
