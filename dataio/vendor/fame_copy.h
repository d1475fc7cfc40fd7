#pragma once
// Writes series to a FAME database through the FAME client library, each
// as a precision series under its own name, replacing an object of that
// name. The database is the output unit's file name; a unit opened for
// appending updates an existing database, anything else creates it.
#include <memory>

#include "dataio/base_copy.h"

class CopyFAME : public ESeriesCopy {
 public:
  CopyFAME();
  // Closes a database an error left open.
  ~CopyFAME() override;

  void BeginFile() override;
  void BeginSeries(const CopySeriesInfo& info, const SeriesHeader& header) override;
  void WriteValue(const double* value) override;
  void EndSeries(const CopySeriesInfo& info) override;
  // Closes the database.
  void EndFile() override;

  // The FAME frequency, start year and start period of a series whose
  // first value is at that entry of the calendar (moved to start there);
  // what FAME has no frequency for keeps the undated ones set before.
  void SetFAMEDates(int firstEntry, const CalendarScheme& calendar);

 private:
  struct CONTENT;
  std::unique_ptr<CONTENT> content_;
};
