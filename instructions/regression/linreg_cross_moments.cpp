/*
 * Runs a regression from cross products held in a shared store instead of from the observations.
 * SavedCrossMomentRange has to be called first: it checks that the store is usable, while
 * FitFromSavedCrossMoments reads the store without testing it.
 */
#include "instructions/regression/linreg_cross_moments.h"

#include <vector>

#include "core/messages/errors.h"
#include "estimation/output/regressor_labels.h"
#include "instructions/fields/saved_cross_moments.h"
#include "language/values/series_value.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

EntryRange SavedCrossMomentRange() {
  const SavedCrossMoments& store = CrossMomentStore();
  if (!store.valid || !store.matrix) RaiseError(1402);
  EntryRange range = store.range;
  // The mask is rebuilt from the saved exclusion list, so the pointer copied with the range is
  // dropped first.
  range.mask = nullptr;
  range.ApplyExclusionList(store.exclusions);
  range.spread = store.spread;
  range.weights = store.weights;
  range.indexMap = nullptr;
  range.defaultsPending = 0;
  return range;
}

namespace {

// Position of (series, lag) among the saved terms (first match), -1 when absent.
std::int32_t SavedPosition(const SavedCrossMoments& store, SERIES* series, std::int32_t lag) {
  for (std::int32_t i = 0; i < store.n; ++i)
    if (store.terms[i].variable == series && store.terms[i].lag == lag) return i;
  return -1;
}

}  // namespace

void FitFromSavedCrossMoments(RegWork& w) {
  const SavedCrossMoments& store = CrossMomentStore();
  const std::int32_t k = w.regressorCount;
  std::vector<std::int32_t> position(static_cast<std::size_t>(k));
  for (std::int32_t i = 0; i < k; ++i) {
    position[static_cast<std::size_t>(i)] = SavedPosition(store, w.terms[i].variable, w.terms[i].lag);
    // Stops at the first regressor missing from the store, naming it by its label.
    if (position[static_cast<std::size_t>(i)] < 0) {
      char label[kLabelBytes] = {};
      MakeRegressorLabels(&w.terms[i], 1, label);
      RaiseError(1405, label);
    }
  }
  // The dependent variable must itself have been saved, at lag 0, for X'y to be available.
  const std::int32_t dependent = SavedPosition(store, w.dependent, 0);
  if (dependent < 0) RaiseError(1405, w.dependent->Name());
  std::vector<double> xy(static_cast<std::size_t>(k) + 1);
  // Picks the regression's rows and columns out of the larger matrix. Regressors saved at
  // positions 4 and 1 put PackedIndex(1, 4) in row 1, column 0, so the positions need not ascend.
  for (std::int32_t i = 0; i < k; ++i) {
    const std::int32_t p = position[static_cast<std::size_t>(i)];
    for (std::int32_t j = 0; j <= i; ++j)
      w.covariance[PackedRow(i) + j] = store.matrix[PackedIndex(p, position[static_cast<std::size_t>(j)])];
    xy[static_cast<std::size_t>(i)] = store.matrix[PackedIndex(p, dependent)];
  }
  // The factorization replaces X'X by its inverse in place, and the next line multiplies that
  // inverse by X'y.
  w.rank = SymPackedFactor(w.covariance, k, kPackedInverse, nullptr, nullptr);
  SymPackedTimesVector(w.covariance, xy.data(), w.coefficients, k);
}
