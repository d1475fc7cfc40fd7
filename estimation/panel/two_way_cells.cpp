/*
 * Makes one pass over the range, adding each usable row to its cell and to both margins of a table
 * held in one flat array per quantity.
 */
#include "estimation/panel/two_way_cells.h"

void BuildTwoWayCellSums(const ObsRowSource& source, const SampleRange& range, PANELGROUPING& A,
                         PANELGROUPING& B, TwoWayCellSums& out) {
  out.nA = A.count;
  out.nB = B.count;
  out.m = source.columnCount;
  const std::size_t size = out.Size();
  out.counts.assign(size, 0.0);
  out.sums.assign(size * static_cast<std::size_t>(out.m), 0.0);
  std::vector<double> row(static_cast<std::size_t>(out.m));
  // With nA = 3 and nB = 2 the cells take places 0 to 5, the A margins 6 to 8 and the B margins 9
  // and 10; place 11 stays zero.
  const std::size_t marginA = static_cast<std::size_t>(out.nA) * static_cast<std::size_t>(out.nB);
  const std::size_t marginB = marginA + static_cast<std::size_t>(out.nA);
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (range.mask && range.Flag(e) == 0) continue;
    const std::int32_t a = A.GroupOf(e), b = B.GroupOf(e);
    if (a < 0 || b < 0) continue;
    // A row that cannot be fetched is dropped before anything is added, so counts and sums cover
    // the same entries.
    if (!FetchObsRow(source, e, row.data())) continue;
    const std::size_t places[3] = {static_cast<std::size_t>(out.nA * b + a), marginA + static_cast<std::size_t>(a),
                                   marginB + static_cast<std::size_t>(b)};
    for (std::size_t p : places) out.counts[p] += 1.0;
    for (std::int32_t j = 0; j < out.m; ++j) {
      double* s = out.sums.data() + static_cast<std::size_t>(j) * size;
      for (std::size_t p : places) s[p] += row[static_cast<std::size_t>(j)];
    }
  }
}
