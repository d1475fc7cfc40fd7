#pragma once
// A lag polynomial applied over an entry range of a series held as an
// array indexed by entry number.
#include <cstdint>

#include "estimation/filters/lag_list.h"
#include "numerics/kernels/sample_range.h"

struct CalendarScheme;

// True when entry t - lag lies in the same panel individual as t (always
// true without a calendar or on a calendar that is not a panel of
// individuals).
bool LagStaysInIndividual(const CalendarScheme* calendar, std::int32_t t, std::int32_t lag);

// out(t) = sum of weights[j] x(t - lags[j]) for each entry of the range,
// reading x outside the range where the lags reach (the caller makes those
// entries available). NA where the mask excludes t, where a term's value
// is missing, or where a term crosses into another panel individual. out
// must not be the source.
void ApplyLagPolynomial(const double* source, double* out, const SampleRange& range, const LagList& list,
                        const CalendarScheme* calendar);

// The non-constant terms of (1 + s a)(1 + s b), s = -1 with negate, else
// +1, into out (replaced): first the terms of b (times the unit of a), then
// each term of a followed by its products with the terms of b. Lag-0 terms
// of a and b are skipped; equal lags are not merged.
void MultiplyLagPolynomials(const LagList& a, const LagList& b, LagList& out, bool negate);

// F = x / (1 - sum d_j L^j) over first..last (arrays indexed by entry).
// The values before first are taken as F(first - lag_j) = -d_j F(first),
// with F(first) = x(first) / (1 + sum d_j^2), so that the recursion holds
// at first; they are written into F as well (F must reach back by the
// highest lag). Returns 0 when a value exceeds 1e100 in magnitude or x is
// missing inside the span.
int FilterDenominator(const double* x, double* F, std::int32_t first, std::int32_t last, const LagList& denominator);
