#pragma once
// The root of every writer and the series writers, which write one series
// after another (native file, Portable, FAME, TSP). Writers are made only by
// MakeDataWriter; each writes to the output unit its owner gives it.
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "dataio/copy_source.h"
#include "dataio/read_records.h"

class OutputSink;

// The number format of a writer given no picture. The text writers then
// write each real so that it reads back as the same double.
inline constexpr char kPlainNumberFormat[] = "%lf";

class EBaseCopy {
 public:
  virtual ~EBaseCopy() = default;

  // A title or comment line.
  virtual void AddComment(const char* /*text*/, SeriesHeader* /*header*/) {}
  // The FORTRAN format of code 143.
  virtual void SetSpecification(const char* /*text*/) {}
  // Writes everything the source holds.
  virtual void Copy(ECopySource& source) = 0;

  OutputSink* unit = nullptr;  // not owned
  int titleLines = 0;          // title lines taken from the source
  std::string numberFormat = kPlainNumberFormat;
  int fieldWidth = 15;
  int blockSize = 0;  // values on one line before a new block; 0 one line per series or observation
  // The common calendar and range of the copy.
  CalendarScheme calendar;
  int firstEntry = 1, firstIndividual = 1;
  int lastEntry = 0, lastIndividual = 1;
};

class ESeriesCopy : public EBaseCopy {
 public:
  // Appends the text (at most 80 characters) as the header's next comment
  // line while it has fewer than two.
  void AddComment(const char* text, SeriesHeader* header) override;
  // Each valid series, a block of values at a time; NA reaches the writer
  // as the stored NA pattern.
  void Copy(ECopySource& source) override;

  virtual void BeginFile() = 0;
  virtual void BeginSeries(const CopySeriesInfo& info, const SeriesHeader& header) = 0;
  virtual void WriteValue(const double* value) = 0;
  // count values in a row, as WriteValue writes each.
  virtual void WriteValues(const double* values, int count) {
    for (int k = 0; k < count; ++k) WriteValue(values + k);
  }
  virtual void EndSeries(const CopySeriesInfo& info) = 0;
  virtual void EndFile() = 0;
};
