/*
 * Every lookup goes through one table indexed by record number, so a second Put for a record
 * overwrites its first image and Find sees the latest bytes.
 */
#include "dataio/zolt_pending_writes.h"

#include <algorithm>
#include <cstring>

void ZOLTPendingWrites::Put(std::int32_t record, const void* bytes) {
  const auto n = static_cast<std::size_t>(record);
  if (n >= slotOf_.size()) slotOf_.resize(std::max(n + 1, slotOf_.size() * 2), 0);
  if (slotOf_[n] == 0) {
    // The count is a multiple of 1024 exactly when all blocks are full, so image 1025 opens the
    // second block.
    if (held_ % kBlockImages == 0) blocks_.emplace_back(new Image[kBlockImages]);
    slotOf_[n] = static_cast<std::int32_t>(++held_);
  }
  std::memcpy(At(static_cast<std::size_t>(slotOf_[n]) - 1).data(), bytes, kZOLTRecordBytes);
}

const std::uint8_t* ZOLTPendingWrites::Find(std::int32_t record) const {
  const auto n = static_cast<std::size_t>(record);
  if (n >= slotOf_.size() || slotOf_[n] == 0) return nullptr;
  return At(static_cast<std::size_t>(slotOf_[n]) - 1).data();
}

std::vector<std::int32_t> ZOLTPendingWrites::SortedRecords() const {
  std::vector<std::int32_t> records;
  records.reserve(held_);
  for (std::size_t n = 0; n < slotOf_.size(); ++n)
    if (slotOf_[n] != 0) records.push_back(static_cast<std::int32_t>(n));
  return records;
}
