#pragma once
// Readers of sources that deliver one series after another, each with its
// own dates: the native file, Portable, databases and online services.
#include <vector>

#include "dataio/base_read.h"

class ESeriesRead : public EBaseRead {
 public:
  // Opens the source, offers each series to the target, reads the accepted
  // ones through the conversion step and stops after the number of series
  // the target requests.
  void ReadSeries(EDataTarget& target) override;

  virtual int Open() = 0;
  // Moves to the next series (its name into the shared text buffer); 0 at
  // the end.
  virtual int NextSeries(SeriesHeader& header) = 0;
  // Fills the file dates, the observation count and the header's comments.
  virtual int ReadHeader(SeriesHeader& header) = 0;
  virtual void SkipSeries() {}
  // Fetches all values at once (databases, online sources).
  virtual int LoadValues(SeriesHeader& /*header*/) { return 1; }
  virtual int NextValue() = 0;
  // Up to n values into `values`, as n calls of NextValue would read them,
  // each missing one as an NA pattern; how many were read. `ended` when
  // NextValue answered 0; else fewer than n leaves the rest to NextValue,
  // which stops where this did.
  virtual int NextValues(double* values, int n, bool& ended);
  // kReadReal for a value, kReadMissing for NA.
  virtual int ValueKind() { return kReadReal; }
  virtual double Value() { return value; }
  virtual void Close() {}
  // Whether an undated series' dates number its entries (its first value
  // belongs at the entry its start names, as a native file records it),
  // rather than merely counting its values from the range's start.
  virtual bool NumbersUndatedEntries() const { return false; }

 private:
  void ReadOneSeries(EDataTarget& target, ImportCell& cell, SeriesHeader& header);
  // For a series whose undated dates number its entries: passes over the
  // values before the range's first entry and returns the entry of the
  // next value (later than the range's start when the series starts
  // later). False when the source ended early (reported).
  bool SkipToNumberedEntry(ImportCell& cell, const SeriesHeader& header, int& i, int& entry);
  // Error 1810 when the unit's file ended before observation i, else
  // warning 1818.
  void ReportMissingObservation(int i, const SeriesHeader& header);

  // Reads observations i on into the entries from `entry` on, while they
  // fall one to one on entries the target stores at once; i and entry move
  // past what was stored. False when the source ended early (reported).
  bool ReadRuns(EDataTarget& target, ImportCell& cell, const SeriesHeader& header, int& i, int& entry);

  std::vector<double> run_;  // values stored in one step
};
