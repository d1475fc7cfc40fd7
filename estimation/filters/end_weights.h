#pragma once
// Filtering with a treatment of the ends of the data, where some terms of
// the filter fall outside the range or on missing values.
#include <cstdint>
#include <vector>

#include "estimation/filters/lag_list.h"
#include "numerics/kernels/sample_range.h"

struct CalendarScheme;

// End treatments: the usable terms as they are (zero padding), each
// missing weight moved to the nearest usable lag(s), the usable weights
// rescaled to the full sum, minimum mean-square-revision weights.
enum EndTreatment : std::int32_t { kEndZeros = 1, kEndRepeat = 2, kEndRescale = 3, kEndMseReweight = 4 };

struct EndWeightWork {
  // The terms usable at the current entry, with their (unadjusted) weights.
  LagList usable;
  std::int32_t mode = kEndZeros;
  // The reweighting constant of kEndMseReweight.
  double tuning = 3.5;
  // Scratch of the linear solve, sized by AdjustEndWeights.
  std::vector<double> matrix, vector, scale;
  std::vector<std::int32_t> permutation;
};

// Rewrites the weights of work.usable by work.mode (modes 2 to 4).
void AdjustEndWeights(const LagList& full, EndWeightWork& work);

// For each entry of the range (masked: NA) the filter over the terms whose
// entry t - lag lies inside the range, in the same panel individual, and
// is not missing: all usable gives the full sum, none NA, some the partial
// sum (mode 1) or the sum with weights from AdjustEndWeights.
void ApplyFilterWithEnds(const double* source, double* out, const SampleRange& range, const LagList& full,
                         const CalendarScheme* calendar, EndWeightWork& work);
