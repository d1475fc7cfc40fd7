// Every built-in function the derivative evaluator takes, at points inside
// its domain: the value equals the ordinary evaluator's bit for bit, and
// the partials agree with central differences of the ordinary evaluator
// and with closed forms computed by scipy.
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/language/expressions/derivative_fixture.h"
#include "tests/support/oracle.h"

namespace {

// Drives a table of one-call expressions through the derivative evaluator and checks each partial
// in up to two independent ways. A first pass over the table writes its points to a Python script,
// which answers with closed-form partials as one flat list. A second pass compiles each expression
// once, sets the variables, differentiates, and walks that list with a running index, adding
// central differences where the partial is a true slope. Both passes must visit cases, points and
// variables in the same order, since position alone ties a number to its partial.
struct FunctionCase {
  const char* key;          // the closed form's name in the script below
  const char* text;
  const char* variables;    // A, B, C are REAL (the seeds, in that order), K INTEGER
  const char* differenced;  // the variables whose partial is a true slope (else 0 by design)
  // Each point has one value per letter of variables, in the same order. K's value is written as a
  // double too and converted when it is stored.
  std::vector<std::vector<double>> points;
};

// Closed forms of the partials, one list per point in the order of the
// case's variables (0 for K).
const char* const kClosedForms = R"(
import sys
import numpy as np
from scipy import special as sp, stats as st
psi = sp.psi

def mills(x):
    return np.exp(st.norm.logpdf(x) - sp.log_ndtr(x))

def logt(x, v, nu):
    if nu > 0:
        c = v * (nu - 2)
        g = 1 + x * x / c
        return [-(nu + 1) * x / (c + x * x), -0.5 / v + (nu + 1) / 2 * x * x / (v * (c + x * x)),
                0.5 * psi((nu + 1) / 2) - 0.5 * psi(nu / 2) - 0.5 / (nu - 2) - 0.5 * np.log(g)
                + (nu + 1) / 2 * x * x / (v * (nu - 2) ** 2) / g]
    m = -nu
    g = 1 + x * x / (m * v)
    dm = (0.5 * psi((m + 1) / 2) - 0.5 * psi(m / 2) - 0.5 / m - 0.5 * np.log(g)
          + (m + 1) / 2 * x * x / (m * m * v) / g)
    return [-(m + 1) * x / (m * v + x * x), -0.5 / v + (m + 1) / 2 * x * x / (v * (m * v + x * x)), -dm]

def negbin_log(x, r, p):
    return [psi(x + r) - psi(x + 1) + np.log1p(-p), psi(x + r) - psi(r) + np.log(p), r / p - x / (1 - p)]

def negbin(x, r, p):
    f = np.exp(sp.gammaln(x + r) - sp.gammaln(x + 1) - sp.gammaln(r) + r * np.log(p) + x * np.log1p(-p))
    return [f * d for d in negbin_log(x, r, p)]

def annuity(P, r, n):
    v = (1 + r) ** -n
    return [(1 - v) / r, P * (n * (1 + r) ** (-n - 1) / r - (1 - v) / r ** 2), P * v * np.log(1 + r) / r]

def payment(P, r, n):
    v = (1 + r) ** -n
    return [r / (1 - v), P / (1 - v) - P * r * n * (1 + r) ** (-n - 1) / (1 - v) ** 2,
            -P * r * v * np.log(1 + r) / (1 - v) ** 2]

def dmills(x):
    l = mills(x)
    d = -l * (x + l)
    return [-d * (x + l) - l * (1 + d)]

def tdensity(x, nu):
    f = st.t.pdf(x, nu)
    return [f * (-(nu + 1) * x / (nu + x * x)),
            f * (0.5 * (psi((nu + 1) / 2) - psi(nu / 2)) - 0.5 / nu - 0.5 * np.log1p(x * x / nu)
                 + (nu + 1) * x * x / (2 * nu * (nu + x * x)))]

def logcdf(v, x):
    r = x / np.sqrt(v)
    return [mills(r) * (-0.5 * x * v ** -1.5), mills(r) / np.sqrt(v)]

def chisqrdensity(x, df):
    f = st.chi2.pdf(x, df)
    return [f * ((df / 2 - 1) / x - 0.5), f * (0.5 * np.log(x / 2) - 0.5 * psi(df / 2))]

forms = {
    'add': lambda a, b: [1, 1], 'mul': lambda a, b: [b, a], 'div': lambda a, b: [1 / b, -a / b ** 2],
    'pow': lambda a, b: [b * a ** (b - 1), np.log(a) * a ** b], 'neg': lambda a: [-1],
    'SIN': lambda x: [np.cos(x)], 'COS': lambda x: [-np.sin(x)], 'TAN': lambda x: [1 / np.cos(x) ** 2],
    'LOG': lambda x: [1 / x], 'EXP': lambda x: [np.exp(x)], 'ABS': lambda x: [np.sign(x)],
    'SQRT': lambda x: [0.5 / np.sqrt(x)], 'COT': lambda x: [-1 / np.sin(x) ** 2],
    'SEC': lambda x: [np.sin(x) / np.cos(x) ** 2], 'CSC': lambda x: [-np.cos(x) / np.sin(x) ** 2],
    'ACOS': lambda x: [-1 / np.sqrt(1 - x * x)], 'ASIN': lambda x: [1 / np.sqrt(1 - x * x)],
    'ATAN': lambda x: [1 / (1 + x * x)], 'COSH': lambda x: [np.sinh(x)], 'SINH': lambda x: [np.cosh(x)],
    'TANH': lambda x: [1 / np.cosh(x) ** 2],
    'MAX': lambda a, b: [float(a >= b), float(a < b)], 'MIN': lambda a, b: [float(a <= b), float(a > b)],
    'ANNUITY': annuity, 'PAYMENT': payment,
    'BOXCOX': lambda x, l: [x ** (l - 1), (x ** l * np.log(x) * l - (x ** l - 1)) / l ** 2],
    'DENSITY': lambda x: [-x * st.norm.pdf(x)],
    'LOGDENSITY': lambda v, u: [-0.5 / v + u * u / (2 * v * v), -u / v],
    'CDF': lambda x: [st.norm.pdf(x)], 'LOGCDF': logcdf,
    'ZTEST': lambda x: [-2 * np.sign(x) * st.norm.pdf(x)],
    'TDENSITY': tdensity, 'LOGTDENSITY': logt,
    'TTEST': lambda t, nu: [-2 * np.sign(t) * st.t.pdf(t, nu), 0],
    'INVTTEST': lambda p, nu: [-0.5 / st.t.pdf(st.t.isf(p / 2, nu), nu), 0],
    'CHISQR': lambda x, df: [-st.chi2.pdf(x, df), 0],
    'CHISQRNC': lambda x, k, l: [0, 0, 0], 'CHISQRNCDENSITY': lambda x, k, l: [0, 0, 0],
    'CHISQRDENSITY': chisqrdensity,
    'INVCHISQR': lambda p, df: [-1 / st.chi2.pdf(st.chi2.isf(p, df), df), 0],
    'POISSON': lambda m, k: [-st.poisson.pmf(k, m), 0],
    'INVNORMAL': lambda p: [1 / st.norm.pdf(st.norm.ppf(p))],
    'MILLS': lambda x: [-mills(x) * (x + mills(x))], 'DMILLS': dmills,
    'GAMMA': lambda x: [sp.gamma(x) * psi(x)], 'LNGAMMA': lambda x: [psi(x)],
    'DIGAMMA': lambda x: [sp.polygamma(1, x)],
    'GAMMAINC': lambda x, a: [st.gamma.pdf(x, a), 0],
    'LNBETA': lambda a, b: [psi(a) - psi(a + b), psi(b) - psi(a + b)],
    'BETAINC': lambda x, a, b: [st.beta.pdf(x, a, b), 0, 0],
    'NEGBIN': negbin, 'LOGNEGBIN': negbin_log,
    'FACTORIAL': lambda x: [sp.gamma(x + 1) * psi(x + 1)],
}
for line in sys.stdin:
    words = line.split()
    print(' '.join(repr(float(d)) for d in forms[words[0]](*[float(w) for w in words[1:]])))
)";

// The table is built on the first call and the same object is returned afterwards, so the two
// passes of the test see identical rows. A new row needs a key that exists in the script's forms,
// whose function must take as many arguments and return as many partials as the row has variables.
const std::vector<FunctionCase>& FunctionCases() {
  static const std::vector<FunctionCase> cases = {
      {"add", "A + B", "AB", "AB", {{1.5, -2.25}}},
      {"mul", "A * B", "AB", "AB", {{1.5, -2.25}}},
      {"div", "A / B", "AB", "AB", {{3.0, -0.7}, {-0.4, 5.5}}},
      {"pow", "A ^ B", "AB", "AB", {{1.7, 2.3}, {0.5, -1.5}}},
      {"neg", "-A", "A", "A", {{2.5}}},
      {"SIN", "SIN(A)", "A", "A", {{0.7}, {-2.3}}},
      {"COS", "COS(A)", "A", "A", {{0.7}, {2.9}}},
      {"TAN", "TAN(A)", "A", "A", {{0.4}, {-1.2}}},
      {"LOG", "LOG(A)", "A", "A", {{0.3}, {7.5}}},
      {"EXP", "EXP(A)", "A", "A", {{-1.5}, {2.2}}},
      {"ABS", "ABS(A)", "A", "A", {{-2.5}, {3.1}}},
      {"SQRT", "SQRT(A)", "A", "A", {{0.2}, {9.7}}},
      {"COT", "%COT(A)", "A", "A", {{0.6}, {-2.0}}},
      {"SEC", "%SEC(A)", "A", "A", {{0.5}, {2.5}}},
      {"CSC", "%CSC(A)", "A", "A", {{0.8}, {-1.9}}},
      {"ACOS", "%ACOS(A)", "A", "A", {{-0.6}, {0.3}}},
      {"ASIN", "%ASIN(A)", "A", "A", {{0.45}, {-0.9}}},
      {"ATAN", "%ATAN(A)", "A", "A", {{-3.0}, {0.7}}},
      {"COSH", "%COSH(A)", "A", "A", {{1.3}, {-0.4}}},
      {"SINH", "%SINH(A)", "A", "A", {{-2.1}, {0.6}}},
      {"TANH", "%TANH(A)", "A", "A", {{0.8}, {-1.7}}},
      {"MAX", "%MAX(A, B)", "AB", "AB", {{2.5, -1.0}, {-3.0, 4.0}}},
      {"MIN", "%MIN(A, B)", "AB", "AB", {{2.5, -1.0}, {-3.0, 4.0}}},
      {"ANNUITY", "%ANNUITY(A, B, C)", "ABC", "ABC", {{100, 0.05, 10}, {2500, 0.012, 36}}},
      {"PAYMENT", "%PAYMENT(A, B, C)", "ABC", "ABC", {{10000, 0.04, 15}, {200, 0.1, 3}}},
      {"BOXCOX", "%BOXCOX(A, B)", "AB", "AB", {{2.5, 0.3}, {0.7, -1.2}, {4.0, 1.0}}},
      {"DENSITY", "%DENSITY(A)", "A", "A", {{-1.2}, {0.4}}},
      {"LOGDENSITY", "%LOGDENSITY(A, B)", "AB", "AB", {{2.0, 0.7}, {0.5, -1.3}}},
      {"CDF", "%CDF(A)", "A", "A", {{-0.8}, {1.9}}},
      {"LOGCDF", "%LOGCDF(A, B)", "AB", "AB", {{1.5, -0.6}, {0.3, 1.2}, {2.0, -6.0}}},
      {"ZTEST", "%ZTEST(A)", "A", "A", {{1.4}, {-0.35}}},
      {"TDENSITY", "%TDENSITY(A, B)", "AB", "AB", {{0.7, 5.0}, {-2.2, 12.5}}},
      {"LOGTDENSITY", "%LOGTDENSITY(A, B, C)", "ABC", "ABC", {{0.8, 2.0, 6.0}, {-1.5, 0.6, 3.5}, {1.1, 1.5, -4.0}}},
      {"TTEST", "%TTEST(A, B)", "AB", "A", {{2.1, 8.0}, {-1.3, 20.0}}},
      {"INVTTEST", "%INVTTEST(A, B)", "AB", "A", {{0.05, 10.0}, {0.3, 4.5}}},
      {"CHISQR", "%CHISQR(A, B)", "AB", "A", {{3.5, 4.0}, {12.0, 7.5}}},
      {"CHISQRNC", "%CHISQRNC(A, K, C)", "AKC", "", {{3.0, 4, 1.5}}},
      {"CHISQRDENSITY", "%CHISQRDENSITY(A, B)", "AB", "AB", {{2.5, 3.0}, {7.0, 10.5}}},
      {"CHISQRNCDENSITY", "%CHISQRNCDENSITY(A, K, C)", "AKC", "", {{3.0, 4, 1.5}}},
      {"INVCHISQR", "%INVCHISQR(A, B)", "AB", "A", {{0.05, 3.0}, {0.7, 12.0}}},
      {"POISSON", "%POISSON(A, K)", "AK", "A", {{3.5, 2}, {10.2, 12}}},
      {"INVNORMAL", "%INVNORMAL(A)", "A", "A", {{0.025}, {0.8}}},
      {"MILLS", "%MILLS(A)", "A", "A", {{-1.2}, {2.0}, {-7.0}}},
      {"DMILLS", "%DMILLS(A)", "A", "A", {{0.5}, {-2.5}}},
      {"GAMMA", "%GAMMA(A)", "A", "A", {{0.6}, {4.3}}},
      {"LNGAMMA", "%LNGAMMA(A)", "A", "A", {{0.3}, {12.5}}},
      {"DIGAMMA", "%DIGAMMA(A)", "A", "A", {{0.8}, {6.2}}},
      {"GAMMAINC", "%GAMMAINC(A, B)", "AB", "A", {{1.5, 2.0}, {7.0, 4.5}}},
      {"LNBETA", "%LNBETA(A, B)", "AB", "AB", {{0.5, 2.5}, {6.0, 3.0}}},
      {"BETAINC", "%BETAINC(A, B, C)", "ABC", "A", {{0.3, 2.0, 3.0}, {0.85, 0.7, 1.8}}},
      {"NEGBIN", "%NEGBIN(A, B, C)", "ABC", "ABC", {{3.0, 2.5, 0.4}, {1.0, 5.0, 0.7}}},
      {"LOGNEGBIN", "%LOGNEGBIN(A, B, C)", "ABC", "ABC", {{3.0, 2.5, 0.4}, {1.0, 5.0, 0.7}}},
      {"FACTORIAL", "%FACTORIAL(A)", "A", "A", {{3.5}, {0.4}}},
  };
  return cases;
}

// Keeps the addresses of the variables the expressions name. Compiled words refer to these
// variables, so a test can compile once and then change the values between evaluations.
class DerivativeBuiltinsTest : public DerivativeTest {
 protected:
  void SetUp() override {
    DerivativeTest::SetUp();
    // The names run from A to C, so a letter minus 'A' is the index here, in the seeds and in the
    // partials.
    for (int i = 0; i < 3; ++i) reals[i] = Real(std::string(1, static_cast<char>('A' + i)).c_str(), 0.0);
    k = Var<std::int32_t>("K", typeid_::kInteger);
  }
  // Stores a point through the variables' addresses. For "AKC" and {3.0, 4, 1.5} it sets A to 3, K
  // to the integer 4 and C to 1.5; B keeps the value an earlier case left, which is harmless
  // because the expression does not read it.
  void Place(const FunctionCase& c, const std::vector<double>& point) {
    for (size_t i = 0; i < point.size(); ++i) {
      if (c.variables[i] == 'K') *k = static_cast<std::int32_t>(point[i]);
      else *reals[c.variables[i] - 'A'] = point[i];
    }
  }
  double* reals[3] = {};
  std::int32_t* k = nullptr;
};

// Python is started once for the whole table instead of once per point, which is why the points
// are gathered before anything is evaluated.
TEST_F(DerivativeBuiltinsTest, ValuesAndPartialsOfEveryFunction) {
  std::ostringstream input;
  // Seventeen significant digits carry a double through text unchanged, so the closed forms are
  // computed at exactly the points used here.
  input.precision(17);
  for (const FunctionCase& c : FunctionCases())
    for (const auto& point : c.points) {
      // One line per point: the key selects the script's function and the remaining words become
      // its arguments, as in "pow 1.7 2.3" with more digits.
      input << c.key;
      for (double v : point) input << ' ' << v;
      input << '\n';
    }
  const std::vector<double> closed = testsupport::ParseNumbers(testsupport::RunPython(kClosedForms, input.str()));
  // Index of the next unused closed form. It runs on across points and cases and is never reset.
  size_t next = 0;
  // The three REAL variables are seeds for every case, including those that use fewer, so the
  // partials sit at fixed places and the unused ones can be checked to be zero.
  const std::vector<const void*> seeds = {reals[0], reals[1], reals[2]};
  for (const FunctionCase& c : FunctionCases()) {
    const auto words = CompileText(c.text);
    for (const auto& point : c.points) {
      Place(c, point);
      const Gradient g = Differentiate(words, seeds);
      const std::string where = std::string(c.text) + " at " + ::testing::PrintToString(point);
      ASSERT_EQ(g.type, typeid_::kReal) << where;
      // Exact equality is intended: asking for partials must not change the value in its last bit,
      // so no tolerance belongs here.
      EXPECT_EQ(g.value, Ordinary(words)) << where;
      ASSERT_TRUE(std::isfinite(g.value)) << where;
      // The index advances in the loop header so that both continue statements below still consume
      // a number. For "AKC" the script prints three numbers, and skipping K without advancing
      // would compare C with K's zero.
      for (size_t i = 0; c.variables[i]; ++i, ++next) {
        const char v = c.variables[i];
        // K is an INTEGER and not among the seeds, so there is no partial to look up.
        if (v == 'K') continue;
        const double d = g.partials[v - 'A'];
        // Stops the test before it reads past the list when the script returned too few numbers.
        ASSERT_LT(next, closed.size()) << where;
        // The tolerance is absolute for partials up to 1 in size and relative beyond: a partial of
        // 250 may differ by 2.5e-8.
        EXPECT_NEAR(d, closed[next], 1e-10 * std::fmax(1.0, std::fabs(closed[next]))) << where << " by " << v;
        // Some partials are zero by design although the function does vary, such as the one by B
        // in %TTEST(A, B). A difference quotient would contradict them, so only the closed form's
        // 0 is checked.
        if (!std::strchr(c.differenced, v)) continue;
        double* x = reals[v - 'A'];
        // The original value is kept and put back by assignment, because adding and then
        // subtracting h could leave it a rounding error away.
        const double at = *x;
        // The step scales with the variable, for example 1e-4 at 100 and 2e-7 at 0.2, and falls
        // back to 1e-6 at zero, where a relative step would vanish and the quotient would divide
        // by 0.
        const double h = 1e-6 * (at == 0 ? 1.0 : std::fabs(at));
        *x = at + h;
        const double up = Ordinary(words);
        *x = at - h;
        const double down = Ordinary(words);
        *x = at;
        // Subtracting two nearly equal values cancels leading digits, so this check is looser than
        // the one against the closed form. It catches a mistake shared by the evaluator and the
        // script's formula.
        EXPECT_NEAR(d, (up - down) / (2 * h), 1e-6 * std::fmax(1.0, std::fabs(d))) << where << " by " << v;
      }
      // A variable outside the call has no partial.
      for (int j = 0; j < 3; ++j) {
        // For "AKC" this picks B, whose partial must be exactly 0 and not merely small.
        if (!std::strchr(c.variables, 'A' + j)) {
          EXPECT_EQ(g.partials[j], 0.0) << where;
        }
      }
    }
  }
  // Leftover numbers mean that a function returned more partials than its case has variables,
  // which would have shifted the comparisons after it.
  EXPECT_EQ(next, closed.size());
}

}  // namespace
