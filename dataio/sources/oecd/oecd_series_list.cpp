/*
 * Finds a series by its three positions with a plain scan, and orders the series by comparing
 * their texts as bytes.
 */
#include "dataio/sources/oecd/oecd_series_list.h"

#include <cstring>

#include "core/text/sorting.h"

namespace {

int CompareJSONMDXRecords(const void* a, const void* b, void*) {
  return std::strcmp(static_cast<const JSONMDXRecord*>(a)->text, static_cast<const JSONMDXRecord*>(b)->text);
}

}  // namespace

long JSONMDXHandle::Find(std::int32_t location, std::int32_t subject, std::int32_t measure) const {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const JSONMDXRecord& r = records_[i];
    if (r.location == location && r.subject == subject && r.measure == measure) return static_cast<long>(i);
  }
  return -1;
}

void JSONMDXHandle::Sort() {
  // Records are handed over as plain blocks of sizeof(JSONMDXRecord) bytes, so they should stay
  // free of members that own memory.
  HeapSort(records_.data(), records_.size(), sizeof(JSONMDXRecord), CompareJSONMDXRecords, nullptr);
}
