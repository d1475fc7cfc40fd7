#pragma once
// dBase III tables: the reader shows a table as cells, the field names in
// row 0 and record r in row r; the writer writes one record per
// observation and one field per series, with a DATE field first when the
// data carry dates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dataio/formats/dbase_numbers.h"
#include "dataio/formats/unit_bytes.h"
#include "dataio/table_copy.h"
#include "dataio/table_read.h"

class DataDBF : public ETableRead {
 public:
  struct FIELD {
    char name[12] = {};
    std::int32_t length = 0;
    std::int32_t decimals = 0;
    std::int32_t kind = 0;  // 6 date, 2 numeric, 7 character, 11 any other type
    std::size_t offset = 0;  // in the record, after the flag byte
  };
  struct CONTENT {
    long long record = -1;  // -1: the name row
    std::int32_t field = 0;
    long long records = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::vector<FIELD> table;
    std::vector<unsigned char> bytes;  // the current record
    UnitBytes in;
  };

  DataDBF();

  const char* FormatKeyword() const override { return "DBF"; }
  const char* FormatDescription() const override { return "dBase database"; }
  int CanOrganizeByRows() const override { return 0; }
  int CanLimitCellRange() const override { return 0; }

  // Error 1819 for a file whose header is no dBase header, whose fields
  // do not fit its header and records, or whose records the file does not
  // hold.
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  // The next field of the current record; 0 after the last.
  int ReadField() override;
  void NextRecord() override;
  void Rewind() override;
  void Close() override {}
  int ExpectedRows() override;

 private:
  // The current field's text into the shared text buffer and its kind.
  int FieldText();
  // Makes a record current, reading its bytes; -1 is the name row.
  void EnterRecord(long long record);

  std::unique_ptr<CONTENT> content_ = std::make_unique<CONTENT>();
};

class CopyDBF : public ETableCopy {
 public:
  struct FIELD {
    char name[11] = {};
    std::string series;  // the name it was given, for messages
    std::int32_t length = 14;
    char type = 'C';
    std::int32_t decimals = 0;
    std::size_t offset = 0;
    bool lengthGiven = false;  // by the writer's number format
    DBaseNumberLayout numbers;
  };
  // A cell of a record: a number, or a text (`text` indexes the texts).
  struct CELL {
    double number;
    std::int32_t text = -1;
  };
  struct TEXT {
    std::string text;
    bool right;  // numbers written as texts stand right-aligned
  };
  struct CONTENT {
    std::int32_t records = 0;
    std::vector<FIELD> table;
    // The records, field by field, kept until the file ends: each numeric
    // field's width comes from all its values.
    std::vector<CELL> cells;
    std::vector<TEXT> texts;
    std::int32_t row = -1;
    std::int32_t written = 0;  // records begun
  };

  void AdjustOptions(CopyOptions& options) override;
  // Error 1501 for more fields than a dBase header holds.
  void BeginFile(std::int32_t rows, std::int32_t columns) override;
  void BeginRow(std::int32_t row) override;
  // The records are written when the file ends.
  void EndRow(std::int32_t /*row*/) override {}
  void WriteSeriesName(std::int32_t column, const char* name, std::int32_t kind, std::int32_t width,
                       const CalendarScheme* calendar) override;
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                          std::int32_t alignment) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteEmpty(std::int32_t row, std::int32_t column) override;
  void WriteNA(std::int32_t row, std::int32_t column) override { WriteEmpty(row, column); }
  void WriteDate(std::int32_t row, std::int32_t column, const char* date) override;
  // Lays the numeric fields out by their values (DBaseNumberLayout) and
  // writes the header and the records. Names cut to the same ten
  // characters are numbered (warning 1866); a field whose values it
  // cannot keep to 15 significant digits draws one warning, 1865, and
  // one whose values do not fit at all, 1854.
  void EndFile() override;

 private:
  FIELD* Field(std::int32_t column);
  CELL* Cell(std::int32_t column);
  void PutText(std::int32_t column, std::string text, bool right);
  // Distinct names of at most ten characters.
  void NameFields();
  void LayOutNumbers();
  void WriteHeader();
  // The text of a cell in its field: left-aligned and blank-padded, or
  // right-aligned for numbers; cut to the field's length.
  void PutCell(const FIELD& f, const CELL& cell, unsigned char* at);

  CONTENT content_;
  UnitByteWriter out_;
};
