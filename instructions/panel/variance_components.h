#pragma once
// Estimates of the error, individual and period variances of the
// random-effects model: moment methods (WK, FB, WH, SA, GRE, WOO, NER: 1-4,
// 6-8) with a correction for the estimated coefficients (FUL, DEG, NON:
// 1-3), or maximum likelihood (5) started from the WK estimates.
#include <cstdint>

#include "instructions/panel/pregress_work.h"

// Fills p.panel.vRandom, vIndiv and vTime; a negative effect variance is
// raised to 0. 1431 naming the method when its equations leave a variance
// undetermined.
void EstimateVarianceComponents(PanelRegWork& p, std::int32_t method, std::int32_t correction);
