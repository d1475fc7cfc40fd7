// The special and distribution functions of the language, called with
// their arguments in the language's order, against scipy at ten points
// each.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "language/expressions/signature_match.h"
#include "tests/language/builtins/builtin_fixture.h"
#include "tests/support/oracle.h"

namespace {

// Compares the distribution functions with scipy, then checks some fixed values and missing
// arguments. Cases() pairs a function's row with a Python expression and ten argument lists. The
// main test turns the expressions into one script, sends all the points through a single Python
// run, and calls the built-in on the same points through Run. The results come back as bare
// numbers without labels, so the loops that write the points and those that read the results must
// go through cases and points in the same order.
struct ScipyCase {
  const char* name;
  int nth;
  // Python expression in a0, a1, ... (the language's argument order) with
  // numpy as np and scipy's special, stats and integrate in scope;
  // refine(f, p, s) is the root of f(x) = p near s by Brent's method, so an
  // inverse is checked against scipy's forward function.
  std::string scipy;
  std::vector<std::vector<double>> points;
};

// The allowed error scales with the reference: a value of 0.5 may be off by 5e-13. A reference of
// exactly 0 would allow no error at all, so the points should avoid a function's zeros.
constexpr double kTolerance = 1e-12;  // relative

// Ten points: every first argument with the rest fixed.
std::vector<std::vector<double>> Along(std::vector<double> first, std::vector<double> rest) {
  std::vector<std::vector<double>> points;
  for (double x : first) {
    // The varied value becomes a0 and the fixed ones follow as a1, a2 and so on: Along({2, 3.5},
    // {2.5}) gives {2, 2.5} and {3.5, 2.5}. With an empty rest the points have one argument.
    points.push_back({x});
    points.back().insert(points.back().end(), rest.begin(), rest.end());
  }
  return points;
}

// Covers both signs and 0 for functions defined on the whole line. Like the three lists below it
// has ten values, the number the test insists on.
const std::vector<double> kX = {-3.1, -1.7, -0.9, -0.3, 0.0, 0.4, 1.1, 1.96, 2.6, 3.4};
const std::vector<double> kPositive = {0.05, 0.3, 0.8, 1.0, 1.7, 2.5, 3.9, 6.2, 9.5, 14.0};
// Stays strictly between 0 and 1, where the inverses are finite. For %INVTCDF and %INVGED the
// values from 0.5 up are matched through the upper tail, sf(x) = 1 - a0, because a cdf close to 1
// has little precision left to locate the root.
const std::vector<double> kProbabilities = {0.001, 0.01, 0.05, 0.1, 0.25, 0.4, 0.6, 0.8, 0.95, 0.999};
const std::vector<double> kUnit = {0.02, 0.1, 0.2, 0.3, 0.45, 0.5, 0.65, 0.8, 0.9, 0.98};
// Gives scipy's gennorm of shape 2 / a1 a variance of 1. With a1 = 1 the shape is 2 and the scale
// is the square root of 2, which is the standard normal.
const std::string kGedScale = "np.sqrt(special.gamma(a1 / 2) / special.gamma(1.5 * a1))";

// The expressions also translate conventions. %LOGDENSITY takes a variance first, so scipy gets
// its square root as scale; %GAMMAINC has the shape second, where scipy has it first; the shape of
// %GPCDF has the opposite sign to scipy's, while that of %GEVCDF has the same. Tails differ as
// well: %CHISQR is the upper tail and %CHISQRNC the lower.
std::vector<ScipyCase> Cases() {
  return {
      {"%GAMMA", 1, "special.gamma(a0)", Along(kPositive, {})},
      // log Gamma is 0 at 1 and 2: points away from its zeros.
      {"%LNGAMMA", 1, "special.gammaln(a0)", Along({0.05, 0.3, 0.8, 1.3, 1.7, 2.5, 3.9, 6.2, 9.5, 14.0}, {})},
      {"%DIGAMMA", 1, "special.psi(a0)", Along(kPositive, {})},
      {"%TRIGAMMA", 1, "special.polygamma(1, a0)", Along(kPositive, {})},
      {"%FACTORIAL", 1, "special.gamma(a0 + 1)", Along(kPositive, {})},
      {"%BINOMIAL", 1, "special.binom(a0, a1)", Along({2, 3.5, 5, 7.25, 9, 10, 12, 15.5, 20, 30}, {2.5})},
      {"%LNBETA", 1, "special.betaln(a0, a1)", Along(kPositive, {2.5})},
      {"%GAMMAINC", 1, "special.gammainc(a1, a0)", Along(kPositive, {2.3})},
      {"%BETAINC", 1, "special.betainc(a1, a2, a0)", Along(kUnit, {2.5, 1.5})},
      {"%BESSELJ", 1, "special.iv(a0, a1)", Along({0, 1, 2, 3, 4, 5, 6, 7, 8, 10}, {2.7})},
      {"%LOGISTIC", 1, "special.expit(a0 - np.log(a1))", Along(kX, {1.7})},
      {"%LNLOGISTIC", 1, "-np.logaddexp(0, -a0)", Along(kX, {})},
      {"%DENSITY", 1, "stats.norm.pdf(a0)", Along(kX, {})},
      {"%CDF", 1, "stats.norm.cdf(a0)", Along(kX, {})},
      {"%LOGCDF", 1, "stats.norm.logcdf(a1 / np.sqrt(a0))", Along(kPositive, {-1.3})},
      {"%ZTEST", 1, "2 * stats.norm.sf(abs(a0))", Along(kX, {})},
      {"%INVNORMAL", 1, "refine(lambda x: special.ndtr(x), a0, stats.norm.ppf(a0))", Along(kProbabilities, {})},
      {"%MILLS", 1, "np.exp(stats.norm.logpdf(a0) - stats.norm.logcdf(a0))", Along(kX, {})},
      {"%DMILLS", 1,
       "(lambda l: -(l + a0) * l)(np.exp(stats.norm.logpdf(a0) - stats.norm.logcdf(a0)))", Along(kX, {})},
      {"%LOGDENSITY", 2, "stats.norm.logpdf(a1, scale=np.sqrt(a0))", Along(kPositive, {0.7})},
      {"%BICDF", 1,
       "integrate.quad(lambda t: stats.norm.pdf(t) * special.ndtr((a1 - a2 * t) / np.sqrt(1 - a2 * a2)),"
       " -np.inf, a0, epsabs=0, epsrel=1e-13, limit=500)[0]",
       Along(kX, {0.6, -0.35})},
      {"%TDENSITY", 1, "stats.t.pdf(a0, a1)", Along(kX, {5})},
      {"%TCDF", 1, "stats.t.cdf(a0, a1)", Along(kX, {5})},
      {"%TTEST", 1, "2 * stats.t.sf(abs(a0), a1)", Along(kX, {5})},
      {"%INVTTEST", 1, "refine(lambda x: 2 * stats.t.sf(x, a1), a0, stats.t.isf(a0 / 2, a1))",
       Along(kProbabilities, {7})},
      {"%INVTCDF", 1,
       "refine(lambda x: stats.t.cdf(x, a1), a0, stats.t.ppf(a0, a1)) if a0 < 0.5 else "
       "refine(lambda x: stats.t.sf(x, a1), 1 - a0, stats.t.ppf(a0, a1))",
       Along(kProbabilities, {7})},
      // The mixture over W = chi-square(nu)/nu, integrated to full precision:
      // P(T <= t) = E Phi(t sqrt(W) - delta), f(t) = E sqrt(W) phi(t sqrt(W) - delta).
      {"%TDENSITYNC", 1,
       "integrate.quad(lambda w: stats.chi2.pdf(w * a1, a1) * a1 * np.sqrt(w) * stats.norm.pdf(a0 * np.sqrt(w) - a2),"
       " 0, np.inf, epsabs=0, epsrel=1e-13, limit=1000)[0]",
       Along(kX, {6, 0.8})},
      {"%TCDFNC", 1,
       "integrate.quad(lambda w: stats.chi2.pdf(w * a1, a1) * a1 * special.ndtr(a0 * np.sqrt(w) - a2),"
       " 0, np.inf, epsabs=0, epsrel=1e-13, limit=1000)[0]",
       Along(kX, {6, 0.8})},
      // v is the variance of the t: its scale is sqrt(v (nu - 2) / nu).
      {"%LOGTDENSITY", 2, "stats.t.logpdf(a0, a2, scale=np.sqrt(a1 * (a2 - 2) / a2))", Along(kX, {2.5, 6})},
      // v is the squared scale.
      {"%LOGTDENSITYSTD", 2, "stats.t.logpdf(a0, a2, scale=np.sqrt(a1))", Along(kX, {2.5, 6})},
      {"%CHISQR", 1, "stats.chi2.sf(a0, a1)", Along(kPositive, {3})},
      {"%CHISQRDENSITY", 1, "stats.chi2.pdf(a0, a1)", Along(kPositive, {3})},
      {"%INVCHISQR", 1, "refine(lambda x: stats.chi2.sf(x, a1), a0, stats.chi2.isf(a0, a1))",
       Along(kProbabilities, {3})},
      {"%CHISQRNC", 1, "stats.ncx2.cdf(a0, a1, a2)", Along(kPositive, {3, 2.5})},
      {"%CHISQRNCDENSITY", 1, "stats.ncx2.pdf(a0, a1, a2)", Along(kPositive, {3, 2.5})},
      {"%INVCHISQRNC", 1, "refine(lambda x: stats.ncx2.cdf(x, a1, a2), a0, stats.ncx2.ppf(a0, a1, a2))",
       Along(kProbabilities, {3, 2.5})},
      {"%LOGINVCHISQRDEN", 1, "stats.invgamma.logpdf(a0, a1 / 2, scale=a1 * a2 / 2)", Along(kPositive, {4, 1.5})},
      {"%FTEST", 1, "stats.f.sf(a0, a1, a2)", Along(kPositive, {4, 11})},
      {"%INVFTEST", 1, "refine(lambda x: stats.f.sf(x, a1, a2), a0, stats.f.isf(a0, a1, a2))",
       Along(kProbabilities, {4, 11})},
      {"%POISSON", 1, "stats.poisson.cdf(a1, a0)", Along(kPositive, {3})},
      {"%POISSONK", 1, "stats.poisson.pmf(a1, a0)", Along(kPositive, {3})},
      {"%LOGPOISSONK", 1, "stats.poisson.logpmf(a1, a0)", Along(kPositive, {3})},
      {"%NEGBIN", 1, "stats.nbinom.pmf(a0, a1, a2)", Along({0, 1, 2, 3, 4, 5, 7, 9, 12, 20}, {2.5, 0.4})},
      {"%LOGNEGBIN", 1, "stats.nbinom.logpmf(a0, a1, a2)", Along({0, 1, 2, 3, 4, 5, 7, 9, 12, 20}, {2.5, 0.4})},
      {"%GEDCDF", 1, "stats.gennorm.cdf(a0, 2 / a1, scale=" + kGedScale + ")", Along(kX, {1.4})},
      {"%INVGED", 1,
       "refine(lambda x: stats.gennorm.cdf(x, 2 / a1, scale=" + kGedScale + "), a0, stats.gennorm.ppf(a0, 2 / a1, scale=" +
           kGedScale + ")) if a0 < 0.5 else refine(lambda x: stats.gennorm.sf(x, 2 / a1, scale=" + kGedScale +
           "), 1 - a0, stats.gennorm.ppf(a0, 2 / a1, scale=" + kGedScale + "))",
       Along(kProbabilities, {1.4})},
      {"%LOGGAMMADENSITY", 1, "stats.gamma.logpdf(a0, a1, scale=a2)", Along(kPositive, {2.5, 1.5})},
      {"%LOGINVGAMMADENS", 1, "stats.invgamma.logpdf(a0, a1, scale=1 / a2)", Along(kPositive, {2.5, 1.5})},
      {"%LOGBETADENSITY", 1, "stats.beta.logpdf(a0, a1, a2)", Along(kUnit, {2.5, 1.5})},
      {"%GPCDF", 1, "stats.genpareto.cdf(a0, -a1, loc=a2, scale=a3)", Along(kPositive, {-0.2, 0, 1.5})},
      {"%LOGGPDENSITY", 1, "stats.genpareto.logpdf(a0, -a1, loc=a2, scale=a3)", Along(kPositive, {-0.2, 0, 1.5})},
      {"%INVGP", 1, "stats.genpareto.ppf(a0, -a1, loc=a2, scale=a3)", Along(kProbabilities, {-0.2, 0, 1.5})},
      {"%GEVCDF", 1, "stats.genextreme.cdf(a0, a1, loc=a2, scale=a3)", Along(kX, {-0.2, 0.1, 1.5})},
      {"%LOGGEVDENSITY", 1, "stats.genextreme.logpdf(a0, a1, loc=a2, scale=a3)", Along(kX, {-0.2, 0.1, 1.5})},
      {"%INVGEV", 1, "stats.genextreme.ppf(a0, a1, loc=a2, scale=a3)", Along(kProbabilities, {-0.2, 0.1, 1.5})},
  };
}

class DistributionFunctions : public BuiltinTest {
 protected:
  // The function on one point: REAL arguments as REAL cells, INTEGER ones
  // as INTEGER cells, in the signature's order.
  double Run(const ScipyCase& c, const std::vector<double>& point) {
    // The occurrence number matters for names with two rows: %LOGDENSITY is listed with 2 to reach
    // its scalar form.
    const int code = BuiltinCodeNamed(c.name, c.nth);
    const std::vector<int> types = SignatureArguments(BuiltinSignature(*BuiltinRowOfCode(code)));
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_EQ(types.size(), point.size()) << c.name;
    std::vector<ValueCell> args;
    // Points store plain doubles, so the signature decides the kind of cell: for %CHISQRNC the
    // point {0.05, 3, 2.5} becomes a REAL, an INTEGER 3 and a REAL. A fraction given for an
    // INTEGER argument would be cut off.
    for (std::size_t k = 0; k < point.size(); ++k)
      args.push_back(types[k] == typeid_::kInteger ? Int(static_cast<std::int32_t>(point[k])) : Real(point[k]));
    const ValueCell r = Call(code, args);
    EXPECT_EQ(r.typeId, typeid_::kReal) << c.name;
    return r.value.real;
  }
};

TEST_F(DistributionFunctions, AgreeWithScipyAtTenPoints) {
  // Python without these packages fails the test; it is not skipped.
  ASSERT_TRUE(testsupport::PythonHas({"numpy", "scipy"}));
  const std::vector<ScipyCase> cases = Cases();
  std::ostringstream script;
  // Brent's method needs a bracket with lo below hi and the root inside. It is built around the
  // start s: 2 gives (1, 4), -2 gives (-4, -1), and 0 gives (-1, 1). The tiny xtol leaves rtol in
  // charge, set near the smallest value brentq accepts, so the root is good to about the last
  // digits of a double.
  script << "import sys, warnings\nimport numpy as np\nfrom scipy import special, stats, integrate, optimize\n"
            "warnings.simplefilter('ignore')\n"
            "def refine(f, p, s):\n"
            "  lo, hi = (s / 2, s * 2) if s > 0 else (s * 2, s / 2)\n"
            "  if s == 0: lo, hi = -1, 1\n"
            "  return optimize.brentq(lambda x: f(x) - p, lo, hi, xtol=1e-300, rtol=8.9e-16, maxiter=1000)\n"
            "fs = [\n";
  // A function's place in this list is its case index. The default values let one form of lambda
  // take from one to four arguments.
  for (const ScipyCase& c : cases) script << "  lambda a0=0, a1=0, a2=0, a3=0: (" << c.scipy << "),\n";
  // Each input line holds a case index and then the arguments. Printing with repr keeps enough
  // digits to recover the same double.
  script << "]\nfor line in sys.stdin:\n  w = line.split()\n"
            "  print(repr(float(fs[int(w[0])](*[float(t) for t in w[1:]]))))\n";
  std::ostringstream input;
  // 17 significant digits let Python read back exactly the double that the built-in gets; fewer
  // could shift the argument and show up as a false difference.
  input.precision(17);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_EQ(cases[i].points.size(), 10u) << cases[i].name;
    for (const auto& p : cases[i].points) {
      // The first point of %BINOMIAL, the case with index 5, is written as "5 2 2.5".
      input << i;
      for (double v : p) input << ' ' << v;
      input << '\n';
    }
  }
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(script.str(), input.str()));
  // Runs on across the cases without a reset, since the results form one flat list.
  std::size_t k = 0;
  for (const ScipyCase& c : cases) {
    for (const auto& p : c.points) {
      // If Python stopped early the list is short, and the test ends here before it reads past the
      // end.
      ASSERT_LT(k, want.size());
      const double reference = want[k++];
      // An infinite reference would make the tolerance infinite too and let a finite result pass.
      ASSERT_TRUE(std::isfinite(reference)) << c.name << " at point " << p[0];
      const double got = Run(c, p);
      // A NaN result fails here as well, since comparisons with NaN are false.
      EXPECT_LE(std::fabs(got - reference), kTolerance * std::fabs(reference))
          << c.name << " at " << p[0] << ": " << got << " against " << reference;
    }
  }
}

TEST_F(DistributionFunctions, KnownValuesAndMissingArguments) {
  // The two-tailed normal probability of 1.96 is 0.05 to four places, on
  // either side.
  EXPECT_NEAR(Call(BuiltinCodeNamed("%ZTEST"), {Real(1.96)}).value.real, 0.04999579029644087, 1e-15);
  EXPECT_NEAR(Call(BuiltinCodeNamed("%ZTEST"), {Real(-1.96)}).value.real, 0.04999579029644087, 1e-15);
  // A negative argument lies below the distribution's range and gives exactly 0, whereas a shape
  // of 0, on the next line, gives NA.
  EXPECT_EQ(Call(BuiltinCodeNamed("%GAMMAINC"), {Real(-1), Real(2)}).value.real, 0.0);
  EXPECT_TRUE(IsNA(Call(BuiltinCodeNamed("%GAMMAINC"), {Real(1), Real(0)}).value.real));
  const char* oneArgument[] = {"%CDF", "%DENSITY", "%GAMMA", "%INVNORMAL", "%ZTEST", "%MILLS"};
  // NA goes in as an ordinary REAL cell and has to come out as NA.
  for (const char* name : oneArgument) EXPECT_TRUE(IsNA(Call(BuiltinCodeNamed(name), {Real(NAValue)}).value.real)) << name;
  // With several arguments one missing value is enough, whether it stands second, as here, or
  // first beside an INTEGER argument, as in the next two calls.
  EXPECT_TRUE(IsNA(Call(BuiltinCodeNamed("%TCDF"), {Real(1), Real(NAValue)}).value.real));
  EXPECT_TRUE(IsNA(Call(BuiltinCodeNamed("%CHISQRNC"), {Real(NAValue), Int(2), Real(1)}).value.real));
  EXPECT_TRUE(IsNA(Call(BuiltinCodeNamed("%POISSON"), {Real(NAValue), Int(2)}).value.real));
  // The Nyblom tail probability has no scipy counterpart; with one
  // component its 5% point is 0.470.
  EXPECT_NEAR(Call(BuiltinCodeNamed("%NYBLOMTEST"), {Real(0.470), Int(1)}).value.real, 0.05, 0.003);
}

}  // namespace
