#include "estimation/filters/lag_polynomial.h"

#include <cstddef>

#include "core/calendar/calendar_scheme.h"
#include "core/text/na_value.h"

bool LagStaysInIndividual(const CalendarScheme* calendar, std::int32_t t, std::int32_t lag) {
  if (!calendar || calendar->panelKind != kPanelIndividuals) return true;
  const std::int64_t p = calendar->panelSize;
  const std::int64_t position = (static_cast<std::int64_t>(t) - 1) % p - lag;
  return position >= 0 && position < p;
}

void ApplyLagPolynomial(const double* source, double* out, const SampleRange& range, const LagList& list,
                        const CalendarScheme* calendar) {
  const std::size_t terms = list.lags.size();
  const bool panel = calendar && calendar->panelKind == kPanelIndividuals;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && !range.Flag(t)) {
      out[t] = NAValue;
      continue;
    }
    double sum = 0.0;
    bool missing = false;
    for (std::size_t j = 0; j < terms && !missing; ++j) {
      const std::int32_t lag = list.lags[j];
      if (panel && !LagStaysInIndividual(calendar, t, lag)) {
        missing = true;
        break;
      }
      const double x = source[static_cast<std::int64_t>(t) - lag];
      if (IsNA(x)) missing = true;
      else sum += list.weights[j] * x;
    }
    out[t] = missing ? NAValue : sum;
  }
}
