#pragma once
// Reads series from a FAME database through the FAME client library: the
// database is the file name of the reader's unit (opened read-only, by
// name), optionally over a server connection given as
// "service|host|user|password". Requested names may be mapped to FAME
// object names by the name table of the unit FAME; without requests every
// numeric, boolean or precision series of the database is listed.
#include <memory>

#include "dataio/series_read.h"

class DataFAME : public ESeriesRead {
 public:
  DataFAME();
  // Closes a database or connection an error left open.
  ~DataFAME() override;

  const char* FormatKeyword() const override { return "FAME"; }
  const char* FormatDescription() const override { return "FAME database"; }

  // A connection: starts the library and connects.
  void SetSpecification(const char* text) override;
  // Keeps the target, which names the series, for the read.
  void ReadSeries(EDataTarget& target) override;
  // The target whose requests the steps below follow, for a caller that
  // drives them itself (a series browser).
  void SetTarget(EDataTarget& target) { target_ = &target; }
  int Open() override;
  int NextSeries(SeriesHeader& header) override;
  // Dates, count and comments of the object; 0 with warning 1830 when the
  // database does not hold it, error 1840 when it is no time series.
  int ReadHeader(SeriesHeader& header) override;
  // Reads the object's whole range.
  int LoadValues(SeriesHeader& header) override;
  // The first count values of the named object into values (those past
  // its observations are left as they are); error 1901 when the database
  // does not hold it. 1.
  int LoadValuesOf(const char* name, double* values, int count);
  int NextValue() override;
  void Close() override;

 private:
  // ReadHeader's work; a missing object is a warning and 0, or error 1901
  // when missingIsError.
  int ReadObject(SeriesHeader& header, bool missingIsError);

  struct CONTENT;
  std::unique_ptr<CONTENT> content_;
  EDataTarget* target_ = nullptr;
};
