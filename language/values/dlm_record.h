#pragma once
// DLM values: a record whose first words a new value has (3, 0) and whose
// next bytes address a permanent table of the expression blocks that
// DLM(SAVE=) kept (each block's first word is its length in words). A
// record owns its table: a copy copies it, and a record that goes releases
// it.
#include <cstdint>

inline constexpr int kDlmSavedBlocks = 15;

struct DlmSavedBlocks {
  std::int32_t* blocks[kDlmSavedBlocks];
};

// The table of the record; null when nothing was saved.
const DlmSavedBlocks* SavedDlmBlocks(const void* record);
// Replaces the record's table by copies of the blocks (null ones stay null).
void SaveDlmBlocks(void* record, std::int32_t* const* blocks);
// Makes target a copy of source, its own table included; target's old table
// is released.
void CopyDlmRecord(void* target, const void* source);
// Releases the record's table; the record is left as a new one.
void ReleaseDlmRecord(void* record);
