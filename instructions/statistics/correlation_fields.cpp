/*
 * Chooses a default lag count, copies a lag-indexed vector into a series from entry 1, and
 * publishes one Q row under the reserved names.
 */
#include "instructions/statistics/correlation_fields.h"

#include <cmath>
#include <cstring>

#include "core/text/na_value.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"

std::int32_t AutomaticLags(std::int32_t n) {
  // Both rules give 16 at n = 64, so the count does not jump there; n = 100 gives 20, and n below
  // 4 gives 0 lags.
  if (n <= 64) return n / 4;
  return static_cast<std::int32_t>(2.0 * std::sqrt(static_cast<double>(n)));
}

void StoreLagValues(SERIES* series, const std::vector<double>& values) {
  if (!series || values.empty()) return;
  const auto last = static_cast<std::int32_t>(values.size());
  series->PrepareForWrite({1, last});
  std::memcpy(series->RealData() + 1, values.data(), values.size() * sizeof(double));
}

void PublishQ(const QRow* row) {
  const double statistic = row ? row->statistic : NAValue;
  const double significance = row ? row->significance : NAValue;
  const std::int32_t df = row ? row->df : 0;
  SetReservedScalar("%QSTAT", &statistic);
  SetReservedScalar("%CDSTAT", &statistic);
  SetReservedScalar("%QSIGNIF", &significance);
  SetReservedScalar("%SIGNIF", &significance);
  SetReservedScalar("%NDFQ", &df);
}
