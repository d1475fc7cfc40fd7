#pragma once
// Portable time-series text, series after series: the name, the frequency
// and date range, the comment lines, a rule of "=" and lines of values,
// each line labelled with the date of its first position.
#include <string>

#include "dataio/base_copy.h"

class CopyPortable : public ESeriesCopy {
 public:
  void BeginFile() override {}
  void BeginSeries(const CopySeriesInfo& info, const SeriesHeader& header) override;
  void WriteValue(const double* value) override;
  void EndSeries(const CopySeriesInfo& info) override;
  void EndFile() override {}

 private:
  void Put(const std::string& text);

  CalendarScheme calendar_;
  int first_ = 1;          // the series' first entry written
  int count_ = 0;          // values written
  int offset_ = 0;         // empty positions before the first value on its line
  int perLine_ = 5;        // values on a line
  int width_ = 12;         // of a value field, with its decimals below
  int decimals_ = 5;
  int indent_ = 13;        // blanks per empty position
  std::string pending_;    // the line being written
};
