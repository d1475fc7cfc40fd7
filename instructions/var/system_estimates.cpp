/*
 * Turns the coefficients of a system's equations into published results, reading them through
 * SystemDefinition and changing no equation. Both functions fill column-major buffers, one over
 * pairs of equations and the other over equations and their coefficients.
 */
#include "instructions/var/system_estimates.h"

#include <cstddef>
#include <vector>

#include "estimation/output/publish.h"
#include "estimation/var/system_definition.h"
#include "language/values/equation_value.h"

void PublishSystemLagSums(const SystemDefinition& d) {
  const std::int32_t n = d.EquationCount();
  std::vector<double> sums(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
  for (std::int32_t i = 0; i < n; ++i) {
    const EQUATION* e = d.equations[static_cast<std::size_t>(i)];
    const double* b = e->Coefficients();
    for (std::int32_t j = 0; j < n; ++j) {
      // Row i is the equation and column j the dependent variable, so the index is j * n + i.
      double& cell = sums[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)];
      cell = i == j ? 1.0 : 0.0;
      const SERIES* dependent = d.equations[static_cast<std::size_t>(j)]->dependent;
      // Terms match by series pointer whatever their lag. Own coefficients 0.5 and 0.2 leave 1 -
      // 0.5 - 0.2 = 0.3 on the diagonal.
      for (std::int32_t t = 0; t < e->termCount; ++t)
        if (e->terms[t].variable == dependent) cell -= b[t];
    }
  }
  PublishReservedRectangular("%VARLAGSUMS", sums.data(), n, n);
}

void PublishSystemCoefficients(const SystemDefinition& d, std::int32_t rows, void* coe, std::int32_t termsEach) {
  const std::int32_t n = d.EquationCount();
  std::vector<double> all;
  std::vector<double> columns(static_cast<std::size_t>(rows) * static_cast<std::size_t>(n), 0.0);
  for (std::int32_t i = 0; i < n; ++i) {
    const EQUATION* e = d.equations[static_cast<std::size_t>(i)];
    const std::int32_t k = termsEach > 0 ? termsEach : e->termCount;
    const double* b = e->Coefficients();
    for (std::int32_t j = 0; j < k; ++j) {
      all.push_back(b[j]);
      // Coefficients past the given rows still reach %BETASYS but are left out of coe; shorter
      // equations keep zeros below.
      if (j < rows) columns[static_cast<std::size_t>(i) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(j)] = b[j];
    }
  }
  PublishReservedVector("%BETASYS", all.data(), static_cast<std::int32_t>(all.size()));
  if (coe) StoreRectangular(coe, columns.data(), rows, n);
}
