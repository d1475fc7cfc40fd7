#pragma once
// The system-wide results ESTIMATE and KALMAN publish from the equations.
#include <cstdint>

struct SystemDefinition;

// %VARLAGSUMS: I minus, for each equation i and dependent j, the sum of
// equation i's coefficients on j's terms.
void PublishSystemLagSums(const SystemDefinition& d);
// %BETASYS (every equation's coefficients, equation after equation) and,
// when coe is given, coe (rows x equations, zero-padded). termsEach 0:
// each equation's term count; else that many coefficients of each.
void PublishSystemCoefficients(const SystemDefinition& d, std::int32_t rows, void* coe, std::int32_t termsEach = 0);
