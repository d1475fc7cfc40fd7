/*
 * Keeps a report's cells as byte records and finds them through two maps, from grid row and column
 * to storage row and column. Adding a cell first grows the grid, then encodes the record into its
 * storage row's data and notes the offset in that row's index, which the reading methods follow.
 * Row lists are made ahead and used again after Clear. Number formats lie in one string pool and
 * are named by byte offset. Init has to run before the first cell is added, and Destroy releases
 * the arrays at the end.
 */
#include "core/report/spread_report.h"
#include "core/report/report_storage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"

namespace {

struct Capacities {
  long rowLists, columnMap, rowMap, attributeBytes, poolBytes;
};
constexpr Capacities kNormal{1000, 1000, 10000, 2048, 300};
constexpr Capacities kSmall{30, 10, 50, 200, 300};

}  // namespace

SPREADREPORT::SPREADREPORT()
    : attributes_(this, sizeof(ReportAttribute)),
      columnMap_(this, 4),
      rowMap_(this, 4),
      pool_(this, 1),
      rowLists_(this, sizeof(RowCells*)) {}

void SPREADREPORT::Init(int small) {
  small_ = small;
  const Capacities& c = small ? kSmall : kNormal;
  // The capacity is in bytes but Prepare is given records; the maximum keeps at least one when a
  // record is larger than the whole allowance.
  attributes_.Prepare(std::max(1L, c.attributeBytes / static_cast<long>(sizeof(ReportAttribute))));
  columnMap_.Prepare(c.columnMap);
  rowMap_.Prepare(c.rowMap);
  pool_.Prepare(c.poolBytes);
  rowLists_.Prepare(c.rowLists);
  // The row lists themselves are made now, 30 for a small report and 1000 otherwise; GrowRows
  // makes more when the storage rows outnumber them.
  MakeRowLists(static_cast<std::int32_t>(c.rowLists));
  Clear();
}

// count is the total wanted, not an increment; a smaller count changes nothing.
void SPREADREPORT::MakeRowLists(std::int32_t count) {
  while (rowLists_.Count() < count) {
    // Built in memory from Allocate, which is why Destroy calls the destructor and Free itself
    // instead of using delete.
    RowCells* row = new (Allocate(sizeof(RowCells))) RowCells(this);
    rowLists_.Push(&row);
  }
}

SPREADREPORT::RowCells& SPREADREPORT::Row(std::int32_t storageRow) const {
  RowCells* row;
  // The array holds the pointers as plain bytes, so the pointer is copied out. The caller must
  // pass the number of an existing row list.
  std::memcpy(&row, rowLists_.ItemAddress(storageRow), sizeof row);
  return *row;
}

void SPREADREPORT::Destroy() {
  // Each row's buffers go before the row, and rowLists_ after all of them, since it holds the only
  // pointers to the rows.
  for (long i = 0; i < rowLists_.Count(); ++i) {
    RowCells* row = &Row(static_cast<std::int32_t>(i));
    row->index.FreeBuffer();
    row->data.FreeBuffer();
    row->~RowCells();
    Free(row);
  }
  rowLists_.SetCount(0);
  for (ReportArray* a : {&attributes_, &columnMap_, &rowMap_, &pool_, &rowLists_}) a->FreeBuffer();
}

// Storage is copied as it lies, with the same storage numbers and dead records included, so the
// copied maps and offsets hold without translation.
void SPREADREPORT::CopyFrom(const SPREADREPORT& other) {
  attributes_.CopyItems(other.attributes_);
  columnMap_.CopyItems(other.columnMap_);
  rowMap_.CopyItems(other.rowMap_);
  pool_.CopyItems(other.pool_);
  MakeRowLists(other.storageRows_);
  for (std::int32_t r = 0; r < other.storageRows_; ++r) {
    Row(r).index.CopyItems(other.Row(r).index);
    Row(r).data.CopyItems(other.Row(r).data);
  }
  // Storage rows beyond the copied ones must be empty when growth reuses them.
  for (long r = other.storageRows_; r < rowLists_.Count(); ++r) {
    Row(static_cast<std::int32_t>(r)).index.SetCount(0);
    Row(static_cast<std::int32_t>(r)).data.SetCount(0);
  }
  rows_ = other.rows_;
  columns_ = other.columns_;
  storageRows_ = other.storageRows_;
  storageColumns_ = other.storageColumns_;
  usedRows_ = other.usedRows_;
  usedColumns_ = other.usedColumns_;
  currentRow_ = other.currentRow_;
  counter_ = other.counter_;
  modified_ = other.modified_;
  hasHeaderTexts_ = other.hasHeaderTexts_;
  std::memcpy(title_, other.title_, sizeof title_);
}

void SPREADREPORT::Clear() {
  rows_ = columns_ = storageRows_ = storageColumns_ = 0;
  usedRows_ = usedColumns_ = currentRow_ = counter_ = 0;
  modified_ = hasHeaderTexts_ = 0;
  title_[0] = '\0';
  columnMap_.SetCount(0);
  rowMap_.SetCount(0);
  // Storage numbers start again at 0, so the next rows reuse these lists; cells left in them would
  // show up in the new report.
  for (long i = 0; i < rowLists_.Count(); ++i) {
    Row(static_cast<std::int32_t>(i)).index.SetCount(0);
    Row(static_cast<std::int32_t>(i)).data.SetCount(0);
  }
}

void SPREADREPORT::SetTitle(const char* text) {
  // Zeroing first gives an empty title for null and ends a cut one: at most 255 characters are
  // kept.
  std::memset(title_, 0, sizeof title_);
  if (text) std::strncpy(title_, text, sizeof title_ - 1);
}

void SPREADREPORT::GrowRows(std::int32_t rows) {
  rowMap_.SetCount(rows);
  // New rows take storage numbers not handed out since the last Clear. If two of ten rows were
  // removed, rows_ is 8, yet the next row gets storage row 10 and not a list that still holds
  // removed cells.
  for (std::int32_t r = rows_; r < rows; ++r) rowMap_.SetInt(r, storageRows_++);
  MakeRowLists(storageRows_);
  rows_ = rows;
}

void SPREADREPORT::GrowColumns(std::int32_t columns) {
  columnMap_.SetCount(columns);
  for (std::int32_t c = columns_; c < columns; ++c) {
    columnMap_.SetInt(c, storageColumns_);
    ReportAttribute fresh;
    // The key is the same storage number that the map has just been given for c.
    fresh.columnKey = storageColumns_++;
    // Raised before the store, so that the column already lies within the grid when its record is
    // written.
    columns_ = c + 1;
    StoreAttributeRecord(c, fresh);
  }
}

void SPREADREPORT::EnsureSize(std::int32_t rows, std::int32_t columns) {
  bool grew = false;
  if (rows > rows_) {
    GrowRows(rows);
    grew = true;
  }
  if (columns > columns_) {
    GrowColumns(columns);
    grew = true;
  }
  // Set even when nothing grew: AddCell relies on this call to mark the report as modified.
  modified_ = 1;
  if (grew)
    if (EApplication* app = EApplication::Instance()) app->Yield(0);
}

// ---- cells -------------------------------------------------------------------

long SPREADREPORT::CellOffset(std::int32_t row, std::int32_t column) const {
  row = ResolveRow(row);
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return -1;
  const RowCells& cells = Row(rowMap_.Int(row));
  const std::int32_t storageColumn = columnMap_.Int(column);
  // A row's index reaches only as far as the highest storage column written in it. With cells in
  // storage columns 0 and 2 it has three entries, the middle one -1, and column 5 is simply
  // absent.
  if (storageColumn >= cells.index.Count()) return -1;
  return cells.index.Int(storageColumn);
}

char* SPREADREPORT::CellRecord(std::int32_t row, std::int32_t column) const {
  const long offset = CellOffset(row, column);
  if (offset < 0) return nullptr;
  // The pointer leads into the row's data, so use it before another cell is added to that row:
  // growth may move the buffer.
  return Row(rowMap_.Int(ResolveRow(row))).data.Buffer() + offset;
}

void SPREADREPORT::AddCell(ReportCell cell) {
  // The current-row marker has to become a real row before the range test and before the grid is
  // sized by it.
  cell.row = ResolveRow(cell.row);
  if (cell.row < 0 || cell.column < 0) return;
  EnsureSize(cell.row + 1, cell.column + 1);
  usedRows_ = std::max(usedRows_, cell.row + 1);
  usedColumns_ = std::max(usedColumns_, cell.column + 1);

  RowCells& cells = Row(rowMap_.Int(cell.row));
  const std::int32_t storageColumn = columnMap_.Int(cell.column);
  const long old = CellOffset(cell.row, cell.column);
  bool written = false;
  if (old >= 0) {
    char* slot = cells.data.Buffer() + old;
    // Format -1 means none given: the new record takes over the format of the one it replaces,
    // even when it has to move to a new place.
    if (cell.format == -1) cell.format = ReportCell::Field(slot, ReportCell::kFormatAt);
    const std::int32_t oldLength = ReportCell::Field(slot, ReportCell::kLengthAt);
    if (cell.length <= oldLength) {
      // The slot keeps its full length. A 30-byte record written over a 40-byte one still counts
      // as 40, so a later one of 38 bytes fits there again.
      cell.length = oldLength;
      cell.Encode(slot);
      written = true;
    } else {
      ReportCell::SetField(slot, ReportCell::kKindAt, kCellDead);
    }
  }
  if (!written) {
    // The count before the append is where the record will start. The index is filled with -1 up
    // to this column, so that columns skipped on the way read as having no cell.
    const long offset = cells.data.Count();
    // A row's first room is as large as the storage row before it: a
    // table's rows are alike, and growing each by steps leaves a trail of
    // freed blocks whose fresh pages cost more than the cells themselves.
    if (!cells.data.Buffer()) {
      const std::int32_t storageRow = rowMap_.Int(cell.row);
      const long before = storageRow > 0 ? Row(storageRow - 1).data.Count() : 0;
      cells.data.Reserve(std::max<long>(cell.length, before));
    }
    cell.Encode(cells.data.AddItems(cell.length));
    while (cells.index.Count() <= storageColumn) cells.index.PushInt(-1);
    cells.index.SetInt(storageColumn, static_cast<std::int32_t>(offset));
  }
  // A span to the last column marks the column that is last now; columns added later do not move
  // the mark.
  if ((cell.flags & kCellMarkSpanEnd) && (cell.flags & kCellSpans) && cell.spanEnd != kReportNoSpan)
    MarkColumn(cell.spanEnd == kReportLast ? columns_ - 1 : cell.spanEnd, ReportAttribute::kSpanEndMarked);
  if (cell.flags & kCellMarkColumn) MarkColumn(cell.column, ReportAttribute::kColumnMarked);
}

void SPREADREPORT::MarkColumn(std::int32_t column, std::int32_t bits) {
  if (column < 0) return;
  // A span may end beyond the grid: end 5 in a grid of three columns grows it to six.
  if (column >= columns_) EnsureSize(rows_, column + 1);
  SetAttributeBits(column, bits);
}

namespace {
ReportCell MakeCell(std::int32_t kind, std::int32_t row, std::int32_t column, std::int32_t flags) {
  ReportCell cell;
  cell.kind = kind;
  cell.row = row;
  cell.column = column;
  cell.flags = flags;
  return cell;
}

// Sets the length along with the text, because AddCell judges by the length whether an old slot is
// large enough. Null becomes an empty text.
void GiveText(ReportCell& cell, const char* text) {
  cell.text = text ? text : "";
  cell.length = ReportCell::kTextLength + static_cast<std::int32_t>(cell.text.size());
}
}  // namespace

void SPREADREPORT::AddInteger(std::int32_t row, std::int32_t column, std::int32_t flags,
                              std::int32_t value) {
  ReportCell cell = MakeCell(kCellInteger, row, column, flags);
  cell.integer = value;
  cell.length = ReportCell::kValueLength;
  AddCell(std::move(cell));
}

void SPREADREPORT::AddNumber(std::int32_t row, std::int32_t column, std::int32_t flags, double value) {
  ReportCell cell = MakeCell(kCellReal, row, column, flags);
  cell.real = value;
  cell.length = ReportCell::kValueLength;
  AddCell(std::move(cell));
}

void SPREADREPORT::AddText(std::int32_t row, std::int32_t column, std::int32_t flags, const char* text,
                           std::int32_t spanEnd) {
  ReportCell cell = MakeCell(kCellLabel, row, column, flags);
  // Without kCellSpans the given end is ignored and the text stays in its own column; this holds
  // for AddLabel too, which asks for the last column.
  cell.spanEnd = (flags & kCellSpans) ? spanEnd : column;
  GiveText(cell, text);
  AddCell(std::move(cell));
}

void SPREADREPORT::AddLabel(std::int32_t row, std::int32_t column, std::int32_t flags, const char* text) {
  AddText(row, column, flags, text, kReportLast);
}

void SPREADREPORT::AddCellWithText(std::int32_t row, std::int32_t column, std::int32_t flags,
                                   std::int32_t kind, const char* text) {
  ReportCell cell = MakeCell(kind, row, column, flags);
  cell.spanEnd = column;
  if (cell.CarriesText()) GiveText(cell, text);
  AddCell(std::move(cell));
}

void SPREADREPORT::AddIntegerWithText(std::int32_t row, std::int32_t column, std::int32_t kind,
                                      std::int32_t value, const char* text) {
  ReportCell cell = MakeCell(kind, row, column, kCellRight);
  cell.integer = value;
  GiveText(cell, text);
  AddCell(std::move(cell));
}

void SPREADREPORT::AddNumberWithText(std::int32_t row, std::int32_t column, std::int32_t kind,
                                     double value, const char* text) {
  ReportCell cell = MakeCell(kind, row, column, kCellRight);
  cell.real = value;
  GiveText(cell, text);
  AddCell(std::move(cell));
}

int SPREADREPORT::GetCell(std::int32_t row, std::int32_t column, ReportCell& cell) const {
  const char* record = CellRecord(row, column);
  if (!record) {
    // Resets every field, so nothing from an earlier use of the caller's cell remains.
    cell = ReportCell{};
    cell.row = ResolveRow(row);
    cell.column = column;
    return 0;
  }
  cell = ReportCell::Decode(record);
  return 1;
}

const char* SPREADREPORT::PoolString(std::int32_t index) const {
  // The index is a byte offset, and anything outside the pool, such as -1 for no format, yields
  // the default.
  if (index < 0 || index >= pool_.Count()) return "%lf";
  return pool_.Buffer() + index;
}

std::int32_t SPREADREPORT::AddPoolString(const char* text) {
  const auto index = static_cast<std::int32_t>(pool_.Count());
  // The terminator is stored too, which is what separates the strings: after "%lf" at offset 0 the
  // next one starts at 4. Equal strings are not shared.
  pool_.AppendBytes(text, static_cast<long>(std::strlen(text)) + 1);
  return index;
}

int SPREADREPORT::GetCellFormat(std::int32_t row, std::int32_t column, std::string& format) const {
  const char* record = CellRecord(row, column);
  format = PoolString(record ? ReportCell::Field(record, ReportCell::kFormatAt) : -1);
  return record ? 1 : 0;
}

void SPREADREPORT::SetCellFlags(std::int32_t row, std::int32_t column, std::int32_t flags) {
  // The flags are replaced as a whole, not added to, and a missing cell is not created.
  if (char* record = CellRecord(row, column)) ReportCell::SetField(record, ReportCell::kFlagsAt, flags);
}

void SPREADREPORT::ShiftCellsRight(std::int32_t row, std::int32_t firstColumn, std::int32_t lastColumn) {
  row = ResolveRow(row);
  // Runs from right to left so that each cell is read before its left neighbour is written over
  // it: for columns 1 to 3 the order is 3 to 4, 2 to 3, 1 to 2.
  for (std::int32_t c = lastColumn; c >= firstColumn && c >= 0; --c) {
    ReportCell cell;
    if (!GetCell(row, c, cell)) continue;
    cell.column = c + 1;
    AddCell(std::move(cell));
  }
}

bool SPREADREPORT::FirstCellOfKind(std::int32_t row, std::int32_t kind, ReportCell& cell) const {
  return GetCell(row, 0, cell) && cell.BaseKind() == kind;
}

int SPREADREPORT::FirstCellEquals(std::int32_t row, std::int32_t value) const {
  ReportCell cell;
  // The kind must match as well: a real cell holding 5.0 is not found by the integer 5.
  return FirstCellOfKind(row, kCellInteger, cell) && cell.integer == value;
}

int SPREADREPORT::FirstCellEquals(std::int32_t row, double value) const {
  ReportCell cell;
  // An exact comparison without tolerance, so a computed value that differs in its last bit does
  // not match.
  return FirstCellOfKind(row, kCellReal, cell) && cell.real == value;
}

int SPREADREPORT::FirstCellEquals(std::int32_t row, const char* text) const {
  ReportCell cell;
  // The whole text must match, upper and lower case included; text must not be null.
  return FirstCellOfKind(row, kCellLabel, cell) && cell.text == text;
}
