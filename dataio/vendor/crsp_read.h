#pragma once
// Reads security series from a CRSP database through the vendor's client
// library (setting LIBCRSP), converted by the library to the target's
// calendar. Only requested names are read: a letter choosing the item
// (P price, R return, V volume, B bid, A ask; any other letter P) and the
// security's key, as P10107. The database is the file name of the unit
// CRSP, else the library's default.
#include <memory>

#include "dataio/series_read.h"

class DataCRSP : public ESeriesRead {
 public:
  DataCRSP();
  ~DataCRSP() override;

  const char* FormatKeyword() const override { return "CRSP"; }
  const char* FormatDescription() const override { return "CRSP Database"; }

  // Keeps the target, which names the series, for the read.
  void ReadSeries(EDataTarget& target) override;
  // Error 1803 when the library or the database cannot be opened, 1838
  // for a target calendar the library has no calendar for.
  int Open() override;
  // The next requested security; one that does not load is skipped (the
  // target reports it, 1830) and the name after it is read.
  int NextSeries(SeriesHeader& header) override;
  // Builds the series in the target calendar; 0 with warning 1830 when
  // the library cannot.
  int ReadHeader(SeriesHeader& header) override;
  int NextValue() override;

 private:
  struct CONTENT;
  std::unique_ptr<CONTENT> content_;
  EDataTarget* target_ = nullptr;
};
