/*
 * Chooses a matrix window's cell format and translates between picks and table cells. Vector
 * entries count from 1 and cells from 0, with 0 in an entry meaning no pick. InitialPickCells
 * turns entries into cells, PickEntries turns selected cells back into entries, and
 * PickEntriesClosedAtOnce runs one after the other for a window nobody touches.
 */
#include "core/app/matrix_window.h"

#include <set>
#include <utility>

#include "core/report/number_formatter.h"
#include "core/text/format.h"

namespace {

// Width of the format chosen for the values.
constexpr int kMatrixChosenWidth = 15;

}  // namespace

std::string MatrixPictureFormat(std::string picture) {
  int width = 0, decimals = 0;
  // The picture is rewritten in place by the conversion, so the returned string is the converted
  // format; width and decimals are only required by the call.
  return PictureToFormat(picture, width, decimals) ? picture : std::string(matrixwindow::kDefaultCellFormat);
}

std::string MatrixCellFormatFor(const std::vector<double>& values, const std::string& format) {
  // Without values there is nothing to choose a format from, so the given one stands.
  if (values.empty()) return format;
  char chosen[16] = {};
  ChooseFixedFormat(values.data(), nullptr, 1, static_cast<int>(values.size()), kMatrixChosenWidth, chosen);
  std::string combined = chosen;
  CombineNumberFormats(combined, format);
  return combined;
}

std::vector<std::pair<int, int>> InitialPickCells(int pickStyle, int rows, int columns,
                                                  const std::vector<std::int32_t>& picks) {
  std::vector<std::pair<int, int>> cells;
  // The arithmetic is 64-bit so that subtracting 1 from the lowest 32-bit entry cannot overflow;
  // the range check then drops it.
  const auto add = [&](std::int64_t row, std::int64_t column) {
    if (row >= 0 && row < rows && column >= 0 && column < columns)
      cells.emplace_back(static_cast<int>(row), static_cast<int>(column));
  };
  const std::int64_t n = static_cast<std::int64_t>(picks.size());
  switch (pickStyle) {
    case matrixwindow::kOnePerRow:
      for (std::int64_t i = 0; i < n; ++i) add(i, static_cast<std::int64_t>(picks[i]) - 1);
      break;
    case matrixwindow::kOnePerColumn:
      for (std::int64_t i = 0; i < n; ++i) add(static_cast<std::int64_t>(picks[i]) - 1, i);
      break;
    case matrixwindow::kOneCell:
      if (n >= 2) add(static_cast<std::int64_t>(picks[0]) - 1, static_cast<std::int64_t>(picks[1]) - 1);
      break;
    // kRows and kDisplay preselect no cells, whatever the picks hold.
    default:
      break;
  }
  return cells;
}

std::vector<std::int32_t> PickEntries(int pickStyle, int rows, int columns,
                                      const std::function<bool(int row, int column)>& selected) {
  std::vector<std::int32_t> entries;
  switch (pickStyle) {
    case matrixwindow::kRows:
      // This list has one entry per selected row, so its length varies: rows 0 and 2 give {1, 3}.
      // Only column 0 is asked about.
      for (int row = 0; row < rows; ++row)
        if (selected(row, 0)) entries.push_back(row + 1);
      break;
    case matrixwindow::kOnePerRow:
      // One entry per row, selected or not, so the position tells the row. The leftmost selected
      // column wins.
      entries.assign(static_cast<std::size_t>(rows), 0);
      for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
          if (selected(row, column)) {
            entries[row] = column + 1;
            break;
          }
      break;
    case matrixwindow::kOnePerColumn:
      entries.assign(static_cast<std::size_t>(columns), 0);
      for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
          if (selected(row, column)) {
            entries[column] = row + 1;
            break;
          }
      break;
    case matrixwindow::kOneCell:
      entries.assign(2, 0);
      // The break below leaves only the inner loop; entries[0] is at least 1 once a cell is found,
      // and that ends the outer one.
      for (int row = 0; row < rows && !entries[0]; ++row)
        for (int column = 0; column < columns; ++column)
          if (selected(row, column)) {
            entries = {row + 1, column + 1};
            break;
          }
      break;
    default:
      break;
  }
  return entries;
}

// Example for kOnePerColumn with 2 rows, 3 columns and picks {2, 0, 5}: 2 selects cell (1, 0), 0
// and 5 fall outside the table, and the entries become {2, 0, 0}.
std::vector<std::int32_t> PickEntriesClosedAtOnce(const MatrixWindowRequest& request) {
  const std::vector<std::pair<int, int>> cells =
      InitialPickCells(request.pickStyle, request.rows, request.columns, request.initialPicks);
  const std::set<std::pair<int, int>> picked(cells.begin(), cells.end());
  return PickEntries(request.pickStyle, request.rows, request.columns,
                     [&](int row, int column) { return picked.count({row, column}) != 0; });
}
