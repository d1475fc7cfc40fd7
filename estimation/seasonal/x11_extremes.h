#pragma once
// Extreme irregular values of the X11 engine: weights from moving
// five-year standard deviations, replacement of extreme SI ratios, the
// series modified for extremes and the removal of calendar effects.
#include <cstdint>

// Weights of the irregular over first..last; each calendar year is judged
// against the sigma of the five years around it (the first and last three
// years against the first and last five whole years).
void X11ExtremeWeights(const double* irregular, std::int32_t first, std::int32_t last, double* weights);
// Entries of weight below 1 get the weighted mean of themselves and the
// four nearest full-weight values of their period (the period mean when
// fewer exist); replacement holds the new values, NA elsewhere.
void X11ReplaceExtremes(double* si, double* replacement, const double* weights, std::int32_t first,
                        std::int32_t last);
void X11ModifyForExtremes(const double* series, const double* irregular, const double* trend,
                          const double* seasonal, const double* weights, double* out, std::int32_t first,
                          std::int32_t last);
void X11RemoveCalendarEffects(const double* priorAdjusted, const double* calendarFactors, double* out,
                              const double* trend, const double* seasonal, const double* irregular,
                              std::int32_t first, std::int32_t last);
