/*
 * Fits position means, and optionally a slope, by least squares and writes the residuals. One pass
 * accumulates the cross products, the regressor block is inverted in place, the coefficients
 * follow from it, and a second pass subtracts the fit. Both passes apply the same test of usable
 * entries, and source is not needed again once an entry is written, so out may be the source.
 */
#include "estimation/filters/seasonal_removal.h"

#include <algorithm>
#include <vector>

#include "core/text/na_value.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

void RemoveMeanTrendSeasonal(const double* source, double* out, const SampleRange& range, std::int32_t span,
                             bool trend) {
  if (range.last < range.first) return;
  span = std::max(span, 1);
  const std::int32_t k = span + (trend ? 1 : 0);
  // y takes the last row so that the regressors form the leading block, which can be inverted
  // while the y products behind it stay available for beta.
  const std::int32_t yRow = k;
  // Packed cross products of (dummies, trend, y); a row of regressors has
  // a single dummy set, so only its cells are added.
  std::vector<double> cross(static_cast<std::size_t>(PackedSize(k + 1)), 0.0);
  auto cell = [&](std::int32_t i, std::int32_t j) -> double& { return cross[PackedIndex(i, j)]; };
  auto usable = [&](std::int32_t t) { return (!range.mask || range.Flag(t)) && !IsNA(source[t]); };
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (!usable(t)) continue;
    const double tau = static_cast<double>(t) - range.first;
    // Position counts from the start of the range, not from the calendar: with first = 5 and span
    // = 4, entry 10 has d = 1. Skipped entries still advance it.
    const std::int32_t d = static_cast<std::int32_t>((static_cast<std::int64_t>(t) - range.first) % span);
    const double y = source[t];
    cell(d, d) += 1.0;
    cell(yRow, d) += y;
    cell(yRow, yRow) += y * y;
    if (trend) {
      cell(span, d) += tau;
      cell(span, span) += tau * tau;
      cell(yRow, span) += tau * y;
    }
  }
  // The leading k x k block of the packed matrix is the regressors' block.
  SymPackedFactor(cross.data(), k, kPackedInverse, nullptr, nullptr);
  std::vector<double> beta(static_cast<std::size_t>(k), 0.0);
  for (std::int32_t i = 0; i < k; ++i)
    for (std::int32_t j = 0; j < k; ++j) beta[i] += cell(i, j) * cell(yRow, j);
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (!usable(t)) {
      out[t] = NAValue;
      continue;
    }
    const std::int32_t d = static_cast<std::int32_t>((static_cast<std::int64_t>(t) - range.first) % span);
    double fit = beta[d];
    if (trend) fit += beta[span] * (static_cast<double>(t) - range.first);
    out[t] = source[t] - fit;
  }
}
