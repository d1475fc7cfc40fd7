#pragma once
// Free-format text: bare numbers separated by blanks, commas or tabs over
// any number of lines. The reader takes the table's shape from the target
// (its observation count and the series it asks for); a table row may run
// over several lines, and a row that ends inside a line leaves the rest of
// that line unread.
#include <memory>
#include <string>

#include "core/memory/eobject.h"
#include "dataio/table_copy.h"
#include "dataio/table_read.h"
#include "dataio/text_data_source.h"

class DataFree : public ETableRead {
 public:
  struct CONTENT : TextDataUnitSource, ETempObject {
    int row = 0;
    int column = 0;
  };

  DataFree();

  const char* FormatKeyword() const override { return "FREE"; }
  const char* FormatDescription() const override { return "Free format"; }
  int CanReadSeriesOnLines() const override { return 1; }
  int CanReadObservationOnLines() const override { return 1; }
  int CanReadByPosition() const override { return 0; }

  // Keeps the target: its counts give the table's shape.
  void ReadSeries(EDataTarget& target) override;
  void SetUnit(UNIT* u) override;
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  int ExpectedRows() override;
  int ReadField() override { return content_->ReadField(0); }
  void NextRecord() override { content_->SkipLine(); }
  void Rewind() override {}
  void Close() override {}

 private:
  std::unique_ptr<CONTENT> content_ = std::make_unique<CONTENT>();
  EDataTarget* target_ = nullptr;
  int rowCount_ = 0;     // -1: rows to the end of the data
  int columnCount_ = 0;
};

// The table as free-format text: cells separated by a blank, a line per
// row (and per block of values), NA centred in the field width. WRITE
// writes its values through it too.
class CopyFree : public ETableCopy {
 public:
  void AddComment(const char* text, SeriesHeader* header) override;
  void EndRow(std::int32_t row) override;
  // A new line before value `index` > 0 of a row.
  void BeginBlock(std::int32_t row, std::int32_t index) override;
  // A blank line comes before the next row written, setting blocks of rows
  // apart.
  void EndBlock(std::int32_t row) override;
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteNA(std::int32_t row, std::int32_t column) override;
  void EndFile() override;
  // The unit stays open for more.
  void CloseOutput() override {}

 private:
  // A line through the formatter to the unit, after a blank line pending.
  void SendLine(const std::string& line);

  std::string line_;
  bool blankPending_ = false;
};

// The shape of a table read whose layout comes from the target: rows and
// columns by the organization. An open end reads whole rows to the end of
// the data when series run down columns (rows -1), and raises 513
// otherwise; no series listed raises 1839 with the format's keyword.
void TargetTableShape(EDataTarget& target, int organization, const char* keyword, int& rows, int& columns);

// The most rows of `rowBytes` bytes each that the rest of the unit's file
// can hold, at most `rows` when that is not negative; 0 when the size is
// unknown.
int RowsThatFit(UNIT* unit, long rowBytes, int rows);
