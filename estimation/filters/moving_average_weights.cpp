/*
 * Builds the weight lists of several moving-average filters and records the lag extremes of each
 * finished list. The flat and Spencer filters first form a plain weight vector, which a shared
 * helper places around lag 0, while the other two compute lag and weight together.
 */
#include "estimation/filters/moving_average_weights.h"

#include <algorithm>
#include <vector>

void RecordLagExtremes(LagList& list) {
  // Zeroed first so that an empty list returns with both extremes at 0.
  list.lowestLag = list.highestLag = 0;
  if (list.lags.empty()) return;
  list.lowestLag = *std::min_element(list.lags.begin(), list.lags.end());
  list.highestLag = *std::max_element(list.lags.begin(), list.lags.end());
}

namespace {

// Unit terms of an average of n, centred (halved ends over n+1 terms) when
// asked for an even n.
std::vector<double> AverageTerms(std::int32_t n, bool centre) {
  // An average of 4 becomes 0.5, 1, 1, 1, 0.5: still a total of 4, but now symmetric about a
  // middle entry.
  if (centre && n % 2 == 0) {
    std::vector<double> terms(static_cast<std::size_t>(n) + 1, 1.0);
    terms.front() = terms.back() = 0.5;
    return terms;
  }
  return std::vector<double>(static_cast<std::size_t>(n), 1.0);
}

// Weights (already in lag order) at lags -(n-1)/2 .. placed into a list.
LagList CentredList(const std::vector<double>& weights) {
  LagList list;
  const auto n = static_cast<std::int32_t>(weights.size());
  for (std::int32_t i = 0; i < n; ++i) {
    // The halving truncates, so 5 weights run from lag -2 to 2, while 4 weights run from -1 to 2.
    list.lags.push_back(i - (n - 1) / 2);
    list.weights.push_back(weights[static_cast<std::size_t>(i)]);
  }
  RecordLagExtremes(list);
  return list;
}

}  // namespace

LagList FlatFilterWeights(std::int32_t width, std::int32_t by) {
  width = std::max(width, 1);
  by = std::max(by, 1);
  // Two even lengths need no halved ends, since their convolution has width + by - 1 terms, an odd
  // number: 2 and 4 give 5 terms.
  const bool centre = !(width % 2 == 0 && by % 2 == 0);
  const std::vector<double> a = AverageTerms(width, centre), b = AverageTerms(by, centre);
  std::vector<double> c(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  double sum = 0.0;
  for (double w : c) sum += w;
  for (double& w : c) w /= sum;
  return CentredList(c);
}

LagList SpencerFilterWeights(std::int32_t width) {
  // The integers of this row sum to 320 and those of the next to 350, the divisors used below.
  static const double k15[] = {-3, -6, -5, 3, 21, 46, 67, 74, 67, 46, 21, 3, -5, -6, -3};
  static const double k21[] = {-1, -3, -5, -5, -2, 6, 18, 33, 47, 57, 60, 57, 47, 33, 18, 6, -2, -5, -5, -3, -1};
  std::vector<double> w;
  if (width == 21) {
    for (double v : k21) w.push_back(v / 350.0);
  } else {
    for (double v : k15) w.push_back(v / 320.0);
  }
  return CentredList(w);
}

LagList HendersonFilterWeights(std::int32_t width) {
  LagList list;
  // The division is done in integers before the conversion: width 5 gives m = 4, width 13 gives 8.
  // For an odd width the first factor of w reaches zero at lag m - 1, one step past the last
  // weight.
  const double m = (width + 3) / 2;
  const double f = 8.0 * m * (m * m - 1.0) * (4.0 * m * m - 1.0) * (4.0 * m * m - 9.0) * (4.0 * m * m - 25.0) / 315.0;
  for (std::int32_t i = 0; i < width; ++i) {
    const std::int32_t lag = i - (width - 1) / 2;
    const double h = static_cast<double>(lag) * lag;
    const double w = ((m - 1) * (m - 1) - h) * (m * m - h) * ((m + 1) * (m + 1) - h) * (3.0 * m * m - 16.0 - 11.0 * h) / f;
    list.lags.push_back(lag);
    list.weights.push_back(w);
  }
  RecordLagExtremes(list);
  return list;
}

LagList TrailingAverageWeights(std::int32_t width) {
  const std::int32_t n = std::max(width, 1);
  LagList list;
  for (std::int32_t i = 0; i < n; ++i) {
    list.lags.push_back(i);
    list.weights.push_back(1.0 / n);
  }
  RecordLagExtremes(list);
  return list;
}
