#pragma once
// Reads series by name from the FRED web service: for each name the target
// asks for, the series' description (title, dates, frequency) and then its
// observations. Nothing is listed; only requested names are fetched.
#include <memory>

#include "dataio/series_read.h"

class DataFRED : public ESeriesRead {
 public:
  DataFRED();
  ~DataFRED() override;

  const char* FormatKeyword() const override { return "FRED"; }
  const char* FormatDescription() const override { return "FRED on-line database"; }

  // Keeps the target, which names the series, for the read.
  void ReadSeries(EDataTarget& target) override;
  // Contacts nothing.
  int Open() override;
  // The next name the target requests; 0 past the last.
  int NextSeries(SeriesHeader& header) override;
  // The description: 0 (warning 1830) when the service does not know the
  // series; a transfer that breaks down, an error status other than 400
  // and 404, or a reply that is no series description is error 1803.
  int ReadHeader(SeriesHeader& header) override;
  // The observations, up to the last one the reply holds; a failed
  // request or a reply that is no observations document is error 1803.
  int LoadValues(SeriesHeader& header) override;
  int NextValue() override;

 private:
  struct CONTENT;
  std::unique_ptr<CONTENT> content_;
  EDataTarget* target_ = nullptr;
};
