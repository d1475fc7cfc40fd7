#pragma once
// The workspace series that COPY writes, as a copy source: each series
// over the instruction's range or, without one, over its own defined
// entries, with an optional entry mask and the title line after the
// instruction.
#include <cstdint>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "dataio/copy_source.h"
#include "language/interpreter/entry_range.h"

class SERIES;

class SeriesCopy : public ECopySource {
 public:
  SeriesCopy();

  int SeriesCount() override;
  void GetSeriesInfo(CopySeriesInfo& info, SeriesHeader* header) override;
  void GetValue(int entry, CopySeriesInfo& info) override;
  void GetValues(int first, int count, CopySeriesInfo& info, double* values) override;
  int GetOptions(CopyOptions& options) override;
  int EntryIncluded(int entry) override;
  int ReadTextLine(std::string& text) override;

  std::vector<SERIES*> series;
  EntryRange range;  // ends kEntryNotGiven when not given
  CalendarScheme calendar;
  int organization = kCopyRows;
  int dated = 0;

 private:
  std::size_t cursor_ = 0;
};
