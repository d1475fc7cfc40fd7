#pragma once
// The records one save of a native data file writes, held in memory until
// the save commits them all at once (zolt_journal.h). Reads during the save
// see them in place of what the file holds.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "dataio/zolt_records.h"

class ZOLTPendingWrites {
 public:
  using Image = std::array<std::uint8_t, kZOLTRecordBytes>;

  // Replaces the held image of the record, or holds a new one.
  void Put(std::int32_t record, const void* bytes);
  // The held image of the record, or null.
  const std::uint8_t* Find(std::int32_t record) const;
  bool Empty() const { return images_.empty(); }
  // The held record numbers in increasing order.
  std::vector<std::int32_t> SortedRecords() const;

 private:
  std::unordered_map<std::int32_t, std::size_t> index_;
  std::vector<Image> images_;
};
