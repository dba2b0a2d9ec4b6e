#pragma once
// What the calendar editors' table rules exchange with their screens: a block of grid cells,
// the rows read for loading a grid, and what a paint wrote. Rows and columns are the grids'
// data rows and columns, from 1.

#include <QString>
#include <functional>
#include <vector>

struct CellBlock {
    int row1 = 1;
    int col1 = 1;
    int row2 = 1;
    int col2 = 1;
};

// One stored entry as a grid shows it.
struct StoredCell {
    int row = 0;
    int col = 0;
    int pattern = 0;
    QString comment;
};

// A cell whose table row a paint wrote or deleted, with the comment it now has.
struct WrittenCell {
    int row = 0;
    int col = 0;
    QString comment;
};

// Told of each cell as soon as its row is written or deleted, so a paint that fails part-way
// still leaves the cells before the failure marked.
using CellWritten = std::function<void(const WrittenCell &)>;

// Every cell of a block in row-major order: each row from the first to the last column.
template <typename Visit>
void forEachCell(const CellBlock &block, Visit visit)
{
    for (int row = block.row1; row <= block.row2; ++row)
        for (int col = block.col1; col <= block.col2; ++col)
            visit(row, col);
}
