#pragma once
// Reads portable time-series text: each series' name, frequency, start
// date, comment lines and rule, then its dated value lines. A series' values
// are gathered as its header is read, so the drive knows its length
// without the unit going back.
#include <memory>
#include <string>
#include <vector>

#include "dataio/series_read.h"

class DataPortable : public ESeriesRead {
 public:
  DataPortable();
  ~DataPortable() override;

  const char* FormatKeyword() const override { return "PORTABLE"; }
  const char* FormatDescription() const override { return "Portable Time Series Format"; }

  int Open() override;
  // Finds the next series and reads its header and values; 0 at the end.
  int NextSeries(SeriesHeader& header) override;
  int ReadHeader(SeriesHeader& header) override;
  int NextValue() override;
  int ValueKind() override;
  // "Undated Data From 5 To 12": the values are those of entries 5 to 12.
  bool NumbersUndatedEntries() const override { return true; }

 private:
  struct CONTENT;
  // The next line without its line end; false at the end of the input.
  bool ReadLine(std::string& line);

  std::unique_ptr<CONTENT> content_;
};
