#pragma once
// Lotus worksheets: the reader takes the cells of the first sheet of a
// WKS/WK1 file (BOF versions 0x0404-0x0407) or a WK3/WK4 file (0x1000,
// 0x1002); the writer writes the WKS dialect. Numbers that carry a date
// format arrive as dates.
#include <cstdint>
#include <memory>

#include "dataio/formats/unit_bytes.h"
#include "dataio/table_copy.h"
#include "dataio/table_read.h"

class DataWKS : public ETableRead {
 public:
  // Where the reader stands in the file.
  struct CONTENT {
    int dialect = 0;  // 0 WKS/WK1, 1 WK3/WK4
    std::uint16_t type = 0, length = 0;  // the current record
    std::uint16_t column = 0, row = 0;
    std::uint8_t sheet = 0;
    std::uint8_t format = 0;  // of the current WKS/WK1 cell
    // From the first WK3/WK4 format record that names a date format.
    std::uint16_t dateColumn = 0x7FFF, dateRow = 0x7FFF;
    bool ended = false;  // a cell on a later sheet ended the data
    UnitBytes bytes;
  };

  DataWKS();

  const char* FormatKeyword() const override { return "WKS"; }
  const char* FormatDescription() const override { return "Lotus spreadsheet"; }
  int CanReadSeriesOnLines() const override { return 1; }
  int CanReadByPosition() const override { return 1; }

  // Error 1819 when the first record is no BOF of either dialect.
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  int ReadField() override { return 0; }
  void NextRecord() override {}
  void Rewind() override;
  void Close() override {}

 private:
  int NextCellWK1(int& kind, int& row, int& column);
  int EndOfRecords(int& kind);
  int NextCellWK3(int& kind, int& row, int& column);
  // The first `bytes` of the record body that are left, as the cell's
  // text (cut to 255 characters); the rest of the body is skipped.
  void ReadLabel(std::size_t bytes);
  void ScanDateColumns(std::size_t bytes);
  // The current value as the date text of its serial day number, when it
  // is one; false leaves it a number.
  bool ValueAsDate();
  int Cell(int& kind, int& row, int& column, int k);

  std::unique_ptr<CONTENT> content_ = std::make_unique<CONTENT>();
};

// A 10-byte extended-precision value as a double: the mantissa's bits
// beyond a double's precision dropped; NA for the exponent word 0xFFFF and
// for values beyond the double range.
double LotusExtendedToDouble(const unsigned char bytes[10]);
// A WK3/WK4 small number: a 15-bit integer, or a 12-bit integer times one
// of eight factors.
double LotusSmallNumber(std::int16_t packed);

class CopyWKS : public ETableCopy {
 public:
  struct CONTENT {
    std::int32_t rows = 0, columns = 0;
  };

  // BOF and RANGE; error 1501 for a table whose rows or columns a 16-bit
  // cell address cannot hold.
  void BeginFile(std::int32_t rows, std::int32_t columns) override;
  bool HoldsTable(std::int32_t rows, std::int32_t columns) const override;
  void EndRow(std::int32_t) override {}
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteEmpty(std::int32_t, std::int32_t) override {}
  // Day-based calendars: a number with a date format; others a label.
  void WriteDate(std::int32_t row, std::int32_t column, const char* date) override;
  // EOF, then BOF and RANGE again with the final size.
  void EndFile() override;

 private:
  void CellHeader(unsigned type, unsigned length, unsigned format, std::int32_t row, std::int32_t column);
  void WriteNumber(std::int32_t row, std::int32_t column, double value, unsigned format);
  std::vector<unsigned char> Prologue() const;

  CONTENT content_;
  UnitByteWriter out_;
};
