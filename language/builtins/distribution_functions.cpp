// Special functions and univariate distribution functions over the
// numerical library's routines.
#include <cmath>

#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "numerics/distributions/bivariate_normal.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/count_distributions.h"
#include "numerics/distributions/extreme_value.h"
#include "numerics/distributions/f_distribution.h"
#include "numerics/distributions/ged.h"
#include "numerics/distributions/logistic.h"
#include "numerics/distributions/multivariate_densities.h"
#include "numerics/distributions/nyblom.h"
#include "numerics/distributions/student_t.h"
#include "numerics/distributions/univariate_log_densities.h"
#include "numerics/special/bessel.h"
#include "numerics/special/gamma_functions.h"
#include "numerics/special/incomplete_gamma_beta.h"
#include "numerics/special/normal_distribution.h"

namespace builtin {
namespace {

// One over the square root of two pi, the factor of the standard normal density.
constexpr double kInverseRootTwoPi = 0.3989422804014327;

// The upper tail comes straight from the routine. Computing 1 - cdf would lose its digits for
// large x, where cdf rounds to 1.
double NormalTail(double x) {
  double cdf = 0, tail = 0;
  NormalCdfPair(x, &cdf, &tail);
  return tail;
}

double GammaIncomplete(double x, double a) {
  // The negated comparisons also catch NaN: a shape that is not above 0 gives a missing value, and
  // an x that is not above 0 gives 0. The library takes the shape first, the reverse of the order
  // here.
  if (!(a > 0)) return NAValue;
  if (!(x > 0)) return 0.0;
  return IncompleteGamma(a, x);
}

// One-dimensional normal and t log densities: the routines work on a
// packed matrix they may overwrite.
double NormalLogDensity(double v, double x) {
  // Both s and the parameter x are local copies, so the argument array of the caller survives
  // whatever the routine writes.
  double s = v;
  return MVNormalLogDensity(&s, &x, 1);
}
double TLogDensity(double x, double v, double nu) {
  double s = v;
  return MVTLogDensity(&s, &x, nu, 1);
}

// Functions whose arguments are all REAL.
bool RealArguments(int code, const double* x, double& r) {
  switch (code) {
    case BuiltinCode("%GAMMA"): r = GammaFunction(x[0]); return true;
    case BuiltinCode("%LNGAMMA"): r = LogGamma(x[0]); return true;
    case BuiltinCode("%DIGAMMA"): r = Digamma(x[0]); return true;
    case BuiltinCode("%TRIGAMMA"): r = Trigamma(x[0]); return true;
    case BuiltinCode("%FACTORIAL"): r = Factorial(x[0]); return true;
    case BuiltinCode("%BINOMIAL"): r = BinomialCoefficient(x[0], x[1]); return true;
    // Sums logarithms so that large arguments do not overflow as the gamma functions themselves
    // would. For 2 and 3 this is ln(1 * 2 / 24) = ln(1/12).
    case BuiltinCode("%LNBETA"): r = LogGamma(x[0]) + LogGamma(x[1]) - LogGamma(x[0] + x[1]); return true;
    case BuiltinCode("%GAMMAINC"): r = GammaIncomplete(x[0], x[1]); return true;
    // The evaluation point is the first argument of the built-in but the last one of the routine.
    case BuiltinCode("%BETAINC"): r = IncompleteBeta(x[1], x[2], x[0]); return true;
    case BuiltinCode("%LOGISTIC"): r = LogisticFunction(x[0], x[1]); return true;
    case BuiltinCode("%LNLOGISTIC"): r = LogLogisticCdf(x[0]); return true;
    case BuiltinCode("%DENSITY"): r = std::exp(-x[0] * x[0] / 2) * kInverseRootTwoPi; return true;
    case BuiltinCode("%CDF"): r = NormalCdf(x[0]); return true;
    // The first argument is a variance: with 4 and 2 the normal distribution function is taken at
    // 2 / sqrt(4) = 1.
    case BuiltinCode("%LOGCDF"): r = std::log(NormalCdf(x[1] / std::sqrt(x[0]))); return true;
    // Two-sided: the sign is dropped and the upper tail doubled, so 1.96 and -1.96 both give about
    // 0.05.
    case BuiltinCode("%ZTEST"): r = 2 * NormalTail(std::fabs(x[0])); return true;
    case BuiltinCode("%INVNORMAL"): r = InvNormalCdf(x[0]); return true;
    case BuiltinCode("%MILLS"): MillsRatio(x[0], &r, nullptr); return true;
    // The routine returns the ratio and its derivative together; here the ratio is dropped and the
    // derivative goes to r.
    case BuiltinCode("%DMILLS"): {
      double lambda = 0;
      MillsRatio(x[0], &lambda, &r);
      return true;
    }
    // The 2 selects the second table row of this name, the alternative with all REAL arguments.
    // The first row has its own code and is not handled by this switch.
    case BuiltinCode("%LOGDENSITY", 2): r = NormalLogDensity(x[0], x[1]); return true;
    case BuiltinCode("%BICDF"): r = BivariateNormalCdf(x[0], x[1], x[2]); return true;
    case BuiltinCode("%TDENSITY"): r = TDensity(x[0], x[1]); return true;
    case BuiltinCode("%TCDF"): r = TCdf(x[0], x[1]); return true;
    case BuiltinCode("%TTEST"): r = TTestTwoTailed(x[0], x[1]); return true;
    case BuiltinCode("%INVTTEST"): r = InvTTestTwoTailed(x[0], x[1]); return true;
    case BuiltinCode("%INVTCDF"): r = InvTCdf(x[0], x[1]); return true;
    case BuiltinCode("%TDENSITYNC"): r = NonCentralTDensity(x[0], x[1], x[2]); return true;
    case BuiltinCode("%TCDFNC"): r = NonCentralTCdf(x[0], x[1], x[2]); return true;
    case BuiltinCode("%LOGTDENSITY", 2): r = TLogDensity(x[0], x[1], x[2]); return true;
    // The negated third argument is all that distinguishes this call from the one for
    // %LOGTDENSITY, so the sign has to reach MVTLogDensity unchanged.
    case BuiltinCode("%LOGTDENSITYSTD", 2): r = TLogDensity(x[0], x[1], -x[2]); return true;
    case BuiltinCode("%CHISQR"): r = ChiSquaredTail(x[0], x[1]); return true;
    case BuiltinCode("%CHISQRDENSITY"): r = ChiSquaredDensity(x[0], x[1]); return true;
    case BuiltinCode("%INVCHISQR"): r = InvChiSquaredTail(x[0], x[1]); return true;
    case BuiltinCode("%LOGINVCHISQRDEN"): r = LogInvChiSquaredDensity(x[0], x[1], x[2]); return true;
    case BuiltinCode("%FTEST"): r = FTestTail(x[0], x[1], x[2]); return true;
    case BuiltinCode("%INVFTEST"): r = InvFTest(x[0], x[1], x[2]); return true;
    case BuiltinCode("%NEGBIN"): r = NegBinomialProb(x[0], x[1], x[2]); return true;
    case BuiltinCode("%LOGNEGBIN"): r = LogNegBinomialDensity(x[0], x[1], x[2]); return true;
    case BuiltinCode("%GEDCDF"): r = GedCdf(x[0], x[1]); return true;
    case BuiltinCode("%INVGED"): r = InvGedCdf(x[0], x[1]); return true;
    case BuiltinCode("%LOGGAMMADENSITY"): r = LogGammaDensity(x[0], x[1], x[2]); return true;
    case BuiltinCode("%LOGINVGAMMADENS"): r = LogInvGammaDensity(x[0], x[1], x[2]); return true;
    case BuiltinCode("%LOGBETADENSITY"): r = LogBetaDensity(x[0], x[1], x[2]); return true;
    case BuiltinCode("%GPCDF"): r = GPCdf(x[0], x[1], x[2], x[3]); return true;
    case BuiltinCode("%LOGGPDENSITY"): r = LogGPDensity(x[0], x[1], x[2], x[3]); return true;
    case BuiltinCode("%INVGP"): r = InvGP(x[0], x[1], x[2], x[3]); return true;
    case BuiltinCode("%GEVCDF"): r = GEVCdf(x[0], x[1], x[2], x[3]); return true;
    case BuiltinCode("%LOGGEVDENSITY"): r = LogGEVDensity(x[0], x[1], x[2], x[3]); return true;
    case BuiltinCode("%INVGEV"): r = InvGEV(x[0], x[1], x[2], x[3]); return true;
    default: return false;
  }
}

// Functions with an INTEGER among their arguments (n at its position).
bool MixedArguments(int code, const double* x, const std::int32_t* n, double& r) {
  switch (code) {
    case BuiltinCode("%BESSELJ"): r = BesselIn(n[0], x[1]); return true;
    case BuiltinCode("%POISSON"): r = PoissonCdf(n[1], x[0]); return true;
    case BuiltinCode("%POISSONK"): r = PoissonProb(n[1], x[0]); return true;
    case BuiltinCode("%LOGPOISSONK"): r = LogPoissonProb(n[1], x[0]); return true;
    case BuiltinCode("%NYBLOMTEST"): r = NyblomTailProb(n[1], x[0]); return true;
    case BuiltinCode("%CHISQRNC"): r = NonCentralChiSquaredCdf(n[1], x[0], x[2]); return true;
    case BuiltinCode("%CHISQRNCDENSITY"): r = NonCentralChiSquaredDensity(n[1], x[0], x[2]); return true;
    case BuiltinCode("%INVCHISQRNC"): r = InvNonCentralChiSquared(n[1], x[0], x[2]); return true;
    default: return false;
  }
}

}  // namespace

// Sorts the arguments into REAL and INTEGER arrays by the signature, computes the value and writes
// it over the first argument. Until the code is recognised no cell is changed, so a false return
// leaves the arguments for the next family.
bool CallDistribution(int code, ValueCell* a) {
  const ArgumentList& arguments = ArgumentsOf(code);
  const int* types = arguments.types;
  if (arguments.count == 0) return false;
  double x[kMostArguments] = {};
  std::int32_t n[kMostArguments] = {};
  bool missing = false;
  bool mixed = false;
  for (int k = 0; k < arguments.count; ++k) {
    if (types[k] == typeid_::kReal) {
      x[k] = a[k].value.real;
      // A missing value is just noted here, because it is not yet known whether the code belongs
      // to this family.
      missing = missing || IsNA(x[k]);
    } else if (types[k] == typeid_::kInteger) {
      n[k] = a[k].value.integer;
      mixed = true;
    } else {
      // One argument of another type, such as a matrix, rules the whole family out.
      return false;
    }
  }
  double r = 0;
  // A single INTEGER argument sends the code to MixedArguments; a new function must be added to
  // the switch that fits its signature, or it will not be found.
  if (!(mixed ? MixedArguments(code, x, n, r) : RealArguments(code, x, r))) return false;
  // A missing REAL argument overrides whatever the routine returned. INTEGER arguments are not
  // tested for missing values.
  SetReal(a[0], missing ? NAValue : r);
  return true;
}

}  // namespace builtin
