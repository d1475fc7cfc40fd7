/*
 * Copies a vector's elements into a list of lags and weights, mirrors them when centred, and
 * scales them on request.
 */
#include "instructions/transforms/filter_weight_vector.h"

#include "core/messages/errors.h"
#include "language/values/matrix_value.h"

LagList WeightsFromVector(MATRIX* vector, bool centred, bool unitSum) {
  if (!vector) RaiseMissingObject();
  std::int32_t rows = 0, cols = 0;
  const auto* v = static_cast<const double*>(vector->GetData(&rows, &cols));
  const std::int32_t n = vector->ElementCount();
  LagList list;
  for (std::int32_t i = 0; i < n; ++i) {
    list.lags.push_back(i);
    list.weights.push_back(v[i]);
    if (centred && i > 0) {
      list.lags.push_back(-i);
      list.weights.push_back(v[i]);
    }
  }
  // Summed after the mirroring, so side weights count twice: centred {2, 1} is held as 2, 1, 1 and
  // becomes 0.5, 0.25, 0.25.
  if (unitSum) {
    double sum = 0.0;
    for (double w : list.weights) sum += w;
    for (double& w : list.weights) w /= sum;
  }
  list.highestLag = n > 0 ? n - 1 : 0;
  list.lowestLag = centred && n > 0 ? 1 - n : 0;
  return list;
}
