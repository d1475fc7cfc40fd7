#pragma once
// TSP series files: each series goes to a file of its own, named after the
// series with the extension ".DB", in the TSP folder (the current folder
// when none is set): its comment lines, its frequency and dates, then one
// value a line.
#include <cstdio>
#include <string>

#include "dataio/base_copy.h"

class CopyTSP : public ESeriesCopy {
 public:
  ~CopyTSP() override;
  void BeginFile() override {}
  void BeginSeries(const CopySeriesInfo& info, const SeriesHeader& header) override;
  void WriteValue(const double* value) override;
  void EndSeries(const CopySeriesInfo& info) override;
  void EndFile() override {}

  // The TSP folder setting; empty: the current folder.
  std::string directory;

 private:
  void Put(const char* text);
  void CloseFile(bool reportErrors);

  std::FILE* file_ = nullptr;
  std::string path_;
};
