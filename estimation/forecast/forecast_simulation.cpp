// The forecasting engine's random shocks and standard errors: shocks drawn
// through the factor, shocks resampled from an equation's residuals, and
// the h-step standard errors from the responses to one shock at a time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/forecast/forecast_engine.h"
#include "numerics/random/draws.h"

void ForecastEngine::DrawNormalShocks() {
  AllocShockArrays();
  const std::int32_t n = shockCount;
  const std::int64_t total = static_cast<std::int64_t>(n) * std::max(periodCount, 0);
  if (total > std::numeric_limits<int>::max())
    RaiseError(1504, static_cast<double>(total) * static_cast<double>(sizeof(double)));
  // One call for all draws: the draws of a call form one stream.
  std::vector<double> z(static_cast<std::size_t>(std::max<std::int64_t>(total, 1)));
  DrawNormals(z.data(), static_cast<int>(total));
  for (std::int32_t k = 0; k < periodCount; ++k) {
    const double* draw = z.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(n);
    const std::int32_t t = range.first + k;
    for (std::int32_t i = 0; i < n; ++i) {
      double sum = 0;
      for (std::int32_t c = 0; c < factorColumns; ++c)
        sum += factor[static_cast<std::size_t>(c) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] *
               draw[c];
      equations[i].shocks[t] = sum;
    }
  }
}

bool ForecastEngine::DrawResidualShocks(std::int32_t i) {
  ForecastEquationWork& w = equations[i];
  EntrySpan span;
  if (!w.residualSeries || w.residualSeries->DefinedRange(span) == kEntryEmpty) return false;
  AllocShockArrays();
  if (periodCount <= 0) return true;
  std::vector<double> u(static_cast<std::size_t>(periodCount));
  DrawUniform(u.data(), periodCount, 0.0, 1.0);
  const double* residuals = w.residualSeries->RealData();
  const double width = static_cast<double>(span.last) - span.first + 1;
  for (std::int32_t k = 0; k < periodCount; ++k) {
    // u is inside (0, 1); the clamp only guards the rounding of u * width.
    const auto pick = static_cast<std::int32_t>(std::floor(u[static_cast<std::size_t>(k)] * width));
    w.shocks[range.first + k] = residuals[span.first + std::min(pick, span.last - span.first)];
  }
  return true;
}

void ForecastEngine::WriteStandardErrors(SERIES* const* targets) {
  for (std::int32_t i = 0; i < count; ++i) equations[i].errors = {};
  AllocShockArrays();
  staticMode = 0;
  ScanTerms(termmode::kResponse);
  PrepareLagData(termmode::kResponse);
  BuildShockFactor(nullptr, nullptr);
  const std::size_t n = static_cast<std::size_t>(count);
  const std::vector<const double*> responses = SolveResponses(nullptr);
  for (std::size_t i = 0; i < n && periodCount > 0; ++i) {
    if (!targets[i]) continue;
    auto* out = reinterpret_cast<double*>(targets[i]->PrepareForWrite({First(), Last()}));
    double total = 0;
    for (std::int32_t t = First(); t <= Last(); ++t) {
      for (std::int32_t k = 0; k < shockCount; ++k) {
        const double psi = responses[static_cast<std::size_t>(k) * n + i][t];
        total += psi * psi;
      }
      out[t] = std::sqrt(total);
    }
  }
}
