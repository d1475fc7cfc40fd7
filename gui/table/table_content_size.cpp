// What the grid needs to be seen whole: windows open at that size.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gui/table/table.h"

void ETable::GridContentSize(int maxWidth, int maxHeight, int* width, int* height) {
  if (lineHeight_ == 0) MeasureFont();
  int rows = 0, columns = 0;
  GetTableSize(&rows, &columns);
  const std::int64_t rowHeight = std::max(1, linesPerRow_ * lineHeight_);
  // The title row and the cell rows, as far as the height goes.
  const std::int64_t down = rowHeight * (1 + static_cast<std::int64_t>(std::max(rows, 0)));
  *height = static_cast<int>(std::min<std::int64_t>(down, maxHeight));
  const int shownRows = static_cast<int>(std::min<std::int64_t>(std::max(rows, 0), std::max<std::int64_t>(0, *height / rowHeight)));

  // The left edges of the columns that start within the width.
  const int titles = GetRowTitleWidth(0);
  std::vector<std::int64_t> left;
  std::int64_t across = titles;
  for (int c = 0; c < columns && across < maxWidth; ++c) {
    left.push_back(across);
    across += GetColumnWidth(c);
  }
  // A spanning text takes its own width from its column's left edge, with
  // the margins a cell keeps on both sides.
  std::string text;
  CellInfo info;
  for (int r = 0; r < shownRows && across < maxWidth; ++r) {
    for (int c = 0; c < static_cast<int>(left.size()); ++c) {
      const int result = GetCellText(r, c, text, &info);
      if (result >= kCellCovered || info.spanEnd == CellInfo::kOwnColumn || text.empty()) continue;
      across = std::max(across, left[c] + charWidth_ + TextWidth(text));
    }
  }
  *width = static_cast<int>(std::min<std::int64_t>(across, maxWidth));
}
