#pragma once
// Horizontal positions of entries on a time-series graph: entry e fills
// the slot from Position(e) to Position(e + 1), the graph area running
// from 0.05 to 0.95 of the frame.
#include <cstdint>

struct EntryAxis {
  std::int32_t first = 0;
  std::int32_t count = 1;
  double scale = 0.9;
  double offset = 0.05;

  // Very long ranges halve the count (integer division) and the scale
  // together until the count is at most 30000.
  void Init(std::int32_t firstEntry, std::int32_t lastEntry);
  double Position(double entry) const { return (entry - first) * scale / count + offset; }
};
