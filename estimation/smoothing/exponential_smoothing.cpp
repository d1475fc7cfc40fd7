#include "estimation/smoothing/exponential_smoothing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/optimization/derivative_free.h"
#include "estimation/optimization/optimizer_state.h"

namespace {

constexpr double kErrorLimit = 1e100;
// Passes of the initial values before their factors must have settled.
constexpr int kStartPasses = 1000;
constexpr std::int32_t kSimplexIterations = 30;
// The search after the first simplex: rounds of simplex steps from the
// best point until a round moves no constant by kRefineTolerance.
constexpr int kRefineRounds = 50;
constexpr std::int32_t kRefineIterations = 2000;
constexpr double kRefineCriterion = 1e-12;
constexpr double kRefineStep = 0.05;
constexpr double kRefineTolerance = 1e-9;
// The grid whose best points start further searches: each constant at
// these shares of its admissible range.
constexpr double kGridShares[] = {0.1, 0.3, 0.5, 0.7, 0.9};
constexpr std::size_t kGridStarts = 3;

// Intercept and slope of x on i, centred sums for accuracy; without a
// trend (or a single point) the slope is 0 and the intercept the mean.
void LeastSquaresLine(const std::vector<double>& i, const std::vector<double>& x, bool slope, double& a,
                      double& b) {
  const double n = static_cast<double>(x.size());
  double mi = 0.0, mx = 0.0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    mi += i[k];
    mx += x[k];
  }
  mi /= n;
  mx /= n;
  double sii = 0.0, six = 0.0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    sii += (i[k] - mi) * (i[k] - mi);
    six += (i[k] - mi) * (x[k] - mx);
  }
  b = slope && sii > 0.0 ? six / sii : 0.0;
  a = mx - b * mi;
}

struct EstimationTarget {
  const SmoothingData* data;
  SmoothingModel model;
  const SmoothingStart* start;
  bool admissible;
  SmoothingPath* path;
  // Points outside the admissible region are taken to its nearest point
  // (the distance adds a small penalty) instead of being rejected.
  bool project = false;
};

void Unpack(const double* x, SmoothingModel& m) {
  std::int32_t k = 0;
  m.alpha = x[k++];
  m.g = m.trend != kTrendNone ? x[k++] : 0.0;
  m.d = m.seasonal != kSeasonalNone ? x[k++] : 0.0;
}

// The admissible point nearest x, constant by constant: alpha in [0, 1],
// then g in [0, alpha] and d in [0, 1 - alpha]; the squared distance moved.
double ProjectIntoRegion(double* x, const SmoothingModel& m) {
  double moved = 0.0;
  auto clamp = [&moved](double& c, double high) {
    const double inside = std::clamp(c, 0.0, high);
    moved += (c - inside) * (c - inside);
    c = inside;
  };
  std::int32_t k = 0;
  clamp(x[k], 1.0);
  const double alpha = x[k++];
  if (m.trend != kTrendNone) clamp(x[k++], alpha);
  if (m.seasonal != kSeasonalNone) clamp(x[k++], 1.0 - alpha);
  return moved;
}

double SumOfSquares(const double* x, void* user) {
  auto* target = static_cast<EstimationTarget*>(user);
  SmoothingModel m = target->model;
  double penalty = 1.0;
  if (target->project) {
    double inside[3];
    std::copy(x, x + m.ConstantCount(), inside);
    penalty += ProjectIntoRegion(inside, m);
    Unpack(inside, m);
  } else {
    Unpack(x, m);
  }
  return RunSmoothing(*target->data, m, *target->start, target->admissible, *target->path)
             ? penalty * target->path->ssr
             : NAValue;
}

// A fixed count of simplex steps stops short of the minimum, and within
// the admissible region the minimum often lies on the region's edge, where
// rejected trial points collapse the simplex. The search goes on from the
// best point with a fresh simplex each round and a tight criterion (within
// the region, points outside taken to its edge) until a round no longer
// moves the point; the result is the (admissible) point it stands for. A
// search that used every round without settling says so in `search`.
const double* SearchUntilSettled(SimplexWork& work, OptimizerState& state, EstimationTarget& target,
                                 const double* best, SmoothingSearch& search) {
  const std::int32_t k = work.n;
  std::vector<double> point(best, best + k);
  state.iterations = kRefineIterations;
  state.cvCrit = kRefineCriterion;
  target.project = target.admissible;
  search.settled = false;
  for (int round = 0; round < kRefineRounds && !search.settled; ++round) {
    // Vertex 0 the best point; vertex i moved by a step along constant i,
    // towards the inside of [0, 1].
    for (std::int32_t v = 0; v <= k; ++v) {
      double* x = work.Vertex(v);
      std::copy(point.begin(), point.end(), x);
      if (v == 0) continue;
      double& c = x[v - 1];
      c += c > 0.5 ? -kRefineStep : kRefineStep;
    }
    double* found = RunSimplex(&work, &state, SumOfSquares, &target);
    if (target.admissible) ProjectIntoRegion(found, target.model);
    double moved = 0.0;
    for (std::int32_t i = 0; i < k; ++i) moved = std::max(moved, std::fabs(found[i] - point[static_cast<std::size_t>(i)]));
    std::copy(found, found + k, point.begin());
    search.rounds = round + 1;
    search.lastMove = moved;
    search.settled = moved < kRefineTolerance;
  }
  target.project = false;
  double* x = work.Vertex(0);
  std::copy(point.begin(), point.end(), x);
  return x;
}

// The best few points of a coarse grid over the admissible region (each
// constant at a few shares of its range), as further starts of the search.
std::vector<std::vector<double>> GridStarts(EstimationTarget& target) {
  const SmoothingModel& m = target.model;
  const bool trend = m.trend != kTrendNone, seasonal = m.seasonal != kSeasonalNone;
  std::vector<std::pair<double, std::vector<double>>> scored;
  for (double alpha : kGridShares)
    for (double gamma : kGridShares)
      for (double delta : kGridShares) {
        if ((!trend && gamma != kGridShares[0]) || (!seasonal && delta != kGridShares[0])) continue;
        std::vector<double> x{alpha};
        if (trend) x.push_back(gamma * alpha);
        if (seasonal) x.push_back(delta * (1.0 - alpha));
        const double value = SumOfSquares(x.data(), &target);
        if (!IsNA(value)) scored.emplace_back(value, std::move(x));
      }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (scored.size() > kGridStarts) scored.resize(kGridStarts);
  std::vector<std::vector<double>> starts;
  for (auto& s : scored) starts.push_back(std::move(s.second));
  return starts;
}

}  // namespace

bool SmoothingInitialValues(const SmoothingData& data, const SmoothingModel& model, SmoothingStart& start) {
  const bool hasTrend = model.trend != kTrendNone;
  const bool exponential = model.trend == kTrendExponential;
  const bool hasSeasonal = model.seasonal != kSeasonalNone;
  const bool multiplicative = model.seasonal == kSeasonalMultiplicative;
  const std::int32_t p = hasSeasonal ? data.period : 1;
  const std::int32_t first = data.range.first, last = data.range.last;
  const std::int32_t startCount = 1 + (hasTrend ? 1 : 0) + (hasSeasonal ? p - 1 : 0);
  std::vector<double>& f = start.factors;
  f.assign(static_cast<std::size_t>(p), multiplicative ? 1.0 : 0.0);
  bool limited = data.startInitial;
  double a = 0.0, b = 0.0;
  std::vector<double> is, xs, sums, counts;
  // Passes alternate the line through the deseasonalised values with the
  // factors of what the line leaves, until the factors settle: the line
  // and the factors then describe the data together (on a series of the
  // model's own form, exactly), and the last line is fitted with the
  // factors kept.
  bool settled = !hasSeasonal;
  for (int pass = 0;;) {
    const std::int64_t limit = limited ? startCount : std::numeric_limits<std::int64_t>::max();
    is.clear();
    xs.clear();
    for (std::int32_t t = first; t <= last && static_cast<std::int64_t>(xs.size()) < limit; ++t) {
      if (!data.Included(t)) continue;
      const std::int32_t i = t - first;
      const double factor = f[static_cast<std::size_t>(i % p)];
      double x = multiplicative ? data.y[t] / factor : data.y[t] - factor;
      if (exponential) {
        if (!(x > 0.0)) return false;
        x = std::log(x);
      }
      is.push_back(i);
      xs.push_back(x);
    }
    if (xs.empty()) return false;
    LeastSquaresLine(is, xs, hasTrend, a, b);
    if (settled) break;
    sums.assign(static_cast<std::size_t>(p), 0.0);
    counts.assign(static_cast<std::size_t>(p), 0.0);
    bool restart = false;
    for (std::size_t k = 0; k < is.size(); ++k) {
      const auto i = static_cast<std::int32_t>(is[k]);
      const double y = data.y[first + i];
      double v = a + b * i;
      if (exponential) v = std::exp(v);
      const auto slot = static_cast<std::size_t>(i % p);
      if (multiplicative) {
        if (!(v > 0.0)) {
          if (!limited) {
            restart = true;
            break;
          }
          continue;
        }
        sums[slot] += std::log(y / v);
      } else {
        sums[slot] += y - v;
      }
      counts[slot] += 1.0;
    }
    if (restart) {
      limited = true;
      f.assign(static_cast<std::size_t>(p), 1.0);
      pass = 0;
      continue;
    }
    double mean = 0.0;
    for (std::size_t j = 0; j < sums.size(); ++j) {
      sums[j] = counts[j] > 0.0 ? sums[j] / counts[j] : 0.0;
      mean += sums[j];
    }
    mean /= p;
    // Additive factors settle to within the rounding of the data they
    // are taken from, multiplicative ones to within that of ratios.
    double change = 0.0, size = 0.0;
    for (std::size_t j = 0; j < sums.size(); ++j) {
      const double factor = multiplicative ? std::exp(sums[j] - mean) : sums[j] - mean;
      change = std::max(change, std::fabs(factor - f[j]));
      f[j] = factor;
    }
    for (std::size_t k = 0; k < is.size() && !multiplicative; ++k)
      size = std::max(size, std::fabs(data.y[first + static_cast<std::int32_t>(is[k])]));
    settled = ++pass >= kStartPasses || change <= 1e-14 * (1.0 + size);
  }
  // The line's value and slope at the first entry are the level and trend
  // there: the factors stand beside the level, as in every forecast.
  start.trend = !hasTrend ? 0.0 : exponential ? std::exp(b) : b;
  start.level = exponential ? std::exp(a) : a;
  return true;
}

bool RunSmoothing(const SmoothingData& data, const SmoothingModel& model, const SmoothingStart& start,
                  bool admissible, SmoothingPath& path) {
  const double alpha = model.alpha, g = model.g, d = model.d;
  if (admissible && (alpha < 0.0 || alpha > 1.0 || g < 0.0 || g > alpha || d < 0.0 || d > 1.0 - alpha)) return false;
  const std::int32_t first = data.range.first, last = data.range.last;
  const std::int32_t p = static_cast<std::int32_t>(start.factors.size());
  const auto n = static_cast<std::size_t>(last - first + 1 + data.steps);
  path.start = first;
  path.end = last;
  path.period = p;
  path.level.assign(n, 0.0);
  path.trend.assign(n, 0.0);
  path.errors.assign(n, 0.0);
  path.fitted.assign(n, 0.0);
  path.seasonal.assign(n + static_cast<std::size_t>(p), 0.0);
  double* L = path.level.data();
  double* T = path.trend.data();
  double* e = path.errors.data();
  double* F = path.fitted.data();
  double* S = path.seasonal.data();  // S[i + p] belongs to entry first + i
  std::copy(start.factors.begin(), start.factors.end(), S);
  L[0] = start.level;
  T[0] = start.trend;
  S[p] = start.factors[0];
  F[0] = data.y[first];
  const int code = model.Code();
  double ssr = 0.0;
  for (std::int32_t i = 1; i <= last - first; ++i) {
    const double level = L[i - 1], slope = T[i - 1], s = S[i];
    double forecast;
    switch (code) {
      case 0: forecast = level + slope + s; break;
      case 1: forecast = (level + slope) * s; break;
      case 2: forecast = level * slope + s; break;
      default: forecast = level * slope * s; break;
    }
    F[i] = forecast;
    const double err = data.Included(first + i) ? data.y[first + i] - forecast : 0.0;
    if (!(std::fabs(err) <= kErrorLimit) || (code != 0 && level <= 0.0)) return false;
    e[i] = err;
    ssr += err * err;
    switch (code) {
      case 0:
        T[i] = slope + g * err;
        S[i + p] = s + d * err;
        L[i] = level + slope + alpha * err;
        break;
      case 1:
        T[i] = slope + g * err / s;
        L[i] = level + slope + alpha * err / s;
        S[i + p] = s + d * err / L[i];
        break;
      case 2:
        T[i] = slope + g * err / level;
        S[i + p] = s + d * err;
        L[i] = level * slope + alpha * err;
        break;
      default:
        T[i] = slope + g * err / (s * level);
        L[i] = alpha * err / s + level * slope;
        S[i + p] = s + d * err / L[i];
        break;
    }
  }
  path.ssr = ssr;
  return true;
}

bool EstimateSmoothing(const SmoothingData& data, SmoothingModel& model, const SmoothingStart& start,
                       bool admissible, SmoothingPath& path, SmoothingSearch& search) {
  const std::int32_t k = model.ConstantCount();
  OptimizerState state;
  InitOptimizerState(&state, k);
  state.iterations = kSimplexIterations;
  state.trace = 0;
  state.method = kMethodSimplex;
  const double origin[3] = {0.0, 0.0, 0.0};
  SimplexWork work;
  AllocSimplex(&work, k, origin, 0);
  // Vertex i < k: full level weight, half weight on constant i; vertex k:
  // every constant 0.
  for (std::int32_t v = 0; v <= k; ++v) {
    double* x = work.Vertex(v);
    std::fill(x, x + k, 0.0);
    if (v == k) continue;
    x[0] = 1.0;
    if (v >= 1) x[v] = 0.5;
  }
  EstimationTarget target{&data, model, &start, admissible, &path};
  std::vector<std::vector<double>> starts{std::vector<double>(k)};
  {
    const double* first = RunSimplex(&work, &state, SumOfSquares, &target);
    std::copy(first, first + k, starts[0].begin());
  }
  for (std::vector<double>& point : GridStarts(target)) starts.push_back(std::move(point));

  // The sum of squares has local minima (the level's constant trades
  // against the seasonal's): the search runs to its end from the first
  // simplex's best point and from the best points of the grid, and the
  // lowest sum wins (the earlier start on a tie).
  std::vector<double> best(static_cast<std::size_t>(k));
  double bestValue = NAValue;
  for (const std::vector<double>& point : starts) {
    SmoothingSearch tried;
    const double* found = SearchUntilSettled(work, state, target, point.data(), tried);
    const double value = SumOfSquares(found, &target);
    if (IsNA(value) || (!IsNA(bestValue) && !(value < bestValue))) continue;
    std::copy(found, found + k, best.begin());
    bestValue = value;
    search = tried;
  }
  if (IsNA(bestValue)) {
    search = SmoothingSearch();
    std::copy(starts[0].begin(), starts[0].end(), best.begin());
  }
  Unpack(best.data(), model);
  return RunSmoothing(data, model, start, admissible, path);
}

void ForecastSmoothing(const SmoothingData& data, const SmoothingModel& model, SmoothingPath& path) {
  const std::int32_t p = path.period;
  const int code = model.Code();
  const std::int32_t n = path.end - path.start + 1;
  for (std::int32_t i = n; i < n + data.steps; ++i) {
    const double level = path.level[i - 1], slope = path.trend[i - 1], s = path.seasonal[i];
    path.trend[i] = slope;
    path.seasonal[i + p] = s;
    path.level[i] = code < 2 ? level + slope : level * slope;
    const double base = path.level[i];
    path.fitted[i] = code == 0 || code == 2 ? base + s : base * s;
  }
}
