#pragma once
// Series dragged out of a data window, read by a window of another kind
// as a series reader: each dropped entry, with its values loaded, is one
// series whose values come from the entry's loaded buffer, never past its
// observation count.
#include <vector>

#include "dataio/series_read.h"
#include "gui/data/series_list_entry.h"

class DataDrop : public ESeriesRead {
 public:
  // The entries stay the data window's; they must outlive the read.
  explicit DataDrop(std::vector<const SeriesListEntry*> entries) : entries_(std::move(entries)) {}

  const char* FormatKeyword() const override { return "DROP"; }
  int Open() override { return 1; }
  int NextSeries(SeriesHeader& header) override;
  int ReadHeader(SeriesHeader& header) override;
  // The next value of the series; 0 past its last observation.
  int NextValue() override;
  int ValueKind() override;
  double Value() override { return value; }

 private:
  std::vector<const SeriesListEntry*> entries_;
  int next_ = 0;  // the series NextSeries gives next
  const SeriesListEntry* current_ = nullptr;
  int taken_ = 0;  // values of the current series taken
};
