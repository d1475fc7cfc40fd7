#pragma once
// The native data file as a series reader (DataZOLT) and a series writer
// (CopyZOLT), both made by the factories for code 101. Each keeps its engine
// in a per-file object; the unit stays the caller's.
#include <memory>

#include "dataio/base_copy.h"
#include "dataio/series_read.h"
#include "dataio/zolt_core.h"

class DataZOLT : public ESeriesRead {
 public:
  struct CONTENT {
    ZOLTCore core;
  };

  const char* FormatKeyword() const override { return "ZOLT"; }
  const char* FormatDescription() const override { return "ZOLT Native Format"; }
  int Open() override;
  int NextSeries(SeriesHeader& header) override;
  int ReadHeader(SeriesHeader& header) override;
  int NextValue() override;
  // Whole records at a time.
  int NextValues(double* values, int n, bool& ended) override;
  int ValueKind() override;
  double Value() override { return value; }
  // The writer keeps an undated series' first entry as its start.
  bool NumbersUndatedEntries() const override { return true; }

 private:
  std::unique_ptr<CONTENT> content_ = std::make_unique<CONTENT>();
  int lastSeries_ = -1;    // series in the file minus one
  int currentSeries_ = -1;
};

class CopyZOLT : public ESeriesCopy {
 public:
  struct CONTENT {
    ZOLTCore core;
    ZOLTDataCursor cursor;  // writing never shares the engine's reading cursor
  };

  void BeginFile() override;
  void BeginSeries(const CopySeriesInfo& info, const SeriesHeader& header) override;
  void WriteValue(const double* value) override;
  void WriteValues(const double* values, int count) override;
  void EndSeries(const CopySeriesInfo& info) override;
  void EndFile() override;

 private:
  std::unique_ptr<CONTENT> content_ = std::make_unique<CONTENT>();
};
