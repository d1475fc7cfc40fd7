#pragma once
// The records one save of a native data file writes, held in memory until
// the save commits them all at once (zolt_journal.h). Reads during the save
// see them in place of what the file holds.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "dataio/zolt_records.h"

class ZOLTPendingWrites {
 public:
  using Image = std::array<std::uint8_t, kZOLTRecordBytes>;

  // Replaces the held image of the record, or holds a new one.
  void Put(std::int32_t record, const void* bytes);
  // The held image of the record, or null.
  const std::uint8_t* Find(std::int32_t record) const;
  bool Empty() const { return held_ == 0; }
  // The held record numbers in increasing order.
  std::vector<std::int32_t> SortedRecords() const;

 private:
  // Images in blocks that never move, found through a table indexed by
  // record number (record numbers are dense: at most the file's records
  // and those a save appends).
  static constexpr std::size_t kBlockImages = 1024;
  Image& At(std::size_t slot) const { return blocks_[slot / kBlockImages][slot % kBlockImages]; }

  std::vector<std::int32_t> slotOf_;  // slot + 1 by record number, 0 = none
  std::vector<std::unique_ptr<Image[]>> blocks_;
  std::size_t held_ = 0;
};
