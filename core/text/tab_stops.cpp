/*
 * Collects columns first and places them later: until LayoutTabStops runs, a stop added by
 * AddTabStop reads as start 0 and width 0.
 */
#include "core/text/tab_stops.h"

void ETabStops::AddTabStop(int length, int alignment, int kind) {
  TabStop stop;
  stop.length = length;
  stop.alignment = alignment;
  stop.kind = static_cast<std::uint8_t>(kind);
  stops_.push_back(stop);
}

double ETabStops::LayoutTabStops() {
  double total = 0;
  for (TabStop& stop : stops_) {
    stop.start = total;
    stop.width = ColumnOffset(stop.kind, stop.length);
    total += stop.width;
  }
  return total;
}

int ETabStops::GetTabStop(int i, int& left, int& right) const {
  if (i < 0 || i >= TabStopCount()) return kNoTabStop;
  const TabStop& stop = stops_[static_cast<std::size_t>(i)];
  left = static_cast<int>(stop.start);
  // Truncated after adding: 10.6 + 5.6 ends at 16, not 15.
  right = static_cast<int>(stop.start + stop.width);
  return stop.alignment;
}
