#pragma once
// A table an export would write, taken whole at once and kept apart from
// its document: Copy takes it and puts its formats on the clipboard, each
// written from it only when a program asks for that format, so that a
// large selection reaches the clipboard without writing seven files'
// worth of bytes first. Cells are kept compactly: their kinds, values
// and texts in arrays of their own, their layouts once for each distinct
// one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/export/export_table.h"

class ExportSnapshot {
 public:
  // Reads the whole table.
  explicit ExportSnapshot(ExportTableReader& table);

  // A reader of the kept table from its first row; readers may follow
  // one another, each from the start.
  std::unique_ptr<ExportTableReader> Reader() const;
  // The layout of the table, as a reader gives it before its rows.
  const ExportTableReader& Layout() const { return *layout_; }

 private:
  class KeptReader;
  std::unique_ptr<ExportTableReader> layout_;
  std::size_t columns_ = 0;   // exported columns: cells of a row
  std::size_t rows_ = 0;      // rows kept
  std::vector<std::uint8_t> kinds_;
  std::vector<double> values_;
  std::string texts_;                  // the cells' texts, one after another
  std::vector<std::size_t> textEnds_;  // where each cell's text ends in texts_
  std::vector<ExportCellInfo> infos_;  // the distinct layouts
  std::vector<std::uint32_t> infoOf_;  // each cell's layout
};
