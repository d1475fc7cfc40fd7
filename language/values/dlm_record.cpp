/*
 * Gives a DLM record sole ownership of its saved blocks by deep copying. Saving and copying both
 * build the new table in permanent memory first, then free the old one and store the new address
 * in the record. The record is handled as raw bytes, so the table's address is moved in and out
 * with memcpy.
 */
#include "language/values/dlm_record.h"

#include <cstring>

#include "core/memory/ememory.h"
#include "language/values/value_factory.h"

namespace {

constexpr std::size_t kTableOffset = 8;

DlmSavedBlocks* Table(const void* record) {
  DlmSavedBlocks* table = nullptr;
  std::memcpy(&table, static_cast<const char*>(record) + kTableOffset, sizeof table);
  return table;
}

void SetTable(void* record, DlmSavedBlocks* table) {
  std::memcpy(static_cast<char*>(record) + kTableOffset, &table, sizeof table);
}

void FreeTable(DlmSavedBlocks* table) {
  if (!table) return;
  for (std::int32_t* block : table->blocks)
    if (block) MemFreePerm(block);
  MemFreePerm(table);
}

DlmSavedBlocks* CopyTable(std::int32_t* const* blocks) {
  auto* table = static_cast<DlmSavedBlocks*>(MemAllocPerm(1, sizeof(DlmSavedBlocks)));
  for (int i = 0; i < kDlmSavedBlocks; ++i) {
    table->blocks[i] = nullptr;
    if (!blocks[i]) continue;
    // The length counts the length word itself: a block starting with 12 is copied as 12 words, 48
    // bytes.
    const std::int32_t length = blocks[i][0];
    table->blocks[i] = static_cast<std::int32_t*>(MemAllocPerm(static_cast<std::size_t>(length), 4));
    std::memcpy(table->blocks[i], blocks[i], static_cast<std::size_t>(length) * 4);
  }
  return table;
}

}  // namespace

const DlmSavedBlocks* SavedDlmBlocks(const void* record) { return Table(record); }

void SaveDlmBlocks(void* record, std::int32_t* const* blocks) {
  // Copied before the old table is freed, because the blocks passed in may be those of this
  // record's own table.
  DlmSavedBlocks* table = CopyTable(blocks);
  FreeTable(Table(record));
  SetTable(record, table);
}

void CopyDlmRecord(void* target, const void* source) {
  if (target == source) return;
  const DlmSavedBlocks* from = Table(source);
  DlmSavedBlocks* table = from ? CopyTable(from->blocks) : nullptr;
  FreeTable(Table(target));
  // This also brings over the address of the source's table; SetTable must replace it at once, or
  // both records would free the same blocks.
  std::memcpy(target, source, kDlmRecordBytes);
  SetTable(target, table);
}

void ReleaseDlmRecord(void* record) {
  // Freed while the record still holds the table's address, before it is set up afresh.
  FreeTable(Table(record));
  InitDlmRecord(record);
}
