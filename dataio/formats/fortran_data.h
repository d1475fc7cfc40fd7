#pragma once
// Fixed-column text laid out by a FORTRAN FORMAT text such as (2F8.3, 1X,
// A8). The reader takes the table's shape from the target, as free format
// does, and reads one table row per format record; the writer writes each
// value by the next data descriptor. Both walk the format with repeat
// counts and revert to its last group when the list runs out.
#include <memory>
#include <string>
#include <vector>

#include "core/memory/eobject.h"
#include "dataio/fortran_format.h"
#include "dataio/table_copy.h"
#include "dataio/table_read.h"
#include "dataio/text_data_source.h"

// The walk over a parsed format: repeat counts of items and groups, the
// current item, and the stop mode that returns before any data item or ":".
class FortranWalk {
 public:
  // What the walk does with control items and record ends.
  struct Actions {
    virtual ~Actions() = default;
    virtual void EndRecord() = 0;           // "/" and the end of the list
    virtual void Skip(int width) = 0;       // X
    virtual void Literal(const std::string& text) = 0;  // H and quoted
    virtual void BlankMode(int mode) {}     // B: 0 BN, 1 BZ
  };

  void Parse(const std::string& text);
  // Back to the first data item's place with every count full.
  void Restart();
  // On to the next data item, performing control items on the way; its
  // index, or -1 when stop mode returned (or the format holds no reachable
  // data item).
  int Next(bool stop, Actions& actions);
  const FortranFormat::Item& Item(int index) const { return items_[static_cast<std::size_t>(index)]; }

 private:
  void Enter(int index);  // the item at index becomes current with full count

  FortranFormat format_;
  std::vector<FortranFormat::Item> items_;
  std::vector<int> groupsLeft_;  // by the index of an opening parenthesis
  int position_ = 0;
  int left_ = 0;
};

class DataFortran : public ETableRead {
 public:
  struct CONTENT : TextDataUnitSource, ETempObject {
    int row = 0;
    int column = 0;
    int blankMode = 0;
    int item = -1;  // the data item last read
  };

  const char* FormatKeyword() const override { return ""; }
  const char* FormatDescription() const override { return "FORTRAN format"; }
  int CanReadSeriesOnLines() const override { return 1; }
  int CanReadObservationOnLines() const override { return 1; }
  int CanReadByPosition() const override { return 0; }

  void SetSpecification(const char* text) override { walk_.Parse(text ? text : ""); }
  // Keeps the target: its counts give the table's shape.
  void ReadSeries(EDataTarget& target) override;
  void SetUnit(UNIT* u) override;
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  // The next data item's characters into the shared text buffer; 0 at the
  // end of the input with nothing read.
  int ReadField() override;
  // Ends the record: trailing control items, a fresh format, the rest of
  // the line skipped.
  void NextRecord() override;
  void Rewind() override {}
  void Close() override {}
  // Dates are no cells here; blank fields are numbers.
  void CellKind(int& kind) override;
  // With implied decimals; blank fields read as 0 unless blanks are missing.
  double CellValue() override;
  void NextLine() override { NextRecord(); }

  // ---- item reading (INPUT, READ): one value per data item, where the
  // unit stands, the format restarted.
  int RestartItems() override;
  int ReadInteger(int& out) override;
  int ReadReal(double& out) override;
  int ReadComplex(double out[2]) override;
  int ReadLabel(std::string& out) override;
  int ReadString(std::string& out) override;

 private:
  struct ReadActions;
  // The next data item's text: kItemRead, or the end code.
  int ItemField();
  // Error 1840 naming `what` unless the item holds a number (blank
  // counts as one).
  double NumberItem(const char* what, bool integer);
  int TextItem(std::string& out, std::size_t limit);

  std::unique_ptr<CONTENT> content_ = std::make_unique<CONTENT>();
  FortranWalk walk_;
  EDataTarget* target_ = nullptr;
  int rowCount_ = 0;
  int columnCount_ = 0;
};

class CopyFortran : public ETableCopy {
 public:
  void AddComment(const char* text, SeriesHeader* header) override;
  void SetSpecification(const char* text) override { walk_.Parse(text ? text : ""); }
  void BeginRow(std::int32_t row) override;
  void EndRow(std::int32_t row) override;
  // Names are not written.
  void WriteSeriesName(std::int32_t, const char*, std::int32_t, std::int32_t, const CalendarScheme*) override {}
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteNA(std::int32_t row, std::int32_t column) override;
  void WriteDate(std::int32_t row, std::int32_t column, const char* date) override;
  void CloseOutput() override {}

 private:
  struct WriteActions;
  // The next data item (control items written on the way); raises 1823
  // with `what` unless its descriptor is one of `accepted`.
  const FortranFormat::Item& NextData(const char* accepted, const char* what);
  // Lines go to the unit whole: its formatter sends text by lines.
  void Send(const std::string& text);
  void EndLine();

  std::string line_;

  FortranWalk walk_;
};
