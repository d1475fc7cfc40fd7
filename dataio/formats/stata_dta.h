#pragma once
// Stata data files (.dta), read only: the binary layout of releases 102 to
// 116 and the tagged layout ("<stata_dta>") of releases 117 to 119, in
// either byte order. Row 0 holds the variable names, rows 1 to N the
// observations; Stata's missing codes read as NA, strL values as empty
// labels, and the numbers of a date format as dates.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataio/formats/unit_bytes.h"
#include "dataio/table_read.h"

// What a variable's display format makes of its numbers: dates counted
// from 1960 in days (%td), months (%tm) or quarters (%tq), or years
// (%ty); kStataNoDate for any other format.
enum StataDates { kStataNoDate, kStataDays, kStataMonths, kStataQuarters, kStataYears };

class DataDTA : public ETableRead {
 public:
  // What the header tells, and where the reading stands.
  struct CONTENT {
    bool tagged = false;
    int release = 0;
    bool swap = false;        // the file's byte order is not this machine's
    std::int64_t variables = 0;     // K
    std::int64_t observations = 0;  // N
    std::vector<int> types;   // as the tagged layout codes them: 65526-65530 numbers, 1-2045 strings, 32768 strL
    std::vector<std::string> names;
    std::vector<StataDates> dates;  // per variable, from its display format
    std::int64_t recordBytes = 0;
    std::int64_t dataOffset = 0;
    std::int64_t row = 0;
    std::int64_t column = 0;
    const unsigned char* record = nullptr;  // the current observation's bytes
    std::int64_t fieldAt = 0;               // the next value's offset in it
  };

  const char* FormatKeyword() const override { return "DTA"; }
  const char* FormatDescription() const override { return "Stata DTA"; }
  int CanOrganizeByRows() const override { return 0; }
  int CanLimitCellRange() const override { return 0; }
  int CanReadByPosition() const override { return 0; }

  // Reads the header; a file that is not a Stata file, or whose data the
  // file does not hold, closes the unit and raises error 1819.
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  int ExpectedRows() override;
  int ReadField() override { return 0; }
  void NextRecord() override {}
  void Rewind() override {}
  void Close() override {}
  double CellValue() override { return value; }

 private:
  bool ReadHeader();
  bool ReadBinaryHeader();
  bool ReadTaggedHeader();
  // The number at `p` of a numeric type, NA for Stata's missing codes.
  double NumberOf(int type, const unsigned char* p) const;
  // The display formats of the K variables at `p`, each `width` bytes:
  // which of them hold dates.
  void ReadFormats(const unsigned char* p, std::int64_t width);

  UnitBytes bytes_;
  CONTENT content_;
};

// Type codes of the tagged layout, which the binary one's are turned into.
inline constexpr int kStataByte = 65530;
inline constexpr int kStataInt = 65529;
inline constexpr int kStataLong = 65528;
inline constexpr int kStataFloat = 65527;
inline constexpr int kStataDouble = 65526;
inline constexpr int kStataStrL = 32768;

// The dates of a display format ("%td", "%-tdDD/NN/CCYY", "%tm" ...).
StataDates StataDatesOfFormat(std::string_view format);

// A date value as the date text a spreadsheet date cell gives
// ('yyyy:mm:dd', 'yyyy:mm', 'yyyyQq' or 'yyyy'); false for a value
// outside the years 100 to 9999 that Stata shows.
bool StataDateText(StataDates dates, double value, std::string& text);

// Whether a stored value of the numeric type is one of Stata's missing
// codes. Releases before 113 have one code per integer type, its largest
// value: the values below it are data.
bool IsStataMissing(int type, const unsigned char* bytes, bool swap, int release);
