#pragma once
// Cell access on the annual calendar's month grids, shared by its layout and its painting.

#include "platform/SpreadGrid.h"

#include <QDate>
#include <cstdint>

namespace YearGrid {

constexpr std::uint32_t Red = 0x0000FF;    // Sundays, holidays, painted days
constexpr std::uint32_t Blue = 0xFF0000;   // Saturdays

// The 1st of the month a grid shows (its Tag "yyyy/m/" followed by "1"); invalid before layout.
inline QDate month(const SpreadGrid &grid)
{
    return QDate::fromString(grid.Tag() + QLatin1Char('1'), QStringLiteral("yyyy/M/d"));
}

inline void pointAt(SpreadGrid &grid, int col, int row)
{
    grid.setBlockMode(false);
    grid.setCol(col);
    grid.setRow(row);
}

inline void setFore(SpreadGrid &grid, int col, int row, std::uint32_t bgr)
{
    pointAt(grid, col, row);
    grid.setForeColor(bgr);
}

inline void setBack(SpreadGrid &grid, int col, int row, std::uint32_t bgr)
{
    pointAt(grid, col, row);
    grid.setBackColor(bgr);
}

inline std::uint32_t back(SpreadGrid &grid, int col, int row)
{
    pointAt(grid, col, row);
    return grid.BackColor();
}

// The whole sheet as the cursor target.
inline void selectAll(SpreadGrid &grid)
{
    grid.setRow(-1);
    grid.setCol(-1);
    grid.setBlockMode(true);
}

// Switches a grid's drawing off for the lifetime of the guard; it is on again afterwards,
// also when the work in between fails.
class RedrawPause {
public:
    explicit RedrawPause(SpreadGrid &grid) : m_grid(grid) { m_grid.setReDraw(false); }
    ~RedrawPause() { m_grid.setReDraw(true); }
    RedrawPause(const RedrawPause &) = delete;
    RedrawPause &operator=(const RedrawPause &) = delete;

private:
    SpreadGrid &m_grid;
};

} // namespace YearGrid
