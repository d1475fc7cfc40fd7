#include "dataio/read_cell_table.h"

#include <cstdio>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <utility>

#include "core/memory/ememory.h"
#include "core/memory/refused_request.h"
#include "core/memory/system_memory.h"
#include "core/text/text_encodings.h"
#include "dataio/read_records.h"

namespace {

// Kinds fit in seven bits; the eighth marks a value recognised in text.
constexpr std::uint8_t kStoredFromText = 0x80;

std::uint8_t StoreKind(int kind) {
  return static_cast<std::uint8_t>((kind & 0x7F) | ((kind & kReadFromText) ? kStoredFromText : 0));
}

int LoadKind(std::uint8_t stored) { return (stored & 0x7F) | ((stored & kStoredFromText) ? kReadFromText : 0); }

// Appends a cell's text (cut before the character that would not fit) to
// a text store: its length byte, then its characters. The text's offset.
double KeepText(std::string& texts, std::string_view text) {
  const std::size_t length = Utf8CutLength(text, ReadCellTable::kTextBytes);
  const auto at = static_cast<double>(texts.size());
  texts.push_back(static_cast<char>(length));
  texts.append(text.data(), length);
  return at;
}

std::string_view TextAt(const std::string& texts, double offset) {
  const auto at = static_cast<std::size_t>(offset);
  return std::string_view(texts.data() + at + 1, static_cast<unsigned char>(texts[at]));
}

}  // namespace

void ReadCellTable::FreeValues::operator()(double* p) const {
  if (owned) std::free(p);
}

void ReadCellTable::Block::FreeSlab::operator()(char* p) const { std::free(p); }

namespace {

// Zeroed memory for a slab. Fresh memory from the system is zero already:
// calloc does not write it, so its pages are first touched by the loaders
// that fill them.
char* ZeroedSlab(std::size_t bytes) {
  char* p = static_cast<char*>(std::calloc(bytes, 1));
  if (!p) {
    NoteRefusedRequest(bytes);
    throw std::bad_alloc();
  }
  AdviseLargePages(p, bytes);
  return p;
}

// Columns an odd number of cache lines apart fall in different cache sets:
// the loaders write a row across all columns at once, which at a stride of
// a power of two times a few lines would keep evicting one another.
std::size_t SlabStride(std::size_t bytes) { return (((bytes + 63) / 64) | 1) * 64; }

}  // namespace

void ReadCellTable::Block::MakeSlab(std::size_t columns, std::size_t rows) {
  // Each column's numbers, then its kinds, on cache lines of their own.
  const std::size_t stride = SlabStride(rows * (sizeof(double) + 1));
  char* p = ZeroedSlab(std::max<std::size_t>(stride * columns, 1));
  slab_.reset(p);
  if (columns_.size() < columns) columns_.resize(columns);
  for (std::size_t j = 0; j < columns; ++j) {
    Column& c = columns_[j];
    c.value = Values(reinterpret_cast<double*>(p + j * stride), FreeValues{false});
    c.kind = reinterpret_cast<std::uint8_t*>(c.value.get() + rows);
    c.length = rows;
    c.texts.clear();
    c.inStore = false;
  }
}

void ReadCellTable::Block::MakeKindSlab(const std::vector<double*>& store, std::size_t at, std::size_t rows) {
  const std::size_t stride = SlabStride(rows);
  char* p = ZeroedSlab(std::max<std::size_t>(stride * store.size(), 1));
  slab_.reset(p);
  if (columns_.size() < store.size()) columns_.resize(store.size());
  for (std::size_t j = 0; j < store.size(); ++j) {
    Column& c = columns_[j];
    c.value = Values(store[j] + at, FreeValues{false});
    c.kind = reinterpret_cast<std::uint8_t*>(p + j * stride);
    c.length = rows;
    c.texts.clear();
    c.inStore = true;
  }
}

void ReadCellTable::FreeStored::operator()(double* p) const { MemFreePerm(p); }

ReadCellTable::Values ReadCellTable::NewValues(std::size_t n) {
  constexpr std::size_t kLarge = std::size_t{2} << 20;
  const std::size_t bytes = std::max<std::size_t>(n, 1) * (sizeof(double) + 1);
  void* p = nullptr;
  if (n >= static_cast<std::size_t>(kLargePageRows)) {
    const std::size_t rounded = (bytes + kLarge - 1) / kLarge * kLarge;
    p = std::aligned_alloc(kLarge, rounded);
    if (p) AdviseLargePages(p, rounded);
  } else {
    p = std::malloc(bytes);
  }
  if (!p) {
    NoteRefusedRequest(bytes);
    throw std::bad_alloc();
  }
  return Values(static_cast<double*>(p));
}

bool CellKeepsText(int kind) {
  const int base = kind & 0xFF;
  return base == kReadLabel || base == kReadYearDate || base == kReadYearPeriodDate || base == kReadYearMonthDayDate;
}

ReadCellTable::Block::Column& ReadCellTable::Block::ColumnAt(int column) {
  if (column >= static_cast<int>(columns_.size())) columns_.resize(static_cast<std::size_t>(column) + 1);
  width_ = std::max(width_, column + 1);
  return columns_[static_cast<std::size_t>(column)];
}

void ReadCellTable::Block::MakeRoom(Column& c, std::size_t rows) {
  if (rows <= c.length) return;
  const auto reserved = static_cast<std::size_t>(std::max(reserve_, 0));
  const std::size_t n = reserved >= rows ? reserved : std::max(rows, c.length * 2);
  // Only the kinds need zeros: a value is read where a kind says so.
  Values value = NewValues(n);
  auto* kind = reinterpret_cast<std::uint8_t*>(value.get() + n);
  if (c.length) {
    std::copy(c.value.get(), c.value.get() + c.length, value.get());
    std::memcpy(kind, c.kind, c.length);
  }
  std::memset(kind + c.length, 0, n - c.length);
  c.value = std::move(value);
  c.kind = kind;
  c.length = n;
  c.inStore = false;
}

void ReadCellTable::Block::ColumnsFor(int rows) {
  if (!byRows_ || rows <= kRowBlockRows) return;
  byRows_ = false;
  const std::vector<Row> cells = std::move(rowCells_);
  const std::string texts = std::move(rowTexts_);
  rowCells_.clear();
  rowTexts_.clear();
  for (std::size_t r = 0; r < cells.size(); ++r) {
    const Row& row = cells[r];
    for (std::size_t c = 0; c < row.kind.size(); ++c) {
      if (!row.kind[c]) continue;
      const int kind = LoadKind(row.kind[c]);
      const bool text = CellKeepsText(kind);
      Put(static_cast<int>(r), static_cast<int>(c), kind, text ? 0 : row.value[c],
          text ? TextAt(texts, row.value[c]) : std::string_view());
    }
  }
}

void ReadCellTable::Block::Put(int row, int column, int kind, double value, std::string_view text) {
  if (row < 0 || column < 0) return;
  ColumnsFor(row + 1);
  const bool keepsText = CellKeepsText(kind);
  if (byRows_) {
    if (row >= static_cast<int>(rowCells_.size())) {
      rowCells_.resize(static_cast<std::size_t>(row) + 1);
      // A new row is as wide as the rows before it, most likely.
      rowCells_.back().kind.reserve(static_cast<std::size_t>(width_));
      rowCells_.back().value.reserve(static_cast<std::size_t>(width_));
    }
    Row& cells = rowCells_[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(column);
    const double stored = keepsText ? KeepText(rowTexts_, text) : value;
    if (c == cells.kind.size()) {  // the next column, as a loader puts them
      cells.kind.push_back(StoreKind(kind));
      cells.value.push_back(stored);
    } else {
      if (c > cells.kind.size()) {
        cells.kind.resize(c + 1, 0);
        cells.value.resize(c + 1);
      }
      cells.kind[c] = StoreKind(kind);
      cells.value[c] = stored;
    }
    width_ = std::max(width_, column + 1);
  } else {
    Column& c = ColumnAt(column);
    const auto r = static_cast<std::size_t>(row);
    MakeRoom(c, r + 1);
    c.kind[r] = StoreKind(kind);
    c.value[r] = keepsText ? KeepText(c.texts, text) : value;
  }
  SetRows(row + 1);
  used_ = std::max(used_, row + 1);
}

void ReadCellTable::Block::Skip(int row, int column) {
  if (row < 0 || column < 0) return;
  ColumnsFor(row + 1);
  if (byRows_) width_ = std::max(width_, column + 1);
  else ColumnAt(column);
  SetRows(row + 1);
  used_ = std::max(used_, row + 1);
}

void ReadCellTable::Block::PutRealColumn(int column, Values values, int rows) {
  if (column < 0 || rows <= 0) return;
  ColumnsFor(kRowBlockRows + 1);
  Column& c = ColumnAt(column);
  // The values' block has room for as many kinds behind the first `rows`
  // numbers as it has numbers.
  c.value = std::move(values);
  c.length = static_cast<std::size_t>(rows);
  c.kind = reinterpret_cast<std::uint8_t*>(c.value.get() + c.length);
  std::memset(c.kind, StoreKind(kReadReal), c.length);
  c.texts.clear();
  SetRows(rows);
  used_ = std::max(used_, rows);
}

void ReadCellTable::Block::Clear() {
  for (Column& c : columns_) {
    if (c.length) std::memset(c.kind, 0, std::min(c.length, static_cast<std::size_t>(used_)));
    c.texts.clear();
  }
  rowCells_.clear();
  rowTexts_.clear();
  byRows_ = true;
  rows_ = used_ = reserve_ = width_ = 0;
}

void ReadCellTable::Block::AppendRowsOf(const Block& from, int first, int n) {
  if (first < 0 || n <= 0) return;
  ColumnsFor(rows_ + n);
  const auto at = static_cast<std::size_t>(rows_);
  if (byRows_ || from.byRows_) {
    // One side holds a few rows: cell by cell.
    width_ = std::max(width_, from.width_);
    for (int k = 0; k < n; ++k) {
      const int row = first + k;
      const int width = from.byRows_ ? (row < static_cast<int>(from.rowCells_.size())
                                            ? static_cast<int>(from.rowCells_[static_cast<std::size_t>(row)].kind.size())
                                            : 0)
                                     : from.width_;
      for (int j = 0; j < width; ++j) {
        const CellView cell = from.Get(row, j);
        if (cell.kind) Put(static_cast<int>(at) + k, j, cell.kind, cell.value, cell.text);
      }
    }
  } else {
    for (int j = 0; j < from.width_ && j < static_cast<int>(from.columns_.size()); ++j) {
      const Column& source = from.columns_[static_cast<std::size_t>(j)];
      Column& c = ColumnAt(j);
      if (source.length <= static_cast<std::size_t>(first)) continue;
      // Rows past a column's room hold nothing.
      const std::size_t count = std::min(static_cast<std::size_t>(n), source.length - static_cast<std::size_t>(first));
      MakeRoom(c, at + count);
      const std::uint8_t* kinds = source.kind + first;
      const double* values = source.value.get() + first;
      std::memcpy(c.kind + at, kinds, count);
      if (source.texts.empty()) {
        std::copy(values, values + count, c.value.get() + at);
        continue;
      }
      // Text cells hold the offset of their text, which moves with the texts.
      const auto base = static_cast<double>(c.texts.size());
      for (std::size_t r = 0; r < count; ++r)
        c.value[at + r] = kinds[r] && CellKeepsText(LoadKind(kinds[r])) ? values[r] + base : values[r];
      c.texts += source.texts;
    }
  }
  width_ = std::max(width_, from.width_);
  if (from.used_ > first) used_ = static_cast<int>(at) + std::min(n, from.used_ - first);
  rows_ = static_cast<int>(at) + n;
}

CellView ReadCellTable::Block::Get(int row, int column) const {
  CellView cell;
  if (row < 0 || column < 0) return cell;
  const auto r = static_cast<std::size_t>(row);
  const auto c = static_cast<std::size_t>(column);
  std::uint8_t stored = 0;
  double value = 0;
  const std::string* texts = nullptr;
  if (byRows_) {
    if (r >= rowCells_.size() || c >= rowCells_[r].kind.size()) return cell;
    stored = rowCells_[r].kind[c];
    value = rowCells_[r].value[c];
    texts = &rowTexts_;
  } else {
    if (c >= columns_.size()) return cell;
    const Column& x = columns_[c];
    if (r >= x.length) return cell;
    stored = x.kind[r];
    value = x.value[r];
    texts = &x.texts;
  }
  if (stored == 0) return cell;
  cell.kind = LoadKind(stored);
  if (CellKeepsText(cell.kind)) cell.text = TextAt(*texts, value);
  else cell.value = value;
  return cell;
}

std::size_t ReadCellTable::Block::Bytes() const {
  std::size_t n = rowTexts_.capacity();
  for (const Column& c : columns_) n += c.length * (1 + sizeof(double)) + c.texts.capacity();
  for (const Row& r : rowCells_) n += r.kind.capacity() * (1 + sizeof(double));
  return n;
}

void ReadCellTable::Clear() {
  blocks_.clear();
  firstRows_.clear();
  rows_ = columns_ = spanned_ = 0;
  lastBlock_ = 0;
  lastOpen_ = false;
  released_ = 0;
  releasedBytes_ = 0;
  store_.clear();
  storeFirst_ = storeEnd_ = 0;
  storeMade_ = lastStored_ = false;
}

void ReadCellTable::AppendBlock(Block&& block) {
  firstRows_.push_back(spanned_);
  if (block.UsedRows() > 0) rows_ = std::max(rows_, spanned_ + block.UsedRows());
  spanned_ += block.Rows();
  columns_ = std::max(columns_, block.Columns());
  blocks_.push_back(std::move(block));
  lastOpen_ = false;
  lastStored_ = false;
}

void ReadCellTable::AppendRows(const Block& piece, int blockRows, int expectedRows) {
  blockRows = std::max(blockRows, 1);
  for (int from = 0; from < piece.Rows();) {
    if (!lastOpen_ || blocks_.back().Rows() >= blockRows) {
      firstRows_.push_back(spanned_);
      blocks_.emplace_back();
      const int room = std::max(expectedRows - spanned_, piece.Rows() - from);
      blocks_.back().ReserveRows(std::clamp(room, 1, blockRows));
      lastOpen_ = true;
      lastStored_ = false;
    }
    Block& block = blocks_.back();
    const int n = std::min(piece.Rows() - from, blockRows - block.Rows());
    block.AppendRowsOf(piece, from, n);
    if (piece.UsedRows() > from) rows_ = std::max(rows_, spanned_ + std::min(n, piece.UsedRows() - from));
    spanned_ += n;
    from += n;
  }
  columns_ = std::max(columns_, piece.Columns());
}

void ReadCellTable::MakeStore(std::size_t columns, int rows) {
  storeMade_ = true;
  store_.clear();
  store_.reserve(columns);
  const std::size_t bytes = static_cast<std::size_t>(rows) * sizeof(double);
  std::uintptr_t low = UINTPTR_MAX, high = 0;
  for (std::size_t j = 0; j < columns; ++j) {
    auto* p = static_cast<double*>(MemAllocPerm(static_cast<std::size_t>(rows), sizeof(double)));
    AdviseLargePages(p, bytes);
    store_.emplace_back(p);
    low = std::min(low, reinterpret_cast<std::uintptr_t>(p));
    high = std::max(high, reinterpret_cast<std::uintptr_t>(p) + bytes);
  }
  // The loaders write a row across all columns at once: columns shorter
  // than a large page, laid one after another, go on large pages together
  // (by small pages each row's cells would miss the address cache, and
  // each page be faulted in on its own).
  if (high > low && high - low <= bytes * columns + bytes * columns / 4)
    GatherLargePages(reinterpret_cast<void*>(low), high - low);
  storeFirst_ = spanned_;
  storeEnd_ = 1 + rows;
  // The store's rows begin a block of their own.
  lastOpen_ = false;
}

int ReadCellTable::SpanRows(int rows, int columns, int blockRows, int expectedRows) {
  blockRows = std::max(blockRows, 1);
  const int first = spanned_;
  const auto width = static_cast<std::size_t>(std::max(columns, 0));
  if (!storeMade_ && first >= 1 && width > 0 && expectedRows > 0)
    MakeStore(width, std::max(expectedRows, first + rows) - 1);
  for (int left = rows; left > 0;) {
    const bool stored = !store_.empty() && spanned_ < storeEnd_;
    // A block of a few rows kept by rows stays so.
    if (!lastOpen_ || blocks_.back().Rows() >= blockRows || blocks_.back().byRows_ || lastStored_ != stored) {
      firstRows_.push_back(spanned_);
      blocks_.emplace_back();
      // A block in the store has all the room it may use at once.
      blocks_.back().ReserveRows(stored ? std::min(blockRows, storeEnd_ - spanned_)
                                        : std::clamp(std::max(expectedRows - spanned_, left), 1, blockRows));
      lastOpen_ = true;
      lastStored_ = stored;
    }
    Block& block = blocks_.back();
    int n = std::min(left, blockRows - block.Rows());
    if (stored) n = std::min(n, storeEnd_ - spanned_);
    const int end = block.Rows() + n;
    // The writers store by columns.
    block.ColumnsFor(Block::kRowBlockRows + 1);
    if (block.Rows() == 0 && block.columns_.empty() && !block.slab_) {
      const auto room = static_cast<std::size_t>(std::max(block.reserve_, end));
      if (stored) {
        std::vector<double*> at(store_.size());
        for (std::size_t j = 0; j < at.size(); ++j) at[j] = store_[j].get();
        block.MakeKindSlab(at, static_cast<std::size_t>(spanned_ - 1), room);
      } else {
        block.MakeSlab(width, room);
      }
    }
    if (block.columns_.size() < width) block.columns_.resize(width);
    for (std::size_t j = 0; j < width; ++j) block.MakeRoom(block.columns_[j], static_cast<std::size_t>(end));
    block.SetRows(end);
    spanned_ += n;
    left -= n;
  }
  return first;
}

double* ReadCellTable::TakeStoredColumn(int column, int lastRow) {
  if (column < 0 || static_cast<std::size_t>(column) >= store_.size() || lastRow >= storeEnd_) return nullptr;
  const auto c = static_cast<std::size_t>(column);
  double* values = store_[c].get();
  if (!values) return nullptr;
  // Every block from the store's first row on still keeps the column's
  // numbers there (none was moved to make room, nor put in another block).
  for (std::size_t b = 0; b < blocks_.size() && firstRows_[b] <= lastRow; ++b) {
    if (firstRows_[b] < storeFirst_) continue;
    const Block& block = blocks_[b];
    if (block.byRows_ || c >= block.columns_.size()) return nullptr;
    const Block::Column& x = block.columns_[c];
    if (!x.inStore || x.value.get() != values + (firstRows_[b] - 1)) return nullptr;
  }
  return store_[c].release();
}

ReadCellTable::RowWriter ReadCellTable::WriterFrom(int first) {
  RowWriter writer;
  writer.table_ = this;
  writer.first_ = first;
  return writer;
}

bool ReadCellTable::RowWriter::Locate(int row) {
  if (row == row_) return block_ != nullptr;
  row_ = row;
  block_ = nullptr;
  const int at = first_ + row;
  const std::vector<int>& starts = table_->firstRows_;
  if (at < 0 || at >= table_->spanned_ || starts.empty()) return false;
  const auto b = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
  block_ = &table_->blocks_[b];
  local_ = static_cast<std::size_t>(at - starts[b]);
  return true;
}

void ReadCellTable::RowWriter::Put(int row, int column, int kind, double value, std::string_view text) {
  if (row < 0 || column < 0) return;
  SetRows(row + 1);
  used_ = std::max(used_, row + 1);
  columns_ = std::max(columns_, column + 1);
  if (!CellKeepsText(kind) && Locate(row) && static_cast<std::size_t>(column) < block_->columns_.size()) {
    Block::Column& c = block_->columns_[static_cast<std::size_t>(column)];
    if (local_ < c.length) {
      c.kind[local_] = StoreKind(kind);
      c.value[local_] = value;
      return;
    }
  }
  later_.push_back({row, column, kind, value, texts_.size(), text.size()});
  texts_.append(text);
}

void ReadCellTable::RowWriter::Skip(int row, int column) {
  // The position reads empty as it is: only the extent takes it.
  if (row < 0 || column < 0) return;
  SetRows(row + 1);
  used_ = std::max(used_, row + 1);
  columns_ = std::max(columns_, column + 1);
}

void ReadCellTable::Commit(RowWriter& writer) {
  for (const RowWriter::Later& cell : writer.later_)
    Put(writer.first_ + cell.row, cell.column, cell.kind, cell.value,
        std::string_view(writer.texts_).substr(cell.textAt, cell.textLength));
  writer.later_ = std::vector<RowWriter::Later>();
  writer.texts_ = std::string();
  if (writer.used_ == 0) return;
  const int end = writer.first_ + writer.used_;
  rows_ = std::max(rows_, end);
  columns_ = std::max(columns_, writer.columns_);
  int local = 0;
  if (!FindBlock(writer.first_, local)) return;
  for (std::size_t b = lastBlock_; b < blocks_.size() && firstRows_[b] < end; ++b) {
    Block& block = blocks_[b];
    block.used_ = std::max(block.used_, std::min(end - firstRows_[b], block.Rows()));
    block.width_ = std::max(block.width_, writer.columns_);
  }
}

const ReadCellTable::Block* ReadCellTable::FindBlock(int row, int& local) const {
  if (blocks_.empty() || row < 0) return nullptr;
  std::size_t b = lastBlock_;
  if (b >= blocks_.size() || row < firstRows_[b] || (b + 1 < blocks_.size() && row >= firstRows_[b + 1])) {
    b = static_cast<std::size_t>(std::upper_bound(firstRows_.begin(), firstRows_.end(), row) - firstRows_.begin()) - 1;
    lastBlock_ = b;
  }
  local = row - firstRows_[b];
  return &blocks_[b];
}

ReadCellTable::Block& ReadCellTable::BlockOf(int row, int& local) {
  if (blocks_.empty() || row >= spanned_) {
    // Rows past the blocks read so far belong to the last block, or to a
    // new one after blocks of a bulk load.
    if (blocks_.empty()) {
      blocks_.emplace_back();
      firstRows_.push_back(0);
    }
  }
  // Rows past the end belong to the last block.
  const Block* found = FindBlock(row, local);
  return const_cast<Block&>(*found);
}

void ReadCellTable::Put(int row, int column, int kind, double value, std::string_view text) {
  if (row < 0 || column < 0) return;
  int local = 0;
  Block& block = BlockOf(row, local);
  block.Put(local, column, kind, value, text);
  spanned_ = std::max(spanned_, row + 1);
  rows_ = std::max(rows_, row + 1);
  columns_ = std::max(columns_, column + 1);
}

CellView ReadCellTable::Get(int row, int column) const {
  int local = 0;
  const Block* block = FindBlock(row, local);
  return block ? block->Get(local, column) : CellView();
}

ReadCellTable::ColumnRun ReadCellTable::RunFrom(int row, int column) const {
  ColumnRun run;
  int local = 0;
  const Block* block = FindBlock(row, local);
  // A block by rows has no column to run along: its few rows take the
  // path of single cells.
  if (!block || block->byRows_ || local >= block->Rows() || column < 0) return run;
  run.rows = block->Rows() - local;
  if (column >= static_cast<int>(block->columns_.size())) return run;
  const Block::Column& c = block->columns_[static_cast<std::size_t>(column)];
  const auto at = static_cast<std::size_t>(local);
  if (at >= c.length) return run;
  run.kinds = c.kind + at;
  run.values = c.value.get() + at;
  run.stored = std::min(run.rows, static_cast<int>(c.length - at));
  return run;
}

void ReadCellTable::Erase(int row, int column) {
  int local = 0;
  const Block* found = FindBlock(row, local);
  if (!found || column < 0) return;
  Block& block = const_cast<Block&>(*found);
  const auto r = static_cast<std::size_t>(local);
  const auto c = static_cast<std::size_t>(column);
  if (block.byRows_) {
    if (r < block.rowCells_.size() && c < block.rowCells_[r].kind.size()) block.rowCells_[r].kind[c] = 0;
  } else if (c < block.columns_.size() && r < block.columns_[c].length) {
    block.columns_[c].kind[r] = 0;
  }
}

void ReadCellTable::DropColumn(int column) {
  if (column < 0) return;
  const auto c = static_cast<std::size_t>(column);
  for (Block& block : blocks_) {
    if (block.byRows_) {
      for (Block::Row& row : block.rowCells_)
        if (c < row.kind.size()) row.kind[c] = 0;
    } else if (c < block.columns_.size()) {
      Block::Column& dropped = block.columns_[c];
      // A column inside the slab gives its pages back; the slab lives on.
      if (dropped.value && !dropped.value.get_deleter().owned && !dropped.inStore)
        ReturnPages(dropped.value.get(), dropped.length * (sizeof(double) + 1));
      dropped = Block::Column();
    }
  }
  if (c < store_.size()) store_[c].reset();
}

void ReadCellTable::ReleaseRowsBefore(int row) {
  for (std::size_t b = released_; b + 1 < blocks_.size() && firstRows_[b + 1] <= row; ++b) {
    // The store's blocks no series took give back the pages of the rows
    // passed.
    if (firstRows_[b] >= storeFirst_ && firstRows_[b] < storeEnd_)
      for (const auto& values : store_)
        if (values) ReturnPages(values.get() + (firstRows_[b] - 1), static_cast<std::size_t>(blocks_[b].Rows()) * sizeof(double));
    releasedBytes_ += blocks_[b].Bytes();
    blocks_[b].columns_ = std::vector<Block::Column>();
    blocks_[b].slab_.reset();
    blocks_[b].rowCells_ = std::vector<Block::Row>();
    blocks_[b].rowTexts_ = std::string();
    released_ = b + 1;
  }
#ifdef __GLIBC__
  // Blocks made by the loader threads sit in those threads' heaps, below
  // blocks still in use: their pages go back to the system only this way,
  // in a few large steps.
  if (releasedBytes_ >= (4u << 20)) {
    malloc_trim(0);
    releasedBytes_ = 0;
  }
#endif
}

void ReadCellTable::Swap(int rowA, int columnA, int rowB, int columnB) {
  const CellView a = Get(rowA, columnA);
  const CellView b = Get(rowB, columnB);
  // The texts are copied: putting a cell appends to the block's texts,
  // which may move them.
  const std::string textA(a.text), textB(b.text);
  if (b.kind) Put(rowA, columnA, b.kind, b.value, textB); else Erase(rowA, columnA);
  if (a.kind) Put(rowB, columnB, a.kind, a.value, textA); else Erase(rowB, columnB);
}

std::string PrintedNumber(const CellView& cell) {
  char buffer[32];
  if ((cell.kind & 0xFF) == kReadInteger) {
    std::snprintf(buffer, sizeof buffer, "%.0f", cell.value);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.15g", cell.value);
  }
  return buffer;
}
