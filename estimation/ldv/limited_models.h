#pragma once
// Normal-error models of a limited dependent variable on the likelihood
// loop, in the parameters gamma = beta / sigma and theta = 1 / sigma:
// censored (Tobit, and plain least squares without limits), truncated and
// interval regression.
#include <cstdint>

#include "estimation/ldv/ldv_work.h"

// Bits of LdvWork::truncation and censoring.
inline constexpr std::int32_t kLimitLower = 1;
inline constexpr std::int32_t kLimitUpper = 2;

// The callbacks of the model the record's interval, truncation and
// censoring settings choose. theta is parameter k unless w.thetaFixed.
void UseLimitedModel(LdvWork& w);

// Parameters and covariance (packed n) from (gamma, theta) to (beta,
// sigma) at theta: J V J' with J the Jacobian of the change.
void ToBetaSigma(LdvWork& w, double* parameters, double* covariance);
