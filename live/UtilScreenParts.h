#pragma once
// What the unit-data screens share as screens: Esc on the back button, read-only grids with
// their headers, and labels on a plain back colour.

#include <QRect>
#include <QStringList>
#include <cstdint>

class QAbstractButton;
class QWidget;
class SpreadGrid;

// A key press of Esc that reaches the screen (no control inside took it) clicks the button.
void gsbEscapeClicks(QWidget *screen, QAbstractButton *button);

// A read-only grid with its column headers (row 0), row headers (column 0) and tool tip.
SpreadGrid *gfnHeadedGrid(QWidget *parent, const QString &name, const QRect &place, const QStringList &columns,
                          const QStringList &rows, int rowCount, const QString &toolTip, int operationMode);

// Fills the widget's background with a colour (0x00BBGGRR).
void gsbSetBackColour(QWidget *widget, std::uint32_t bgr);
