#include "dataio/zolt_pending_writes.h"

#include <algorithm>
#include <cstring>

void ZOLTPendingWrites::Put(std::int32_t record, const void* bytes) {
  const auto [at, added] = index_.try_emplace(record, images_.size());
  if (added) images_.emplace_back();
  std::memcpy(images_[at->second].data(), bytes, kZOLTRecordBytes);
}

const std::uint8_t* ZOLTPendingWrites::Find(std::int32_t record) const {
  const auto at = index_.find(record);
  return at == index_.end() ? nullptr : images_[at->second].data();
}

std::vector<std::int32_t> ZOLTPendingWrites::SortedRecords() const {
  std::vector<std::int32_t> records;
  records.reserve(index_.size());
  for (const auto& [record, slot] : index_) records.push_back(record);
  std::sort(records.begin(), records.end());
  return records;
}
