// What the list needs to be seen whole: windows open at that size.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/framework/scroll_list.h"

int EScrollList::LineContentWidth(const std::string& text) {
  int width = 0, column = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\t', start);
    const std::string_view piece(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
    if (!piece.empty()) {
      // A piece keeps half a column gap on either side and is cut at its
      // stop's end; past the last stop it runs on from there.
      const int need = columnGap_ + TextWidth(piece);
      if (column < TabStopCount()) {
        const TabStop& stop = Stop(column);
        width = std::max(width, static_cast<int>(stop.start) + std::min(need, static_cast<int>(stop.width)));
      } else if (TabStopCount() > 0) {
        const TabStop& last = Stop(TabStopCount() - 1);
        width = std::max(width, static_cast<int>(last.start + last.width) + need);
      } else {
        width = std::max(width, need);
      }
    }
    if (end == std::string::npos) return width;
    ++column;
    start = end + 1;
  }
}

void EScrollList::ListContentSize(int maxWidth, int maxHeight, int* width, int* height) {
  if (lineHeight_ == 0) Measure();
  const int items = std::max(0, GetItemCount());
  const std::int64_t rowHeight = std::max(1, GetRowHeight());
  const std::int64_t down = GetTitleHeight() + rowHeight * items;
  *height = static_cast<int>(std::min<std::int64_t>(down, maxHeight));
  // The title and the rows within the height.
  const int shownRows = static_cast<int>(
      std::min<std::int64_t>(items, std::max<std::int64_t>(0, (*height - GetTitleHeight()) / rowHeight)));
  std::string text;
  int across = 0;
  if (GetTitleHeight() > 0) {
    GetTitleText(text);
    across = LineContentWidth(text);
  }
  int selected = 0;
  for (int row = 0; row < shownRows && across < maxWidth; ++row) {
    text.clear();
    if (GetItemText(row, text, &selected)) across = std::max(across, LineContentWidth(text));
  }
  *width = std::min(across, maxWidth);
}
