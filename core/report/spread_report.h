#pragma once
// The report grid: a sparse table of integer, real and text cells with
// per-column layout records, a title, a current row for appending and a
// pool of number formats. Cells are appended to per-row byte arrays and
// found through per-row offset arrays; rows are reordered by permuting the
// row map, never by moving cells.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/memory/eobject.h"
#include "core/report/report_array.h"
#include "core/report/report_attribute.h"
#include "core/report/report_cell.h"
#include "core/text/format.h"

class OutputSink;
class ReportTableWriter;

// What FormatCell tells about a cell besides its text.
struct CellDisplay {
  enum Alignment : std::int32_t { kLeft = 0, kRight = 1, kCentre = 2, kDecimal = 5 };
  enum Kind : std::int32_t { kText = 0, kReal = 1, kInteger = 2, kEmpty = 3 };

  std::int32_t width = 0;  // left to the caller
  std::int32_t alignment = kCentre;
  std::int32_t decimalWidth = 0;  // the column's, for decimal alignment only
  std::int32_t spanEnd = kReportNoSpan;
};

class SPREADREPORT : public virtual EObject {
 public:
  static constexpr int kDisplayBytes = 256;  // display texts hold 255 characters

  SPREADREPORT(const SPREADREPORT&) = delete;
  SPREADREPORT& operator=(const SPREADREPORT&) = delete;
  // Deleting a report releases it by its kind.
  ~SPREADREPORT() override = default;

  // ---- whole report
  void Init(int small);
  void CopyFrom(const SPREADREPORT& other);
  void Clear();
  void SetTitle(const char* text);
  const char* Title() const { return title_; }
  void EnsureSize(std::int32_t rows, std::int32_t columns);
  void AddRows(std::int32_t n) { EnsureSize(rows_ + n, columns_); }
  std::int32_t RowCount() const { return rows_; }
  std::int32_t ColumnCount() const { return columns_; }
  void GetExtent(std::int32_t& usedRows, std::int32_t& usedColumns) const {
    usedRows = usedRows_;
    usedColumns = usedColumns_;
  }
  void SetCurrentRow(std::int32_t row) { currentRow_ = row; }
  std::int32_t GetCurrentRow() const { return currentRow_; }
  std::int32_t AdvanceCurrentRow(std::int32_t n) { return currentRow_ += n; }
  void CurrentRowToEnd() { currentRow_ = rows_; }
  void SetCounter(std::int32_t value) { counter_ = value; }
  std::int32_t NextCounter() { return ++counter_; }
  std::int32_t GetCounter() const { return counter_; }
  bool Modified() const { return modified_ != 0; }
  void SetModified(bool on) { modified_ = on ? 1 : 0; }
  bool HasHeaderTexts() const { return hasHeaderTexts_ != 0; }

  // ---- adding cells (row kReportCurrentRow = the current row)
  void AddCell(ReportCell cell);
  void AddInteger(std::int32_t row, std::int32_t column, std::int32_t flags, std::int32_t value);
  void AddNumber(std::int32_t row, std::int32_t column, std::int32_t flags, double value);
  void AddText(std::int32_t row, std::int32_t column, std::int32_t flags, const char* text,
               std::int32_t spanEnd);
  void AddLabel(std::int32_t row, std::int32_t column, std::int32_t flags, const char* text);
  template <class... A>
  void AddTextF(std::int32_t row, std::int32_t column, std::int32_t spanEnd, std::int32_t flags,
                const char* format, const A&... a) {
    char buffer[kDisplayBytes];
    FormatToBuffer(buffer, sizeof buffer, format, a...);
    AddText(row, column, flags, buffer, spanEnd);
  }
  // A cell of any kind whose display text is given; kinds without text and
  // without kCellWithText get no value and no text.
  void AddCellWithText(std::int32_t row, std::int32_t column, std::int32_t flags, std::int32_t kind,
                       const char* text);
  void AddIntegerWithText(std::int32_t row, std::int32_t column, std::int32_t kind,
                          std::int32_t value, const char* text);
  void AddNumberWithText(std::int32_t row, std::int32_t column, std::int32_t kind, double value,
                         const char* text);
  // Shortcuts at the current row.
  void AddIntegerHere(std::int32_t column, std::int32_t value) {
    AddInteger(kReportCurrentRow, column, kCellRight, value);
  }
  void AddNumberHere(std::int32_t column, double value) {
    AddNumber(kReportCurrentRow, column, kCellRight, value);
  }
  void AddTextHere(std::int32_t column, const char* text, std::int32_t spanEnd) {
    AddText(kReportCurrentRow, column, kCellSpans | kCellLeft, text, spanEnd);
  }
  void AddLabelHere(std::int32_t column, std::int32_t flags, const char* text) {
    AddLabel(kReportCurrentRow, column, flags, text);
  }

  // ---- reading and changing cells
  long CellOffset(std::int32_t row, std::int32_t column) const;
  // 1 and the cell; 0 and an empty cell (kind 8, span end kReportNoSpan).
  int GetCell(std::int32_t row, std::int32_t column, ReportCell& cell) const;
  int GetCellFormat(std::int32_t row, std::int32_t column, std::string& format) const;
  const char* PoolString(std::int32_t index) const;
  std::int32_t AddPoolString(const char* text);
  void SetCellFlags(std::int32_t row, std::int32_t column, std::int32_t flags);
  void ShiftCellsRight(std::int32_t row, std::int32_t firstColumn, std::int32_t lastColumn);
  int FirstCellEquals(std::int32_t row, std::int32_t value) const;
  int FirstCellEquals(std::int32_t row, double value) const;
  int FirstCellEquals(std::int32_t row, const char* text) const;
  template <class V>
  std::int32_t FindRowByFirstCell(V value) const {
    for (std::int32_t r = 0; r < rows_; ++r)
      if (FirstCellEquals(r, value)) return r;
    return -1;
  }

  // ---- blocks (start row, end row, first column, last column)
  void SetPrefixSuffix(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                       std::int32_t lastColumn, const char* prefix, const char* suffix);
  void SetDecorations(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                      std::int32_t lastColumn, std::int32_t bits);
  void SetAlignment(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                    std::int32_t lastColumn, std::int32_t bits);
  void FindExtremeCell(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                       std::int32_t lastColumn, int largest, std::int32_t& row,
                       std::int32_t& column) const;

  // ---- rows and grids
  void SortRows(std::int32_t column, std::int32_t firstRow, std::int32_t endRow);
  void ReverseRows(std::int32_t first, std::int32_t last);
  // n > 0 opens n empty rows at `row`; n < 0 removes the |n| rows above it.
  void InsertRows(std::int32_t row, std::int32_t n);
  int Merge(const SPREADREPORT& other, std::int32_t rowOffset, std::int32_t columnOffset);

  // ---- attribute records
  std::int32_t FindAttributeRecord(std::int32_t column, std::int32_t row) const;
  int GetAttributeRecord(std::int32_t column, ReportAttribute& record) const;
  void StoreAttributeRecord(std::int32_t column, const ReportAttribute& record);
  void DefineColumn(std::int32_t column, std::int32_t width, std::int32_t kindCharacter,
                    const char* header, std::int32_t headerAlignment);
  void SetAttributeBits(std::int32_t column, std::int32_t bits);
  void SetColumnDisplayFlags(std::int32_t column, std::int32_t value);
  void GetColumnWidths(std::int32_t column, std::int32_t& width, std::int32_t& headerAlignment,
                       std::int32_t& displayWidth) const;
  std::int32_t RowAttributeWidth(std::int32_t row) const;

  // ---- layout
  // Display text (at most 255 characters) and value of a cell; 0 when the
  // cell is hidden (flag 0x2000), else 1.
  int FormatCell(std::int32_t row, std::int32_t column, char* text, double& value,
                 CellDisplay& display, std::int32_t& kind) const;
  static constexpr std::int32_t kAllColumns = -32765;
  void FitColumn(std::int32_t column);
  void FitColumns(std::int32_t firstColumn, std::int32_t lastColumn);
  void SetMinimumWidth(std::int32_t firstColumn, std::int32_t lastColumn, std::int32_t width);
  std::int32_t DisplayWidth(std::int32_t column);
  virtual std::int32_t ResolveAttribute(std::int32_t width, std::int32_t kindCharacter);
  void SetFormat(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                 std::int32_t lastColumn, const char* format);
  void SetColumnsFormat(std::int32_t firstColumn, std::int32_t lastColumn, const char* format) {
    SetFormat(kReportFirst, kReportLast, firstColumn, lastColumn, format);
  }
  void SetCellFormat(std::int32_t row, std::int32_t column, const char* format) {
    SetFormat(row, row, column, column, format);
  }
  void FormatBlock(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                   std::int32_t lastColumn, std::int32_t maximumWidth);
  void FormatColumns(std::int32_t firstColumn, std::int32_t lastColumn, std::int32_t maximumWidth);

  // ---- output
  void PrintToUnit(OutputSink* unit);
  // Through the table writer of the format code; 0 when it has none.
  int Export(int formatCode, OutputSink* unit);
  void ExportTo(ReportTableWriter& writer);

 protected:
  SPREADREPORT();
  // Releases every array; the kind classes call it before they free the object.
  void Destroy();

 private:
  struct RowCells;  // a storage row's cell index and cell data

  std::int32_t ResolveRow(std::int32_t row) const { return row == kReportCurrentRow ? currentRow_ : row; }
  RowCells& Row(std::int32_t storageRow) const;
  void MakeRowLists(std::int32_t count);
  void GrowRows(std::int32_t rows);
  void GrowColumns(std::int32_t columns);
  char* CellRecord(std::int32_t row, std::int32_t column) const;
  // Clips a block to the grid; false when nothing is left.
  bool ClipBlock(std::int32_t& startRow, std::int32_t& endRow, std::int32_t& firstColumn,
                 std::int32_t& lastColumn) const;
  template <class F>
  void ForEachRecord(std::int32_t startRow, std::int32_t endRow, std::int32_t firstColumn,
                     std::int32_t lastColumn, F f) const;
  ReportAttribute AttributeAt(std::int32_t index) const;
  void MarkColumn(std::int32_t column, std::int32_t bits);
  bool FirstCellOfKind(std::int32_t row, std::int32_t kind, ReportCell& cell) const;

  std::int32_t small_ = 0;
  ReportArray attributes_;
  ReportArray columnMap_;
  ReportArray rowMap_;
  ReportArray pool_;
  ReportArray rowLists_;  // RowCells* per storage row
  std::int32_t rows_ = 0, columns_ = 0;
  std::int32_t storageRows_ = 0, storageColumns_ = 0;
  std::int32_t usedRows_ = 0, usedColumns_ = 0;
  std::int32_t currentRow_ = 0;
  std::int32_t counter_ = 0;
  std::int32_t modified_ = 0;
  std::int32_t hasHeaderTexts_ = 0;
  char title_[256] = {};
};

// The three allocation kinds. A locked report (report windows) survives
// the language's END and always has small capacities. The grid comes first,
// so a report built in caller memory starts at that memory.
class SPREADREPORT_TEMP : public SPREADREPORT, public ETempObject {
 public:
  explicit SPREADREPORT_TEMP(int small) { Init(small); }
  explicit SPREADREPORT_TEMP(const SPREADREPORT& other) { Init(1); CopyFrom(other); }
  ~SPREADREPORT_TEMP() override { Destroy(); }
};

class SPREADREPORT_PERM : public SPREADREPORT, public EPermObject {
 public:
  explicit SPREADREPORT_PERM(int small) { Init(small); }
  explicit SPREADREPORT_PERM(const SPREADREPORT& other) { Init(1); CopyFrom(other); }
  ~SPREADREPORT_PERM() override { Destroy(); }
};

class SPREADREPORT_LOCKED : public SPREADREPORT, public ELockedObject {
 public:
  explicit SPREADREPORT_LOCKED(int) { Init(1); }
  explicit SPREADREPORT_LOCKED(const SPREADREPORT& other) { Init(1); CopyFrom(other); }
  ~SPREADREPORT_LOCKED() override { Destroy(); }
};

// pool -2 locked, -1 permanent, else temporary at the current level.
SPREADREPORT* CreateReport(int pool, int small);
// The same built in caller memory of ReportValueBytes() (elements of
// arrays of reports); the report starts at that memory.
SPREADREPORT* ConstructReport(void* memory, int pool, int small);
std::size_t ReportValueBytes();
// A permanent (pool -1) or temporary copy.
SPREADREPORT* CopyReport(const SPREADREPORT& report, int pool);
