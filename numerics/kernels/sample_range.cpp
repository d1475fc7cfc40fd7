/*
 * Holds a range of entries with an optional 0/1 mask and converts the mask to and from a compact
 * list of excluded runs. ExclusionList writes a run as its first entry, then the negated last
 * entry if the run is longer than one, and ApplyExclusionList replays that over a fresh mask. Sign
 * and zero carry the structure, so excluded entry numbers must be positive.
 */
#include "numerics/kernels/sample_range.h"

#include <algorithm>
#include <cstring>

#include "core/memory/ehandle.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/messages/range_errors.h"

std::int32_t* SampleRange::CreateMask() {
  const std::int64_t length = static_cast<std::int64_t>(last) - first + 1;
  if (length <= 0 || length > INT32_MAX) RaiseReversedRange(first, last);
  auto* block = static_cast<std::int32_t*>(MemAllocTemp(static_cast<std::size_t>(length), sizeof(std::int32_t)));
  std::fill_n(block, length, 1);
  mask = block;
  maskBase = first;
  return block;
}

std::int32_t SampleRange::CountIncluded() const {
  // Without a mask the length is returned unchecked (it may be 0 or negative);
  // it wraps as 32-bit arithmetic would.
  const auto length = static_cast<std::int32_t>(static_cast<std::uint32_t>(
      static_cast<std::int64_t>(last) - first + 1));
  if (mask == nullptr) return length;
  if (last < first) return 0;
  std::int64_t sum = 0;
  // The 64-bit counter lets the loop end even when last is the largest 32-bit value.
  for (std::int64_t e = first; e <= last; ++e) sum += Flag(static_cast<std::int32_t>(e));
  return static_cast<std::int32_t>(sum);
}

int SampleRange::HasExclusions() const {
  // Without a mask both sides are the same wrapped length, so the answer is 0 even for a reversed
  // range.
  return CountIncluded() != static_cast<std::int32_t>(static_cast<std::uint32_t>(
                                static_cast<std::int64_t>(last) - first + 1));
}

int SampleRange::IsMarkedEmpty() const { return first == kEmptyRangeMarker || last == kEmptyRangeMarker; }

std::int32_t* SampleRange::ExclusionList() const {
  if (mask == nullptr) return nullptr;
  ETempHandle list(sizeof(std::int32_t));
  list.Reserve((last - first) / 3 + 2);
  std::int32_t prev = 1;  // the flag before the range counts as included
  std::int64_t runStart = 0;
  // Only changes of flag write anything: flags 1 0 1 0 0 0 1 1 over 1..8 give 2, 4, -6, 0.
  for (std::int64_t e = first; e <= last; ++e) {
    const std::int32_t flag = Flag(static_cast<std::int32_t>(e));
    if (flag == prev) continue;
    if (prev != 0) {
      list.PushInt(static_cast<std::int32_t>(e));
      runStart = e;
    } else if (e - 1 > runStart) {
      list.PushInt(static_cast<std::int32_t>(-(e - 1)));
    }
    prev = flag;
  }
  // A run that reaches last meets no later change of flag, so its end is written here.
  if (prev == 0 && last > runStart) list.PushInt(-last);
  list.PushInt(0);
  const long count = list.Count();
  auto* block = static_cast<std::int32_t*>(MemAllocPerm(static_cast<std::size_t>(count), sizeof(std::int32_t)));
  std::memcpy(block, list.Buffer(), static_cast<std::size_t>(count) * sizeof(std::int32_t));
  return block;
}

void SampleRange::ApplyExclusionList(const std::int32_t* list) {
  if (list == nullptr) {
    mask = nullptr;
    return;
  }
  CreateMask();
  std::int64_t previous = 0;
  for (; *list != 0; ++list) {
    const std::int64_t v = *list;
    if (v > 0) {
      // Kept even when v lies outside the range, so that a run starting before first is clipped:
      // over 5..10 the list 3, -6, 0 clears 5 and 6.
      previous = v;
      if (first <= v && v <= last) Flag(static_cast<std::int32_t>(v)) = 0;
    } else {
      const std::int64_t from = std::max<std::int64_t>(previous + 1, first);
      const std::int64_t to = std::min<std::int64_t>(-v, last);
      for (std::int64_t e = from; e <= to; ++e) Flag(static_cast<std::int32_t>(e)) = 0;
      previous = from;
    }
  }
}
