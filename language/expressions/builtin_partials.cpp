#include "language/expressions/builtin_partials.h"

#include <cmath>

#include "core/messages/errors.h"
#include "language/builtins/builtin_table.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/count_distributions.h"
#include "numerics/distributions/student_t.h"
#include "numerics/special/gamma_functions.h"
#include "numerics/special/normal_distribution.h"

namespace {

constexpr double kRootTwoPi = 2.5066282746310007;
constexpr double kHalfLogTwo = 0.34657359027997264;

// The codes with partials, in the order of the table below.
constexpr int kCodes[] = {
    BuiltinCode("FLOAT"), BuiltinCode("FIX"), BuiltinCode("SIN", 2), BuiltinCode("COS", 2), BuiltinCode("TAN", 2),
    BuiltinCode("LOG"), BuiltinCode("EXP"), BuiltinCode("ABS"), BuiltinCode("SQRT"), BuiltinCode("%COT"),
    BuiltinCode("%SEC"), BuiltinCode("%CSC"), BuiltinCode("%ACOS"), BuiltinCode("%ASIN"), BuiltinCode("%ATAN"),
    BuiltinCode("%COSH"), BuiltinCode("%SINH"), BuiltinCode("%TANH"), BuiltinCode("%IDIV"), BuiltinCode("%CAL"),
    BuiltinCode("%MAX"), BuiltinCode("%MIN"), BuiltinCode("%ANNUITY"), BuiltinCode("%PAYMENT"),
    BuiltinCode("%BOXCOX"), BuiltinCode("%DENSITY"), BuiltinCode("%LOGDENSITY", 2), BuiltinCode("%CDF"),
    BuiltinCode("%LOGCDF"), BuiltinCode("%ZTEST"), BuiltinCode("%TDENSITY"), BuiltinCode("%LOGTDENSITY", 2),
    BuiltinCode("%TTEST"), BuiltinCode("%INVTTEST"), BuiltinCode("%CHISQR"), BuiltinCode("%CHISQRNC"),
    BuiltinCode("%CHISQRDENSITY"), BuiltinCode("%CHISQRNCDENSITY"), BuiltinCode("%INVCHISQR"),
    BuiltinCode("%POISSON"), BuiltinCode("%INVNORMAL"), BuiltinCode("%MILLS"), BuiltinCode("%DMILLS"),
    BuiltinCode("%GAMMA"), BuiltinCode("%LNGAMMA"), BuiltinCode("%DIGAMMA"), BuiltinCode("%GAMMAINC"),
    BuiltinCode("%LNBETA"), BuiltinCode("%BETAINC"), BuiltinCode("%NEGBIN"), BuiltinCode("%LOGNEGBIN"),
    BuiltinCode("%FACTORIAL"),
};

BuiltinChain Zero() { return {BuiltinChain::kZero, {}}; }
BuiltinChain Scale(double a) { return {BuiltinChain::kScale, {a}}; }
BuiltinChain Combine(double a, double b) { return {BuiltinChain::kCombine2, {a, b}}; }
BuiltinChain Combine(double a, double b, double c) { return {BuiltinChain::kCombine3, {a, b, c}}; }
// The result is the first argument (kScale by 1 leaves its partials) or the second.
BuiltinChain Pick(bool first) { return first ? Scale(1.0) : BuiltinChain{BuiltinChain::kSecond, {}}; }

// A two-sided tail P(|X| > |x|) of a symmetric density f at x: its slope
// follows the side of x (at 0 the side of ABS, whose slope there is -1).
double TwoSidedTailSlope(double x, double f) { return x > 0 ? -2 * f : 2 * f; }

// log of the t density with variance v (nu > 0) or scale v (nu given
// negated), as the ordinary evaluator computes it: its partials by x, v and nu.
BuiltinChain LogTDensity(double x, double v, double nu) {
  const double sign = nu < 0 ? -1.0 : 1.0;
  const double m = sign * nu;
  // The scale is v b; b = (m - 2)/m for a variance, 1 for a scale.
  const double b = nu < 0 ? 1.0 : (m - 2) / m;
  const double db = nu < 0 ? 0.0 : 2 / (m * m);
  const double q = x * x / (v * b) + m;
  const double w = (m + 1) / 2;
  const double dx = -(m + 1) * x / (v * b * q);
  const double dv = -0.5 / v + w * x * x / (v * v * b * q);
  const double dq = 1 - x * x * db / (v * b * b);
  const double dm = Digamma(w) / 2 + 0.5 * std::log(m) + 0.5 - Digamma(m / 2) / 2 - 0.5 * db / b -
                    0.5 * std::log(q) - w * dq / q;
  return Combine(dx, dv, sign * dm);
}

}  // namespace

bool HasPartials(int code) {
  for (int c : kCodes)
    if (c == code) return true;
  return false;
}

BuiltinChain BuiltinPartials(int code, const double* x, const std::int32_t* n, double value) {
  const double a = x[0];
  switch (code) {
    case BuiltinCode("FLOAT"):
    case BuiltinCode("FIX"):
    case BuiltinCode("%IDIV"):
    case BuiltinCode("%CAL"):
    case BuiltinCode("%CHISQRNC"):
    case BuiltinCode("%CHISQRNCDENSITY"):
      return Zero();
    case BuiltinCode("SIN", 2): return Scale(std::cos(a));
    case BuiltinCode("COS", 2): return Scale(-std::sin(a));
    case BuiltinCode("TAN", 2): {
      const double c = std::cos(a);
      return Scale(1 / (c * c));
    }
    case BuiltinCode("LOG"): return Scale(1 / a);
    case BuiltinCode("EXP"): return Scale(value);
    // At 0 the slope of the left side.
    case BuiltinCode("ABS"): return Scale(a > 0 ? 1.0 : -1.0);
    case BuiltinCode("SQRT"): return Scale(0.5 / value);
    case BuiltinCode("%COT"): {
      const double s = std::sin(a);
      return Scale(-1 / (s * s));
    }
    case BuiltinCode("%SEC"): return Scale(std::tan(a) / std::cos(a));
    case BuiltinCode("%CSC"): {
      const double s = std::sin(a);
      return Scale(-std::cos(a) / (s * s));
    }
    case BuiltinCode("%ACOS"): return Scale(-1 / std::sqrt(1 - a * a));
    case BuiltinCode("%ASIN"): return Scale(1 / std::sqrt(1 - a * a));
    case BuiltinCode("%ATAN"): return Scale(1 / (1 + a * a));
    case BuiltinCode("%COSH"): return Scale(std::sinh(a));
    case BuiltinCode("%SINH"): return Scale(std::cosh(a));
    case BuiltinCode("%TANH"): {
      const double c = std::cosh(a);
      return Scale(1 / (c * c));
    }
    // The partials of the argument returned (the first on ties): zeros
    // would tell the delta method that the value does not move.
    case BuiltinCode("%MAX"): return Pick(a >= x[1]);
    case BuiltinCode("%MIN"): return Pick(a <= x[1]);
    case BuiltinCode("%ANNUITY"): {
      const double rate = x[1], term = x[2];
      // A negative term gives the annuity's negative, as the value does.
      const double sign = term < 0 ? -1.0 : 1.0;
      const double v = std::pow(1 + rate, -term);
      return Combine(sign * (1 - v) / rate, sign * a * term * v / ((1 + rate) * rate) - value / rate,
                     sign * a * v * std::log(1 + rate) / rate);
    }
    case BuiltinCode("%PAYMENT"): {
      const double rate = x[1], term = x[2];
      const double v = std::pow(1 + rate, -term);
      return Combine(rate / (1 - v), a / (1 - v) * (1 - rate * term * v / ((1 + rate) * (1 - v))),
                     value * std::log(1 + rate) * v / (v - 1));
    }
    case BuiltinCode("%BOXCOX"): {
      const double l = x[1];
      // At l = 0 the limit of the l-slope, (log x)^2 / 2.
      if (l == 0) {
        const double g = std::log(a);
        return Combine(1 / a, g * g / 2);
      }
      return Combine(std::pow(a, l - 1), (std::pow(a, l) * std::log(a) - value) / l);
    }
    case BuiltinCode("%DENSITY"): return Scale(-a * value);
    case BuiltinCode("%LOGDENSITY", 2): {
      const double u = x[1];
      return Combine(u * u / (2 * a * a) - 1 / (2 * a), -u / a);
    }
    case BuiltinCode("%CDF"): return Scale(NormalDensity(a));
    case BuiltinCode("%LOGCDF"): {
      const double root = std::sqrt(a);
      const double r = x[1] / root;
      double m = 0;
      MillsRatio(r, &m, nullptr);
      return Combine(-0.5 * m * r / a, m / root);
    }
    case BuiltinCode("%ZTEST"): return Scale(TwoSidedTailSlope(a, NormalDensity(a)));
    case BuiltinCode("%TDENSITY"): {
      const double nu = x[1];
      const double s = a * a / nu + 1;
      return Combine(-(nu + 1) * value * a / (nu * s),
                     value * (Digamma((nu + 1) / 2) / 2 - (Digamma(nu / 2) + 1 / nu) / 2 - std::log(s) / 2 +
                              ((nu + 1) / 2) * a * a / (s * nu * nu)));
    }
    case BuiltinCode("%LOGTDENSITY", 2): return LogTDensity(a, x[1], x[2]);
    case BuiltinCode("%TTEST"): return Scale(TwoSidedTailSlope(a, TDensity(a, x[1])));
    case BuiltinCode("%INVTTEST"): return Scale(-0.5 / TDensity(value, x[1]));
    case BuiltinCode("%CHISQR"): return Scale(-ChiSquaredDensity(a, x[1]));
    case BuiltinCode("%CHISQRDENSITY"): {
      const double df = x[1];
      return Combine(((df / 2 - 1) / a - 0.5) * value,
                     value * (std::log(a) / 2 - Digamma(df / 2) / 2 - kHalfLogTwo));
    }
    case BuiltinCode("%INVCHISQR"): return Scale(-1 / ChiSquaredDensity(value, x[1]));
    case BuiltinCode("%POISSON"): return Scale(-PoissonProb(n[1], a));
    case BuiltinCode("%INVNORMAL"): return Scale(std::exp(value * value / 2) * kRootTwoPi);
    case BuiltinCode("%MILLS"):
    case BuiltinCode("%DMILLS"): {
      double lambda = 0, slope = 0;
      MillsRatio(a, &lambda, &slope);
      if (code == BuiltinCode("%MILLS")) return Scale(slope);
      return Scale(-2 * lambda * slope - a * slope - lambda);
    }
    case BuiltinCode("%GAMMA"): return Scale(Digamma(a) * value);
    case BuiltinCode("%LNGAMMA"): return Scale(Digamma(a));
    case BuiltinCode("%DIGAMMA"): return Scale(Trigamma(a));
    // The gamma and beta densities: the slopes of the incomplete functions
    // by x; none by the shapes.
    case BuiltinCode("%GAMMAINC"): {
      const double shape = x[1];
      return Scale(a > 0 ? std::exp((shape - 1) * std::log(a) - a - LogGamma(shape)) : 0.0);
    }
    case BuiltinCode("%BETAINC"): {
      const double p = x[1], q = x[2];
      const bool inside = a > 0 && a < 1;
      return Scale(inside ? std::exp((p - 1) * std::log(a) + (q - 1) * std::log1p(-a) - LogBeta(p, q)) : 0.0);
    }
    case BuiltinCode("%LNBETA"): {
      const double both = Digamma(a + x[1]);
      return Combine(Digamma(a) - both, Digamma(x[1]) - both);
    }
    case BuiltinCode("%NEGBIN"):
    case BuiltinCode("%LOGNEGBIN"): {
      const double r = x[1], p = x[2];
      const double both = Digamma(a + r);
      // The slopes of the log density; of the density itself, times it.
      const double f = code == BuiltinCode("%NEGBIN") ? value : 1.0;
      return Combine(f * (both - Digamma(a + 1) + std::log1p(-p)), f * (both - Digamma(r) + std::log(p)),
                     f * (r / p - a / (1 - p)));
    }
    case BuiltinCode("%FACTORIAL"): return Scale(Digamma(a + 1) * value);
    default: ProgramBug(__FILE__, __LINE__);
  }
}
