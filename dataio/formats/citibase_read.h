#pragma once
// Citibase databases: named series read from a set of volumes in the
// Citibase folder (the CITIBASE setting). "citi.dir" holds one line per
// volume, the highest series name the volume holds. A volume's key file
// pairs series names with record numbers of its index file, whose 84-byte
// records give each series' frequency, dates, description and the place of
// its 4-byte reals in the volume's data file. File names are found without
// regard to case.
#include <memory>
#include <string>

#include "dataio/series_read.h"

// The folder of the Citibase files; set at start-up.
void SetCitibaseFolder(const std::string& folder);

class DataCitibase : public ESeriesRead {
 public:
  struct CONTENT;

  DataCitibase();
  ~DataCitibase() override;

  const char* FormatKeyword() const override { return "CITIBASE"; }
  const char* FormatDescription() const override { return "Citibase/DRI/McGraw Hill"; }

  // Keeps the target, whose requested names are the series read.
  void ReadSeries(EDataTarget& target) override;
  // Reads the volume list (error 1803 when "citi.dir" cannot be opened)
  // and has the target sort its requested names, so that the volumes are
  // visited in order.
  int Open() override;
  // The next requested name, with its volume opened and its record found;
  // 0 when no name is left, the name lies beyond the last volume, or the
  // volume's files cannot be opened.
  int NextSeries(SeriesHeader& header) override;
  // The index record's dates and description; a name the key file lacks
  // is warning 1830. A record the files cannot hold is error 1819.
  int ReadHeader(SeriesHeader& header) override;
  int NextValue() override;

  // Opens volume v (from 1) unless it is the current one; 0 when its files
  // cannot be opened.
  int OpenCitibaseVolume(int volume);
  // The record number of a name in the current volume's key file (over at
  // most 14 characters, without regard to case); 0 when absent.
  int FindCitibaseSeries(const char* name);

 private:
  std::unique_ptr<CONTENT> content_;
  EDataTarget* target_ = nullptr;
};
