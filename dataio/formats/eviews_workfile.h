#pragma once
// EViews workfiles (.wf1, "New MicroTSP Workfile"), read only: the series
// of the directory with the workfile's frequency and start as the file's
// calendar. A dated file gives a date column first, to the last
// observation any series holds; each series starts at the row of its first
// observation. The workfile's missing value 1e-37
// reads as NA.
#include <cstdint>
#include <string>

#include "dataio/formats/unit_bytes.h"
#include "dataio/table_read.h"

class DataWF1 : public ETableRead {
 public:
  struct CONTENT {
    std::int64_t directory = 0;    // position of the next directory entry
    std::int64_t entriesLeft = 0;  // directory entries not yet read
    int frequency = 0;
    int startPeriod = 0;  // or start day (daily and weekly)
    int startYear = 0;
    int startMonth = 0;
    std::int64_t observations = 0;
    std::int64_t rows = 0;  // up to the last observation any series holds
    std::int64_t first = 0, last = 0;  // the current series' observations
    std::int64_t row = 0;
    std::int64_t column = 0;
    bool atName = true;  // the current column's name cell comes next
  };

  const char* FormatKeyword() const override { return "WF1"; }
  const char* FormatDescription() const override { return "EViews workfile"; }
  int CanOrganizeByRows() const override { return 0; }
  int CanLimitCellRange() const override { return 0; }
  int CanReadByPosition() const override { return 0; }

  // Reads the header and sets the file's calendar; a file that is not a
  // workfile closes the unit and raises error 1819.
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  int ExpectedRows() override;
  // The next 8-byte value of the current series as the current value.
  int ReadField() override;
  void NextRecord() override {}
  void Rewind() override {}
  void Close() override {}
  double CellValue() override { return value; }

 private:
  // The next series of the directory: its name in the shared text buffer
  // and its values next to be read; false when none is left.
  bool NextSeries();
  // The directory entry at `at`: whether it is a series, and for a series
  // its name in the shared text buffer and its observations; false when
  // the entry or its block does not fit the file.
  bool ReadEntry(std::int64_t at, bool& series);
  [[noreturn]] void Refuse();

  UnitBytes bytes_;
  CONTENT content_;
};
