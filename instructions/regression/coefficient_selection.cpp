/*
 * Turns a choice of coefficients into zero-based positions in the last regression and runs a Wald
 * test on the positions chosen. ReadTermIndices matches the terms of a card, ToCoefficientIndices
 * converts numbers and AllCoefficients takes the whole regression. RunCoefficientTest uses the
 * resulting index to cut the matching pieces out of the full coefficient and covariance arrays, so
 * an index must lie within the regression before it gets there.
 */
#include "instructions/regression/coefficient_selection.h"

#include <utility>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/lag_list_print.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/regression/test_statistic.h"
#include "language/values/regressor_list.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

std::vector<std::int32_t> ReadTermIndices(std::int32_t limit) {
  const RegWork& w = LastRegressionImage();
  std::int32_t count = 0;
  const RegressorTerm* terms = ReadRegressorCard(count, limit);
  std::vector<std::int32_t> index;
  index.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    // The first matching term wins, and the result keeps the card's order. A term listed twice
    // yields its position twice.
    std::int32_t found = -1;
    for (std::int32_t j = 0; j < w.regressorCount && found < 0; ++j)
      if (SameTerm(terms[i], w.terms[j])) found = j;
    if (found < 0) RaiseError(1404, FormatRegressorLabel(nullptr, terms[i].variable, terms[i].lag));
    index.push_back(found);
  }
  return index;
}

std::vector<std::int32_t> AllCoefficients(std::int32_t nreg) {
  std::vector<std::int32_t> index(static_cast<std::size_t>(nreg > 0 ? nreg : 0));
  for (std::int32_t i = 0; i < nreg; ++i) index[static_cast<std::size_t>(i)] = i;
  return index;
}

void ToCoefficientIndices(std::vector<std::int32_t>& numbers, std::int32_t nreg) {
  for (std::int32_t& n : numbers) {
    if (n < 1 || n > nreg) RaiseError(1411, n, nreg);
    --n;
  }
}

std::vector<RegressorTerm> TermsAt(const RegWork& w, const std::vector<std::int32_t>& index) {
  std::vector<RegressorTerm> terms;
  for (std::int32_t i : index) terms.push_back(w.terms[i]);
  return terms;
}

void RunCoefficientTest(const std::vector<std::int32_t>& index, const double* b, const double* V,
                        const double* values, const std::string& title) {
  const RegWork& w = LastRegressionImage();
  const auto k = static_cast<std::int32_t>(index.size());
  // The extra element keeps the buffer non-empty when k is 0.
  std::vector<double> d(static_cast<std::size_t>(k)), S(static_cast<std::size_t>(k) * (k + 1) / 2 + 1);
  std::vector<double> reference(S.size(), 0.0);
  for (std::int32_t i = 0; i < k; ++i) {
    d[i] = b[index[i]];
    // The lower triangle is stored row by row, so element (2, 1) goes to 2 * 3 / 2 + 1 = 4.
    for (std::int32_t j = 0; j <= i; ++j) S[static_cast<std::size_t>(i) * (i + 1) / 2 + j] = PackedAt(V, index[i], index[j]);
  }
  const bool print = OptionSwitch(testoption::kPrint);
  if (print && !title.empty()) PrintOutput("\n%s\n", title);
  if (print && !values && (w.capabilities & 8)) {
    PrintOutput("\nNull Hypothesis : The Following Coefficients Are Zero");
    const std::vector<RegressorTerm> terms = TermsAt(w, index);
    PrintLagList(terms.data(), k);
  }
  for (std::int32_t i = 0; i < k; ++i) {
    // For b = 0.5 and value = 0.3, d becomes 0.2 and the reference pivot 10000 * (0.04 + 0.09) =
    // 1300.
    const double value = values ? values[i] : 0.0;
    d[i] -= value;
    // Pivots small against the hypothesis itself count as redundant.
    reference[static_cast<std::size_t>(i) * (i + 1) / 2 + i] = 10000.0 * (d[i] * d[i] + value * value);
  }
  // S is replaced by its inverse here, which the quadratic form d'S d below relies on. Redundant
  // restrictions lower rank below k.
  const std::int32_t rank = SymPackedFactor(S.data(), k, kPackedInverse, nullptr, reference.data());
  const double statistic = SymPackedQuadForm(S.data(), d.data(), k);
  const double sign = k > 0 && d[0] < 0.0 ? -1.0 : 1.0;
  PrintTestStatistic(std::string(), statistic, sign, k, rank);
}
