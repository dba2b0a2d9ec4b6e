#pragma once
// What the unit-data screens share as screens: read-only grids with their headers, and labels
// on a plain back colour.

#include <QRect>
#include <QStringList>
#include <cstdint>

class QWidget;
class SpreadGrid;

// A read-only grid with its column headers (row 0), row headers (column 0) and tool tip.
SpreadGrid *gfnHeadedGrid(QWidget *parent, const QString &name, const QRect &place, const QStringList &columns,
                          const QStringList &rows, int rowCount, const QString &toolTip, int operationMode);

// Fills the widget's background with a colour (0x00BBGGRR).
void gsbSetBackColour(QWidget *widget, std::uint32_t bgr);
