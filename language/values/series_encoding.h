#pragma once
// The linear combination of series and lags that an encoded series was
// made from, kept with the series so that a regression on it can be
// restated in terms of the underlying series.
#include <cstdint>

#include "language/values/regressor_term.h"

class SERIES;

struct SeriesEncoding {
  RegressorTerm* terms = nullptr;
  double* weights = nullptr;  // one per term
  std::int32_t count = 0;
  std::int32_t createdHere = 0;  // 1: the encoding instruction made the series
};

// Gives the series a new record (permanent memory) holding copies of the
// terms and weights, freeing the one it had.
void SetSeriesEncoding(SERIES* series, const RegressorTerm* terms, const double* weights, std::int32_t count,
                       bool createdHere);
// Frees the series' record, if any.
void DropSeriesEncoding(SERIES* series);
