/*
 * Builds the read-only grids and coloured labels that the unit-data screens place on their forms;
 * grid data starts at row 1 and column 1, because row 0 and column 0 hold the headers.
 */
#include "live/UtilScreenParts.h"

#include "editors/EditorScreen.h"
#include "platform/SpreadGrid.h"

SpreadGrid *gfnHeadedGrid(QWidget *parent, const QString &name, const QRect &place, const QStringList &columns,
                          const QStringList &rows, int rowCount, const QString &toolTip, int operationMode)
{
    auto *grid = named(new SpreadGrid(parent), name, place);
    grid->setMaxCols(int(columns.size()));
    grid->setMaxRows(rowCount);
    for (int c = 0; c < columns.size(); ++c)
        grid->SetText(c + 1, 0, columns[c]);
    for (int r = 0; r < rows.size(); ++r)
        grid->SetText(0, r + 1, rows[r]);
    grid->setOperationMode(operationMode);
    grid->setToolTip(toolTip);
    return grid;
}

void gsbSetBackColour(QWidget *widget, std::uint32_t bgr)
{
    // A plain child widget paints its Window colour only with auto-fill on.
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, SpreadGrid::toQColor(bgr));
    widget->setPalette(colours);
}
