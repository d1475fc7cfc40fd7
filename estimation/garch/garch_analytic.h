#pragma once
// Analytic scores (ANA) of the element-by-element forms without asymmetry
// and of the BEKK family: the normal density's per-entry scores, whatever
// the density in use.
#include <cstdint>
#include <vector>

#include "estimation/garch/garch_model.h"

// Whether the form has analytic scores at all.
bool GarchAnalyticAvailable(const GarchModel& g);
// Whether parameter p has an analytic score (shift, shape, correlation,
// parameter-set and BEKK asymmetry coefficients take numerical ones).
bool GarchAnalyticParameter(const GarchModel& g, std::int32_t p);
// scores[p] (T entries) for each listed parameter, at the whole vector x
// whose evaluation stored the model's arrays last.
void GarchAnalyticScores(const GarchModel& g, const std::vector<std::int32_t>& parameters, const double* x,
                         std::vector<std::vector<double>>& scores);
