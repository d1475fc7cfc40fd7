// What BOXJENK leaves besides the report: the fitted model as an equation
// (DEF), its mean part (MEA), the total of the regression effects (ADJ)
// and the derivative series (DER).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/output/last_regression.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/boxjenk_setup.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/term_list.h"

namespace {

// Dense polynomials in L, index = lag.
using Dense = std::vector<double>;

// Convolves the coefficients: (1 - 0.5L)(1 - L) gives {1, -1.5, 0.5}. An empty operand gives an
// empty result, which also keeps the unsigned size below from wrapping.
Dense Multiply(const Dense& a, const Dense& b) {
  if (a.empty() || b.empty()) return {};
  Dense out(a.size() + b.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) out[i + j] += a[i] * b[j];
  return out;
}

// 1 + sum of the terms (their own signs).
Dense OnePlus(const LagList& list) {
  Dense out(static_cast<std::size_t>(std::max(0, list.highestLag)) + 1, 0.0);
  out[0] = 1.0;
  // Lag 0 is skipped because the leading 1 already stands for it; repeated lags add up. highestLag
  // must cover each lag in the list, since it alone sets the size.
  for (std::size_t j = 0; j < list.lags.size(); ++j)
    if (list.lags[j] > 0) out[static_cast<std::size_t>(list.lags[j])] += list.weights[j];
  return out;
}

// Unlike OnePlus, takes lag 0 from the list itself, so an empty list with no positive highestLag
// gives the zero polynomial {0}.
Dense FromList(const LagList& list) {
  Dense out(static_cast<std::size_t>(std::max(0, list.highestLag)) + 1, 0.0);
  for (std::size_t j = 0; j < list.lags.size(); ++j) out[static_cast<std::size_t>(list.lags[j])] += list.weights[j];
  return out;
}

// 1 - sum delta_j L^j of a transfer input.
Dense Denominator(const BoxJenkinsInput& in) {
  // Works on a copy, because OnePlus adds the weights as they stand: a delta of 0.6 at lag 1 must
  // arrive as -0.6 to give 1 - 0.6L.
  LagList negated = in.denominator;
  for (double& v : negated.weights) v = -v;
  return OnePlus(negated);
}

// Terms coefficient x series{offset + lag} for the lags from `from` on.
void AddDense(TermList& list, SERIES* series, std::int32_t offset, const Dense& p, std::size_t from, double scale) {
  for (std::size_t lag = from; lag < p.size(); ++lag)
    if (p[lag] != 0.0) list.AddTerm(scale * p[lag], series, offset + static_cast<std::int32_t>(lag));
}

// Common end of both equations: stores the terms, then sets the fields on the equation that
// StoreInEquation returns. The linked formula is regenerated after those are in place.
void Finish(EQUATION* equation, TermList& list, const ArimaEquationParts& parts, const EntryRange& range) {
  list.dependent = parts.dependent;
  list.variance = parts.variance;
  EQUATION* e = list.StoreInEquation(equation, true);
  e->dependent = parts.dependent;
  e->identity = 0;
  e->variance = parts.variance;
  if (e->series && parts.residuals) {
    // Clears the whole series first, so entries outside the estimation range read as missing and
    // not as values of an earlier fit.
    e->series->FillWithMissing();
    auto* out = reinterpret_cast<double*>(e->series->PrepareForWrite({range.first, range.last}));
    for (std::int32_t t = range.first; t <= range.last; ++t) out[t] = parts.residuals[t];
  }
  e->RegenerateLinkedFrml();
  SaveLastCoefficients(*e);
}

}  // namespace

// Expands the model into one linear equation with the dependent variable at lag 0 alone on the
// left; everything else moves to the right. Does nothing without a target equation.
void StoreArimaEquation(const BoxJenkinsModel& m, const ArimaEquationParts& parts, EQUATION* equation) {
  if (!equation) return;
  SERIES* constantSeries = SeriesByNumber(0);
  SERIES* maSeries = SeriesByNumber(kMovingAverageSeries);
  if (!constantSeries || !maSeries) RaiseError(501);
  // A transfer input with a denominator: the whole model is multiplied by
  // the denominators so that every term has finitely many lags.
  Dense denominators{1.0};
  for (const BoxJenkinsInput& in : m.inputs)
    if (!in.denominator.lags.empty()) denominators = Multiply(denominators, Denominator(in));
  const Dense ar = OnePlus(m.arProduct);
  // Without differencing the factor must be the polynomial 1; the empty list itself would turn
  // into {0} and wipe out the autoregressive part.
  const Dense arDifference = Multiply(ar, FromList(m.difference.lags.empty() ? LagList{{0}, {1.0}, 0, 0} : m.difference));
  TermList list;
  list.Init(nullptr);
  const Dense left = Multiply(denominators, arDifference);
  // Starts at lag 1 and changes sign, as these terms cross to the right. {1, -1.5, 0.5} becomes
  // 1.5 on the first lag and -0.5 on the second.
  AddDense(list, parts.dependent, 0, left, 1, -1.0);
  if (parts.hasConstant) {
    // Lags leave a constant unchanged, so each polynomial reduces to the sum of its coefficients.
    // A constant of 10 with 1 - 0.5L and 1 - 0.6L gives 10 * 0.5 * 0.4 = 2. The differencing is
    // left out because the constant belongs to the differenced series.
    const Dense c = Multiply(denominators, ar);
    double total = 0.0;
    for (const double v : c) total += v;
    list.AddTerm(parts.constant * total, constantSeries, 0);
  }
  const Dense ma = Multiply(denominators, OnePlus(m.maProduct));
  // Lag 0 is omitted because the current shock is the equation's own residual.
  AddDense(list, maSeries, 0, ma, 1, 1.0);
  for (const BoxJenkinsInput& in : m.inputs) {
    if (!in.series) continue;
    // Inputs of a model carried in levels (the state form) take the differencing too.
    Dense factor = m.differenceInputs || m.differenceInState ? arDifference : ar;
    // The input's own denominator cancels against the common multiplier, leaving only the others.
    // The test compares addresses, so both loops must go over references to m.inputs, not copies.
    for (const BoxJenkinsInput& other : m.inputs)
      if (&other != &in && !other.denominator.lags.empty()) factor = Multiply(factor, Denominator(other));
    // Lags add: a numerator lag of 1, a shift of 2 and a factor lag of 1 give a term at lag 4.
    for (std::size_t k = 0; k < in.numerator.lags.size(); ++k)
      AddDense(list, in.series, in.numerator.lags[k] + in.shift, factor, 0, in.numerator.weights[k]);
  }
  Finish(equation, list, parts, m.range);
}

// Keeps only the constant and the input terms, with no lags of the dependent variable and no
// moving average part.
void StoreArimaMeanEquation(const BoxJenkinsModel& m, const ArimaEquationParts& parts, EQUATION* equation) {
  if (!equation) return;
  SERIES* constantSeries = SeriesByNumber(0);
  if (!constantSeries) RaiseError(501);
  TermList list;
  list.Init(nullptr);
  if (parts.hasConstant) list.AddTerm(parts.constant, constantSeries, 0);
  for (const BoxJenkinsInput& in : m.inputs) {
    if (!in.series) continue;
    for (std::size_t k = 0; k < in.numerator.lags.size(); ++k)
      list.AddTerm(in.numerator.weights[k], in.series, in.numerator.lags[k] + in.shift);
  }
  // A copy without residuals keeps Finish from writing the ARIMA residuals into this equation's
  // series.
  ArimaEquationParts noResiduals = parts;
  noResiduals.residuals = nullptr;
  Finish(equation, list, noResiduals, m.range);
}

// Collects the constant and residuals, writes the equations from a temporary set of inputs, then
// restores the model before the adjustment and derivative series. That order matters because the
// later parts again pair inputs with regression by position.
void FinishBoxjenkOutputs(const BoxjenkFinish& f) {
  BoxJenkinsModel& m = *f.model;
  ArimaEquationParts parts;
  parts.dependent = f.dependent;
  parts.residuals = f.residuals;
  parts.variance = f.variance;
  if (f.glsPath) {
    // The constant is a regression column there.
    for (std::size_t i = 0; i < m.inputs.size(); ++i)
      if (m.inputs[i].series == SeriesByNumber(0)) {
        parts.hasConstant = true;
        parts.constant = m.regression.empty() ? 0.0 : m.regression[i];
      }
  } else if (f.demean) {
    parts.hasConstant = true;
    parts.constant = f.mean;
  } else if (m.hasConstant) {
    parts.hasConstant = true;
    parts.constant = m.mu;
  }
  // On the GLS path the regression columns carry their coefficients as
  // the numerators of plain regressors; the constant goes separately.
  std::vector<BoxJenkinsInput> kept;
  if (f.glsPath) {
    // Saved in full because the list is rebuilt below with some columns dropped and others merged.
    kept = m.inputs;
    std::vector<BoxJenkinsInput> inputs;
    // A filtered transfer's columns go back together as one input over its
    // denominator.
    std::vector<BoxJenkinsInput> transfers(m.glsTransfers.size());
    for (std::size_t k = 0; k < m.glsTransfers.size(); ++k) {
      transfers[k].series = m.glsTransfers[k].series;
      transfers[k].denominator = m.glsTransfers[k].denominator;
      transfers[k].transfer = 1;
    }
    for (std::size_t i = 0; i < m.inputs.size(); ++i) {
      BoxJenkinsInput in = m.inputs[i];
      // The constant is already held in parts, and a column without a series cannot become an
      // equation term.
      if (!in.series || in.series == SeriesByNumber(0)) continue;
      const double coefficient = m.regression.empty() ? 0.0 : m.regression[i];
      // Each column of a group supplies one numerator term, its lag and its coefficient, so
      // columns at lags 0, 1 and 2 become one input with three numerator weights.
      if (in.transferGroup >= 0) {
        BoxJenkinsInput& t = transfers[static_cast<std::size_t>(in.transferGroup)];
        t.numerator.lags.push_back(in.lag);
        t.numerator.weights.push_back(coefficient);
        continue;
      }
      in.numerator.weights = {coefficient};
      in.shift = in.lag;
      inputs.push_back(in);
    }
    for (BoxJenkinsInput& t : transfers) {
      // The numerator lags were appended by hand, so the recorded extremes have to be brought up
      // to date.
      RecordLagExtremes(t.numerator);
      inputs.push_back(t);
    }
    // From here until the inputs are restored, position i in inputs no longer corresponds to
    // regression[i].
    m.inputs = inputs;
  }
  if (OptionWritten(kBoxDefine)) StoreArimaEquation(m, parts, static_cast<EQUATION*>(OptionField(kBoxDefine)));
  if (OptionWritten(kBoxMean)) StoreArimaMeanEquation(m, parts, static_cast<EQUATION*>(OptionField(kBoxMean)));
  if (f.glsPath) m.inputs = kept;

  if (SERIES* adjust = OptionWritten(kBoxAdjust) ? OptionSeries(kBoxAdjust) : nullptr) {
    // Starts before the estimation range by the span of the differencing, as the adjustment is in
    // levels.
    const std::int32_t first = m.range.first - m.differenceSpan, last = m.range.last;
    adjust->FillWithMissing();
    auto* out = reinterpret_cast<double*>(adjust->PrepareForWrite({first, last}));
    for (std::int32_t t = first; t <= last; ++t) {
      double sum = 0.0;
      if (m.hasConstant) sum += m.mu;
      for (std::size_t i = 0; i < m.inputs.size(); ++i) {
        const BoxJenkinsInput& in = m.inputs[i];
        if (f.glsPath) {
          const double effect = OutlierEffect(m, static_cast<std::int32_t>(i), t, f.decay);
          sum += (m.regression.empty() ? 0.0 : m.regression[i]) * effect;
          continue;
        }
        // Off the GLS path each input's coefficients on its own values, a
        // transfer input's filtered by its denominator.
        const bool filtered = !in.denominator.lags.empty();
        for (std::size_t k = 0; k < in.numerator.lags.size(); ++k) {
          // The two sources have different origins: filtered values count from m.lo and still need
          // the shift, while levels count from levelsFirst. At t = 20 with lag 2 and levelsFirst =
          // 5, the unfiltered index is 13.
          const std::int32_t at = filtered ? t - in.numerator.lags[k] - in.shift - m.lo
                                           : t - in.numerator.lags[k] - in.levelsFirst;
          const std::vector<double>& values = filtered ? in.filtered : in.levels;
          const double v = at >= 0 && at < static_cast<std::int32_t>(values.size()) ? values[static_cast<std::size_t>(at)] : NAValue;
          // One missing value makes the total for this entry missing, and later inputs cannot
          // bring it back.
          sum = IsNA(v) || IsNA(sum) ? NAValue : sum + in.numerator.weights[k] * v;
        }
      }
      out[t] = sum;
    }
  }

  if (OptionWritten(kBoxDerives) && f.method == kArimaGauss) {
    auto* vector = static_cast<MATRIX*>(OptionField(kBoxDerives));
    const auto n = static_cast<std::int32_t>(f.x->size());
    if (vector && n > 0) {
      std::vector<std::vector<double>> derivatives(static_cast<std::size_t>(n));
      ArimaDerivatives(*f.run, f.x->data(), derivatives);
      // The vector is given its n elements before they are fetched; VectorElement counts from 1,
      // hence the i + 1 below.
      vector->Dimension(n, 1);
      for (std::int32_t i = 0; i < n; ++i) {
        // The elements are the series themselves.
        auto* target = static_cast<SERIES*>(vector->VectorElement(i + 1));
        if (!target) continue;
        target->FillWithMissing();
        auto* out = reinterpret_cast<double*>(target->PrepareForWrite({m.range.first, m.range.last}));
        const std::vector<double>& d = derivatives[static_cast<std::size_t>(i)];
        // The target is indexed by entry, the derivative vector from 0 at range.first.
        for (std::int32_t t = m.range.first; t <= m.range.last; ++t) out[t] = d[static_cast<std::size_t>(t - m.range.first)];
      }
    }
  }
}
