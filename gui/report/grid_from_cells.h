#pragma once
// The cells a table reader loaded, put into a report grid: a block of
// them with its first cell at the grid's top left. Numbers are
// right-aligned, texts (labels and dates) left-aligned, empty positions
// stay empty; each column's numbers share one format chosen for them.
#include "gui/framework/rect_select.h"

class ReadCellTable;
class SPREADREPORT;

// The widest number a column's chosen format may give.
inline constexpr int kReadNumberWidth = 12;

// Rows and columns of the block beyond the table's are left out.
void PutReadCells(const ReadCellTable& cells, const CellRect& block, SPREADREPORT& grid);
