#pragma once
// DIF, the Data Interchange Format: a header of items (TABLE, VECTORS,
// TUPLES, DATA), then tuples opened by BOT, each a row of typed values,
// up to EOD. The reader gives each value as a cell (tuple = row, value =
// column); the writer writes a table row as a tuple.
#include <cstdint>
#include <memory>
#include <string>

#include "dataio/table_copy.h"
#include "dataio/table_read.h"
#include "dataio/text_data_source.h"

class DataDIF : public ETableRead {
 public:
  struct CONTENT : TextDataUnitSource, ETempObject {
    std::int32_t row = -1;
    std::int32_t column = 0;
    bool ended = false;  // EOD was read
  };

  DataDIF();

  const char* FormatKeyword() const override { return "DIF"; }
  const char* FormatDescription() const override { return "DIF (Data Interchange Format)"; }
  int CanReadSeriesOnLines() const override { return 1; }

  // Reads and checks the header: error 1840 for an item out of place or a
  // file that ends before DATA, 1502 for a missing or non-positive TUPLES
  // or VECTORS count.
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  // The next value's text into the shared text buffer; 0 at EOD. Error
  // 1840 for a value of another type than -1, 0 and 1, or a file that ends
  // before EOD.
  int ReadField() override;
  void NextRecord() override;
  void Rewind() override {}
  void Close() override {}

 private:
  // The next field into the shared text buffer; error 1840 naming what
  // was expected when the file has ended.
  void Field(const char* expected);

  std::unique_ptr<CONTENT> content_;
};

class CopyDIF : public ETableCopy {
 public:
  void BeginFile(std::int32_t rows, std::int32_t columns) override;
  void BeginRow(std::int32_t row) override;
  void EndRow(std::int32_t) override {}
  // Without trailing blanks, at most 255 characters, in double quotes.
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  // 15 significant digits in 22 characters; a missing value as an empty
  // string value.
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteEmpty(std::int32_t row, std::int32_t column) override;
  void WriteNA(std::int32_t row, std::int32_t column) override { WriteEmpty(row, column); }
  void EndFile() override;

 private:
  void Lines(const std::string& first, const std::string& second);
  void Send();

  std::string pending_;
};
