/*
 * Fits a regression whose errors follow a first-order autoregression, by solving on
 * quasi-differenced data at a trial rho and comparing trial values. The functions share one
 * Ar1Work: each solve overwrites its coefficients, packed covariance and structural residuals, and
 * the objective then builds its criterion from those residuals. The grid search and the iteration
 * call the solve many times, so on their return the work holds the fit of the last rho tried,
 * which need not be the rho returned. The buffers must be allocated before any of this runs.
 */
#include "estimation/least_squares/ar1_regression.h"

#include <algorithm>
#include <cmath>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/line_minimize.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// (1 + log 2 pi) / 2: the constant of the concentrated Gaussian likelihood.
constexpr double kHalfOnePlusLogTwoPi = 1.4189385332046727;
// Kept under 1 so that 1 - rho^2 stays positive; it is divided by and its logarithm is taken
// below.
constexpr double kGridTop = 0.9999;
// The grid's span: it ends near -0.9997, just short of the mirror of its top.
constexpr double kGridSpan = 1.9996000200000001;
// The profile an iteration's end is checked against: its steps over the
// grid's span, and how far below the end's criterion a point must lie
// (relative) to be more than rounding.
constexpr std::int32_t kProfileSteps = 40;
constexpr double kProfileMargin = 1e-9;
constexpr double kThirdPi = 1.0471975511965976;

// Shifts the pointer back by range.first so that callers index by entry number. For a range 5 to
// 14 it allocates 10 doubles and element [5] is the first of them; the returned pointer is
// therefore not the start of the block.
double* EntryBuffer(const EntryRange& range, double fill) {
  const std::size_t length = static_cast<std::size_t>(range.last - range.first) + 1;
  auto* block = static_cast<double*>(MemAllocTemp(length, sizeof(double)));
  std::fill(block, block + length, fill);
  return block - static_cast<std::ptrdiff_t>(range.first);
}

// A null column pointer stands for the constant term.
double Column(const Ar1Work& w, std::int32_t j, std::int32_t t) {
  const double* data = w.fit.columnData[j];
  return data ? data[t] : 1.0;
}

// Visits the included entries in order as (t, previous, rho at t), with
// previous -1 for the first entry of a run (the range's first, or in panel
// data the first of each individual).
template <class Visit>
void WalkRuns(const Ar1Work& w, double rho, Visit&& visit) {
  const EntryRange& r = w.range;
  // In panel mode 1 a nonzero rho is only a switch: its value is ignored in favour of rhoByEntry.
  // A rho of zero gives plain least squares without reading rhoByEntry, which Ar1IndividualRhos
  // needs because it has yet to fill that array.
  const bool perEntry = w.panelMode == 1 && rho != 0.0;
  std::int32_t previous = -1;
  std::int64_t previousIndividual = -1;
  for (std::int32_t t = r.first; t <= r.last; ++t) {
    if (r.mask && r.Flag(t) == 0) continue;
    std::int64_t individual = 0;
    // Entries count from 1: with a period of 10, entries 1 to 10 give individual 0 and entry 11
    // gives individual 1.
    if (w.panelMode != 0) individual = (static_cast<std::int64_t>(t) - 1) / w.period;
    const bool first = previous < 0 || (w.panelMode != 0 && individual != previousIndividual);
    visit(t, first ? -1 : previous, perEntry ? w.rhoByEntry[t] : rho);
    previous = t;
    previousIndividual = individual;
  }
}

double ObjectiveAt(double rho, void* context) { return Ar1Objective(*static_cast<Ar1Work*>(context), rho); }

}  // namespace

void AllocAr1Buffers(Ar1Work& w) {
  w.structuralResiduals = EntryBuffer(w.range, 0.0);
  w.ar1Residuals = EntryBuffer(w.range, NAValue);
  if (w.useInstruments) {
    w.zy = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(w.instruments.n), sizeof(double)));
    std::fill(w.zy, w.zy + w.instruments.n, 0.0);
  }
}

// The fit's work and tableStdErrors arrays serve here as scratch for X'y and the transformed row,
// so whatever they held is lost. With augment, the structural residuals of an earlier solve are
// read as data, so that solve must come first.
void Ar1TransformedRegression(Ar1Work& w, double rho, bool augment, bool solve) {
  const std::int32_t n = w.fit.regressorCount;
  const std::int32_t cols = n + (augment ? 1 : 0);
  double* xx = w.fit.covariance;
  double* xy = w.fit.work;
  double* x = w.fit.tableStdErrors;
  const double* y = w.fit.dependentData;
  const double* u = w.structuralResiduals;
  CovWork& z = w.instruments;
  const std::int32_t m = z.n;
  std::fill(xx, xx + PackedSize(cols), 0.0);
  std::fill(xy, xy + cols, 0.0);
  if (w.useInstruments) {
    std::fill(z.G, z.G + static_cast<std::ptrdiff_t>(m) * cols, 0.0);
    std::fill(w.zy, w.zy + m, 0.0);
  }
  WalkRuns(w, rho, [&](std::int32_t t, std::int32_t previous, double r) {
    double ystar = 0.0;
    if (previous < 0) {
      if (!w.keepFirst) return;
      // The first entry of a run has no predecessor; scaling by sqrt(1 - rho^2) gives it the same
      // error variance as the differenced entries. At rho 0.6 the factor is 0.8.
      const double s = std::sqrt(1.0 - r * r);
      for (std::int32_t j = 0; j < n; ++j) x[j] = s * Column(w, j, t);
      ystar = s * y[t];
      // The extra column is minus the derivative of the transformed residual s * u with respect to
      // rho, hence r / s.
      if (augment) x[n] = r / s * u[t];
    } else {
      const std::int32_t g = t - previous;
      double rg = r, weight = 1.0;
      if (g != 1) {
        // Across a gap of g entries the correlation is rho^g, and the differenced error has a
        // larger variance, which the weight undoes. At rho 0.5 and g = 2, rg is 0.25 and the
        // weight is sqrt(0.75 / 0.9375), about 0.894.
        rg = std::pow(r, g);
        weight = std::sqrt((1.0 - r * r) / (1.0 - rg * rg));
      }
      for (std::int32_t j = 0; j < n; ++j) x[j] = weight * (Column(w, j, t) - rg * Column(w, j, previous));
      ystar = weight * (y[t] - rg * y[previous]);
      if (augment) x[n] = weight * u[previous];
    }
    if (!w.useInstruments) {
      SymPackedAddOuter(xx, x, cols);
      if (solve)
        for (std::int32_t j = 0; j < cols; ++j) xy[j] += ystar * x[j];
      return;
    }
    // The instruments enter as they stand at entry t; only the regressors and the dependent
    // variable are quasi-differenced.
    FetchObsRow(z.scores, t, z.row);
    for (std::int32_t j = 0; j < cols; ++j) {
      double* gj = z.G + static_cast<std::ptrdiff_t>(j) * m;
      for (std::int32_t i = 0; i < m; ++i) gj[i] += z.row[i] * x[j];
    }
    for (std::int32_t i = 0; i < m; ++i) w.zy[i] += ystar * z.row[i];
  });
  if (w.useInstruments) {
    // With instruments the normal equations are G'WG b = G'W Z'y, where G = Z'X has one column of
    // length m per regressor. The loop below forms the right-hand side from W Z'y.
    SymPackedCrossProducts(z.weight, z.G, xx, z.vectorB, m, cols);
    if (solve) {
      SymPackedTimesVector(z.weight, w.zy, z.vectorA, m);
      for (std::int32_t j = 0; j < cols; ++j) {
        const double* gj = z.G + static_cast<std::ptrdiff_t>(j) * m;
        double s = 0.0;
        for (std::int32_t i = 0; i < m; ++i) s += gj[i] * z.vectorA[i];
        xy[j] = s;
      }
    }
  }
  // Turns the cross products into their inverse in place, so xx must be complete by now.
  w.fit.rank = SymPackedFactor(xx, cols, kPackedInverse, nullptr, nullptr);
  if (!solve) return;
  SymPackedTimesVector(xx, xy, w.fit.coefficients, n);
  // These residuals use the untransformed data. They are written only after the walk, which may
  // still have been reading the old ones for the extra column.
  ComputeResidualsOverRange(w.structuralResiduals, y, w.fit.rows, w.fit.coefficients, n, x, w.range);
}

double Ar1Objective(Ar1Work& w, double rho) {
  Ar1TransformedRegression(w, rho, false, true);
  const double* u = w.structuralResiduals;
  double* e = w.ar1Residuals;
  CovWork& z = w.instruments;
  const std::int32_t m = z.n;
  // Masked entries, and first entries when keepFirst is off, must not keep a value from an earlier
  // rho.
  for (std::int32_t t = w.range.first; t <= w.range.last; ++t) e[t] = NAValue;
  // The solve left Z'y here; the same buffer now collects Z'e.
  if (w.useInstruments) std::fill(w.zy, w.zy + m, 0.0);
  double sum = 0.0, logTerms = 0.0;
  std::int64_t count = 0;
  WalkRuns(w, rho, [&](std::int32_t t, std::int32_t previous, double r) {
    double value = 0.0, scale = 1.0;
    if (previous < 0) {
      if (!w.keepFirst) return;
      const double s2 = 1.0 - r * r;
      value = std::sqrt(s2) * u[t];
      // Log-determinant part of the exact likelihood: each scaled entry contributes minus the log
      // of its squared scale.
      logTerms -= std::log(s2);
    } else {
      const std::int32_t g = t - previous;
      double rg = r;
      if (g != 1) {
        rg = std::pow(r, g);
        scale = (1.0 - r * r) / (1.0 - rg * rg);
        logTerms -= std::log(scale);
      }
      value = u[t] - rg * u[previous];
    }
    // The stored residual leaves out the gap's scale, which goes only into the criterion; a run's
    // first entry is stored already scaled.
    e[t] = value;
    ++count;
    if (!w.useInstruments) {
      sum += scale * value * value;
      return;
    }
    FetchObsRow(z.scores, t, z.row);
    const double weighted = std::sqrt(scale) * value;
    for (std::int32_t i = 0; i < m; ++i) w.zy[i] += weighted * z.row[i];
  });
  if (w.useInstruments) {
    SymPackedTimesVector(z.weight, w.zy, z.vectorA, m);
    sum = 0.0;
    for (std::int32_t i = 0; i < m; ++i) sum += w.zy[i] * z.vectorA[i];
  }
  // With the variance concentrated out, what is left depends on rho through log(sum / n) and the
  // log terms. Callers minimise either return value.
  if (!w.likelihood) return sum;
  const double n = static_cast<double>(count);
  return 0.5 * (n * std::log(sum / n) + logTerms) + kHalfOnePlusLogTwoPi * n;
}

double Ar1GridSearch(Ar1Work& w) {
  std::int32_t steps = 10;
  double step = 0.0, best = kGridTop, last = kGridTop;
  for (std::int32_t pass = 1;; ++pass) {
    step = kGridSpan / steps;
    double rho = kGridTop;
    double value = Ar1Objective(w, rho);
    double bestValue = value, previousValue = value;
    best = rho;
    std::int32_t changes = 0, lastMove = 0;
    for (std::int32_t i = 0; i < steps; ++i) {
      rho -= step;
      value = Ar1Objective(w, rho);
      // Counts changes of direction, the first move included, so one valley (down, then up) scores
      // 2. Ties leave the direction alone.
      if (value < previousValue && lastMove != -1) {
        ++changes;
        lastMove = -1;
      } else if (value > previousValue && lastMove != 1) {
        ++changes;
        lastMove = 1;
      }
      // A missing value at the start must not block later points, so the first usable one replaces
      // it.
      if (value < bestValue || (IsNA(bestValue) && !IsNA(value))) {
        bestValue = value;
        best = rho;
      }
      previousValue = value;
    }
    last = rho;
    // Three or more changes suggest several local minima, and the grid is refined from 10 to 40
    // and then 160 steps.
    if (changes < 3 || pass >= 3) break;
    steps *= 4;
  }
  // The bracket is one step either side of the best point: with 10 steps and a best of about
  // 0.4000 it runs from about 0.2001 to 0.6000. At an end of the grid it is cut off there to stay
  // inside the stationary interval.
  double lower = best - step, upper = best + step;
  if (best == kGridTop) {
    upper = kGridTop;
  } else if (best == last) {
    lower = best;
  }
  double rho = best;
  LineMinimize(&w, lower, w.criterion, &rho, ObjectiveAt, upper);
  // A minimum on the grid's edge is no interior optimum: the criterion
  // still falls toward the stationary region's bound.
  if ((best == kGridTop && rho >= kGridTop - w.criterion) || (best == last && rho <= last + w.criterion))
    ReportWarning(3482, rho, kGridTop - kGridSpan, kGridTop);
  return rho;
}

namespace {

// After an iteration has settled at rho: the criterion on a grid over
// the whole stationary interval, and warning 3481 when a point of it lies
// lower, so that the iteration stopped at a local minimum.
void CheckProfileBelow(Ar1Work& w, double rho) {
  // Costs 42 full solves and leaves the work at the grid's last point. It only warns; the caller's
  // rho stands.
  const double at = Ar1Objective(w, rho);
  if (IsNA(at)) return;
  double lowest = at, where = rho;
  for (std::int32_t i = 0; i <= kProfileSteps; ++i) {
    const double point = kGridTop - kGridSpan * i / kProfileSteps;
    const double value = Ar1Objective(w, point);
    if (!IsNA(value) && value < lowest) {
      lowest = value;
      where = point;
    }
  }
  // The margin uses the absolute value because the likelihood form can be negative. At a criterion
  // of 250 a point must lie more than 2.5e-7 lower.
  if (lowest < at - kProfileMargin * (std::fabs(at) + 1e-300)) {
    const bool cochraneOrcutt = w.method == ar1method::kCochraneOrcutt;
    ReportWarning(3481, cochraneOrcutt ? "Cochrane-Orcutt" : "Beach-MacKinnon", rho, at, where, lowest,
                  cochraneOrcutt ? "HILU" : "SEARCH");
  }
}

}  // namespace

double Ar1IterateRho(Ar1Work& w) {
  const double* u = w.structuralResiduals;
  const EntryRange& r = w.range;
  auto included = [&](std::int32_t t) { return !r.mask || r.Flag(t) != 0; };
  double rho = 0.0, previous = 0.0;
  for (w.passes = 1;; ++w.passes) {
    // The first pass, at rho 0, is ordinary least squares; later passes refresh the residuals that
    // u points to.
    Ar1TransformedRegression(w, rho, false, true);
    double s01 = 0.0, s11 = 0.0, s00 = 0.0;
    std::int64_t pairs = 0;
    for (std::int32_t t = r.first + 1; t <= r.last; ++t) {
      // Only pairs of neighbouring included entries count, so gaps add nothing to the sums.
      if (!included(t) || !included(t - 1)) continue;
      s01 += u[t] * u[t - 1];
      s11 += u[t - 1] * u[t - 1];
      s00 += u[t] * u[t];
      ++pairs;
    }
    if (w.method == ar1method::kCochraneOrcutt) {
      rho = s11 != 0.0 ? s01 / s11 : 0.0;
    } else {
      // The root in (-1, 1) of the cubic the likelihood's first-order
      // condition gives.
      const double n = static_cast<double>(pairs);
      const double u1 = u[r.first];
      const double g = n * (s11 - u1 * u1);
      // Negated so that a NaN leaves too. With a single pair starting at the first entry, g is
      // zero and the cubic cannot be formed; rho stays as it was.
      if (!(g > 0.0)) return rho;
      const double a = (1.0 - n) * s01 / g;
      const double b = (-g - s11 - s00) / g;
      const double c = (n + 1.0) * s01 / g;
      const double p = b - a * a / 3.0;
      if (!(p < 0.0)) return rho;
      const double mm = std::sqrt(-p / 3.0);
      const double q = 2.0 * (a / 3.0) * (a / 3.0) * (a / 3.0) + c - a * b / 3.0;
      // Trigonometric solution of the cubic with its square term removed. The clamp stops rounding
      // from pushing the argument outside the domain of acos.
      const double theta = std::acos(std::clamp(1.5 * q / (mm * p), -1.0, 1.0));
      // Picks the middle of the three real roots. When s01 is 0, a and q are 0, theta is pi/2, the
      // cosine is zero and so is rho.
      rho = -2.0 * mm * std::cos(theta / 3.0 + kThirdPi) - a / 3.0;
    }
    if (std::fabs(rho - previous) <= w.criterion) {
      CheckProfileBelow(w, rho);
      return rho;
    }
    if (w.passes >= kAr1IterationLimit) {
      ReportWarning(1433, static_cast<long>(kAr1IterationLimit), rho);
      return rho;
    }
    previous = rho;
  }
}

// Period must be nonzero. The minimum, maximum and count build on what the work already holds, so
// it should come in with its defaults.
void Ar1IndividualRhos(Ar1Work& w) {
  Ar1TransformedRegression(w, 0.0, false, true);
  const double* u = w.structuralResiduals;
  const EntryRange& r = w.range;
  auto included = [&](std::int32_t t) { return !r.mask || r.Flag(t) != 0; };
  const std::int64_t firstIndividual = (static_cast<std::int64_t>(r.first) - 1) / w.period;
  const std::int64_t lastIndividual = (static_cast<std::int64_t>(r.last) - 1) / w.period;
  for (std::int64_t i = firstIndividual; i <= lastIndividual; ++i) {
    // Clips each individual's block to the range: with period 10 and range 5 to 25 the blocks are
    // 5-10, 11-20 and 21-25.
    const auto begin = static_cast<std::int32_t>(std::max<std::int64_t>(i * w.period + 1, r.first));
    const auto end = static_cast<std::int32_t>(std::min<std::int64_t>((i + 1) * w.period, r.last));
    double s01 = 0.0, s11 = 0.0;
    // Starting one past the block's first entry keeps pairs from crossing individuals.
    for (std::int32_t t = begin + 1; t <= end; ++t) {
      if (!included(t) || !included(t - 1)) continue;
      s01 += u[t] * u[t - 1];
      s11 += u[t - 1] * u[t - 1];
    }
    // Without usable pairs rho stays 0 and is kept out of the minimum and maximum, yet the
    // individual is still counted.
    double rho = 0.0;
    if (s11 != 0.0) {
      rho = s01 / s11;
      w.rhoMin = std::min(w.rhoMin, rho);
      w.rhoMax = std::max(w.rhoMax, rho);
    }
    for (std::int32_t t = begin; t <= end; ++t) w.rhoByEntry[t] = rho;
    ++w.individuals;
  }
}
