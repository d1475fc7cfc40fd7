// Kernel, nearest-neighbour and local linear smoothers.
#include "estimation/nonparametric/kernel_regression.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/nonparametric/kernel_functions.h"
#include "numerics/order/ranks.h"

namespace {

bool Admitted(const EntryRange& range, std::int64_t t) {
  return !range.mask || range.Flag(static_cast<std::int32_t>(t)) != 0;
}

double FiniteOrNA(double value) { return std::isfinite(value) ? value : NAValue; }

bool CompactKernel(int code) { return code != kernel::kGaussian && code != kernel::kLogistic; }

// One admitted observation, for the windowed kernel sums.
struct Point {
  double x;
  double y;
  double w;
};

}  // namespace

void KernelRegression(const double* x, const double* y, const EntryRange& range, double* fitted, const double* grid,
                      std::int64_t gridCount, int kernelCode, double h) {
  const bool compact = CompactKernel(kernelCode);
  std::vector<Point> points;
  bool anyAdmitted = false;
  if (range.first != kEmptyRangeMarker) {
    points.reserve(static_cast<std::size_t>(range.last - range.first) + 1);
    for (std::int64_t t = range.first; t <= range.last; ++t) {
      if (!Admitted(range, t)) continue;
      anyAdmitted = true;
      // A compact kernel is zero at a missing x: such a point never counts.
      if (compact && IsNA(x[t])) continue;
      points.push_back({x[t], y[t], range.weights ? range.weights[t] : 1.0});
    }
  }
  if (!anyAdmitted) {
    std::fill(fitted, fitted + gridCount, NAValue);
    return;
  }
  // A compact kernel is zero outside |x - g| < h: with the points sorted
  // by x only that slice is visited, taken a little wide so rounding in
  // g +- h loses no point. Other kernels visit every point.
  if (compact) std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
  const double reach = h * (1.0 + 1e-9);
  for (std::int64_t j = 0; j < gridCount; ++j) {
    const double g = grid[j];
    if (IsNA(g)) {
      fitted[j] = NAValue;
      continue;
    }
    auto first = points.begin(), last = points.end();
    if (compact) {
      first = std::lower_bound(first, last, g - reach, [](const Point& p, double v) { return p.x < v; });
      last = std::upper_bound(first, last, g + reach, [](double v, const Point& p) { return v < p.x; });
    }
    double sumK = 0.0, sumKy = 0.0;
    for (auto it = first; it != last; ++it) {
      const double k = KernelWeight(kernelCode, (it->x - g) / h) * it->w;
      if (k == 0.0) continue;
      sumK += k;
      sumKy += k * it->y;
    }
    fitted[j] = sumK == 0.0 ? NAValue : FiniteOrNA(sumKy / sumK);
  }
}

namespace {

// The valid x of the admitted entries in increasing order (ties in entry
// order) with their y, and the window size.
struct SortedWindow {
  std::vector<double> x;
  std::vector<double> y;
  std::int64_t k = 0;
};

SortedWindow SortForWindows(const EntryRange& range, const double* x, const double* y, double f) {
  SortedWindow s;
  std::int64_t included = 0, valid = 0;
  const double** sorted = SortEntryPointers(x, range, 1, &included, &valid);
  s.x.resize(static_cast<std::size_t>(valid));
  s.y.resize(static_cast<std::size_t>(valid));
  for (std::int64_t i = 0; i < valid; ++i) {
    const std::ptrdiff_t t = sorted[i] - x;
    s.x[static_cast<std::size_t>(i)] = x[t];
    s.y[static_cast<std::size_t>(i)] = y[t];
  }
  s.k = std::max<std::int64_t>(1, static_cast<std::int64_t>(static_cast<double>(valid) * f));
  s.k = std::min(s.k, valid);
  return s;
}

// Slides the window [left, right] right while the next point is strictly
// nearer to g than the leftmost one.
void Slide(const SortedWindow& s, double g, std::int64_t& left, std::int64_t& right) {
  const auto n = static_cast<std::int64_t>(s.x.size());
  while (right + 1 < n && g - s.x[static_cast<std::size_t>(left)] > s.x[static_cast<std::size_t>(right + 1)] - g) {
    ++left;
    ++right;
  }
}

// The grid's entries in ascending order of their values (ties in grid
// order): windows only slide right, so the grid is visited this way and
// each value is stored at its own entry. Missing grid values are left out.
std::vector<std::int64_t> AscendingGridOrder(const double* grid, std::int64_t gridCount) {
  std::vector<std::int64_t> order;
  order.reserve(static_cast<std::size_t>(gridCount));
  for (std::int64_t j = 0; j < gridCount; ++j)
    if (!IsNA(grid[j])) order.push_back(j);
  std::stable_sort(order.begin(), order.end(), [grid](std::int64_t a, std::int64_t b) { return grid[a] < grid[b]; });
  return order;
}

}  // namespace

void NearestNeighbourMean(const EntryRange& range, double* fitted, const double* grid, std::int64_t gridCount,
                          double f, const double* y, const double* x) {
  const SortedWindow s = SortForWindows(range, x, y, f);
  if (s.x.empty()) {
    std::fill(fitted, fitted + gridCount, NAValue);
    return;
  }
  std::int64_t left = 0, right = s.k - 1;
  // The window's sum is taken again only when the window has moved.
  double sum = 0.0;
  for (std::int64_t i = left; i <= right; ++i) sum += s.y[static_cast<std::size_t>(i)];
  std::fill(fitted, fitted + gridCount, NAValue);
  for (const std::int64_t j : AscendingGridOrder(grid, gridCount)) {
    const std::int64_t oldLeft = left;
    Slide(s, grid[j], left, right);
    if (left != oldLeft) {
      sum = 0.0;
      for (std::int64_t i = left; i <= right; ++i) sum += s.y[static_cast<std::size_t>(i)];
    }
    fitted[j] = FiniteOrNA(sum / static_cast<double>(s.k));
  }
}

void LocalLinearFit(const double* x, const double* y, const EntryRange& range, double* fitted, const double* grid,
                    std::int64_t gridCount, double f) {
  const SortedWindow s = SortForWindows(range, x, y, f);
  if (s.x.empty()) {
    std::fill(fitted, fitted + gridCount, NAValue);
    return;
  }
  std::int64_t left = 0, right = s.k - 1;
  std::fill(fitted, fitted + gridCount, NAValue);
  for (const std::int64_t j : AscendingGridOrder(grid, gridCount)) {
    const double g = grid[j];
    Slide(s, g, left, right);
    const double d = std::max(g - s.x[static_cast<std::size_t>(left)], s.x[static_cast<std::size_t>(right)] - g);
    double S0 = 0.0, S1 = 0.0, S2 = 0.0, T0 = 0.0, T1 = 0.0, plain = 0.0;
    for (std::int64_t i = left; i <= right; ++i) {
      const double xi = s.x[static_cast<std::size_t>(i)];
      const double yi = s.y[static_cast<std::size_t>(i)];
      double w = 1.0;
      if (d != 0.0) {
        const double r = std::fabs(xi - g) / d;
        const double c = 1.0 - r * r * r;
        w = c * c * c;
      }
      S0 += w;
      S1 += w * xi;
      S2 += w * xi * xi;
      T0 += w * yi;
      T1 += w * xi * yi;
      plain += yi;
    }
    const double denominator = S2 * S0 - S1 * S1;
    double value;
    if (s.x[static_cast<std::size_t>(left)] == s.x[static_cast<std::size_t>(right)]) {
      // One distinct x: every point has the same weight, so the weighted
      // mean is the plain one (also when that weight is 0).
      value = plain / static_cast<double>(right - left + 1);
    } else if (denominator == 0.0) {
      // Only one x carries weight: its weighted mean of y.
      value = T0 / S0;
    } else {
      value = ((T1 * S0 - S1 * T0) * g + (S2 * T0 - T1 * S1)) / denominator;
    }
    fitted[j] = FiniteOrNA(value);
  }
}
