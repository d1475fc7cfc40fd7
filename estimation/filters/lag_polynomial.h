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
