#include "estimation/ldv/choice_models.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/distributions/logistic.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/special/normal_distribution.h"

namespace {

double Signed(double y, double v) { return y != 0.0 ? v : -v; }

// Binary probit.
double ProbitLoglik(double t, double y, LdvWork& w) { return w.weight * LogNormalCdf(Signed(y, t)); }

void ProbitDerivs(double t, double y, LdvWork& w, double* out) {
  double lambda, slope;
  MillsRatio(Signed(y, t), &lambda, &slope);
  const double s = Signed(y, lambda);
  out[0] = w.weight * s;
  AccumulateIndexTerms(w, s, -slope);
}

double ProbitResidual(double t, double y, LdvWork&) { return y - NormalCdf(t); }

// Binary logit.
double LogitLoglik(double t, double y, LdvWork& w) { return w.weight * LogLogisticCdf(Signed(y, t)); }

void LogitDerivs(double t, double y, LdvWork& w, double* out) {
  const double p = LogisticCdf(Signed(y, t));
  const double s = Signed(y, 1.0 - p);
  out[0] = w.weight * s;
  AccumulateIndexTerms(w, s, p * (1.0 - p));
}

double LogitResidual(double t, double y, LdvWork&) { return y - LogisticCdf(t); }

// Binary extreme value: P(y = 1) = 1 - exp(-exp(t)).
double ExtremeValueLoglik(double t, double y, LdvWork& w) {
  const double d = std::exp(t);
  if (y == 0.0) return -w.weight * d;
  // log(1 - exp(-d)) tends to log d = t as d vanishes.
  return w.weight * (d == 0.0 ? t : std::log(-std::expm1(-d)));
}

void ExtremeValueDerivs(double t, double y, LdvWork& w, double* out) {
  const double d = std::exp(t);
  double s, h;
  if (y != 0.0) {
    // g = e d / (1 - e) with e = exp(-d), written as d / (exp(d) - 1).
    const double g = d == 0.0 ? 1.0 : d / std::expm1(d);
    s = g;
    h = (d - 1.0) * g + g * g;
  } else {
    s = -d;
    h = d;
  }
  out[0] = w.weight * s;
  AccumulateIndexTerms(w, s, h);
}

double ExtremeValueResidual(double t, double y, LdvWork&) { return y + std::expm1(-std::exp(t)); }

// Poisson.
double PoissonLoglik(double t, double y, LdvWork& w) { return w.weight * (y * t - std::exp(t)); }

void PoissonDerivs(double t, double y, LdvWork& w, double* out) {
  const double mu = std::exp(t);
  const double s = y - mu;
  out[0] = w.weight * s;
  AccumulateIndexTerms(w, s, mu);
}

double PoissonResidual(double t, double y, LdvWork&) { return y - std::exp(t); }

// Ordered models: the distribution's CDF F, survival 1 - F, density f
// and its slope f' at u, each computed without cancellation.
struct CdfPoint {
  double cdf, survival, density, slope;
};

CdfPoint Evaluate(ChoiceDistribution d, double u) {
  switch (d) {
    case ChoiceDistribution::kProbit: {
      double cdf, tail;
      NormalCdfPair(u, &cdf, &tail);
      const double f = NormalDensity(u);
      return u >= 0.0 ? CdfPoint{cdf, tail, f, -u * f} : CdfPoint{cdf, 1.0 - cdf, f, -u * f};
    }
    case ChoiceDistribution::kLogit: {
      const double F = LogisticCdf(u), S = LogisticCdf(-u);
      return {F, S, F * S, F * S * (S - F)};
    }
    case ChoiceDistribution::kExtremeValue:
    default: {
      const double e = std::exp(u);
      const double S = std::exp(-e);
      return {-std::expm1(-e), S, e * S, e * S * (1.0 - e)};
    }
  }
}

// P(y) = F(c_upper - t) - F(c_lower - t), the densities f and slopes f' at
// both bounds (0 at an open one).
struct OrderedTerms {
  double P, fu, fl, su, sl;
};

// NA bounds stand for minus and plus infinity.
OrderedTerms OrderedProbability(ChoiceDistribution d, double t, const LdvWork& w, std::int32_t y) {
  const double lowerCut = w.cuts[static_cast<std::size_t>(y)];
  const double upperCut = w.cuts[static_cast<std::size_t>(y) + 1];
  CdfPoint lo{0.0, 1.0, 0.0, 0.0}, hi{1.0, 0.0, 0.0, 0.0};
  if (!IsNA(lowerCut)) lo = Evaluate(d, lowerCut - t);
  if (!IsNA(upperCut)) hi = Evaluate(d, upperCut - t);
  // Difference of the smaller pair, so that far tails keep their digits.
  const double P = lo.cdf < 0.5 ? hi.cdf - lo.cdf : lo.survival - hi.survival;
  return {P, hi.density, lo.density, hi.slope, lo.slope};
}

void LoadCutPoints(double, std::int32_t, const double* parameters, LdvWork& w) {
  const std::int32_t J = w.categories;
  w.cuts[0] = NAValue;
  for (std::int32_t j = 1; j < J; ++j) w.cuts[static_cast<std::size_t>(j)] = parameters[w.k + j - 1];
  w.cuts[static_cast<std::size_t>(J)] = NAValue;
}

template <ChoiceDistribution D>
double OrderedLoglik(double t, double y, LdvWork& w) {
  const OrderedTerms o = OrderedProbability(D, t, w, static_cast<std::int32_t>(y));
  return o.P > 0.0 ? w.weight * std::log(o.P) : NAValue;
}

// The score row of category cat: d log P over the coefficients, then the
// cut points (c_m in slot k + m - 1, m = 1 .. J-1).
void OrderedScoreRow(const LdvWork& w, std::int32_t cat, const OrderedTerms& o, double* row) {
  const double D0 = -(o.fu - o.fl) / o.P;
  const double* xr = w.Regressors(w.current);
  for (std::int32_t j = 0; j < w.k; ++j) row[j] = D0 * xr[j];
  for (std::int32_t j = w.k; j < w.n; ++j) row[j] = 0.0;
  if (cat + 1 <= w.categories - 1) row[w.k + cat] = o.fu / o.P;
  if (cat >= 1) row[w.k + cat - 1] = -o.fl / o.P;
}

template <ChoiceDistribution D>
void OrderedDerivs(double t, double y, LdvWork& w, double* out) {
  const auto cat = static_cast<std::int32_t>(y);
  const OrderedTerms o = OrderedProbability(D, t, w, cat);
  out[0] = -(o.fu - o.fl) / o.P;
  OrderedScoreRow(w, cat, o, w.row.data());
  AccumulateScoreRow(w, w.row.data(), w.weight);
}

// Minus the Hessian of log P is s s' - (second derivatives of P) / P, with
// s the score row; P's second derivatives are (f'_u - f'_l) x x' among the
// coefficients, -f'_u x and f'_l x between them and c_upper and c_lower,
// and f'_u and -f'_l on those cut points' own diagonal.
template <ChoiceDistribution D>
void OrderedHessian(const double* parameters, LdvWork& w, double* out) {
  const std::int32_t k = w.k;
  std::fill(out, out + PackedSize(w.n), 0.0);
  double* row = w.row.data();
  for (std::int32_t r = 0; r < w.Rows(); ++r) {
    w.current = r;
    const double* xr = w.Regressors(r);
    double t = 0.0;
    for (std::int32_t j = 0; j < k; ++j) t += xr[j] * parameters[j];
    LoadCutPoints(t, r, parameters, w);
    const auto cat = static_cast<std::int32_t>(w.y[static_cast<std::size_t>(r)]);
    const OrderedTerms o = OrderedProbability(D, t, w, cat);
    const double wt = w.WeightOf(r);
    OrderedScoreRow(w, cat, o, row);
    SymPackedAddScaledOuter(out, row, wt, w.n);
    const double c = wt / o.P;
    SymPackedAddScaledOuter(out, xr, -c * (o.su - o.sl), k);
    if (cat + 1 <= w.categories - 1) {
      double* upper = out + PackedRow(k + cat);
      for (std::int32_t j = 0; j < k; ++j) upper[j] += c * o.su * xr[j];
      upper[k + cat] -= c * o.su;
    }
    if (cat >= 1) {
      double* lower = out + PackedRow(k + cat - 1);
      for (std::int32_t j = 0; j < k; ++j) lower[j] -= c * o.sl * xr[j];
      lower[k + cat - 1] += c * o.sl;
    }
  }
}

// Multinomial logit: eta_0 = 0, eta_j = x'b_j; p_j (j = 0 .. J-1) the
// probabilities into w.probability. Returns log(sum of exp(eta_j - top)) +
// top, the log of the denominator.
double MultinomialProbabilities(const double* parameters, LdvWork& w, const double* xr) {
  const std::int32_t J = w.categories, k = w.k;
  double* eta = w.eta.data();
  double* p = w.probability.data();
  eta[0] = 0.0;
  double top = 0.0;
  for (std::int32_t j = 1; j < J; ++j) {
    const double* b = parameters + static_cast<std::size_t>(j - 1) * k;
    double e = 0.0;
    for (std::int32_t i = 0; i < k; ++i) e += xr[i] * b[i];
    eta[j] = e;
    top = std::max(top, e);
  }
  double total = 0.0;
  for (std::int32_t j = 0; j < J; ++j) total += (p[j] = std::exp(eta[j] - top));
  for (std::int32_t j = 0; j < J; ++j) p[j] /= total;
  return top + std::log(total);
}

double MultinomialLoop(const double* parameters, LdvWork& w, bool withDerivatives) {
  const std::int32_t J = w.categories, k = w.k;
  if (withDerivatives) {
    std::fill(w.state.gradient, w.state.gradient + w.n, 0.0);
    std::fill(w.state.invHessian, w.state.invHessian + PackedSize(w.n), 0.0);
  }
  const double* eta = w.eta.data();
  const double* p = w.probability.data();
  double sum = 0.0;
  for (std::int32_t r = 0; r < w.Rows(); ++r) {
    w.current = r;
    const double* xr = w.Regressors(r);
    const double logDenominator = MultinomialProbabilities(parameters, w, xr);
    const auto y = static_cast<std::int32_t>(w.y[static_cast<std::size_t>(r)]);
    const double weight = w.WeightOf(r);
    const double v = eta[y] - logDenominator;
    if (!std::isfinite(v)) return NAValue;
    sum += weight * v;
    if (!withDerivatives) continue;
    double* row = w.row.data();
    double factor = 0.0;
    for (std::int32_t j = 1; j < J; ++j) {
      factor = (y == j ? 1.0 : 0.0) - p[j];
      for (std::int32_t i = 0; i < k; ++i) row[static_cast<std::size_t>(j - 1) * k + i] = factor * xr[i];
    }
    w.generalized[w.entries[static_cast<std::size_t>(r)]] = factor;
    AccumulateScoreRow(w, row, weight);
  }
  return -sum;
}

// Minus the Hessian: the sum over rows of w (diag(p) - p p') (x) x x' over
// the categories 1 .. J-1, block (a, b) holding p_a (1{a = b} - p_b) x x'.
void MultinomialHessian(const double* parameters, LdvWork& w, double* out) {
  const std::int32_t J = w.categories, k = w.k;
  std::fill(out, out + PackedSize(w.n), 0.0);
  const double* p = w.probability.data();
  for (std::int32_t r = 0; r < w.Rows(); ++r) {
    const double* xr = w.Regressors(r);
    MultinomialProbabilities(parameters, w, xr);
    const double weight = w.WeightOf(r);
    for (std::int32_t a = 1; a < J; ++a) {
      for (std::int32_t i = 0; i < k; ++i) {
        double* line = out + PackedRow((a - 1) * k + i);
        for (std::int32_t b = 1; b <= a; ++b) {
          const double c = weight * p[a] * ((a == b ? 1.0 : 0.0) - p[b]) * xr[i];
          const std::int32_t last = b == a ? i : k - 1;
          for (std::int32_t l = 0; l <= last; ++l) line[(b - 1) * k + l] += c * xr[l];
        }
      }
    }
  }
}

// Conditional logit: one choice set at a time. Sums of exp(v - top) with
// the running maximum top, rescaled when it grows.
struct ChoiceSet {
  bool open = false;  // a set has started
  double id = 0.0;
  double top = 0.0;
  double S = 0.0;
  bool chosen = false;
  double chosenWeight = 0.0;
  std::int32_t firstRow = 0;
  std::int32_t chosenRow = 0;  // the last chosen entry's row
};

double ConditionalLoop(const double* parameters, LdvWork& w, bool withDerivatives) {
  const std::int32_t k = w.k;
  double* g = w.state.gradient;
  double* H = w.state.invHessian;
  if (withDerivatives) {
    std::fill(g, g + w.n, 0.0);
    std::fill(H, H + PackedSize(w.n), 0.0);
  }
  std::vector<double> mx(static_cast<std::size_t>(k)), A(static_cast<std::size_t>(PackedSize(k)));
  // Each row's index, for the generalized residuals once its set's sum is known.
  std::vector<double> index(withDerivatives ? static_cast<std::size_t>(w.Rows()) : 0);
  w.setsSeen = w.setsUsed = 0;
  w.setWeight = 0.0;
  double sum = 0.0;
  ChoiceSet set;
  // The set ending before row `end`: its terms, and with derivatives each
  // row's generalized residual, the derivative of the set's log likelihood
  // with respect to the row's index (chosen weight - c p with p the row's
  // probability and c the chosen weight of the set; 0 in a set without a
  // chosen entry), and the set's unweighted score sum of (1{chosen} - p) x
  // on its chosen row.
  auto close = [&](std::int32_t end) {
    if (!set.open) return;
    if (withDerivatives) {
      const double c = set.chosen ? set.chosenWeight : 0.0;
      if (w.keepScores)
        for (std::int32_t r = set.firstRow; r < end; ++r) std::fill(w.ScoreRow(r), w.ScoreRow(r) + w.n, 0.0);
      double* score = w.keepScores && set.chosen ? w.ScoreRow(set.chosenRow) : nullptr;
      for (std::int32_t r = set.firstRow; r < end; ++r) {
        const double p = std::exp(index[static_cast<std::size_t>(r)] - set.top) / set.S;
        const bool chosen = w.y[static_cast<std::size_t>(r)] != 0.0;
        w.generalized[w.entries[static_cast<std::size_t>(r)]] = (chosen ? w.WeightOf(r) : 0.0) - c * p;
        if (!score) continue;
        const double share = chosen && c != 0.0 ? w.WeightOf(r) / c : 0.0;
        const double* xr = w.Regressors(r);
        for (std::int32_t i = 0; i < k; ++i) score[i] += (share - p) * xr[i];
      }
    }
    if (!set.chosen) return;
    sum -= set.chosenWeight * (set.top + std::log(set.S));
    ++w.setsUsed;
    w.setWeight += set.chosenWeight;
    if (!withDerivatives) return;
    const double c = set.chosenWeight;
    for (std::int32_t i = 0; i < k; ++i) mx[static_cast<std::size_t>(i)] /= set.S;
    for (std::int32_t i = 0; i < k; ++i) g[i] += c * mx[static_cast<std::size_t>(i)];
    for (std::ptrdiff_t e = 0; e < PackedSize(k); ++e) H[e] += c * A[static_cast<std::size_t>(e)] / set.S;
    SymPackedAddScaledOuter(H, mx.data(), -c, k);
  };
  for (std::int32_t r = 0; r < w.Rows(); ++r) {
    w.current = r;
    const double id = w.sets[static_cast<std::size_t>(r)];
    if (!set.open || id != set.id) {
      close(r);
      set = ChoiceSet{true, id, 0.0, 0.0, false, 0.0, r, r};
      ++w.setsSeen;
      if (withDerivatives) {
        std::fill(mx.begin(), mx.end(), 0.0);
        std::fill(A.begin(), A.end(), 0.0);
      }
    }
    const double* xr = w.Regressors(r);
    double v = 0.0;
    for (std::int32_t i = 0; i < k; ++i) v += xr[i] * parameters[i];
    if (!std::isfinite(v)) return NAValue;
    if (withDerivatives) index[static_cast<std::size_t>(r)] = v;
    if (set.S == 0.0 || v > set.top) {
      const double scale = set.S == 0.0 ? 0.0 : std::exp(set.top - v);
      set.S *= scale;
      if (withDerivatives && scale != 1.0) {
        for (double& m : mx) m *= scale;
        for (double& a : A) a *= scale;
      }
      set.top = v;
    }
    const double e = std::exp(v - set.top);
    set.S += e;
    if (withDerivatives) {
      for (std::int32_t i = 0; i < k; ++i) mx[static_cast<std::size_t>(i)] += e * xr[i];
      SymPackedAddScaledOuter(A.data(), xr, e, k);
    }
    if (w.y[static_cast<std::size_t>(r)] != 0.0) {
      const double wt = w.WeightOf(r);
      sum += wt * v;
      set.chosen = true;
      set.chosenWeight = wt;
      set.chosenRow = r;
      if (withDerivatives)
        for (std::int32_t i = 0; i < k; ++i) g[i] -= wt * xr[i];
    }
  }
  close(w.Rows());
  return std::isfinite(sum) ? -sum : NAValue;
}

}  // namespace

double BinaryProbability(ChoiceDistribution d, double index) {
  switch (d) {
    case ChoiceDistribution::kProbit: return NormalCdf(index);
    case ChoiceDistribution::kLogit: return LogisticCdf(index);
    case ChoiceDistribution::kExtremeValue:
    default: return -std::expm1(-std::exp(index));
  }
}

void UseBinaryModel(LdvWork& w, ChoiceDistribution d) {
  w.loop = ObservationLoglik;
  w.adjust = nullptr;
  switch (d) {
    case ChoiceDistribution::kProbit:
      w.value = ProbitLoglik, w.derivatives = ProbitDerivs, w.residual = ProbitResidual;
      break;
    case ChoiceDistribution::kLogit:
      w.value = LogitLoglik, w.derivatives = LogitDerivs, w.residual = LogitResidual;
      break;
    case ChoiceDistribution::kExtremeValue:
      w.value = ExtremeValueLoglik, w.derivatives = ExtremeValueDerivs, w.residual = ExtremeValueResidual;
      break;
  }
}

void UsePoissonModel(LdvWork& w) {
  w.loop = ObservationLoglik;
  w.adjust = nullptr;
  w.value = PoissonLoglik, w.derivatives = PoissonDerivs, w.residual = PoissonResidual;
}

void UseOrderedModel(LdvWork& w, ChoiceDistribution d) {
  w.loop = ObservationLoglik;
  w.adjust = LoadCutPoints;
  w.residual = nullptr;
  w.cuts.assign(static_cast<std::size_t>(w.categories) + 1, NAValue);
  switch (d) {
    case ChoiceDistribution::kProbit:
      w.value = OrderedLoglik<ChoiceDistribution::kProbit>;
      w.derivatives = OrderedDerivs<ChoiceDistribution::kProbit>;
      w.hessian = OrderedHessian<ChoiceDistribution::kProbit>;
      break;
    case ChoiceDistribution::kLogit:
      w.value = OrderedLoglik<ChoiceDistribution::kLogit>;
      w.derivatives = OrderedDerivs<ChoiceDistribution::kLogit>;
      w.hessian = OrderedHessian<ChoiceDistribution::kLogit>;
      break;
    case ChoiceDistribution::kExtremeValue:
      w.value = OrderedLoglik<ChoiceDistribution::kExtremeValue>;
      w.derivatives = OrderedDerivs<ChoiceDistribution::kExtremeValue>;
      w.hessian = OrderedHessian<ChoiceDistribution::kExtremeValue>;
      break;
  }
}

void UseMultinomialLogit(LdvWork& w) {
  w.loop = MultinomialLoop;
  w.hessian = MultinomialHessian;
  w.eta.assign(static_cast<std::size_t>(w.categories), 0.0);
  w.probability.assign(static_cast<std::size_t>(w.categories), 0.0);
}

void UseConditionalLogit(LdvWork& w) { w.loop = ConditionalLoop; }
