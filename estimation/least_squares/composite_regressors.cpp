/*
 * Rewrites a fitted regression on encoded series as one on the series and lags beneath them,
 * without refitting. It collects the distinct underlying terms, builds the linear map A from old
 * coefficients to new, and carries the coefficients and covariance through it. The results are
 * held in local vectors while the record is reallocated at its new size, then copied back and the
 * labels and column pointers rebuilt.
 */
#include "estimation/least_squares/composite_regressors.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_table.h"
#include "language/values/series_encoding.h"
#include "language/values/series_value.h"
#include "numerics/matrix/sym_packed.h"

namespace {

const SeriesEncoding* EncodingOf(const RegressorTerm& term) {
  return term.variable ? term.variable->encoding : nullptr;
}

}  // namespace

bool ExpandCompositeRegressors(RegWork& w) {
  const std::int32_t k0 = w.regressorCount, p = w.extra, k = k0 + p;
  bool composite = false;
  for (std::int32_t i = 0; i < k0 && !composite; ++i) composite = EncodingOf(w.terms[i]) != nullptr;
  // Without an encoding the record is left untouched.
  if (!composite) return false;

  // The new terms and, column by column, where each old term goes.
  TermTable table;
  // One nonzero contribution to A: new term (row), old term (column) and weight.
  struct Entry {
    std::int32_t row;
    std::int32_t column;
    double weight;
  };
  std::vector<Entry> map;
  for (std::int32_t i = 0; i < k0; ++i) {
    const RegressorTerm& term = w.terms[i];
    const SeriesEncoding* e = EncodingOf(term);
    if (!e) {
      map.push_back({table.FindOrAdd(term), i, 1.0});
      continue;
    }
    // Lags add: a component at lag 1 of a regressor at lag 2 becomes lag 3.
    for (std::int32_t c = 0; c < e->count; ++c)
      map.push_back({table.FindOrAdd({e->terms[c].variable, e->terms[c].lag + term.lag}), i, e->weights[c]});
  }
  const std::int32_t n1 = table.Count(), k1 = n1 + p;
  for (std::int32_t j = 0; j < p; ++j) map.push_back({n1 + j, k0 + j, 1.0});

  // A (k1 x k), dense by rows; a component named twice adds up.
  std::vector<double> A(static_cast<std::size_t>(k1) * static_cast<std::size_t>(k), 0.0);
  auto at = [&](std::int32_t r, std::int32_t c) -> double& {
    return A[static_cast<std::size_t>(r) * static_cast<std::size_t>(k) + static_cast<std::size_t>(c)];
  };
  // If x is 0.5 z + 0.5 z{1} with coefficient 4, and z itself has coefficient 3, then z ends with
  // 5 and z{1} with 2.
  for (const Entry& m : map) at(m.row, m.column) += m.weight;

  std::vector<double> b(static_cast<std::size_t>(k1), 0.0), V(static_cast<std::size_t>(PackedSize(k1)), 0.0);
  for (std::int32_t r = 0; r < k1; ++r)
    for (std::int32_t c = 0; c < k; ++c) b[static_cast<std::size_t>(r)] += at(r, c) * w.coefficients[c];
  // AV = A V (k1 x k), then V' = AV A', lower triangle.
  std::vector<double> AV(static_cast<std::size_t>(k1) * static_cast<std::size_t>(k), 0.0);
  for (std::int32_t r = 0; r < k1; ++r)
    for (std::int32_t c = 0; c < k; ++c) {
      double s = 0.0;
      // Here l runs on both sides of c, so PackedIndex is called with its arguments in either
      // order.
      for (std::int32_t l = 0; l < k; ++l) s += at(r, l) * w.covariance[PackedIndex(l, c)];
      AV[static_cast<std::size_t>(r) * static_cast<std::size_t>(k) + static_cast<std::size_t>(c)] = s;
    }
  for (std::int32_t r = 0; r < k1; ++r)
    for (std::int32_t q = 0; q <= r; ++q) {
      double s = 0.0;
      for (std::int32_t c = 0; c < k; ++c)
        s += AV[static_cast<std::size_t>(r) * static_cast<std::size_t>(k) + static_cast<std::size_t>(c)] * at(q, c);
      // If there are more new terms than old, this matrix is singular: its rank cannot exceed k.
      V[static_cast<std::size_t>(PackedRow(r) + q)] = s;
    }
  std::vector<char> extraLabels(static_cast<std::size_t>(p) * kLabelBytes + 1);
  // LabelAt points into the record's label storage, so the extra labels must be copied out before
  // the reallocation.
  if (p > 0) std::memcpy(extraLabels.data(), LabelAt(w, k0), static_cast<std::size_t>(p) * kLabelBytes);

  // The reallocation resets what the fit's set-up had chosen; keep it.
  const std::int32_t leastSquares = w.leastSquaresFit, robust = w.robustRequested, constraints = w.constraintCount;
  void** targets = w.parameterTargets;
  // AllocRegWork is given only the number of extra rows, so the new regressor count must be in
  // place first.
  w.regressorCount = n1;
  AllocRegWork(w, p);
  w.leastSquaresFit = leastSquares;
  w.robustRequested = robust;
  w.constraintCount = constraints;
  w.parameterTargets = targets;

  for (std::int32_t i = 0; i < n1; ++i) w.terms[i] = table[i];
  for (std::int32_t i = 0; i < k1; ++i) w.coefficients[i] = b[static_cast<std::size_t>(i)];
  for (std::size_t i = 0; i < V.size(); ++i) w.covariance[i] = V[i];
  MakeRegressorLabels(w.terms, n1, w.labels);
  if (p > 0) std::memcpy(LabelAt(w, n1), extraLabels.data(), static_cast<std::size_t>(p) * kLabelBytes);
  TermDataPointers(w.terms, n1, w.columnData);
  // A standard row source holds its own pointer to the columns and must follow the rebuilt array;
  // other sources are left as they are.
  if (w.rows.column == StandardColumn) {
    w.rows.columnData = w.columnData;
    w.rows.columnCount = n1;
  }
  return true;
}
