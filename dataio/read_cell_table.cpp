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
  const std::size_t bytes = std::max<std::size_t>(n, 1) * sizeof(double);
  void* p = nullptr;
  if (bytes >= kLarge) {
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

void ReadCellTable::Block::Put(int row, int column, int kind, double value, std::string_view text) {
  if (row < 0 || column < 0) return;
  if (column >= static_cast<int>(columns_.size())) columns_.resize(static_cast<std::size_t>(column) + 1);
  Column& c = columns_[static_cast<std::size_t>(column)];
  const auto r = static_cast<std::size_t>(row);
  if (r >= c.kind.size()) {
    // Room for the rows the loader expects, else twice what there is.
    const auto reserved = static_cast<std::size_t>(std::max(reserve_, 0));
    const std::size_t n = reserved > r ? reserved : std::max(r + 1, c.kind.size() * 2);
    // Only the kinds need zeros: a value is read where a kind says so.
    Values value = NewValues(n);
    if (!c.kind.empty()) std::copy(c.value.get(), c.value.get() + c.kind.size(), value.get());
    c.value = std::move(value);
    c.kind.resize(n, 0);
  }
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
  if (column >= static_cast<int>(columns_.size())) columns_.resize(static_cast<std::size_t>(column) + 1);
  SetRows(row + 1);
  used_ = std::max(used_, row + 1);
}

void ReadCellTable::Block::PutRealColumn(int column, Values values, int rows) {
  if (column < 0 || rows <= 0) return;
  if (column >= static_cast<int>(columns_.size())) columns_.resize(static_cast<std::size_t>(column) + 1);
  Column& c = columns_[static_cast<std::size_t>(column)];
  c.kind.assign(static_cast<std::size_t>(rows), StoreKind(kReadReal));
  c.value = std::move(values);
  c.texts.clear();
  SetRows(rows);
  used_ = std::max(used_, rows);
}

CellView ReadCellTable::Block::Get(int row, int column) const {
  CellView cell;
  if (row < 0 || column < 0 || column >= static_cast<int>(columns_.size())) return cell;
  const Column& c = columns_[static_cast<std::size_t>(column)];
  const auto r = static_cast<std::size_t>(row);
  if (r >= c.kind.size() || c.kind[r] == 0) return cell;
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
  for (const Column& c : columns_) n += c.kind.size() * (1 + sizeof(double)) + c.texts.capacity();
  return n;
}

void ReadCellTable::Clear() {
  blocks_.clear();
  firstRows_.clear();
  rows_ = columns_ = spanned_ = 0;
  lastBlock_ = 0;
  released_ = 0;
  releasedBytes_ = 0;
}

void ReadCellTable::AppendBlock(Block&& block) {
  firstRows_.push_back(spanned_);
  if (block.UsedRows() > 0) rows_ = std::max(rows_, spanned_ + block.UsedRows());
  spanned_ += block.Rows();
  columns_ = std::max(columns_, block.Columns());
  blocks_.push_back(std::move(block));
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
  if (column >= block->Columns()) return run;
  const Block::Column& c = block->columns_[static_cast<std::size_t>(column)];
  const auto at = static_cast<std::size_t>(local);
  if (at >= c.kind.size()) return run;
  run.kinds = c.kind.data() + at;
  run.values = c.value.get() + at;
  run.stored = std::min(run.rows, static_cast<int>(c.kind.size() - at));
  return run;
}

void ReadCellTable::Erase(int row, int column) {
  int local = 0;
  const Block* block = FindBlock(row, local);
  if (!block || column >= block->Columns()) return;
  auto& c = const_cast<Block*>(block)->columns_[static_cast<std::size_t>(column)];
  if (static_cast<std::size_t>(local) < c.kind.size()) c.kind[static_cast<std::size_t>(local)] = 0;
}

void ReadCellTable::DropColumn(int column) {
  for (Block& block : blocks_) {
    if (column < 0 || column >= block.Columns()) continue;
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
