/*
 * Creates REAL series whose values lie end to end in one permanent block, which can therefore also
 * be read as a matrix stored by columns. The block is filled with NA before any series is put on
 * it.
 */
#include "language/interpreter/series_block.h"

#include <algorithm>
#include <cstddef>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"

double* CreateSeriesBlock(std::int32_t number, EntrySpan span, SeriesColumnLink link, std::int32_t& first) {
  first = CreateNumberedSeries(number, typeid_::kReal);
  if (number <= 0) return nullptr;
  const std::size_t length = static_cast<std::size_t>(span.last - span.first + 1);
  const std::size_t count = static_cast<std::size_t>(number) * length;
  auto* block = static_cast<double*>(MemAllocPerm(count, sizeof(double)));
  std::fill(block, block + count, NAValue);
  for (std::int32_t k = 0; k < number; ++k) {
    SERIES* series = SeriesByNumber(first + k);
    // Checks the range (and fixes the default length) as any first write.
    series->MakeRangeAvailable(span, "Writing");
    // The offset is added before the cast, so it counts values, not bytes: with a length of 8,
    // column 2 starts at value 16.
    char* column = reinterpret_cast<char*>(block + static_cast<std::size_t>(k) * length);
    if (link == SeriesColumnLink::kPinned)
      series->UseLentStorage(column, span.first, span.last);
    else
      series->UseSharedStorage(column, span.first, span.last);
  }
  return block;
}
