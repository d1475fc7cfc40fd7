#pragma once
// What the tests on the last regression share: the coefficients a card
// chooses and the Wald test of chosen coefficients against given values.
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/output/last_regression.h"
#include "language/values/regressor_term.h"

// Zero-based positions in the last regression of the terms of a
// regressor-list card (its first `limit` items when above 0); a term the
// regression does not hold is error 1404 with its label.
std::vector<std::int32_t> ReadTermIndices(std::int32_t limit);
// 0 .. nreg - 1.
std::vector<std::int32_t> AllCoefficients(std::int32_t nreg);
// 1-based coefficient numbers made 0-based; outside 1..nreg is error 1411.
void ToCoefficientIndices(std::vector<std::int32_t>& numbers, std::int32_t nreg);
// The chosen terms of the regression.
std::vector<RegressorTerm> TermsAt(const RegWork& w, const std::vector<std::int32_t>& index);

// Element (i, j) of a packed symmetric matrix.
inline double PackedAt(const double* S, std::int32_t i, std::int32_t j) {
  if (i < j) std::swap(i, j);
  return S[static_cast<std::int64_t>(i) * (i + 1) / 2 + j];
}

// Tests b_i = value_i for the chosen coefficients with covariance V
// (packed, the last regression's units) and prints through
// PrintTestStatistic. values null: all zero, and then (with terms) the
// null-hypothesis heading and the list of the chosen terms come first.
void RunCoefficientTest(const std::vector<std::int32_t>& index, const double* b, const double* V,
                        const double* values, const std::string& title);
