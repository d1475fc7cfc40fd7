/*
 * Fills a cell table from a grid source and gives the cells back by position or as a running
 * series of items. LoadCells drains NextCell, which leaves a number in `value` and a text in the
 * shared text buffer; GetCell answers through the same two places, so a caller takes what it needs
 * before asking for another cell. LoadItems has to run before the item readers, which draw their
 * cells from NextItem and share its row and column cursor. Oddities met while loading are only
 * counted then, and the Report methods turn each sort into a single warning.
 */
#include "dataio/table_read.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/string_helpers.h"
#include "core/text/text_encodings.h"
#include "dataio/cell_text.h"
#include "dataio/shared_text.h"

namespace {

bool IsNumberKind(int kind) {
  const int base = kind & 0xFF;
  return base == kReadInteger || base == kReadReal;
}

// Only a number with an exponent, or of more than 308 digits, can pass the
// largest double: the rest need not be read a second time to know.
bool MayOverflow(const char* text, std::size_t length) {
  // A yes is only a suspicion: 1e5 gets one too, and CellKind then scans the number and keeps it
  // because it is finite.
  return length > 308 || std::strpbrk(text, "eEdD") != nullptr;
}

// The number an item cell holds: a number's value, or the number a quoted
// text holds ("7" in a file that quotes every field).
bool ItemNumber(const CellView& cell, double& value) {
  if (IsNumberKind(cell.kind)) {
    value = cell.value;
    return true;
  }
  // The copy into a std::string gives the parser a zero-terminated text, which a view does not
  // promise.
  return CellKeepsText(cell.kind) && ParseQuotedNumber(std::string(cell.text).c_str(), value);
}

}  // namespace

void ETableRead::CellKind(int& kind) {
  char* text = SharedText();
  const std::size_t length = std::strlen(text);
  kind = ClassifyCellText(text, length);
  // A number too large for a double is no number: read as one it would be
  // an infinity, which passes for NA unsaid.
  if (IsNumberKind(kind) && MayOverflow(text, length) && !std::isfinite(ScanCellNumber(text, length))) kind = kReadLabel;
}

double ETableRead::CellValue() {
  const char* text = SharedText();
  return ScanCellNumber(text, std::strlen(text));
}

int ETableRead::CellDate(CalendarDate& date) {
  int kind = 0;
  CellKind(kind);
  const int base = kind & 0xFF;
  // The date kinds must stay contiguous between these two for the range test to hold.
  if (base < kReadYearDate || base > kReadYearMonthDayDate) return 0;
  DateOrder order;
  if (dateOrderSet) order = DateOrder{yearRank, periodRank, dayRank};
  const char* text = SharedText();
  return ScanCellDate(text, std::strlen(text), order, date);
}

void ETableRead::LoadCells() {
  // With a size known the cells go into one block made that long at once,
  // not grown and copied as rows arrive.
  const int expected = ExpectedRows();
  ReadCellTable::Block block;
  if (expected > 0) block.ReserveRows(expected);
  int lastRow = -1;
  for (;;) {
    int kind = 0, row = 0, column = 0;
    NextCell(kind, row, column);
    if (kind == kReadEndOfData) break;
    // Tells each thousand at most once: the first cell of row 1000 after row 999 compares 1 with 0
    // and reports, the row's other cells compare 1 with 1. Row 0 stays silent because -1 / 1000 is
    // 0, and a thousand whose first row has no cell is passed over.
    if (row / 1000 != lastRow / 1000 && row % 1000 == 0) {
      char text[48];
      std::snprintf(text, sizeof text, "Processing Row %ld", static_cast<long>(row));
      Requests().ProgressText(text);
    }
    lastRow = row;
    const int base = kind & 0xFF;
    if (base == kReadMissing && IsNaNSpelling(SharedText())) NoteNaNTexts(1, row, column, SharedText());
    const double v = base == kReadMissing ? NAValue : IsNumberKind(kind) ? value : 0.0;
    // For kinds without text the buffer may still hold an earlier cell's, so an empty view is
    // stored instead.
    const std::string_view text = CellKeepsText(kind) ? std::string_view(SharedText()) : std::string_view();
    if (expected > 0) block.Put(row, column, kind, v, text); else cells_.Put(row, column, kind, v, text);
  }
  if (expected > 0 && block.Columns() > 0) cells_.AppendBlock(std::move(block));
  rows = cells_.Rows();
  columns = cells_.Columns();
}

int ETableRead::GetCell(int row, int column) {
  const CellView cell = cells_.Get(row, column);
  const int base = cell.kind & 0xFF;
  if (cell.kind == 0) {
    SharedText()[0] = '\0';
    value = NAValue;
    return kReadEmptyAlt;
  }
  // Numbers and missing values leave the shared text buffer untouched: after them it does not hold
  // this cell's text.
  if (IsNumberKind(base)) {
    value = cell.value;
    return cell.kind;
  }
  if (base == kReadMissing) {
    value = NAValue;
    return cell.kind;
  }
  if (CellKeepsText(base)) {
    // CellValue and CellKind both work on the shared buffer, so the text goes there first. A cell
    // stored as text can thus come back with a number kind and its number in `value`.
    SetSharedText(cell.text);
    if (cellsClassified && base == kReadLabel) {
      value = NAValue;
      return cell.kind;
    }
    value = CellValue();
    int kind = 0;
    CellKind(kind);
    return kind;
  }
  if (base >= kReadEmpty && base <= kReadEmptyOther) {
    SharedText()[0] = '\0';
    value = NAValue;
    return cell.kind;
  }
  // Here `value` and the buffer keep what an earlier cell left, so only the returned kind counts.
  return kReadUnreadable;
}

void ETableRead::ResetRead() {
  layoutKnown = false;
  dateOrderSet = false;
  yearRank = periodRank = dayRank = 0;
  hasDateColumn = false;
  descendingDates = false;
  order_.clear();
  cells_.Clear();
  cutTexts_ = 0;
  nanTexts_ = 0;
  datelessDates_.clear();
  datelessTold_ = false;
  unreadDatesTold_ = false;
  dateForm_ = CellDatesForm();
  rows = columns = 0;
}

// The place kept is that of the first call since the count was last 0, not the topmost cell, so a
// loader should note its cells in reading order.
void ETableRead::NoteCutTexts(long count, int row, int column) {
  if (count <= 0) return;
  if (cutTexts_ == 0) {
    cutRow_ = row;
    cutColumn_ = column;
  }
  cutTexts_ += count;
}

void ETableRead::ReportCutTexts() {
  if (cutTexts_ == 0) return;
  ReportWarning(3252, static_cast<long>(ReadCellTable::kTextBytes), cutTexts_, static_cast<long>(cutRow_ + 1),
                static_cast<long>(cutColumn_ + 1));
  cutTexts_ = 0;
}

void ETableRead::NoteNaNTexts(long count, int row, int column, std::string_view text) {
  if (count <= 0) return;
  if (nanTexts_ == 0) {
    nanRow_ = row;
    nanColumn_ = column;
    nanText_ = text;
  }
  nanTexts_ += count;
}

void ETableRead::ReportNaNTexts() {
  if (nanTexts_ == 0) return;
  ReportWarning(3352, nanText_, nanTexts_, static_cast<long>(nanRow_ + 1), static_cast<long>(nanColumn_ + 1));
  nanTexts_ = 0;
}

void ETableRead::NoteDatelessDate(int row, int column, const std::string& cell, const std::string& text) {
  if (datelessDates_.empty()) {
    datelessCell_ = cell;
    datelessText_ = text;
  }
  // Being a set, it counts a cell once even when the cells are loaded again. Reporting leaves it
  // filled, and datelessTold_ is what stops a second warning.
  datelessDates_.emplace(row, column);
}

void ETableRead::ReportDatelessDates() {
  if (datelessDates_.empty() || datelessTold_) return;
  ReportWarning(3353, static_cast<long>(datelessDates_.size()), datelessCell_, datelessText_);
  datelessTold_ = true;
}

int ETableRead::RestartItems() {
  Rewind();
  if (!Open()) return 0;
  return LoadItems();
}

int ETableRead::LoadItems() {
  cells_.Clear();
  cutTexts_ = 0;
  nanTexts_ = 0;
  LoadCells();
  ReportCutTexts();
  ReportNaNTexts();
  ReportDatelessDates();
  itemRow_ = topRow;
  itemColumn_ = leftColumn;
  // No row has this number, so NextItem works out the row end afresh for the newly loaded table.
  itemEndRow_ = -1;
  return 1;
}

CellView ETableRead::NextItem(int& code) {
  if (itemRow_ > LastRow()) {
    code = kItemEndOfData;
    return CellView();
  }
  // The end of an unpadded row is searched once and kept for its later items. With columns 0 to 4
  // and cells in 0 to 2 it is 2, so the fourth read gives kItemEndOfLine; padded, columns 3 and 4
  // read as empty. A row without cells ends at leftColumn - 1, and its first read already meets
  // the end.
  if (!padItemRows_ && itemEndRow_ != itemRow_) {
    itemEndRow_ = itemRow_;
    itemRowEnd_ = LastColumn();
    while (itemRowEnd_ >= leftColumn && cells_.Get(itemRow_, itemRowEnd_).kind == 0) --itemRowEnd_;
  }
  if (itemColumn_ > (padItemRows_ ? LastColumn() : itemRowEnd_)) {
    code = kItemEndOfLine;
    return CellView();
  }
  code = kItemRead;
  CellView cell = cells_.Get(itemRow_, itemColumn_++);
  // A gap inside the row becomes an empty item, since kind 0 is kept for the end codes.
  if (cell.kind == 0) cell.kind = kReadEmpty;
  return cell;
}

void ETableRead::NextLine() {
  ++itemRow_;
  itemColumn_ = leftColumn;
}

void ETableRead::EndItem() {
  // With the cursor still at the left column nothing of this row was read, and moving on would
  // skip it whole.
  if (itemRow_ > LastRow() || itemColumn_ <= leftColumn) return;
  for (int c = itemColumn_; c <= LastColumn(); ++c)
    if (cells_.Get(itemRow_, c).kind != 0) return;
  NextLine();
}

int ETableRead::ReadInteger(int& out) {
  int code;
  const CellView cell = NextItem(code);
  if (code != kItemRead) return code;
  double v = 0;
  // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2; a cell without a number gives 0,
  // where ReadReal gives NA. At an end code `out` keeps its old value.
  out = ItemNumber(cell, v) ? static_cast<int>(std::trunc(v)) : 0;
  return code;
}

int ETableRead::ReadReal(double& out) {
  int code;
  const CellView cell = NextItem(code);
  if (code != kItemRead) return code;
  double v = 0;
  out = ItemNumber(cell, v) ? v : NAValue;
  return code;
}

// Takes two cells in a row as the two parts. When the second meets an end, out[0] is already
// replaced and the cursor has moved past the first.
int ETableRead::ReadComplex(double out[2]) {
  const int code = ReadReal(out[0]);
  if (code != kItemRead) return code;
  return ReadReal(out[1]);
}

int ETableRead::ReadText(std::string& out, std::size_t limit) {
  int code;
  const CellView cell = NextItem(code);
  out.clear();
  if (code != kItemRead) return code;
  if (IsNumberKind(cell.kind)) {
    out = PrintedNumber(cell);
  } else if ((cell.kind & 0xFF) == kReadMissing) {
    // A missing value's text, as a number's is its printed form.
    out = "NA";
  } else if (CellKeepsText(cell.kind)) {
    // A label, or a text that reads as a date (2020:01, 0042): as written.
    out = cell.text;
    if (out.size() >= 2 && out.front() == '\'' && out.back() == '\'') {
      // Inside its quotes a double quote of the text was written doubled.
      std::string inner;
      // Runs between the outer apostrophes and steps over the second of two double quotes: 'a""b'
      // becomes a"b.
      for (std::size_t i = 1; i + 1 < out.size(); ++i) {
        inner += out[i];
        if (out[i] == '"' && out[i + 1] == '"' && i + 2 < out.size()) ++i;
      }
      out = inner;
    }
  }
  // Cutting comes before trimming, so blanks that the cut leaves at the end go too.
  out.resize(Utf8CutLength(out, limit));
  out = TrimRight(out.c_str(), 0);
  return code;
}

int ETableRead::ReadLabel(std::string& out) { return ReadText(out, 16); }

int ETableRead::ReadString(std::string& out) { return ReadText(out, kSharedTextBytes - 1); }
