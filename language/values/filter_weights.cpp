/*
 * Builds lag filters as parallel lists of lags and weights, either by expanding differencing
 * operators or from an equation's terms or the user's cards. Entries stay in the order they were
 * produced, so the lowest and highest lag are recorded separately.
 */
#include "language/values/filter_weights.h"

#include <algorithm>

#include "core/messages/errors.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/values/equation_value.h"
#include "language/values/type_key.h"

namespace {

void RecordExtremes(FilterWeights& f) {
  if (f.lags.empty()) return;
  f.lowestLag = *std::min_element(f.lags.begin(), f.lags.end());
  f.highestLag = *std::max_element(f.lags.begin(), f.lags.end());
}

}  // namespace

// Both orders must be at least 0. The factors run through signed binomials without factorials: for
// d = 2, ci goes 1, -2, 1. With d = 1, seasonalD = 1 and span 12, the lags are 0, 12, 1, 13 with
// weights 1, -1, -1, 1.
FilterWeights BuildDifferencePolynomial(std::int32_t d, std::int32_t seasonalD, std::int32_t span) {
  FilterWeights f;
  double ci = 1.0;
  for (std::int32_t i = 0; i <= d; ++i) {
    double cj = 1.0;
    for (std::int32_t j = 0; j <= seasonalD; ++j) {
      f.lags.push_back(i + j * span);
      f.weights.push_back(ci * cj);
      cj = cj * (j - seasonalD) / (j + 1);
    }
    ci = ci * (i - d) / (i + 1);
  }
  f.lowestLag = 0;
  // The last lag pushed is d + seasonalD * span, the highest as long as span is not negative.
  f.highestLag = f.lags.back();
  return f;
}

FilterWeights BuildFilterWeights(const EQUATION* equation) {
  FilterWeights f;
  if (equation) {
    equation->CheckDefined(true);
    const double* c = equation->Coefficients();
    SERIES* variable = nullptr;
    for (std::int32_t i = 0; i < equation->termCount; ++i) {
      const RegressorTerm& t = equation->terms[i];
      // The intercept has no lag to filter, so it is skipped and does not count as a second series
      // for error 802.
      if (t.variable && t.variable->number == 0) continue;
      if (variable && t.variable != variable) RaiseError(802, equation->Name());
      variable = t.variable;
      f.lags.push_back(t.lag);
      f.weights.push_back(c[i]);
    }
    // An equation for y with 0.5 on y{1} becomes lags 0, 1 with weights 1, -0.5.
    if (variable && variable == equation->dependent) {
      for (double& w : f.weights) w = -w;
      f.lags.insert(f.lags.begin(), 0);
      f.weights.insert(f.weights.begin(), 1.0);
    }
    // An equation with no terms besides an intercept gives the filter that leaves its input
    // unchanged.
    if (f.lags.empty()) {
      f.lags.push_back(0);
      f.weights.push_back(1.0);
    }
  } else {
    std::int32_t nLags = 0, nWeights = 0;
    const std::int32_t* lags = ReadCardNumberList(0, nLags, typeid_::kInteger, true);
    const auto* weights = static_cast<const double*>(ReadSupplementaryCard(nLags, nWeights, typeid_::kReal, false));
    const bool allLagged = std::all_of(lags, lags + nLags, [](std::int32_t l) { return l >= 1; });
    if (allLagged) {
      f.lags.push_back(0);
      f.weights.push_back(1.0);
    }
    f.lags.insert(f.lags.end(), lags, lags + nLags);
    f.weights.insert(f.weights.end(), weights, weights + std::min(nLags, nWeights));
    // Lags beyond the weights supplied are dropped: lags 1, 2, 3 with two weights leave 0, 1, 2
    // after the leading 0.
    f.lags.resize(f.weights.size());
  }
  RecordExtremes(f);
  return f;
}
