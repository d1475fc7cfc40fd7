#include "dataio/read_cell_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <utility>

#include "core/memory/refused_request.h"
#include "core/memory/system_memory.h"
#include "dataio/read_records.h"

namespace {

// Kinds fit in seven bits; the eighth marks a value recognised in text.
constexpr std::uint8_t kStoredFromText = 0x80;

std::uint8_t StoreKind(int kind) {
  return static_cast<std::uint8_t>((kind & 0x7F) | ((kind & kReadFromText) ? kStoredFromText : 0));
}

int LoadKind(std::uint8_t stored) { return (stored & 0x7F) | ((stored & kStoredFromText) ? kReadFromText : 0); }

}  // namespace

void ReadCellTable::FreeValues::operator()(double* p) const { std::free(p); }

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
}

void ReadCellTable::Block::Put(int row, int column, int kind, double value, std::string_view text) {
  if (row < 0 || column < 0) return;
  Column& c = ColumnAt(column);
  const auto r = static_cast<std::size_t>(row);
  MakeRoom(c, r + 1);
  c.kind[r] = StoreKind(kind);
  if (CellKeepsText(kind)) {
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    c.value[r] = static_cast<double>(c.texts.size());
    c.texts.push_back(static_cast<char>(length));
    c.texts.append(text.data(), length);
  } else {
    c.value[r] = value;
  }
  SetRows(row + 1);
  used_ = std::max(used_, row + 1);
}

void ReadCellTable::Block::Skip(int row, int column) {
  if (row < 0 || column < 0) return;
  ColumnAt(column);
  SetRows(row + 1);
  used_ = std::max(used_, row + 1);
}

void ReadCellTable::Block::PutRealColumn(int column, Values values, int rows) {
  if (column < 0 || rows <= 0) return;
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
  rows_ = used_ = reserve_ = width_ = 0;
}

void ReadCellTable::Block::AppendRowsOf(const Block& from, int first, int n) {
  if (first < 0 || n <= 0) return;
  const auto at = static_cast<std::size_t>(rows_);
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
  width_ = std::max(width_, from.width_);
  if (from.used_ > first) used_ = rows_ + std::min(n, from.used_ - first);
  rows_ += n;
}

CellView ReadCellTable::Block::Get(int row, int column) const {
  CellView cell;
  if (row < 0 || column < 0 || column >= static_cast<int>(columns_.size())) return cell;
  const Column& c = columns_[static_cast<std::size_t>(column)];
  const auto r = static_cast<std::size_t>(row);
  if (r >= c.length || c.kind[r] == 0) return cell;
  cell.kind = LoadKind(c.kind[r]);
  if (CellKeepsText(cell.kind)) {
    const auto at = static_cast<std::size_t>(c.value[r]);
    cell.text = std::string_view(c.texts.data() + at + 1, static_cast<unsigned char>(c.texts[at]));
  } else {
    cell.value = c.value[r];
  }
  return cell;
}

std::size_t ReadCellTable::Block::Bytes() const {
  std::size_t n = 0;
  for (const Column& c : columns_) n += c.length * (1 + sizeof(double)) + c.texts.capacity();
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
}

void ReadCellTable::AppendBlock(Block&& block) {
  firstRows_.push_back(spanned_);
  if (block.UsedRows() > 0) rows_ = std::max(rows_, spanned_ + block.UsedRows());
  spanned_ += block.Rows();
  columns_ = std::max(columns_, block.Columns());
  blocks_.push_back(std::move(block));
  lastOpen_ = false;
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
  if (!block || local >= block->Rows() || column < 0) return run;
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
  const Block* block = FindBlock(row, local);
  if (!block || column < 0 || column >= static_cast<int>(block->columns_.size())) return;
  auto& c = const_cast<Block*>(block)->columns_[static_cast<std::size_t>(column)];
  if (static_cast<std::size_t>(local) < c.length) c.kind[static_cast<std::size_t>(local)] = 0;
}

void ReadCellTable::DropColumn(int column) {
  for (Block& block : blocks_) {
    if (column < 0 || column >= static_cast<int>(block.columns_.size())) continue;
    block.columns_[static_cast<std::size_t>(column)] = Block::Column();
  }
}

void ReadCellTable::ReleaseRowsBefore(int row) {
  for (std::size_t b = released_; b + 1 < blocks_.size() && firstRows_[b + 1] <= row; ++b) {
    releasedBytes_ += blocks_[b].Bytes();
    blocks_[b].columns_ = std::vector<Block::Column>();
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
