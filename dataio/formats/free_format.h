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

// A field whose opening apostrophe took in the values after it: where it
// starts in the text being split, and its text.
struct QuoteTook {
  const char* at = nullptr;
  std::string text;
  void Note(const char* where, const std::string& field) {
    if (at) return;
    at = where;
    text = field;
  }
};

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
  // A file's text is loaded in blocks and split in parallel; the unit is
  // left where the data ended, as reading cell by cell leaves it.
  void LoadCells() override;
  int ReadField() override { return content_->ReadField(0); }
  void NextRecord() override { content_->SkipLine(); }
  void Rewind() override {}
  void Close() override {}

  // ---- item reading (INPUT, READ): fields straight from the text, a
  // value over as many lines as it takes. Reading goes on where the unit
  // stands.
  int RestartItems() override { return 1; }
  // Error 1840 unless the field is an integer.
  int ReadInteger(int& out) override;
  // Error 1840 for a date, a label or an empty field; NA spelled as such.
  int ReadReal(double& out) override;
  // Two fields; a missing second leaves the imaginary part NA.
  int ReadComplex(double out[2]) override;
  int ReadLabel(std::string& out) override;
  // The rest of the line, after any line ends; the next item starts on
  // the next line.
  int ReadString(std::string& out) override;
  void NextLine() override;
  // Items come from another text source (the instruction input) in place
  // of the unit's.
  void ReadItemsFrom(TextDataSource* source) { items_ = source; }

 private:
  TextDataSource& ItemSource() { return items_ ? *items_ : *content_; }
  // Cells of whole lines in [begin, end) in order from the current row and
  // column, as NextCell takes them; true when the rows are complete, with
  // `stop` after the last row's line.
  bool LoadInOrder(const char* begin, const char* end, const char*& stop);
  void LoadFileCells();
  // The next field of the line into the shared text: kItemRead, or
  // kItemEndOfLine / kItemEndOfData.
  int ItemField();
  // A field that must be a number: error 1840 naming `what` otherwise.
  double NumberField(const char* what, bool integer);

  std::unique_ptr<CONTENT> content_ = std::make_unique<CONTENT>();
  TextDataSource* items_ = nullptr;
  EDataTarget* target_ = nullptr;
  int rowCount_ = 0;     // -1: rows to the end of the data
  int columnCount_ = 0;
  // The file read from its start looked comma-separated with headings.
  bool headedCsv_ = false;
  // Warning 3466 (once a read) for the first field noted in took_, its
  // line counted from the block's start after linesBefore lines.
  void ReportQuoteTook(const char* block, long linesBefore);
  QuoteTook took_;
  bool tookTold_ = false;
};

// The table as free-format text: cells separated by a blank, a line per
// row (and per block of values), NA centred in the field width. WRITE
// writes its values through it too.
class CopyFree : public ETableCopy {
 public:
  void AddComment(const char* text, SeriesHeader* header) override;
  void EndRow(std::int32_t row) override;
  // A new line before value `index` > 0 of a row.
  bool BeginBlock(std::int32_t row, std::int32_t index) override;
  // A blank line comes before the next row written, setting blocks of rows
  // apart.
  bool EndBlock(std::int32_t row) override;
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
// otherwise; no series listed raises 1850 with the format's keyword.
void TargetTableShape(EDataTarget& target, int organization, const char* keyword, int& rows, int& columns);

// The most rows of `rowBytes` bytes each that the rest of the unit's file
// can hold, at most `rows` when that is not negative; 0 when the size is
// unknown.
int RowsThatFit(UNIT* unit, long rowBytes, int rows);
