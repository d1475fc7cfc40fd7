/*
 * Keeps with a series its own copy of the terms and weights that made it, in three permanent
 * blocks that are replaced and freed together.
 */
#include "language/values/series_encoding.h"

#include <cstddef>

#include "core/memory/ememory.h"
#include "language/values/series_value.h"

void SetSeriesEncoding(SERIES* series, const RegressorTerm* terms, const double* weights, std::int32_t count,
                       bool createdHere) {
  // The old record is freed before the arguments are read, so terms and weights must not point
  // into it.
  DropSeriesEncoding(series);
  const auto n = static_cast<std::size_t>(count > 0 ? count : 0);
  auto* record = static_cast<SeriesEncoding*>(MemAllocPerm(1, sizeof(SeriesEncoding)));
  // One spare element keeps the allocation above zero size when count is 0 or negative.
  record->terms = static_cast<RegressorTerm*>(MemAllocPerm(n + 1, sizeof(RegressorTerm)));
  record->weights = static_cast<double*>(MemAllocPerm(n + 1, sizeof(double)));
  for (std::size_t i = 0; i < n; ++i) {
    record->terms[i] = terms[i];
    record->weights[i] = weights[i];
  }
  record->count = static_cast<std::int32_t>(n);
  record->createdHere = createdHere ? 1 : 0;
  series->encoding = record;
}

void DropSeriesEncoding(SERIES* series) {
  SeriesEncoding* record = series->encoding;
  if (!record) return;
  series->encoding = nullptr;
  MemFreePerm(record->terms);
  MemFreePerm(record->weights);
  MemFreePerm(record);
}
