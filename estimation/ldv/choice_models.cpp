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
  const double s = Signed(y, w.weight * lambda);
  out[0] = s;
  AccumulateIndexTerms(w, s, -w.weight * slope);
}

double ProbitResidual(double t, double y, LdvWork&) { return y - NormalCdf(t); }

// Binary logit.
double LogitLoglik(double t, double y, LdvWork& w) { return w.weight * LogLogisticCdf(Signed(y, t)); }

void LogitDerivs(double t, double y, LdvWork& w, double* out) {
  const double p = LogisticCdf(Signed(y, t));
  const double s = Signed(y, w.weight * (1.0 - p));
  out[0] = s;
  AccumulateIndexTerms(w, s, w.weight * p * (1.0 - p));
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
    s = w.weight * g;
    h = w.weight * ((d - 1.0) * g + g * g);
  } else {
    s = -w.weight * d;
    h = w.weight * d;
  }
  out[0] = s;
  AccumulateIndexTerms(w, s, h);
}

double ExtremeValueResidual(double t, double y, LdvWork&) { return y + std::expm1(-std::exp(t)); }

// Poisson.
double PoissonLoglik(double t, double y, LdvWork& w) { return w.weight * (y * t - std::exp(t)); }

void PoissonDerivs(double t, double y, LdvWork& w, double* out) {
  const double mu = std::exp(t);
  const double s = w.weight * (y - mu);
  out[0] = s;
  AccumulateIndexTerms(w, s, w.weight * mu);
}

double PoissonResidual(double t, double y, LdvWork&) { return y - std::exp(t); }

// Ordered models: the distribution's CDF F, survival 1 - F and density at
// u, each computed without cancellation.
struct CdfPoint {
  double cdf, survival, density;
};

CdfPoint Evaluate(ChoiceDistribution d, double u) {
  switch (d) {
    case ChoiceDistribution::kProbit: {
      double cdf, tail;
      NormalCdfPair(u, &cdf, &tail);
      return u >= 0.0 ? CdfPoint{cdf, tail, NormalDensity(u)} : CdfPoint{cdf, 1.0 - cdf, NormalDensity(u)};
    }
    case ChoiceDistribution::kLogit: {
      const double F = LogisticCdf(u), S = LogisticCdf(-u);
      return {F, S, F * S};
    }
    case ChoiceDistribution::kExtremeValue:
    default: {
      const double e = std::exp(u);
      const double S = std::exp(-e);
      return {-std::expm1(-e), S, e * S};
    }
  }
}

struct OrderedTerms {
  double P, fu, fl;
};

// P(y) = F(c_upper - t) - F(c_lower - t) and the two densities, NA bounds
// standing for minus and plus infinity.
OrderedTerms OrderedProbability(ChoiceDistribution d, double t, const LdvWork& w, std::int32_t y) {
  const double lowerCut = w.cuts[static_cast<std::size_t>(y)];
  const double upperCut = w.cuts[static_cast<std::size_t>(y) + 1];
  CdfPoint lo{0.0, 1.0, 0.0}, hi{1.0, 0.0, 0.0};
  if (!IsNA(lowerCut)) lo = Evaluate(d, lowerCut - t);
  if (!IsNA(upperCut)) hi = Evaluate(d, upperCut - t);
  // Difference of the smaller pair, so that far tails keep their digits.
  const double P = lo.cdf < 0.5 ? hi.cdf - lo.cdf : lo.survival - hi.survival;
  return {P, hi.density, lo.density};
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

template <ChoiceDistribution D>
void OrderedDerivs(double t, double y, LdvWork& w, double* out) {
  const auto cat = static_cast<std::int32_t>(y);
  const OrderedTerms o = OrderedProbability(D, t, w, cat);
  const double D0 = -(o.fu - o.fl) / o.P;
  out[0] = D0;
  double* row = w.row.data();
  const double* xr = w.Regressors(w.current);
  for (std::int32_t j = 0; j < w.k; ++j) row[j] = D0 * xr[j];
  for (std::int32_t j = w.k; j < w.n; ++j) row[j] = 0.0;
  // Slot of c_m is k + m - 1 for m = 1 .. J-1.
  if (cat + 1 <= w.categories - 1) row[w.k + cat] = o.fu / o.P;
  if (cat >= 1) row[w.k + cat - 1] = -o.fl / o.P;
  AccumulateScoreRow(w, row, w.weight);
}

// Multinomial logit.
double MultinomialLoop(const double* parameters, LdvWork& w, bool withDerivatives) {
  const std::int32_t J = w.categories, k = w.k;
  if (withDerivatives) {
    std::fill(w.state.gradient, w.state.gradient + w.n, 0.0);
    std::fill(w.state.invHessian, w.state.invHessian + PackedSize(w.n), 0.0);
  }
  double* eta = w.eta.data();
  double* p = w.probability.data();
  double sum = 0.0;
  for (std::int32_t r = 0; r < w.Rows(); ++r) {
    w.current = r;
    const double* xr = w.Regressors(r);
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
    const auto y = static_cast<std::int32_t>(w.y[static_cast<std::size_t>(r)]);
    const double weight = w.WeightOf(r);
    const double v = eta[y] - top - std::log(total);
    if (!std::isfinite(v)) return NAValue;
    sum += weight * v;
    if (!withDerivatives) continue;
    for (std::int32_t j = 0; j < J; ++j) p[j] /= total;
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

// Conditional logit: one choice set at a time. Sums of exp(v - top) with
// the running maximum top, rescaled when it grows.
struct ChoiceSet {
  bool open = false;  // a set has started
  double id = 0.0;
  double top = 0.0;
  double S = 0.0;
  bool chosen = false;
  double chosenWeight = 0.0;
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
  w.setsSeen = w.setsUsed = 0;
  w.setWeight = 0.0;
  double sum = 0.0;
  ChoiceSet set;
  auto close = [&]() {
    if (!set.open || !set.chosen) return;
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
      close();
      set = ChoiceSet{true, id, 0.0, 0.0, false, 0.0};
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
      if (withDerivatives)
        for (std::int32_t i = 0; i < k; ++i) g[i] -= wt * xr[i];
    }
  }
  close();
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
      break;
    case ChoiceDistribution::kLogit:
      w.value = OrderedLoglik<ChoiceDistribution::kLogit>;
      w.derivatives = OrderedDerivs<ChoiceDistribution::kLogit>;
      break;
    case ChoiceDistribution::kExtremeValue:
      w.value = OrderedLoglik<ChoiceDistribution::kExtremeValue>;
      w.derivatives = OrderedDerivs<ChoiceDistribution::kExtremeValue>;
      break;
  }
}

void UseMultinomialLogit(LdvWork& w) {
  w.loop = MultinomialLoop;
  w.eta.assign(static_cast<std::size_t>(w.categories), 0.0);
  w.probability.assign(static_cast<std::size_t>(w.categories), 0.0);
}

void UseConditionalLogit(LdvWork& w) { w.loop = ConditionalLoop; }
