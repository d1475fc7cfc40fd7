/*
 * Applies sparse lag polynomials to arrays indexed by entry number, multiplies two of them, and
 * divides a series by one through a recursion. A positive lag reads an earlier entry throughout.
 * Application and division treat missing data differently: the first marks the single entry NA and
 * goes on, the second stops and reports failure.
 */
#include "estimation/filters/lag_polynomial.h"

#include <cmath>
#include <cstddef>

#include "core/calendar/calendar_scheme.h"
#include "core/text/na_value.h"

bool LagStaysInIndividual(const CalendarScheme* calendar, std::int32_t t, std::int32_t lag) {
  if (!calendar || calendar->panelKind != kPanelIndividuals) return true;
  const std::int64_t p = calendar->panelSize;
  // Entries count from 1, so t - 1 modulo p is the zero-based place within the individual. With p
  // = 10 and t = 12 the place is 1: lag 1 gives 0 and stays inside, lag 2 gives -1 and does not.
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

void MultiplyLagPolynomials(const LagList& a, const LagList& b, LagList& out, bool negate) {
  const double s = negate ? -1.0 : 1.0;
  // Clearing comes before the factors are read, so out must be neither a nor b.
  out.lags.clear();
  out.weights.clear();
  for (std::size_t j = 0; j < b.lags.size(); ++j) {
    if (b.lags[j] == 0) continue;
    out.lags.push_back(b.lags[j]);
    out.weights.push_back(s * b.weights[j]);
  }
  for (std::size_t i = 0; i < a.lags.size(); ++i) {
    if (a.lags[i] == 0) continue;
    out.lags.push_back(a.lags[i]);
    out.weights.push_back(s * a.weights[i]);
    for (std::size_t j = 0; j < b.lags.size(); ++j) {
      if (b.lags[j] == 0) continue;
      out.lags.push_back(a.lags[i] + b.lags[j]);
      // The two signs cancel, so a cross term keeps the sign of its product. With negate, 0.5 at
      // lag 1 times 0.3 at lag 2 yields -0.3 at lag 2, -0.5 at lag 1 and 0.15 at lag 3.
      out.weights.push_back(s * a.weights[i] * s * b.weights[j]);
    }
  }
  RecordLagExtremes(out);
}

int FilterDenominator(const double* x, double* F, std::int32_t first, std::int32_t last, const LagList& denominator) {
  constexpr double kOverflow = 1e100;
  if (last < first) return 1;
  if (IsNA(x[first])) return 0;
  double squares = 0.0;
  for (const double d : denominator.weights) squares += d * d;
  // Putting the presample values -d_j F(first) into the recursion gives F(first)(1 + sum d_j^2) =
  // x(first). With one d = 0.5 and x = 5, F(first) is 4, the presample value -2, and 5 + 0.5 * -2
  // is 4 again.
  F[first] = x[first] / (1.0 + squares);
  std::int32_t reach = 0;
  for (const std::int32_t lag : denominator.lags) reach = lag > reach ? lag : reach;
  // Lags absent from the list still need a defined presample value, because later entries reach
  // them: with lag 2 alone, first + 1 reads first - 1.
  for (std::int32_t k = 1; k <= reach; ++k) F[first - k] = 0.0;
  for (std::size_t j = 0; j < denominator.lags.size(); ++j)
    if (denominator.lags[j] > 0) F[first - denominator.lags[j]] = -denominator.weights[j] * F[first];
  for (std::int32_t t = first + 1; t <= last; ++t) {
    if (IsNA(x[t])) return 0;
    double value = x[t];
    for (std::size_t j = 0; j < denominator.lags.size(); ++j) {
      const std::int32_t lag = denominator.lags[j];
      if (lag > 0) value += denominator.weights[j] * F[t - lag];
    }
    // Written as a negated comparison so that a NaN fails as well. Entries already computed stay
    // in F.
    if (!(std::fabs(value) <= kOverflow)) return 0;
    F[t] = value;
  }
  return std::fabs(F[first]) <= kOverflow;
}
