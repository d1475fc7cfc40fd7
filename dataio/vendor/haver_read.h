#pragma once
// Reads series from a Haver DLX database through the vendor's client
// library (setting LIBHAVER). The database folder is the file name of the
// unit HAVER when one names it, else the HAVER setting. Without requests
// every series of the database is listed.
#include <memory>
#include <string>

#include "dataio/series_read.h"

class DataDLX : public ESeriesRead {
 public:
  DataDLX();
  ~DataDLX() override;

  const char* FormatKeyword() const override { return "HAVER"; }
  const char* FormatDescription() const override { return "Haver DLX Database"; }

  // Keeps the target, which names the series, for the read.
  void ReadSeries(EDataTarget& target) override;
  // The target whose requests the steps below follow, for a caller that
  // drives them itself (a series browser).
  void SetTarget(EDataTarget& target) { target_ = &target; }
  // Error 1803 without a database folder, or when the library or the
  // database cannot be opened.
  int Open() override;
  // As Open, for a series browser: the failures go to the alert hook and
  // give 0.
  int OpenForBrowser();
  int NextSeries(SeriesHeader& header) override;
  // 0 with warning 1830 for a series the database does not hold.
  int ReadHeader(SeriesHeader& header) override;
  // All values at once; a failed request leaves them NA, with warning 1830.
  int LoadValues(SeriesHeader& header) override;
  int NextValue() override;
  void Close() override;

 private:
  // 0 done; 1 no database folder; 2 the database did not open.
  int OpenDatabase(std::string& root);

  struct CONTENT;
  std::unique_ptr<CONTENT> content_;
  EDataTarget* target_ = nullptr;
};
