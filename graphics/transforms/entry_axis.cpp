/*
 * Derives an entry axis's count and scale from its first and last entries.
 */
#include "graphics/transforms/entry_axis.h"

void EntryAxis::Init(std::int32_t firstEntry, std::int32_t lastEntry) {
  first = firstEntry;
  // Widened to 64 bits because the difference of two int32 values can overflow.
  const std::int64_t n = static_cast<std::int64_t>(lastEntry) - firstEntry + 1;
  scale = 0.9;
  offset = 0.05;
  std::int64_t c = n;
  // 100000 entries become 25000, and scale 0.225.
  while (c > 30000) {
    c /= 2;
    scale /= 2;
  }
  count = static_cast<std::int32_t>(c);
}
