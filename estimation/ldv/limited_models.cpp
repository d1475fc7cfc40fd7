/*
 * Supplies the per-row likelihood of the limited-dependent-variable models, with first and second
 * derivatives in the scaled index t = x'gamma and in theta. For each row the generic loop loads
 * theta and the limits, takes the value, and asks for derivatives only if that value is finite, so
 * the derivative code relies on theta > 0 and D > 0 having been checked. The derivative functions
 * reduce the row to five terms, which one shared routine spreads over gradient, curvature and
 * scores. After estimation the results are mapped back to beta and sigma.
 */
#include "estimation/ldv/limited_models.h"

#include <cmath>
#include <vector>

#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/special/normal_distribution.h"

namespace {

constexpr double kInvSqrt2Pi = 0.3989422804014327;

// The five derivative terms of one observation (unweighted).
struct LdvTerms {
  // First derivatives carry their own sign; the h terms are minus the second derivatives, so they
  // add directly to the curvature of minus the log likelihood.
  double st, htt, stheta, httheta, hthetatheta;
};

void AccumulateLdvDerivs(LdvWork& w, const LdvTerms& d) {
  const double wt = w.weight;
  const double* xr = w.Regressors(w.current);
  const std::int32_t k = w.k;
  double* g = w.state.gradient;
  double* H = w.state.invHessian;
  for (std::int32_t j = 0; j < k; ++j) g[j] -= wt * d.st * xr[j];
  SymPackedAddScaledOuter(H, xr, wt * d.htt, k);
  // With theta estimated, n = k + 1 and theta owns the last packed row; with theta fixed, n = k
  // and that row does not exist, so writing it would run past the arrays.
  if (!w.thetaFixed) {
    g[k] -= wt * d.stheta;
    double* thetaRow = H + PackedRow(k);
    for (std::int32_t j = 0; j < k; ++j) thetaRow[j] += wt * d.httheta * xr[j];
    thetaRow[k] += wt * d.hthetatheta;
  }
  if (w.keepScores) {
    double* score = w.ScoreRow(w.current);
    // Scores stay unweighted because the robust covariance applies the row weights itself.
    for (std::int32_t j = 0; j < k; ++j) score[j] = d.st * xr[j];
    if (!w.thetaFixed) score[k] = d.stheta;
  }
}

void LoadLdvLimits(double, std::int32_t row, const double* parameters, LdvWork& w) {
  // A fixed theta keeps the value already in the record; a free one follows the parameters at each
  // evaluation, line-search trials included.
  if (!w.thetaFixed) w.theta = parameters[w.k];
  w.upperLimit = w.upper.empty() ? NAValue : w.upper[static_cast<std::size_t>(row)];
  w.lowerLimit = w.lower.empty() ? NAValue : w.lower[static_cast<std::size_t>(row)];
}

// The log of theta phi(theta y - t), the density of y itself. With theta = 0.5, y = 3 and t = 1,
// sigma is 2, the mean is t / theta = 2 and z = 0.5.
double LogDensity(double theta, double y, double t) {
  const double z = theta * y - t;
  return std::log(theta * kInvSqrt2Pi) - 0.5 * z * z;
}

LdvTerms DensityTerms(double theta, double y, double t) {
  const double z = theta * y - t;
  return {z, 1.0, 1.0 / theta - z * y, -y, 1.0 / (theta * theta) + y * y};
}

// Which limit a censored observation sits at: 2 upper, 1 lower, 0 none.
int CensoredAt(const LdvWork& w, double y) {
  // The comparison is exact, so a censored y must hold the very value of its limit. The upper
  // limit wins if both are equal to y.
  if ((w.censoring & kLimitUpper) && !IsNA(w.upperLimit) && y == w.upperLimit) return 2;
  if ((w.censoring & kLimitLower) && !IsNA(w.lowerLimit) && y == w.lowerLimit) return 1;
  return 0;
}

double CensoredLoglik(double t, double y, LdvWork& w) {
  // The negated test also rejects a NaN theta, which theta <= 0 would let through.
  if (!(w.theta > 0.0)) return NAValue;
  switch (CensoredAt(w, y)) {
    // The mass beyond the upper limit, 1 - Phi(theta U - t), is written by symmetry as Phi(t -
    // theta U), which keeps its digits in the far tail.
    case 2: return w.weight * LogNormalCdf(t - w.theta * w.upperLimit);
    case 1: return w.weight * LogNormalCdf(w.theta * w.lowerLimit - t);
    default: return w.weight * LogDensity(w.theta, y, t);
  }
}

void CensoredDerivs(double t, double y, LdvWork& w, double* out) {
  LdvTerms d;
  double lambda, slope;
  switch (CensoredAt(w, y)) {
    case 2: {
      const double U = w.upperLimit;
      // lambda is the derivative of log Phi at the argument and slope that of lambda; the factors
      // -1, U and L below come from the chain rule through t and theta.
      MillsRatio(t - w.theta * U, &lambda, &slope);
      d = {lambda, -slope, -U * lambda, U * slope, -U * U * slope};
      break;
    }
    case 1: {
      const double L = w.lowerLimit;
      MillsRatio(w.theta * L - t, &lambda, &slope);
      d = {-lambda, -slope, L * lambda, L * slope, -L * L * slope};
      break;
    }
    default: d = DensityTerms(w.theta, y, t);
  }
  out[0] = d.st;
  AccumulateLdvDerivs(w, d);
}

// D = Phi(u) - Phi(l) over the bounds in force (bits), with u = theta U -
// t and l = theta L - t, and the densities at each bound (0 where absent).
struct Bounds {
  bool hasUpper, hasLower;
  double U, L, u, l, pu, pl, D;
};

Bounds Probability(const LdvWork& w, double t, std::int32_t bits) {
  Bounds b{};
  b.hasUpper = (bits & kLimitUpper) && !IsNA(w.upperLimit);
  b.hasLower = (bits & kLimitLower) && !IsNA(w.lowerLimit);
  // An absent bound acts as an infinite one: CDF 1 above, 0 below. For l = 1 and u = 2 the tails
  // give D = 0.1587 - 0.0228 = 0.1359.
  double cdfU = 1.0, tailU = 0.0, cdfL = 0.0, tailL = 1.0;
  if (b.hasUpper) {
    b.U = w.upperLimit;
    b.u = w.theta * b.U - t;
    NormalCdfPair(b.u, &cdfU, &tailU);
    if (b.u < 0.0) tailU = 1.0 - cdfU;
    b.pu = NormalDensity(b.u);
  }
  if (b.hasLower) {
    b.L = w.lowerLimit;
    b.l = w.theta * b.L - t;
    NormalCdfPair(b.l, &cdfL, &tailL);
    if (b.l < 0.0) tailL = 1.0 - cdfL;
    b.pl = NormalDensity(b.l);
  }
  // Above the mean the difference of the upper tails keeps the digits
  // that the difference of two CDFs near 1 loses.
  b.D = (b.hasLower && b.l > 0.0) ? tailL - tailU : cdfU - cdfL;
  return b;
}

double TruncatedLoglik(double t, double y, LdvWork& w) {
  if (!(w.theta > 0.0)) return NAValue;
  const Bounds b = Probability(w, t, w.truncation);
  // D can round to 0 when both bounds lie far out in one tail; the log and the divisions by D in
  // the derivatives need it positive.
  if (!(b.D > 0.0)) return NAValue;
  return w.weight * (LogDensity(w.theta, y, t) - std::log(b.D));
}

void TruncatedDerivs(double t, double y, LdvWork& w, double* out) {
  const Bounds b = Probability(w, t, w.truncation);
  const double th = w.theta, z = th * y - t;
  const double upu = b.hasUpper ? b.u * b.pu : 0.0, lpl = b.hasLower ? b.l * b.pl : 0.0;
  const double Upu = b.hasUpper ? b.U * b.pu : 0.0, Lpl = b.hasLower ? b.L * b.pl : 0.0;
  // F and m are minus the t derivative and the theta derivative of log D. Since log D is
  // subtracted from the log density, F enters the score with a plus and m with a minus.
  const double F = (b.pu - b.pl) / b.D;
  const double m = (Upu - Lpl) / b.D;
  LdvTerms d;
  d.st = z + F;
  d.htt = 1.0 - (upu - lpl) / b.D - F * F;
  d.stheta = 1.0 / th - z * y - m;
  d.httheta = m * F + ((b.hasUpper ? b.U * upu : 0.0) - (b.hasLower ? b.L * lpl : 0.0)) / b.D - y;
  d.hthetatheta = 1.0 / (th * th) + y * y -
                  ((b.hasUpper ? b.U * b.U * upu : 0.0) - (b.hasLower ? b.L * b.L * lpl : 0.0)) / b.D - m * m;
  out[0] = d.st;
  AccumulateLdvDerivs(w, d);
}

double IntervalLoglik(double t, double, LdvWork& w) {
  if (!(w.theta > 0.0)) return NAValue;
  // A limit that is NA leaves the interval open on that side; with both NA, D = 1 and the row adds
  // nothing to value or derivatives.
  const Bounds b = Probability(w, t, kLimitLower | kLimitUpper);
  if (!(b.D > 0.0)) return NAValue;
  return w.weight * std::log(b.D);
}

void IntervalDerivs(double t, double, LdvWork& w, double* out) {
  const Bounds b = Probability(w, t, kLimitLower | kLimitUpper);
  const double upu = b.hasUpper ? b.u * b.pu : 0.0, lpl = b.hasLower ? b.l * b.pl : 0.0;
  const double Upu = b.hasUpper ? b.U * b.pu : 0.0, Lpl = b.hasLower ? b.L * b.pl : 0.0;
  const double r = (b.pu - b.pl) / b.D;
  const double m = (Upu - Lpl) / b.D;
  LdvTerms d;
  // Here log D is the whole likelihood, so its terms have the opposite sign to those in the
  // truncated model and no density part.
  d.st = -r;
  d.htt = r * r + (upu - lpl) / b.D;
  d.stheta = m;
  d.httheta = -((b.hasUpper ? b.U * upu : 0.0) - (b.hasLower ? b.L * lpl : 0.0)) / b.D - r * m;
  d.hthetatheta = m * m + ((b.hasUpper ? b.U * b.U * upu : 0.0) - (b.hasLower ? b.L * b.L * lpl : 0.0)) / b.D;
  out[0] = d.st;
  AccumulateLdvDerivs(w, d);
}

double LdvResidual(double t, double y, LdvWork& w) { return y - t / w.theta; }

}  // namespace

void UseLimitedModel(LdvWork& w) {
  w.loop = ObservationLoglik;
  w.adjust = LoadLdvLimits;
  w.residual = LdvResidual;
  // The settings must be final before this call. Interval takes precedence over truncation, and
  // truncation over censoring; with no limits at all each row falls through to the plain density.
  if (w.interval) {
    w.value = IntervalLoglik, w.derivatives = IntervalDerivs;
  } else if (w.truncation == 0) {
    w.value = CensoredLoglik, w.derivatives = CensoredDerivs;
  } else {
    w.value = TruncatedLoglik, w.derivatives = TruncatedDerivs;
  }
}

void ToBetaSigma(LdvWork& w, double* parameters, double* covariance) {
  const std::int32_t n = w.n, k = w.k;
  // This is the theta of the last evaluation, so the loop must have last run at the parameters
  // being converted.
  const double th = w.theta;
  // X = J' (n x n, by columns): column c holds row c of J.
  std::vector<double> X(static_cast<std::size_t>(n) * n, 0.0), work(static_cast<std::size_t>(n));
  auto at = [&](std::int32_t i, std::int32_t c) -> double& { return X[static_cast<std::size_t>(c) * n + i]; };
  for (std::int32_t h = 0; h < k; ++h) at(h, h) = 1.0 / th;
  if (!w.thetaFixed) {
    // From beta = gamma / theta and sigma = 1 / theta. With gamma = 1 and theta = 0.5, beta and
    // sigma are both 2 and both derivatives in theta are -4.
    for (std::int32_t h = 0; h < k; ++h) at(k, h) = -parameters[h] / (th * th);
    at(k, k) = -1.0 / (th * th);
  }
  std::vector<double> converted(static_cast<std::size_t>(PackedSize(n)));
  SymPackedCrossProducts(covariance, X.data(), converted.data(), work.data(), n, n);
  std::copy(converted.begin(), converted.end(), covariance);
  // Only now may gamma be overwritten, as the Jacobian above was built from it. A second call
  // would rescale again.
  for (std::int32_t h = 0; h < k; ++h) parameters[h] /= th;
  if (!w.thetaFixed) parameters[k] = 1.0 / th;
}
