// BOXJENK's search for intervention outliers: additive outliers, level
// shifts and temporary changes, added by score tests while the largest
// exceeds the critical value, then deleted while the smallest t-statistic
// among them does not.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/precision/relative_precision.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/filters/lag_polynomial.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/order/quantiles.h"
#include "instructions/timeseries/boxjenk_setup.h"
#include "language/values/workspace_calendar.h"

namespace {

// Caps the addition loop alone. OutlierCount also counts outlier columns that were in the model
// before the search began, so those use up part of the 50.
constexpr std::int32_t kOutlierLimit = 50;
// Indexed directly by column kind with no range check, so the order must match kColumnAO,
// kColumnLS and kColumnTC. kStep lies past the end and must not reach OutlierLabel.
const char* const kKindNames[] = {"", "", "AO", "LS", "TC"};
// A step of 1 from h on: a level shift is the all -1 pattern plus a step.
constexpr std::int32_t kStep = 5;

// Without a mask the whole range is eligible.
bool Included(const EntryRange& r, std::int32_t t) { return !r.mask || r.Flag(t) != 0; }

// Computes the undifferenced pattern from a formula, so it can be asked for entries before the
// sample when a difference reaches back. With decay 0.7 and h = 10, a temporary change at t = 12
// gives 0.7^2 = 0.49.
double PatternValue(std::int32_t kind, std::int32_t h, std::int32_t t, double decay) {
  switch (kind) {
    case kColumnAO: return t == h ? 1.0 : 0.0;
    // Runs -1 then 0 rather than 0 then 1: the two differ only by a constant, and this form leaves
    // the entries from h on at zero.
    case kColumnLS: return t < h ? -1.0 : 0.0;
    case kColumnTC: return t >= h ? std::pow(decay, t - h) : 0.0;
    case kStep: return t >= h ? 1.0 : 0.0;
    default: return 0.0;
  }
}

// Standardised errors of a column that is 0 before entry `from` (so the
// state is 0 there): the recursion of the last filter pass from `from` on.
void ReplayFrom(const BoxJenkinsModel& m, const double* column, std::int32_t from, double* z, double* x) {
  const std::int32_t r = m.stateCount;
  // phi[0] is a placeholder, so the order is the size less one. The order must not exceed r, or
  // x[r - k] would read before the state.
  const std::int32_t p = static_cast<std::int32_t>(m.phi.size()) - 1;
  for (std::int32_t i = 0; i < r; ++i) x[i] = 0.0;
  for (std::int32_t t = from; t <= m.range.last; ++t) {
    // At the first entry the state is still zero and has nothing to carry forward, so the
    // transition is skipped.
    if (t > from) {
      double last = 0.0;
      // The new element is summed before the shift overwrites the old ones; x[r - 1] is the most
      // recent. With r = 2, phi = 0.5 and 0.2, and x = {1, 2}, last is 0.5*2 + 0.2*1 = 1.2 and x
      // becomes {2, 1.2}.
      for (std::int32_t k = 1; k <= p; ++k) last += m.phi[static_cast<std::size_t>(k)] * x[r - k];
      for (std::int32_t i = 0; i + 1 < r; ++i) x[i] = x[i + 1];
      x[r - 1] = last;
    }
    z[t] = ReplayStep(m, t, column[t], x);
  }
}

// The differenced pattern from entry `from` on into out.
void DifferencedPattern(const BoxJenkinsModel& m, std::int32_t kind, std::int32_t h, std::int32_t from, double decay,
                        double* out) {
  const LagList& d = m.difference;
  for (std::int32_t t = from; t <= m.range.last; ++t) {
    // In the state form the differencing is the filter's own.
    if (d.lags.empty() || m.differenceInState) {
      out[t] = PatternValue(kind, h, t, decay);
      continue;
    }
    double sum = 0.0;
    // Lagged entries may fall before the range, which the formula allows. For a first difference
    // (weights 1 and -1 at lags 0 and 1), a step at h becomes a single 1 at h.
    for (std::size_t j = 0; j < d.lags.size(); ++j) sum += d.weights[j] * PatternValue(kind, h, t - d.lags[j], decay);
    out[t] = sum;
  }
}

// Worked out once per forward pass and then only read while the candidates are scored.
struct PassData {
  std::vector<double> residuals;  // current residuals (unit scale), by entry from range.first
  double scale = 0.0;             // MadScale of the residuals
  std::int32_t columns = 0;
  std::vector<double> ones;       // standardised errors of the all -1 pattern (level shifts)
};

// Shifts the base so that the result is indexed by entry number: with range.first = 5, element 5
// is v[0]. The pointer goes stale if the vector is resized.
double* AtEntry(std::vector<double>& v, const EntryRange& r) { return v.data() - r.first; }

// The current residuals at unit scale, which also leaves the state-space
// form, the gains and the GLS results of x in the model.
bool CurrentResiduals(ArimaRun& run, const std::vector<double>& x, std::vector<double>& e) {
  BoxJenkinsModel& m = *run.model;
  e.assign(static_cast<std::size_t>(m.range.last - m.range.first + 1), 0.0);
  // The flags and the variance are saved here and put back before the result is returned, so a
  // failed step restores them too. The regression results stay changed on purpose, since both
  // passes read them.
  const int saved = m.finalPass;
  m.finalPass = 1;
  const double keep = m.variance;
  const int given = m.varianceGiven;
  m.varianceGiven = 0;  // unit scale for the statistics
  const int ok = GLSRegressionStep(m, x.data(), AtEntry(e, m.range));
  m.varianceGiven = given;
  m.variance = keep;
  m.finalPass = saved;
  return ok != 0;
}

// Score statistic of a candidate whose standardised errors z start at from.
double OutlierScore(const BoxJenkinsModel& m, const PassData& pass, const double* z, std::int32_t from,
             std::vector<double>& xz) {
  const EntryRange& r = m.range;
  // These are GLS residuals on the columns already in the model, hence orthogonal to them; the
  // numerator therefore needs no correction for those columns.
  const double* u = pass.residuals.data() - r.first;
  double zu = 0.0, zz = 0.0;
  // Starting at from is more than a saving: the caller's buffer may still hold another candidate's
  // values before that entry.
  for (std::int32_t t = from; t <= r.last; ++t) {
    zu += z[t] * u[t];
    zz += z[t] * z[t];
  }
  // Builds z'X (X'X)^-1 X'z, the part of the candidate that the present columns already explain.
  // It relies on gls and inverseXX from the CurrentResiduals call of the same pass.
  double quadratic = 0.0;
  const std::int32_t K = pass.columns;
  for (std::int32_t i = 0; i < K; ++i) {
    const double* zi = m.inputs[static_cast<std::size_t>(i)].gls.data() - m.lo;
    double s = 0.0;
    for (std::int32_t t = from; t <= r.last; ++t) s += zi[t] * z[t];
    xz[static_cast<std::size_t>(i)] = s;
  }
  for (std::int32_t i = 0; i < K; ++i)
    for (std::int32_t j = 0; j < K; ++j)
      quadratic += xz[static_cast<std::size_t>(i)] * m.inverseXX[static_cast<std::size_t>(PackedIndex(i, j))] *
                   xz[static_cast<std::size_t>(j)];
  const double denominator = zz - quadratic;
  // A candidate spanned by the present columns, such as an outlier already added, has no variation
  // of its own and scores 0, so it cannot be chosen again. The negated comparisons also catch NaN.
  // Otherwise, with zu = 6, zz = 5 and quadratic = 1, the score is 6 / sqrt(4) = 3.
  if (!(zz > 0.0) || !(denominator > 0.0) || IsNegligible(denominator, zz)) return 0.0;
  return zu / std::sqrt(denominator);
}

// Scores each allowed kind at each included entry and reports the largest in absolute value.
// Returns 1 only if it exceeds the critical value; bestKind and bestEntry may be set even when the
// result is 0, and are left untouched if the residuals cannot be computed.
int ForwardAdditionPass(ArimaRun& run, OutlierSearch& search, const std::vector<double>& x, int pass,
                        std::int32_t& bestKind, std::int32_t& bestEntry) {
  BoxJenkinsModel& m = *run.model;
  const EntryRange& r = m.range;
  const bool show = search.print || search.trace;
  if (show) PrintOutput("\nForward Addition pass %d\n", pass);
  PassData data;
  if (!CurrentResiduals(run, x, data.residuals)) return 0;
  {
    std::vector<double> absolute(data.residuals.size());
    std::vector<const double*> work(data.residuals.size());
    // The scale of the innovations: a diffuse start has none.
    data.scale = MadScale(AtEntry(data.residuals, r), AtEntry(absolute, r), work.data(), InnovationEntries(m));
  }
  data.columns = static_cast<std::int32_t>(m.inputs.size());
  const std::size_t length = static_cast<std::size_t>(r.last - r.first + 1);
  // Work space shared by all candidates. Each replay rewrites z only from its own h on, so earlier
  // entries hold leftovers. The extra element keeps xz from being empty when there are no
  // regressors.
  std::vector<double> column(length, 0.0), z(length, 0.0), state(static_cast<std::size_t>(m.stateCount)),
      xz(static_cast<std::size_t>(data.columns) + 1);
  double* c = AtEntry(column, r);
  double* zt = AtEntry(z, r);
  // A level shift at h is the all -1 pattern plus a step from h on.
  if (search.ls) {
    data.ones.assign(length, 0.0);
    // A shift placed one entry past the end is -1 over the whole range. Filtering it once here
    // means that each level shift candidate needs only a replay from h on.
    DifferencedPattern(m, kColumnLS, r.last + 1, r.first, search.decay, c);
    ReplayFrom(m, c, r.first, AtEntry(data.ones, r), state.data());
  }
  const bool trace = search.trace != 0;
  if (trace) {
    PrintOutput("\nOutlier LM Statistics\n");
    PrintOutput("Period");
    // Only the selected kinds take a column: with AO and TC alone the headings stand at 14 and 24.
    // The rows below step by 10 in the same way.
    int column14 = 14;
    if (search.ao) { PrintOutput("%*tAO", column14); column14 += 10; }
    if (search.ls) { PrintOutput("%*tLS", column14); column14 += 10; }
    if (search.tc) PrintOutput("%*tTC", column14);
    PrintOutput("\n");
  }
  const CalendarScheme& calendar = WorkspaceCalendar();
  double best = 0.0;
  bestKind = 0;
  bestEntry = 0;
  // A zero scale would make the division below meaningless, so the raw scores are compared
  // instead.
  const double scale = data.scale > 0.0 ? data.scale : 1.0;
  for (std::int32_t h = r.first; h <= r.last; ++h) {
    if (!Included(r, h)) continue;
    double stats[3] = {0.0, 0.0, 0.0};
    // This order must follow the kind constants, because a kind is recovered as kColumnAO + k.
    const bool kinds[3] = {search.ao, search.ls, search.tc};
    for (int k = 0; k < 3; ++k) {
      if (!kinds[k]) continue;
      const std::int32_t kind = kColumnAO + k;
      // Seen over the range before differencing, a shift at the first entry is all zero, one at
      // the second is a pulse at the first, and one at the last is a constant plus a pulse there.
      // The last two are left to AO when it is searched.
      if (kind == kColumnLS && (h == r.first || (search.ao && (h == r.first + 1 || h == r.last)))) continue;
      // At the last entry a temporary change has only its initial 1 in the range, which is the
      // same as an additive outlier.
      if (kind == kColumnTC && search.ao && h == r.last) continue;
      double score = 0.0;
      if (kind == kColumnLS) {
        // The filter is linear, so the errors of the shift are those of the all -1 pattern plus
        // those of a step from h.
        DifferencedPattern(m, kStep, h, h, search.decay, c);
        ReplayFrom(m, c, h, zt, state.data());
        const double* o = AtEntry(data.ones, r);
        // Before h the step contributes nothing, so the stored errors are assigned, not added,
        // which also wipes out values left by an earlier candidate.
        for (std::int32_t t = r.first; t < h; ++t) zt[t] = o[t];
        for (std::int32_t t = h; t <= r.last; ++t) zt[t] += o[t];
        score = OutlierScore(m, data, zt, r.first, xz);
      } else {
        DifferencedPattern(m, kind, h, h, search.decay, c);
        ReplayFrom(m, c, h, zt, state.data());
        score = OutlierScore(m, data, zt, h, xz);
      }
      // The score was formed at unit variance; dividing by the robust scale puts it on the footing
      // of a t-statistic without letting the outliers still present inflate the scale. A score of
      // 7.2 with scale 2 gives 3.6.
      stats[k] = score / scale;
    }
    if (trace) {
      PrintOutput("%s", calendar.EntryToText(h, true).c_str());
      int col = 10;
      for (int k = 0; k < 3; ++k) {
        if (!kinds[k]) continue;
        PrintOutput("%*t%9.3lf%s", col, stats[k], std::fabs(stats[k]) > search.critical ? "*" : "");
        col += 10;
      }
      PrintOutput("\n");
    }
    // The comparison is strict, so a tie keeps the earlier entry and, within an entry, the order
    // AO, LS, TC. If all scores are 0, bestKind stays 0.
    for (int k = 0; k < 3; ++k)
      if (kinds[k] && std::fabs(stats[k]) > std::fabs(best)) {
        best = stats[k];
        bestKind = kColumnAO + k;
        bestEntry = h;
      }
  }
  if (trace) PrintOutput("\n");
  const bool add = bestKind != 0 && std::fabs(best) > search.critical;
  if (show && bestKind != 0) {
    const std::string label = OutlierLabel(bestKind, bestEntry);
    PrintOutput("Largest t-statistic is %s=%9.3lf %s%7.3lf in abs value\n", label.c_str(), best, add ? ">" : "<",
                search.critical);
  }
  return add ? 1 : 0;
}

std::int32_t OutlierCount(const BoxJenkinsModel& m) {
  std::int32_t count = 0;
  for (const BoxJenkinsInput& in : m.inputs) count += in.kind != kColumnInput ? 1 : 0;
  return count;
}

// Drops at most one outlier column, the least significant, and returns 1 if it did; the caller
// must then estimate again. Returns 0 when the residuals fail, when there are no outliers, or when
// the weakest one still exceeds the critical value.
int BackwardDeletionPass(ArimaRun& run, OutlierSearch& search, const std::vector<double>& x, int pass) {
  BoxJenkinsModel& m = *run.model;
  std::vector<double> e;
  if (!CurrentResiduals(run, x, e)) return 0;
  double rss = 0.0;
  for (const double v : e) rss += v * v;
  const double n = m.kalman.varianceCount;
  // This is a variance, the mean square of the unit-scale residuals, whereas the addition pass
  // scales by MadScale. The two passes can therefore give the same outlier different statistics.
  const double sigma = n > 0 ? rss / n : NAValue;
  std::int32_t worst = -1;
  double smallest = 0.0;
  for (std::size_t j = 0; j < m.inputs.size(); ++j) {
    // Ordinary regressors are not candidates for deletion, however small their t-statistics.
    if (m.inputs[j].kind == kColumnInput) continue;
    const double mjj = m.inverseXX[static_cast<std::size_t>(PackedIndex(static_cast<std::int32_t>(j), static_cast<std::int32_t>(j)))];
    // The coefficient and inverseXX both come from the CurrentResiduals call above, so they match
    // the present columns. A coefficient of 3 with mjj = 0.25 and sigma = 4 gives 3 / (0.5 * 2) =
    // 3.
    const double t = m.regression[j] / (std::sqrt(mjj) * std::sqrt(sigma));
    if (worst < 0 || std::fabs(t) < std::fabs(smallest)) {
      worst = static_cast<std::int32_t>(j);
      smallest = t;
    }
  }
  if (worst < 0) return 0;
  const bool show = search.print || search.trace;
  if (show) PrintOutput("\nBackwards Deletion Pass %d\n", pass);
  // An outlier exactly at the critical value is deleted, which agrees with the addition pass,
  // where equality is not enough to add one.
  if (std::fabs(smallest) > search.critical) {
    if (show)
      PrintOutput("No outliers to drop. Smallest t-statistic %9.3lf >%7.3lf in abs value\n", smallest, search.critical);
    return 0;
  }
  if (show) PrintOutput("Deleting %s with t-statistic %9.3lf\n", m.inputs[static_cast<std::size_t>(worst)].label.c_str(), smallest);
  // Later columns move down one place while regression and inverseXX keep the old positions, so
  // these must not be paired with inputs again before the model is re-estimated.
  m.inputs.erase(m.inputs.begin() + worst);
  return 1;
}

}  // namespace

std::string OutlierLabel(std::int32_t kind, std::int32_t entry) {
  const std::string date = WorkspaceCalendar().EntryToText(entry, true);
  return std::string(kKindNames[kind]) + "(" + date + ")";
}

void MakeOutlierPattern(const BoxJenkinsModel& m, double* out, std::int32_t kind, std::int32_t h, double decay) {
  for (std::int32_t t = m.lo - m.differenceSpan; t <= m.hi; ++t) out[t] = PatternValue(kind, h, t, decay);
}

// Builds the pattern with its pre-sample entries, differences it unless the filter does so itself,
// and appends it as a regressor. Its coefficient is unknown until the next estimation.
void AddOutlierRegressor(BoxJenkinsModel& m, std::int32_t kind, std::int32_t entry, double decay) {
  const std::int32_t from = m.lo - m.differenceSpan;
  std::vector<double> pattern(static_cast<std::size_t>(m.hi - from + 1));
  MakeOutlierPattern(m, pattern.data() - from, kind, entry, decay);
  BoxJenkinsInput in;
  in.kind = kind;
  in.entry = entry;
  in.label = OutlierLabel(kind, entry);
  in.numerator.lags = {0};
  in.numerator.weights = {0.0};
  in.data.assign(static_cast<std::size_t>(m.hi - m.lo + 1), 0.0);
  SampleRange r;
  r.first = m.lo;
  r.last = m.hi;
  // A list with a single lag is taken as no differencing, and the pattern is then copied with its
  // extra leading entries dropped. With m.lo = 13 and a span of 12, pattern[0] is entry 1 and
  // data[0] is entry 13.
  if (m.difference.lags.size() > 1 && !m.differenceInState) {
    ApplyLagPolynomial(pattern.data() - from, in.data.data() - m.lo, r, m.difference, &WorkspaceCalendar());
  } else {
    for (std::int32_t t = m.lo; t <= m.hi; ++t) in.data[static_cast<std::size_t>(t - m.lo)] = pattern[static_cast<std::size_t>(t - from)];
  }
  // OutlierScore and GlsCovariance read gls by entry from m.lo, so it must be as long as data; the
  // zeros are only a start for the GLS step.
  in.gls.assign(in.data.size(), 0.0);
  m.inputs.push_back(in);
}

// Gives the value by which a column's coefficient is multiplied in levels, without differencing. A
// row outside the inputs counts as 0.
double OutlierEffect(const BoxJenkinsModel& m, std::int32_t row, std::int32_t entry, double decay) {
  if (row < 0 || row >= static_cast<std::int32_t>(m.inputs.size())) return 0.0;
  const BoxJenkinsInput& in = m.inputs[static_cast<std::size_t>(row)];
  switch (in.kind) {
    case kColumnAO: return entry == in.entry ? 1.0 : 0.0;
    // Uses 0 then 1, not the -1 then 0 of the regressor, so the effect is measured from the level
    // before the shift; the coefficient is the same either way.
    case kColumnLS: return entry >= in.entry ? 1.0 : 0.0;
    case kColumnTC: return entry >= in.entry ? std::pow(decay, entry - in.entry) : 0.0;
    default: break;
  }
  const std::int32_t at = entry - in.levelsFirst;
  if (at < 0 || at >= static_cast<std::int32_t>(in.levels.size())) return NAValue;
  return in.levels[static_cast<std::size_t>(at)];
}

// Alternates a pass with a full re-estimation, because each added or dropped column changes the
// other statistics. Additions are finished before deletions start and are not resumed afterwards.
void SearchOutliers(ArimaRun& run, OutlierSearch& search, std::vector<double>& x) {
  BoxJenkinsModel& m = *run.model;
  int pass = 1;
  while (OutlierCount(m) < kOutlierLimit) {
    std::int32_t kind = 0, entry = 0;
    if (!ForwardAdditionPass(run, search, x, pass, kind, entry)) break;
    AddOutlierRegressor(m, kind, entry, search.decay);
    ++pass;
    m.finalPass = 0;
    RunArimaMethod(run, search.method, search.iterations, search.settings, x, nullptr, true);
  }
  // No limit is needed here: each successful pass removes one column, and the pass returns 0 once
  // no outliers remain.
  for (int back = 1;; ++back) {
    if (!BackwardDeletionPass(run, search, x, back)) break;
    m.finalPass = 0;
    RunArimaMethod(run, search.method, search.iterations, search.settings, x, nullptr, true);
  }
}

// Puts regression coefficients before the x parameters, the same order as the rows of
// GlsCovariance, so the two can be read side by side.
void OrderRegressionFirst(const BoxJenkinsModel& m, const std::vector<double>& x, std::vector<double>& coefficients,
                          std::vector<std::string>& labels) {
  coefficients.clear();
  labels.clear();
  for (std::size_t i = 0; i < m.inputs.size(); ++i) {
    coefficients.push_back(m.regression.size() > i ? m.regression[i] : NAValue);
    labels.push_back(m.inputs[i].label);
  }
  coefficients.insert(coefficients.end(), x.begin(), x.end());
  labels.insert(labels.end(), m.labels.begin(), m.labels.end());
}

namespace {

// A denominator moves its own columns while their coefficients stay: its
// derivative series is minus those coefficients times the columns'
// filtered derivatives. (The concentrated derivative would be orthogonal
// to the columns, leaving their variances as if the denominator were
// known.) The filter of the last GLS step at x is reused.
void TransferDerivatives(BoxJenkinsModel& m, const std::vector<double>& x,
                         std::vector<std::vector<double>>& derivatives) {
  // Increment of a one-sided numerical derivative. Within this function it hides the pattern kind
  // of the same name.
  constexpr double kStep = 1e-6;
  const EntryRange& r = m.range;
  std::vector<double> moved(x), column(m.w.size());
  // The denominator coefficients follow the ARMA parameters in x, group by group in the order of
  // glsTransfers, so the index runs on across groups.
  std::size_t at = static_cast<std::size_t>(m.ArmaCount());
  for (std::size_t g = 0; g < m.glsTransfers.size(); ++g) {
    const std::size_t lags = m.glsTransfers[g].denominator.lags.size();
    for (std::size_t j = 0; j < lags; ++j, ++at) {
      std::vector<double>& d = derivatives[at];
      // Replaces what ArimaDerivatives stored. If the moved parameters are rejected below, the
      // series stays zero.
      std::fill(d.begin(), d.end(), 0.0);
      moved[at] = x[at] + kStep;
      const bool ok = ApplyArimaParameters(m, moved.data()) != 0;
      // Restored at once so that the next turn moves one coefficient only; the model itself keeps
      // the moved parameters for the filtering below.
      moved[at] = x[at];
      for (std::size_t i = 0; ok && i < m.inputs.size(); ++i) {
        BoxJenkinsInput& in = m.inputs[i];
        if (in.transferGroup != static_cast<std::int32_t>(g)) continue;
        StandardisedColumn(m, in.data.data() - m.lo, column.data() - m.lo);
        // The columns filtered at the unmoved x, left by the GLS step; that step must come first.
        // With b = 2 and a change of 0.000003, the derivative entry is -2 * 3 = -6.
        const double* before = in.gls.data() - m.lo;
        const double b = m.regression.size() > i ? m.regression[i] : 0.0;
        for (std::int32_t t = r.first; t <= r.last; ++t)
          d[static_cast<std::size_t>(t - r.first)] -= b * (column[static_cast<std::size_t>(t - m.lo)] - before[t]) / kStep;
      }
    }
  }
  ApplyArimaParameters(m, x.data());
}

}  // namespace

// Returns the packed inverse of the cross-products of all derivative series, regressors first and
// then x. No residual variance is multiplied in here.
std::vector<double> GlsCovariance(ArimaRun& run, const std::vector<double>& x) {
  BoxJenkinsModel& m = *run.model;
  const auto K = static_cast<std::int32_t>(m.inputs.size());
  const auto a = static_cast<std::int32_t>(x.size());
  const std::int32_t n = K + a;
  std::vector<std::vector<double>> derivatives(static_cast<std::size_t>(a));
  if (a > 0) ArimaDerivatives(run, x.data(), derivatives);
  const EntryRange& r = m.range;
  // Leaves the columns' standardised errors of the final parameters.
  std::vector<double> e(static_cast<std::size_t>(r.last - r.first + 1));
  GLSRegressionStep(m, x.data(), e.data() - r.first);
  if (!m.glsTransfers.empty()) TransferDerivatives(m, x, derivatives);
  // The two kinds of series start at different entries, m.lo and r.first; shifting each base lets
  // one loop index both by entry.
  auto series = [&](std::int32_t i) -> const double* {
    if (i < K) return m.inputs[static_cast<std::size_t>(i)].gls.data() - m.lo;
    return derivatives[static_cast<std::size_t>(i - K)].data() - r.first;
  };
  // A residual falls by the column's value as its coefficient rises, so the regressors need a
  // minus to match the derivatives in x. Only the cross terms between the two groups are affected.
  auto sign = [&](std::int32_t i) { return i < K ? -1.0 : 1.0; };
  // With no parameters at all one zero element is still allocated, and that is what is returned.
  std::vector<double> xx(static_cast<std::size_t>(PackedSize(n > 0 ? n : 1)), 0.0);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      const double* si = series(i);
      const double* sj = series(j);
      double s = 0.0;
      for (std::int32_t t = r.first; t <= r.last; ++t) s += si[t] * sj[t];
      xx[static_cast<std::size_t>(PackedIndex(i, j))] = s * sign(i) * sign(j);
    }
  if (n > 0) SymPackedFactor(xx.data(), n, kPackedInverse, nullptr, nullptr);
  return xx;
}
