#pragma once
// Holt-Winters exponential smoothing in error-correction form: a level, an
// additive or exponential trend and an additive or multiplicative seasonal,
// started from least-squares initial values, with the constants given or
// estimated by the simplex method on the sum of squared one-step errors.
#include <cstdint>
#include <vector>

#include "numerics/kernels/sample_range.h"

enum SmoothingTrend : std::int32_t { kTrendNone = 1, kTrendLinear = 2, kTrendExponential = 3 };
enum SmoothingSeasonal : std::int32_t { kSeasonalNone = 1, kSeasonalAdditive = 2, kSeasonalMultiplicative = 3 };

// The observed series over a range (entries outside the mask are skipped).
struct SmoothingData {
  const double* y = nullptr;  // by entry
  SampleRange range;
  std::int32_t period = 1;
  std::int32_t steps = 0;     // forecasts after the range
  bool startInitial = false;  // initial values from the first few entries only
  bool Included(std::int32_t t) const { return !range.mask || range.Flag(t); }
};

// One combination and its smoothing constants: alpha for the level, g for
// the trend, d for the seasonal (0 for a component that is none).
struct SmoothingModel {
  std::int32_t trend = kTrendNone;
  std::int32_t seasonal = kSeasonalNone;
  double alpha = 0.3, g = 0.0, d = 0.0;
  // 0 additive-or-no trend and seasonal, 1 multiplicative seasonal,
  // 2 exponential trend, 3 both.
  int Code() const { return (seasonal == kSeasonalMultiplicative ? 1 : 0) + (trend == kTrendExponential ? 2 : 0); }
  std::int32_t ConstantCount() const {
    return 1 + (trend != kTrendNone ? 1 : 0) + (seasonal != kSeasonalNone ? 1 : 0);
  }
};

// The paths of a fit, indexed by entry - start over the range and the
// forecast steps; the seasonal array starts `period` entries earlier.
struct SmoothingPath {
  std::int32_t start = 0, end = 0, period = 1;
  std::vector<double> level, trend, errors, fitted, seasonal;
  double ssr = 0.0;
  double Level(std::int32_t t) const { return level[static_cast<std::size_t>(t - start)]; }
  double Trend(std::int32_t t) const { return trend[static_cast<std::size_t>(t - start)]; }
  double Error(std::int32_t t) const { return errors[static_cast<std::size_t>(t - start)]; }
  double Fitted(std::int32_t t) const { return fitted[static_cast<std::size_t>(t - start)]; }
  double Seasonal(std::int32_t t) const { return seasonal[static_cast<std::size_t>(t - start + period)]; }
};

// The starting level, trend and the period's seasonal factors.
struct SmoothingStart {
  double level = 0.0, trend = 0.0;
  std::vector<double> factors;
};

// Least-squares initial values of a combination; false when they cannot be
// formed (an exponential trend over non-positive deseasonalised values).
bool SmoothingInitialValues(const SmoothingData& data, const SmoothingModel& model, SmoothingStart& start);

// Runs the recursion over the range; false when it fails (an error beyond
// 1e100, a non-positive level in a model with a multiplicative part, or,
// with `admissible`, constants outside the admissible region).
bool RunSmoothing(const SmoothingData& data, const SmoothingModel& model, const SmoothingStart& start,
                  bool admissible, SmoothingPath& path);

// How the search ended: settled, or stopped at its round limit with the
// constants still moving.
struct SmoothingSearch {
  bool settled = true;
  std::int32_t rounds = 0;
  double lastMove = 0.0;  // the largest change of a constant in the last round
};

// Minimises the sum of squared errors over the model's constants with the
// simplex method (30 iterations of the NLPAR settings from its first
// simplex, then rounds from the best point until a round moves no constant
// by 1e-9), searching likewise from the best points of a coarse grid over
// the admissible region and keeping the lowest sum (`search` says whether
// that search settled); then runs the recursion at the best point; false
// when even that fails.
bool EstimateSmoothing(const SmoothingData& data, SmoothingModel& model, const SmoothingStart& start,
                       bool admissible, SmoothingPath& path, SmoothingSearch& search);

// Extends the last level, trend and factors over the forecast steps.
void ForecastSmoothing(const SmoothingData& data, const SmoothingModel& model, SmoothingPath& path);
