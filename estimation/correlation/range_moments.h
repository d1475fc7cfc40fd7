#pragma once
// Count, mean and second moment of the valid entries of a range (mask
// honoured, missing values skipped), as the correlation kernels need them.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

struct RangeMoment {
  std::int32_t count = 0;
  double mean = 0.0;    // NA when nothing is usable
  double second = 0.0;  // sum of squares / count, about the mean or about 0
};

RangeMoment RangeMoments(const double* data, const SampleRange& range, bool aboutMean);
