/*
 * Builds up the code and data words of an open compilation along with its stack of blocks.
 * Construction lays down the fixed leading words, later calls append after them, and a file-wide
 * pointer tracks which compilation is current.
 */
#include "language/compiler/compiler_status.h"

#include "language/compiler/data_cells.h"
#include "language/values/hash_table.h"

namespace {
constexpr long kInitialWords = 2000;
constexpr std::size_t kInitialBlocks = 20;
constexpr std::size_t kInitialLines = 500;
constexpr std::size_t kInitialJumps = 50;
constexpr int kNameWords = 4;

CompilerStatus* current = nullptr;
}  // namespace

CompilerStatus::CompilerStatus() {
  code.Reserve(kInitialWords);
  data.Reserve(kInitialWords);
  // Reserves the header, so Position() starts at 8, the default of firstStatement.
  for (int i = 0; i < unitword::kHeaderWords; ++i) code.PushInt(0);
  // Word 0, then the unit's name in words 1 to 4.
  data.PushInt(0);
  for (int i = 0; i < kNameWords; ++i) data.PushInt(0);
  localSymbols = new EHashTable(EHashTable::kLocalBuckets);
  blocks.reserve(kInitialBlocks);
  lineTable.reserve(kInitialLines);
  forwardJumps.reserve(kInitialJumps);
  labels.reserve(kInitialJumps);
}

// CompleteUnit nulls localSymbols first, so a finished unit's table survives.
CompilerStatus::~CompilerStatus() { delete localSymbols; }

void CompilerStatus::EmitWords(std::initializer_list<std::int32_t> words) {
  code.AppendInts(words.begin(), static_cast<long>(words.size()));
}

void CompilerStatus::EmitBlock(const std::vector<std::int32_t>& words) {
  code.AppendInts(words.data(), static_cast<long>(words.size()));
}

std::int32_t CompilerStatus::PushBlock(int kind, int flags, std::int32_t value1, std::int32_t value2) {
  // Only the first push sets this; CompleteUnit reads it after depth has returned to -1.
  if (outerKind == 0) outerKind = kind;
  ++depth;
  const BlockRecord record{kind, flags & block::kIsLoop ? 1 : 0, flags & block::kNeedsEnd ? 1 : 0, 1,
                           value1, value2, Position()};
  // CloseBlock lowers depth without shrinking the vector, so a later block overwrites the closed
  // one's slot.
  if (static_cast<std::size_t>(depth) < blocks.size()) {
    blocks[static_cast<std::size_t>(depth)] = record;
  } else {
    blocks.push_back(record);
  }
  return Position();
}

bool CompilerStatus::InsideLoop() const {
  // Records above depth belong to closed blocks and must not count.
  for (int i = depth; i >= 0; --i)
    if (blocks[static_cast<std::size_t>(i)].loop) return true;
  return false;
}

std::int32_t CompilerStatus::AddDataCell(int declaredType) {
  // In a fresh compilation the first cell gets index 5, the next 11.
  const auto index = static_cast<std::int32_t>(data.Count());
  data.PushInt(declaredType);
  for (int i = 1; i < cellword::kWords; ++i) data.PushInt(0);
  return index;
}

CompilerStatus* CurrentCompiler() { return current; }
void SetCurrentCompiler(CompilerStatus* status) { current = status; }
