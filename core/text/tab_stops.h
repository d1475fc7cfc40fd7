#pragma once
// Tab stops of a text-column layout: records appended in column order and
// laid out left to right, each as wide as ColumnOffset makes it (scroll
// lists measure in their font, printers use their own layout).
#include <cstdint>
#include <vector>

struct TabStop {
  double start = 0;  // pixels
  double width = 0;  // pixels
  int length = 0;    // characters
  int alignment = 0;
  std::uint8_t kind = 0;
};

class ETabStops {
 public:
  // What GetTabStop answers for a stop past the last.
  static constexpr int kNoTabStop = 6;

  virtual ~ETabStops() = default;
  // Width of a column of the kind and length; none by default.
  virtual double ColumnOffset(int kind, int length) { return 0.0; }

  void AddTabStop(int length, int alignment, int kind);
  // Sets each start to the running total and each width to ColumnOffset;
  // answers the total width.
  double LayoutTabStops();
  // Sets left and right to stop i's start and end (truncated); answers
  // its alignment, kNoTabStop past the last (left and right untouched).
  int GetTabStop(int i, int& left, int& right) const;
  void ClearTabStops() { stops_.clear(); }
  int TabStopCount() const { return static_cast<int>(stops_.size()); }
  const TabStop& Stop(int i) const { return stops_.at(static_cast<std::size_t>(i)); }

 private:
  std::vector<TabStop> stops_;
};
