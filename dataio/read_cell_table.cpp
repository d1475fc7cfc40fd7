#include "dataio/read_cell_table.h"

#include <algorithm>
#include <utility>

void ReadCellTable::Clear() {
  cells_.clear();
  rows_ = columns_ = 0;
}

void ReadCellTable::Put(int row, int column, LoadedCell cell) {
  cells_[Key(row, column)] = std::move(cell);
  rows_ = std::max(rows_, row + 1);
  columns_ = std::max(columns_, column + 1);
}

const LoadedCell* ReadCellTable::Find(int row, int column) const {
  const auto it = cells_.find(Key(row, column));
  return it == cells_.end() ? nullptr : &it->second;
}
