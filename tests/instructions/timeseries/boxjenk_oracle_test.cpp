// BOXJENK run as programs in batch mode, its estimates and likelihoods
// checked against least squares, conditional sums of squares, Toeplitz
// likelihoods and profile likelihoods computed by numpy and scipy in the
// test.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::PythonInFolder;
using testsupport::PythonList;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// Gate at the head of the tests that compute their expected values in Python. GTEST_SKIP returns
// from the test body, so a machine without these modules reports a skip and not a failure. A test
// that needs statsmodels asks PythonHas for it directly.
bool HaveScipy() { return testsupport::PythonHas({"numpy", "scipy"}); }

// The match is exact in case and in blanks, so an expected string that holds a run of spaces also
// fixes the column layout of the report.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// 100 entries of an AR(2) with mean about 2.4, from a fixed seed.
const char* kAr2Data =
    "rng = np.random.default_rng(1)\n"
    "e = rng.normal(size=150); y = np.zeros(150)\n"
    "for t in range(2, 150): y[t] = 2.0 + 0.5*y[t-1] - 0.3*y[t-2] + e[t]\n"
    "y = y[50:]\n"
    "m = rng.normal(size=101); z = m[1:] + 0.6*m[:-1]\n"
    "open('d.csv', 'w').write('y,z\\n' + '\\n'.join(f'{a!r},{b!r}' for a, b in zip(y, z)) + '\\n')\n";

// Reads the file that kAr2Data writes, so the two must change together: 150 simulated entries less
// the first 50 leave the 100 rows allocated here, and the columns come in the order y, z.
const char* kReadAr2 =
    "ALLOCATE 100\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 100 y z\n";

// Conditional least squares of an AR(2) with a constant has a closed form, the regression of y on
// an intercept and two lags. The estimates, the residual sum of squares, the observation counts
// and the row labels are all held against it.
TEST(BoxjenkOracle, LeastSquaresArIsOlsOnLags) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy/scipy missing";
  ProgramFolder folder;
  PythonInFolder(folder, kAr2Data);
  // The regression starts at the third entry, which leaves 98 rows. BOXJENK's CONSTANT is the mean
  // of the process and not the intercept, so the intercept is divided by one minus the AR sum:
  // with the simulated coefficients that is 2.0 / (1 - 0.5 + 0.3) = 2.5.
  const std::vector<double> want = PythonInFolder(folder,
                                          "y = np.loadtxt('d.csv', delimiter=',', skiprows=1)[:, 0]\n"
                                          "X = np.column_stack([np.ones(98), y[1:-1], y[:-2]])\n"
                                          "b, *_ = np.linalg.lstsq(X, y[2:], rcond=None)\n"
                                          "rss = ((y[2:] - X @ b)**2).sum()\n"
                                          "print(b[0]/(1 - b[1] - b[2]), b[1], b[2], rss)\n");
  // The indexing below relies on this. ASSERT leaves the test when Python printed something else,
  // where an EXPECT would go on and read past the end of the vector.
  ASSERT_EQ(want.size(), 4u);
  // The second BOXJENK overwrites %NOBS, %BETA and %FUNCVAL, so the first DISPLAY has to come
  // before it. Each DISPLAY opens with a tag, by which TaggedNumbers later finds its numbers in
  // the output.
  const ProgramResult r = folder.Run(std::string(kReadAr2) +
                                     "BOXJENK(AR=2,CONSTANT) y\n"
                                     "DISPLAY \"B\" *.############ %BETA(1) %BETA(2) %BETA(3) %FUNCVAL\n"
                                     "BOXJENK(AR=2,CONSTANT,DIFFS=1,NOPRINT) y\n"
                                     "DISPLAY \"COUNT\" %NOBS\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "Box-Jenkins - Estimation by LS Gauss-Newton")) << r.output;
  // The two lags take the first two of the 100 entries.
  EXPECT_TRUE(Contains(r.output, "Usable Observations                        98")) << r.output;
  // The Q statistic takes off 2 degrees of freedom, one for each AR coefficient; the constant is
  // listed among the coefficients but does not count there.
  for (const char* label : {"1.  CONSTANT", "2.  AR{1}", "3.  AR{2}", "Q(24-2)"})
    EXPECT_TRUE(Contains(r.output, label)) << label;
  const std::vector<double> got = TaggedNumbers(r.output, "B");
  ASSERT_EQ(got.size(), 4u);
  ExpectAllNear({got[0], got[1], got[2]}, {want[0], want[1], want[2]}, 0, 1e-6, "CONSTANT, AR{1}, AR{2}");
  EXPECT_NEAR(got[3], want[3], 1e-6 * want[3]) << "%FUNCVAL is the RSS";
  // Differencing uses up one entry and the two lags two more: 100 - 1 - 2 = 97.
  EXPECT_EQ(TaggedNumbers(r.output, "COUNT"), std::vector<double>{97.0});
}

// Data that leave nothing to estimate are refused with their fault, before
// anything is reported as converged: a series that never moves (itself or
// after its differencing), and more parameters than observations; a lag
// that reaches into the data before the range is no fault.
TEST(BoxjenkPrograms, DegenerateDataAreRefusedWithTheirFault) {
  const std::string constant = "ALLOCATE 500\nSET c = 5\n";
  struct Case {
    std::string program;
    std::string error;
  };
  // The series 0.5*T moves, but its first difference is 0.5 throughout, so DIFFS=1 makes it as
  // degenerate as the constant one. In the first 3211 case 499 lags leave 500 - 499 = 1
  // observation. In the last, entries 1 to 11 less two lags leave 9, and the parameters are 2 AR +
  // 1 MA + 8 from DFC = 11.
  const Case cases[] = {
      {constant + "BOXJENK(AR=1,CONSTANT) c\n", "## 1407 "},
      {constant + "BOXJENK(AR=1) c\n", "## 1407 "},
      {constant + "BOXJENK(MA=1,MAXL) c\n", "## 1407 "},
      {constant + "BOXJENK(AR=1,DEMEAN,OUTLIERS=AO) c\n", "## 1407 "},
      {"ALLOCATE 500\nSET c = 0.5*T\nBOXJENK(AR=1,CONSTANT,DIFFS=1) c\n", "## 1407 "},
      {constant + "GARCH(P=1,Q=1) / c\n", "## 1407 "},
      {"ALLOCATE 500\nSEED 5\nSET y = %RAN(1)\nBOXJENK(AR=499) y\n",
       "## 3211 No degrees of freedom are left: 1 usable observations for 499 parameters"},
      {"ALLOCATE 500\nSEED 5\nSET y = %RAN(1)\nBOXJENK(AR=2,MA=1,DFC=8) y 1 11\n",
       "## 3211 No degrees of freedom are left: 9 usable observations for 11 parameters"},
  };
  // One folder can serve every case because each program makes its own series with SET and reads
  // no file.
  ProgramFolder folder;
  for (const Case& c : cases) {
    const ProgramResult r = folder.Run(c.program);
    // These are EXPECTs, so one case that fails does not hide the ones after it. The program text
    // goes into the message because the loop would otherwise not say which case it was.
    EXPECT_EQ(r.status, 1) << c.program << r.output;
    EXPECT_TRUE(Contains(r.output, c.error)) << c.program << r.output;
    // A converged report followed by an error would still satisfy the two checks above; the
    // missing word shows that the refusal came first.
    EXPECT_FALSE(Contains(r.output, "Convergence")) << r.output;
  }
}

// The only lag in the model is 150, with no range on the statement. The estimate must use entries
// 1 to 50 as lagged values for entries 151 to 200.
TEST(BoxjenkOracle, ALagReachesIntoTheDataBeforeTheRange) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy missing";
  ProgramFolder folder;
  // Only the last 50 entries carry the lag term. The entries they refer to, y[0] to y[49], are
  // pure noise that the loop does not change, so the dependence does not feed on itself.
  PythonInFolder(folder,
                 "rng = np.random.default_rng(3)\n"
                 "e = rng.normal(size=200); y = e.copy()\n"
                 "for t in range(150, 200): y[t] += 0.6*y[t-150]\n"
                 "open('d.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n");
  // With one lag and no constant, least squares is the ratio of the cross product to the sum of
  // squares, over the 50 pairs (y[0], y[150]) to (y[49], y[199]).
  const std::vector<double> want = PythonInFolder(folder,
                                                  "y = np.loadtxt('d.csv', skiprows=1)\n"
                                                  "x = y[:50]; z = y[150:]\n"
                                                  "print(x @ z / (x @ x))\n");
  ASSERT_EQ(want.size(), 1u);
  // The list form ||150|| asks for that lag alone, where AR=150 would ask for all lags up to it;
  // %BETA(1) is therefore the coefficient of lag 150.
  const ProgramResult r = folder.Run(
      "ALLOCATE 200\nOPEN DATA d.csv\nDATA(FORMAT=CDF,ORG=COL) 1 200 y\n"
      "BOXJENK(AR=||150||,NOPRINT) y\n"
      "DISPLAY \"B\" *.############ %BETA(1) %NOBS\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> got = TaggedNumbers(r.output, "B");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0], want[0], 1e-8);
  // 200 entries less the 150 that the lag needs.
  EXPECT_EQ(got[1], 50.0);
}

// Conditional least squares of an MA(1): the disturbance before the sample is taken as zero and
// the sum of squared residuals is minimised. The model has one coefficient, so a bounded scalar
// search in scipy can find the same minimum independently.
TEST(BoxjenkOracle, ConditionalLeastSquaresMa) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy/scipy missing";
  ProgramFolder folder;
  PythonInFolder(folder, kAr2Data);
  // The residual e holds the previous entry's value when the next one is computed, and it starts
  // at 0.0, so the first residual is z's first entry itself. All 100 entries enter the sum, since
  // an MA term uses up no observations.
  const std::vector<double> want = PythonInFolder(folder,
                                          "from scipy.optimize import minimize_scalar\n"
                                          "z = np.loadtxt('d.csv', delimiter=',', skiprows=1)[:, 1]\n"
                                          "def css(th):\n"
                                          "    e, s = 0.0, 0.0\n"
                                          "    for v in z:\n"
                                          "        e = v - th*e; s += e*e\n"
                                          "    return s\n"
                                          "r = minimize_scalar(css, bounds=(-0.95, 0.95), method='bounded',"
                                          " options={'xatol': 1e-10})\n"
                                          "print(r.x, r.fun)\n");
  ASSERT_EQ(want.size(), 2u);
  // CVCRIT is tight so that the distance between the two optimisers' stopping points stays below
  // the tolerances used here.
  const ProgramResult r = folder.Run(std::string(kReadAr2) +
                                     "BOXJENK(MA=1,NOPRINT,CVCRIT=1e-9) z\n"
                                     "DISPLAY \"B\" *.############ %BETA(1) %FUNCVAL\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> got = TaggedNumbers(r.output, "B");
  ASSERT_EQ(got.size(), 2u);
  // The coefficient has the looser tolerance. Near a minimum the sum of squares changes with the
  // square of an error in the coefficient, so an error of 1e-5 hardly shows in the sum, which can
  // be held to 1e-7 of its size.
  EXPECT_NEAR(got[0], want[0], 1e-5);
  EXPECT_NEAR(got[1], want[1], 1e-7 * want[1]);
}

// The exact Gaussian likelihood from the Toeplitz autocovariance matrix,
// the variance concentrated out.
const char* kToeplitzLikelihood =
    "from scipy.linalg import toeplitz\n"
    "def acov(ar, ma, n):\n"
    "    # psi weights far enough for the sums to settle, then the sums\n"
    "    m = 4000; psi = np.zeros(m); psi[0] = 1.0\n"
    "    for k in range(1, m):\n"
    "        s = ma[k-1] if k-1 < len(ma) else 0.0\n"
    "        for j, a in enumerate(ar):\n"
    "            if k-1-j >= 0: s += a*psi[k-1-j]\n"
    "        psi[k] = s\n"
    "    return np.array([psi[:m-h] @ psi[h:] for h in range(n)])\n"
    "def loglik(x, ar, ma):\n"
    "    N = len(x); R = toeplitz(acov(ar, ma, N))\n"
    "    s, ld = np.linalg.slogdet(R); s2 = x @ np.linalg.solve(R, x) / N\n"
    "    return -N/2*(np.log(2*np.pi) + 1 + np.log(s2)) - 0.5*ld\n";

// Nothing is estimated here: METHOD=EVAL computes the likelihood at the INITIAL values, so a
// difference can come from the likelihood itself and not from where an optimiser stopped.
TEST(BoxjenkOracle, ExactLikelihoodAtGivenParameters) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy/scipy missing";
  ProgramFolder folder;
  PythonInFolder(folder, kAr2Data);
  // The seasonal and the regular AR polynomials multiply. (1 - 0.3L + 0.2L^2)(1 - 0.4L^4) has
  // coefficients 1, -0.3, 0.2, 0, -0.4, 0.12, -0.08; dropping the leading 1 and changing signs
  // gives the lag coefficients 0.3, -0.2, 0, 0.4, -0.12, 0.08 that loglik expects. The constant is
  // the mean, so it is subtracted from y beforehand.
  const std::vector<double> want =
      PythonInFolder(folder, std::string(kToeplitzLikelihood) +
                         "y = np.loadtxt('d.csv', delimiter=',', skiprows=1)[:, 0]\n"
                         "a = np.polymul([1, -0.3, 0.2], [1, 0, 0, 0, -0.4])\n"
                         "print(loglik(y - 5.0, [0.6], [0.3]), loglik(y - 2.0, list(-a[1:]), [0.3, 0.1]))\n");
  ASSERT_EQ(want.size(), 2u);
  // INITIAL follows the order of the coefficients: constant, AR, seasonal AR, MA. In the second
  // list 2.0 is the mean, 0.3 and -0.2 the AR pair, 0.4 the seasonal AR at lag 4, and 0.3 and 0.1
  // the MA pair. A change in that order would pair the values with other terms.
  const ProgramResult r = folder.Run(
      std::string(kReadAr2) +
      "BOXJENK(AR=1,MA=1,CONSTANT,MAXL,METHOD=EVAL,INITIAL=||5.0,0.6,0.3||) y\n"
      "DISPLAY \"L\" *.############ %FUNCVAL\n"
      "BOXJENK(AR=2,MA=2,SAR=1,SPAN=4,CONSTANT,MAXL,METHOD=EVAL,INITIAL=||2.0,0.3,-0.2,0.4,0.3,0.1||) y\n"
      "DISPLAY \"S\" *.############ %FUNCVAL\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(Contains(r.output, "Box-Jenkins")) << "METHOD=EVAL prints nothing";
  ExpectAllNear(TaggedNumbers(r.output, "L"), {want[0]}, 0, 1e-8, "ARMA(1,1) with a constant");
  ExpectAllNear(TaggedNumbers(r.output, "S"), {want[1]}, 0, 1e-8, "seasonal AR and MA(2)");
}

// ARIMA(2,1,2) whose MA polynomial has a root at 1/0.97: the filter's
// variance settles slowly, and the filter keeps it once settled. The
// exact likelihood of the differences at given parameters, against the
// dense Toeplitz form, to ten digits.
TEST(BoxjenkOracle, SlowlySettlingArimaLikelihoodHoldsTenDigits) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy/scipy missing";
  ProgramFolder folder;
  // The product (1 - 0.97L)(1 + 0.3L) gives the MA coefficients -0.67 and -0.291. The first 300
  // simulated entries are dropped so that the zero start has died out, and summing the other 2000
  // gives the levels. The likelihood is that of their 1999 differences with no mean removed, since
  // the BOXJENK below has no CONSTANT.
  const std::vector<double> want = PythonInFolder(
      folder, std::string(kToeplitzLikelihood) +
                  "ar = [0.5, -0.3]; ma = list(np.polymul([1, -0.97], [1, 0.3])[1:])\n"
                  "rng = np.random.default_rng(8); e = rng.normal(size=2300); w = np.zeros(2300)\n"
                  "for t in range(2, 2300): w[t] = ar[0]*w[t-1] + ar[1]*w[t-2] + e[t] + ma[0]*e[t-1] + ma[1]*e[t-2]\n"
                  "y = np.cumsum(w[300:])\n"
                  "open('a.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n"
                  "print(loglik(np.diff(y), ar, ma), *ma)\n");
  ASSERT_EQ(want.size(), 3u);
  char initial[128];
  // Seventeen significant digits carry a double through text unchanged, so the program evaluates
  // at the very MA values Python used and not at rounded ones. Near a unit root a rounded
  // coefficient could by itself cost some of the ten digits compared. At most 24 characters a
  // number keep the string well inside the buffer.
  std::snprintf(initial, sizeof initial, "||0.5,-0.3,%.17g,%.17g||", want[1], want[2]);
  const ProgramResult r = folder.Run(std::string("ALLOCATE 2000\nOPEN DATA a.csv\nDATA(FORMAT=CDF,ORG=COL) 1 2000 y\n") +
                                     "BOXJENK(AR=2,MA=2,DIFFS=1,MAXL,METHOD=EVAL,INITIAL=" + initial + ") y\n"
                                     "DISPLAY \"L\" *.############ %FUNCVAL\n");
  ASSERT_EQ(r.status, 0) << r.output;
  ExpectAllNear(TaggedNumbers(r.output, "L"), {want[0]}, 1e-10, 0, "ARIMA(2,1,2) near a unit MA root");
}

// The dense Toeplitz form would need a 9999 by 9999 matrix here, so the expected likelihood comes
// from a two-element filter. Its start is the stationary variance: at phi 0.5 and theta 0.3, g0 =
// 1.39 / 0.75 = 1.8533 and g1 = 0.5 * g0 + 0.3 = 1.2267. That start already describes the first
// difference, so the prediction step is skipped for it. Parameters outside the unit interval
// return 1e10, which turns the simplex back.
TEST(BoxjenkOracle, LongArimaByMaximumLikelihood) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy/scipy missing";
  ProgramFolder folder;
  // The likelihood by the Kalman filter of the forecast-form state, the
  // variance concentrated out; maximised by scipy.
  const std::vector<double> want = PythonInFolder(folder,
                                          "from scipy.optimize import minimize\n"
                                          "rng = np.random.default_rng(42)\n"
                                          "n = 10000; e = rng.normal(size=n+200); w = np.zeros(n+200)\n"
                                          "for t in range(1, n+200): w[t] = 0.5*w[t-1] + e[t] + 0.3*e[t-1]\n"
                                          "y = np.cumsum(w[200:])\n"
                                          "open('a.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n"
                                          "d = np.diff(y).tolist(); N = len(d)\n"
                                          "def nll(p):\n"
                                          "    phi, th = p\n"
                                          "    if abs(phi) >= 1 or abs(th) >= 1: return 1e10\n"
                                          "    g0 = (1 + 2*phi*th + th*th)/(1 - phi*phi); g1 = phi*g0 + th\n"
                                          "    p00, p01, p11 = g0, g1, g0 - 1.0; r1 = phi + th\n"
                                          "    a0 = a1 = 0.0; q = ld = 0.0; first = True\n"
                                          "    for v in d:\n"
                                          "        if not first:\n"
                                          "            a0, a1 = a1, phi*a1\n"
                                          "            p00, p01, p11 = p11 + 1, phi*p11 + r1, phi*phi*p11 + r1*r1\n"
                                          "        first = False\n"
                                          "        f = p00; u = v - a0; k0 = 1.0; k1 = p01/f\n"
                                          "        a0 += u; a1 += k1*u\n"
                                          "        p11 -= p01*p01/f; p01 = 0.0; p00 = 0.0\n"
                                          "        q += u*u/f; ld += np.log(f)\n"
                                          "    return N/2*(np.log(2*np.pi) + 1 + np.log(q/N)) + 0.5*ld\n"
                                          "r = minimize(nll, [0.45, 0.25], method='Nelder-Mead',"
                                          " options={'xatol': 1e-8, 'fatol': 1e-8})\n"
                                          "print(r.x[0], r.x[1], -r.fun, -nll([0.5, 0.3]))\n");
  // The two estimates, the maximum, and the likelihood at 0.5 and 0.3, in that order.
  ASSERT_EQ(want.size(), 4u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 10000\n"
      "OPEN DATA a.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 10000 y\n"
      "BOXJENK(AR=1,MA=1,DIFFS=1,MAXL) y\n"
      "DISPLAY \"B\" *.############ %BETA(1) %BETA(2) %FUNCVAL\n"
      "BOXJENK(AR=1,MA=1,DIFFS=1,MAXL,METHOD=EVAL,INITIAL=||0.5,0.3||) y\n"
      "DISPLAY \"E\" *.############ %FUNCVAL\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "Box-Jenkins - Estimation by ML Gauss-Newton")) << r.output;
  // Only the difference costs an entry. The exact likelihood gives the first difference its
  // stationary distribution, so the AR lag loses none, unlike under least squares.
  EXPECT_TRUE(Contains(r.output, "Usable Observations                      9999")) << r.output;
  const std::vector<double> got = TaggedNumbers(r.output, "B");
  ASSERT_EQ(got.size(), 3u);
  // These tolerances allow for two optimisers that stop by different rules. The METHOD=EVAL
  // comparison below has no search in it and is held to 1e-6.
  EXPECT_NEAR(got[0], want[0], 2e-4);
  EXPECT_NEAR(got[1], want[1], 2e-4);
  EXPECT_NEAR(got[2], want[2], 1e-3);
  ExpectAllNear(TaggedNumbers(r.output, "E"), {want[3]}, 0, 1e-6, "METHOD=EVAL");
}

// An AR(1) of 120 entries with 8 added at entry 60.
const char* kOutlierData =
    "rng = np.random.default_rng(3)\n"
    "e = rng.normal(size=120); y = np.zeros(120)\n"
    "for t in range(1, 120): y[t] = 0.6*y[t-1] + e[t]\n"
    "y[59] += 8\n"
    "open('o.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n";

// Goes with kOutlierData: the same file name and the same 120 rows.
const char* kReadOutlierData =
    "ALLOCATE 120\n"
    "OPEN DATA o.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 120 y\n";

// With a single pulse and an AR(1), the outlier's coefficient can be solved for at each value of
// phi, which leaves a likelihood in phi alone for scipy to maximise. The test expects the search
// to find the planted outlier by itself and to estimate it jointly with the AR term.
TEST(BoxjenkOracle, AdditiveOutlierFoundAndEstimatedByGls) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy/scipy missing";
  ProgramFolder folder;
  PythonInFolder(folder, kOutlierData);
  // Profile likelihood of the AR(1) with a pulse at entry 60: the pulse by
  // GLS (the exact AR(1) transformation), the variance concentrated out.
  const std::vector<double> want = PythonInFolder(folder,
                                          "from scipy.optimize import minimize_scalar\n"
                                          "y = np.loadtxt('o.csv', skiprows=1); N = len(y)\n"
                                          "x = np.zeros(N); x[59] = 1.0\n"
                                          "def tr(v, phi):\n"
                                          "    return np.r_[np.sqrt(1 - phi*phi)*v[0], v[1:] - phi*v[:-1]]\n"
                                          "def fit(phi):\n"
                                          "    ty, tx = tr(y, phi), tr(x, phi)\n"
                                          "    b = (tx @ ty)/(tx @ tx); s2 = ((ty - b*tx)**2).sum()/N\n"
                                          "    return b, -N/2*(np.log(2*np.pi) + 1 + np.log(s2)) + 0.5*np.log(1 - phi*phi)\n"
                                          "r = minimize_scalar(lambda p: -fit(p)[1], bounds=(-0.99, 0.99),"
                                          " method='bounded', options={'xatol': 1e-10})\n"
                                          "print(fit(r.x)[0], r.x, fit(r.x)[1])\n");
  ASSERT_EQ(want.size(), 3u);
  // No CRITICAL is given, so the pulse has to pass the program's own threshold.
  const ProgramResult r = folder.Run(std::string(kReadOutlierData) +
                                     "BOXJENK(AR=1,OUTLIERS=AO) y\n"
                                     "DISPLAY \"RESULT\" *.############ %NREG %BETA(1) %BETA(2) %FUNCVAL\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "Largest t-statistic is AO(60)=")) << r.output;
  // After the forward passes a backward pass looks again at what was added; the planted outlier
  // must survive it.
  EXPECT_TRUE(Contains(r.output, "No outliers to drop.")) << r.output;
  EXPECT_TRUE(Contains(r.output, "1.  AO(60)")) << r.output;
  const std::vector<double> got = TaggedNumbers(r.output, "RESULT");
  ASSERT_EQ(got.size(), 4u);
  // The AO coefficient and AR{1}. Outlier terms come before the ARMA terms, which is why %BETA(1)
  // is compared with the pulse below and %BETA(2) with phi.
  EXPECT_EQ(got[0], 2.0);
  EXPECT_NEAR(got[1], want[0], 1e-3) << "AO coefficient";
  EXPECT_NEAR(got[2], want[1], 1e-3) << "AR{1}";
  EXPECT_NEAR(got[3], want[2], 1e-3) << "log likelihood";
}

// Two runs on the same data: the first shows which kinds of outlier STANDARD tests, the second
// that a threshold nothing can reach leaves the model as it was.
TEST(BoxjenkOracle, OutlierSearchChoicesAndCriticalValue) {
  ProgramFolder folder;
  if (!HaveScipy()) GTEST_SKIP() << "numpy/scipy missing";
  PythonInFolder(folder, kOutlierData);
  // TRACE makes the first run print its table of statistics, whose heading is checked below. The
  // second run has no TRACE, and it must stay so: ALL tests TC as well, and its heading would then
  // trip the check that no TC column appears anywhere in the output.
  const ProgramResult r = folder.Run(std::string(kReadOutlierData) +
                                     "BOXJENK(AR=1,OUTLIERS=STANDARD,TRACE,ITERS=0) y\n"
                                     "BOXJENK(AR=1,OUTLIERS=ALL,CRITICAL=1000) y\n"
                                     "DISPLAY \"COUNT\" %NREG\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // The newline directly after LS is part of the check: a further column would break the match.
  EXPECT_TRUE(Contains(r.output, "Period        AO        LS\n")) << r.output;
  EXPECT_FALSE(Contains(r.output, "TC\n")) << "STANDARD never tests TC";
  EXPECT_TRUE(Contains(r.output, "Largest t-statistic is AO(60)")) << r.output;
  // CRITICAL=1000: nothing is added, and the one backward pass has no
  // outlier to look at.
  const std::size_t second = r.output.find("BOXJENK(AR=1,OUTLIERS=ALL,CRITICAL=1000)");
  // The output echoes each statement, which is how the second run's part is found. Without the
  // echo, substr would be called with npos and throw.
  ASSERT_NE(second, std::string::npos);
  // Only the text from the second statement on is looked at, since the first run prints messages
  // of the same kind.
  const std::string tail = r.output.substr(second);
  EXPECT_TRUE(Contains(tail, "<1000.000 in abs value")) << tail;
  // A second forward pass follows only when the first has added something.
  EXPECT_FALSE(Contains(tail, "Forward Addition pass 2")) << tail;
  // Just the AR coefficient is left in the model.
  EXPECT_EQ(TaggedNumbers(r.output, "COUNT"), std::vector<double>{1.0});
}

// Options and cards against what the report shows.
TEST(BoxjenkPrograms, LabelsMethodsAndStartingValues) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy missing";
  // One statement with the strings that its report must show and those it must not.
  struct Case {
    const char* statement;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The numbers on an input card are the numerator lags, the denominator lags and the delay. A
  // delay of 2 moves the numerator labels from {0} and {1} to {2} and {3} but leaves the
  // denominator at {1}. In the last case INITIAL covers only the constant and AR{1}; AR{2} and
  // MA{1} keep the program's starting values, expected as 0.4 and 0.3.
  const Case cases[] = {
      {"BOXJENK(SAR=1,SPAN=4) y\n", {"1.  SAR{4}"}, {"AR{1}"}},
      {"BOXJENK(AR=1,INPUTS=1) y\n# z 1 1 0\n", {"2.  N_Z{0}", "3.  N_Z{1}", "4.  D_Z{1}"}, {}},
      {"BOXJENK(AR=1,INPUTS=1) y\n# z 1 1 2\n", {"2.  N_Z{2}", "3.  N_Z{3}", "4.  D_Z{1}"}, {}},
      {"BOXJENK(AR=1,MA=1,METHOD=INITIAL) y\n", {"Estimation by Initial Guess"}, {"Convergence", "Iterations"}},
      {"BOXJENK(AR=2,MA=1,CONSTANT,METHOD=EVAL,INITIAL=||1.0,0.5||) y\nDISPLAY \"I\" %BETA\n",
       {"I             1           0.5           0.4           0.3"}, {"Box-Jenkins"}},
  };
  for (const Case& c : cases) {
    ProgramFolder folder;
    PythonInFolder(folder, kAr2Data);
    const ProgramResult r = folder.Run(std::string(kReadAr2) + c.statement);
    ASSERT_EQ(r.status, 0) << c.statement << r.output;
    // The statements that read the data are cut off, so the strings are looked for from the first
    // BOXJENK on. The echoed statement itself stays in, but "BOXJENK" in capitals does not match
    // the report title "Box-Jenkins" that one case requires to be absent.
    const std::string report = r.output.substr(r.output.find("BOXJENK"));
    for (const std::string& part : c.present) EXPECT_TRUE(Contains(report, part)) << c.statement << part << report;
    for (const std::string& part : c.absent) EXPECT_FALSE(Contains(report, part)) << c.statement << part << report;
  }
}

// The last number on the line of the listing that starts with `row`.
double ListedCoefficient(const std::string& output, const std::string& row) {
  // The first occurrence in the whole output counts, so the row text needs its number and label to
  // be distinctive, as in "2.   Y{1}".
  const std::size_t at = output.find(row);
  // NaN is not within any distance of a number, so a missing row makes the caller's EXPECT_NEAR
  // fail without ending the test.
  if (at == std::string::npos) return NAN;
  const std::size_t end = output.find('\n', at);
  const std::string line = output.substr(at, end - at);
  // The coefficient must be the last thing on its line. A trailing blank would leave an empty
  // string, on which std::stod throws.
  return std::stod(line.substr(line.find_last_of(' ') + 1));
}

// The model is fitted to differences, but the equation it defines is for the level of y.
// Multiplying out (1 - phi L)(1 - L)y = mu (1 - phi) gives y on a constant and two lags with
// coefficients mu (1 - phi), 1 + phi and -phi. For mu = 0.5 and phi = 0.4 these are 0.3, 1.4 and
// -0.4.
TEST(BoxjenkPrograms, DefinedEquationHoldsTheModelInLevels) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy missing";
  ProgramFolder folder;
  PythonInFolder(folder, kAr2Data);
  const ProgramResult r = folder.Run(std::string(kReadAr2) +
                                     "BOXJENK(AR=1,DIFFS=1,CONSTANT,DEFINE=eq,NOPRINT) y\n"
                                     "DISPLAY \"B\" *.############ %BETA(1) %BETA(2)\n"
                                     "DISPLAY eq\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> b = TaggedNumbers(r.output, "B");
  ASSERT_EQ(b.size(), 2u);
  // The constant is the mean of the differences and comes first in %BETA, ahead of the AR
  // coefficient.
  const double mu = b[0], phi = b[1];
  EXPECT_NEAR(ListedCoefficient(r.output, "1.   Constant"), mu * (1.0 - phi), 1e-8) << r.output;
  EXPECT_NEAR(ListedCoefficient(r.output, "2.   Y{1}"), 1.0 + phi, 1e-8) << r.output;
  EXPECT_NEAR(ListedCoefficient(r.output, "3.   Y{2}"), -phi, 1e-8) << r.output;
}

// The score statistics of the first forward pass at a fixed AR(1): the
// exact AR(1) transformation of the data and of each pattern, the robust
// scale of the transformed data; on quarterly data a temporary change
// decays by 0.7^(12/4) a period.
TEST(BoxjenkOracle, OutlierStatisticsOfTheFirstPass) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy missing";
  ProgramFolder folder;
  // The data carry a pulse at entry 60 and a level shift from entry 121; entry 30 is left alone.
  // The level shift pattern is -1 before its date and 0 from it on. The model has no constant, so
  // a pattern of 0 and then +1 would not be equivalent and would give another statistic. Each
  // statistic is the pattern's cross product with the data, both transformed, over the pattern's
  // length and the scale.
  const std::vector<double> want = PythonInFolder(folder,
                                          "rng = np.random.default_rng(7); n = 200\n"
                                          "y = np.zeros(n)\n"
                                          "for t in range(1, n): y[t] = 0.3*y[t-1] + rng.normal()\n"
                                          "y[120:] += 3.0; y[59] += 4.0\n"
                                          "open('q.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n"
                                          "phi = 0.3\n"
                                          "tr = lambda v: np.r_[np.sqrt(1 - phi*phi)*v[0], v[1:] - phi*v[:-1]]\n"
                                          "u = tr(y); s = np.median(np.abs(u))*1.4825796886582654\n"
                                          "out = []\n"
                                          "for h in (30, 60, 121):\n"
                                          "    ao = np.zeros(n); ao[h-1] = 1\n"
                                          "    ls = np.zeros(n); ls[:h-1] = -1\n"
                                          "    tc = np.zeros(n); tc[h-1:] = 0.343**np.arange(n-h+1)\n"
                                          "    for p in (ao, ls, tc):\n"
                                          "        z = tr(p); out.append((z @ u)/np.sqrt(z @ z)/s)\n"
                                          "print(' '.join(repr(v) for v in out))\n");
  // Three dates with three statistics each, in the order AO, LS, TC.
  ASSERT_EQ(want.size(), 9u);
  // Fifty years of quarters make the 200 entries of the file. INITIAL with METHOD=EVAL holds phi
  // at 0.3, the value the Python side uses, so no estimation error enters the statistics.
  const ProgramResult r = folder.Run(
      "CALENDAR(Q) 1900:1\n"
      "ALLOCATE 1949:4\n"
      "OPEN DATA q.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1900:1 1949:4 y\n"
      "BOXJENK(AR=1,OUTLIERS=ALL,METHOD=EVAL,INITIAL=||0.3||,TRACE,PRINT) y\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // Entries 30, 60 and 121 as quarters. Entry 30 lies 29 quarters after 1900:01, seven years and
  // one quarter, hence 1907:02; 59 quarters give 1914:04 and 120 give 1930:01. They must stay in
  // step with the tuple h in the Python text.
  const char* dates[] = {"1907:02", "1914:04", "1930:01"};
  for (int k = 0; k < 3; ++k) {
    // The rows of the trace table begin with the date, which therefore serves as the tag.
    const std::vector<double> got = TaggedNumbers(r.output, dates[k]);
    ASSERT_GE(got.size(), 3u) << dates[k];
    ExpectAllNear({got[0], got[1], got[2]}, {want[3 * k], want[3 * k + 1], want[3 * k + 2]}, 0, 2e-3, dates[k]);
  }
  // No level shift at the first two entries nor at the last; no temporary
  // change at the last.
  for (const char* date : {"1900:01", "1900:02", "1949:04"}) {
    const std::vector<double> got = TaggedNumbers(r.output, date);
    ASSERT_GE(got.size(), 3u) << date;
    // A candidate that is not tested shows as exactly zero. At the first entry the shift pattern
    // is empty, and at the second it touches entry 1 alone, which is just a pulse there.
    EXPECT_EQ(got[1], 0.0) << date;
    if (std::string(date) == "1949:04") {
      // At the last entry a temporary change has no room to decay and is the same pattern as an
      // additive outlier.
      EXPECT_EQ(got[2], 0.0) << date;
    }
  }
}

}  // namespace

// A regression on x and x{1} with AR(1) errors: with an outlier search the
// transfer input's numerator terms are GLS columns, so the fit is the exact
// ML regression with ARMA errors that statsmodels' SARIMAX computes.
TEST(BoxjenkOracle, TransferInputWithOutlierSearchIsRegressionWithArmaErrors) {
  if (!testsupport::PythonHas({"numpy", "scipy", "statsmodels"})) GTEST_SKIP() << "statsmodels missing";
  ProgramFolder folder;
  // The input acts with lags 2 and 3, with coefficients 2.0 and 0.5. The AR(1) disturbance runs
  // for 100 entries before the part that is used, so it is close to stationary when y begins.
  PythonInFolder(folder,
         "rng = np.random.default_rng(7)\n"
         "x = rng.normal(size=200); e = rng.normal(size=300); u = np.zeros(300)\n"
         "for t in range(1, 300): u[t] = 0.6*u[t-1] + e[t]\n"
         "y = 1.0 + np.r_[0, 0, 2.0*x[:-2]] + np.r_[0, 0, 0, 0.5*x[:-3]] + u[100:]\n"
         "open('t.csv', 'w').write('y,x\\n' + '\\n'.join(f'{a!r},{b!r}' for a, b in zip(y, x)) + '\\n')\n");
  // CRITICAL=1000 lets no outlier in, so the search's way of estimating is used while the model
  // stays a plain regression. The card asks for one numerator lag, no denominator and a delay of
  // 2, which gives x{2} and x{3}.
  const ProgramResult r = folder.Run(
      "ALLOCATE 200\n"
      "OPEN DATA t.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 200 y x\n"
      "BOXJENK(AR=1,CONSTANT,INPUTS=1,OUTLIERS=AO,CRITICAL=1000,CVCRIT=1e-10) y\n"
      "# x 1 0 2\n"
      "DISPLAY \"B\" *.############ %NREG %NOBS %BETA(1) %BETA(2) %BETA(3) %BETA(4) %FUNCVAL\n");
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* label : {"1.  CONSTANT", "2.  N_X{2}", "3.  N_X{3}", "4.  AR{1}"})
    EXPECT_TRUE(Contains(r.output, label)) << label << "\n" << r.output;
  const std::vector<double> got = TaggedNumbers(r.output, "B");
  ASSERT_EQ(got.size(), 7u);
  // The constant, two numerator terms and the AR coefficient; an outlier let in by mistake would
  // raise this count.
  EXPECT_EQ(got[0], 4.0);
  EXPECT_EQ(got[1], 197.0) << "the shift and the numerator lag skip three entries";
  // statsmodels' maximum, and its concentrated likelihood at BOXJENK's
  // estimates (which must agree with %FUNCVAL to many digits).
  const std::vector<double> want = PythonInFolder(
      folder,
      "import warnings; warnings.simplefilter('ignore')\n"
      "from statsmodels.tsa.statespace.sarimax import SARIMAX\n"
      "d = np.loadtxt('t.csv', delimiter=',', skiprows=1); y, x = d[:, 0], d[:, 1]\n"
      "X = np.column_stack([np.ones(197), x[1:-2], x[:-3]])\n"
      "m = SARIMAX(y[3:], exog=X, order=(1, 0, 0), trend='n', concentrate_scale=True)\n"
      "r = m.fit(disp=False, method='bfgs', maxiter=2000, gtol=1e-10)\n"
      "print(*r.params, r.llf, m.loglike(np.array([" + PythonList({got[2], got[3], got[4], got[5]}) + "])))\n");
  // Four parameters, the maximum statsmodels reached, and its likelihood at BOXJENK's estimates.
  ASSERT_EQ(want.size(), 6u);
  // The elements can be compared one by one because SARIMAX also lists the regression coefficients
  // first and the AR coefficient after them.
  ExpectAllNear({got[2], got[3], got[4], got[5]}, {want[0], want[1], want[2], want[3]}, 0, 1e-4, "CONSTANT, N_X{2}, N_X{3}, AR{1}");
  EXPECT_NEAR(got[6], want[4], 1e-5) << "maximum log likelihood";
  // Both sides are evaluated at the same point here, so the tolerance can be much tighter than for
  // the two separately found maxima above.
  EXPECT_NEAR(got[6], want[5], 1e-8) << "likelihood at BOXJENK's estimates";
}

// The simplex and conjugate gradients reach the least squares minimum of an
// AR(1) with a constant: the regression of y on a constant and its lag,
// solved here from the normal equations.
TEST(BoxjenkPrograms, SimplexAndConjugateGradientsReachTheLeastSquaresFit) {
  constexpr int kCount = 80;
  std::vector<double> y(kCount);
  // The shocks come from integer arithmetic on an unsigned 32-bit state, which wraps by
  // definition, so the data are the same on every platform. The expected fit is worked out in C++
  // as well, so no numpy is needed and the test has no skip.
  std::uint32_t state = 12345u;
  // Starts the recursion at the mean of the process without shocks, 1.0 / (1 - 0.6) = 2.5.
  double previous = 2.5;
  for (double& v : y) {
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, and dividing by 2^24 = 16777216 gives a value from 0 up
    // to but not including 1. The shock thus lies from -0.5 up to 0.5.
    const double shock = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    v = 1.0 + 0.6 * previous + shock;
    previous = v;
  }
  double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
  // One pair fewer than entries, since the first entry has no lag: 79 pairs, as the loops from t =
  // 1 make them.
  const double m = kCount - 1;
  for (int t = 1; t < kCount; ++t) {
    sx += y[t - 1];
    sy += y[t];
    sxx += y[t - 1] * y[t - 1];
    sxy += y[t - 1] * y[t];
  }
  const double slope = (m * sxy - sx * sy) / (m * sxx - sx * sx);
  const double intercept = (sy - slope * sx) / m;
  double rss = 0.0;
  for (int t = 1; t < kCount; ++t) rss += std::pow(y[t] - intercept - slope * y[t - 1], 2);
  std::string csv = "y\n";
  for (const double v : y) csv += PythonList({v}) + "\n";
  // Neither method works from the least squares structure as Gauss-Newton does, so both get a
  // generous iteration limit and looser tolerances on the coefficients than on the sum of squares.
  for (const char* method : {"SIMPLEX", "CG"}) {
    ProgramFolder folder;
    folder.Write("d.csv", csv);
    const ProgramResult r = folder.Run("ALLOCATE 80\nOPEN DATA d.csv\nDATA(FORMAT=CDF,ORG=COL) 1 80 y\n"
                                       "BOXJENK(AR=1,CONSTANT,NOPRINT,ITERATIONS=2000,METHOD=" +
                                       std::string(method) + ") y\nDISPLAY \"B\" *.############ %BETA %FUNCVAL\n");
    ASSERT_EQ(r.status, 0) << method << r.output;
    const std::vector<double> got = TaggedNumbers(r.output, "B");
    ASSERT_EQ(got.size(), 3u) << method << r.output;
    // The intercept is turned into the mean, which is what BOXJENK's constant stands for.
    EXPECT_NEAR(got[0], intercept / (1.0 - slope), 1e-3) << method << " mean";
    EXPECT_NEAR(got[1], slope, 1e-3) << method << " AR{1}";
    EXPECT_NEAR(got[2], rss, 1e-6 * rss) << method << " sum of squares";
  }
}

// Maximum likelihood over gaps that the differencing would reach: the
// differencing moves into the state with a diffuse start, which is
// statsmodels' SARIMAX (whose start is diffuse through a large variance,
// which moves its likelihood by up to a few 1e-5). Without gaps, a start one
// entry early gives the differenced fit itself, exactly.
TEST(BoxjenkOracle, DifferencingCarriedInTheStateOverGaps) {
  if (!testsupport::PythonHas({"numpy", "scipy", "statsmodels"})) GTEST_SKIP() << "statsmodels missing";
  ProgramFolder folder;
  // The disturbance of s is (1 - 0.4L)(1 + 0.5L^4)e, and the loop undoes (1 - L)(1 - L^4), whose
  // product puts weights 1, 1 and -1 on lags 1, 4 and 5. The gaps are entry 101 of yg and entries
  // 31 and 78 of sg, written as NA; y itself has none and serves the comparison at the end.
  PythonInFolder(folder,
         "rng = np.random.default_rng(7)\n"
         "n = 160; e = rng.normal(size=n + 10)\n"
         "w = e[5:5+n] - 0.4*e[4:4+n] + 0.5*e[1:1+n] - 0.2*e[0:n]\n"
         "s = np.zeros(n)\n"
         "for t in range(n): s[t] = (s[t-1] if t >= 1 else 0) + (s[t-4] if t >= 4 else 0) - (s[t-5] if t >= 5 else 0) + w[t]\n"
         "a = np.zeros(n)\n"
         "for t in range(1, n): a[t] = 0.3 + 0.6*a[t-1] + e[t]\n"
         "y = np.cumsum(a) + 10; s = s + 50\n"
         "yg = y.copy(); yg[100] = np.nan; sg = s.copy(); sg[[30, 77]] = np.nan\n"
         "f = lambda v: 'NA' if np.isnan(v) else repr(v)\n"
         "open('g.csv', 'w').write('y,yg,sg\\n' + '\\n'.join(f'{a!r},{f(b)},{f(c)}' for a, b, c in zip(y, yg, sg)) + '\\n')\n");
  struct Case {
    const char* options;
    const char* series;
    const char* sarimax;  // arguments after the data
    std::size_t count;    // coefficients
    bool drift;           // statsmodels' intercept is mu (1 - phi)
    // Every present value is observed; the diffuse start (one entry per
    // unit root) carries no innovation and is not counted.
    double observations;
  };
  // From the 160 entries come off the gaps and one entry per unit root. One gap and one difference
  // leave 158, and two differences 157. For sg two gaps and the five unit roots of (1 - L)(1 -
  // L^4) leave 160 - 2 - 5 = 153.
  const Case cases[] = {
      {"AR=1,DIFFS=1", "yg", "order=(1, 1, 0)", 1, false, 158},
      {"AR=1,DIFFS=1,CONSTANT", "yg", "order=(1, 1, 0), trend='c'", 2, true, 158},
      {"AR=1,DIFFS=2", "yg", "order=(1, 2, 0)", 1, false, 157},
      {"MA=1,SMA=1,DIFFS=1,SDIFFS=1,SPAN=4", "sg", "order=(0, 1, 1), seasonal_order=(0, 1, 1, 4)", 2, false, 153},
  };
  for (const Case& c : cases) {
    // The range is written out from entry 1, although the lag of entry 1 does not exist. That is
    // what keeps the differencing in the state and not in the data.
    const ProgramResult r = folder.Run(std::string("ALLOCATE 160\nOPEN DATA g.csv\nDATA(FORMAT=CDF,ORG=COL) 1 160 y yg sg\n") +
                                       "BOXJENK(" + c.options + ",MAXL,NOPRINT,CVCRIT=1e-10) " + c.series + " 1 160\n" +
                                       "DISPLAY \"FIT\" *.############ %NOBS %BETA %LOGL\n");
    ASSERT_EQ(r.status, 0) << c.options << "\n" << r.output;
    const std::vector<double> got = TaggedNumbers(r.output, "FIT");
    // %NOBS comes first and %LOGL last, with the coefficients between them; the slice below
    // depends on that.
    ASSERT_EQ(got.size(), c.count + 2) << c.options << "\n" << r.output;
    std::vector<double> beta(got.begin() + 1, got.end() - 1);
    // Turns the mean into statsmodels' intercept before the likelihood is evaluated there. With
    // the simulated values, a mean of 0.75 and phi of 0.6 become 0.75 * 0.4 = 0.3. The Python text
    // makes the opposite conversion on the fitted parameters, so that the estimates are compared
    // as means.
    const std::string atBeta = c.drift ? PythonList({beta[0] * (1.0 - beta[1]), beta[1]}) : PythonList(beta);
    // The first letter of the series name picks its column in g.csv: yg is column 1 and sg column
    // 2, counted from zero.
    const std::vector<double> want = PythonInFolder(
        folder,
        "import warnings; warnings.simplefilter('ignore')\n"
        "from statsmodels.tsa.statespace.sarimax import SARIMAX\n"
        "d = np.genfromtxt('g.csv', delimiter=',', skip_header=1)\n"
        "v = d[:, " + std::string(c.series[0] == 'y' ? "1" : "2") + "]\n"
        "m = SARIMAX(v, " + c.sarimax + ", concentrate_scale=True)\n"
        "r = m.fit(disp=False, method='bfgs', maxiter=2000, gtol=1e-10)\n"
        "p = np.array(r.params)\n" +
        std::string(c.drift ? "p[0] = p[0] / (1 - p[1])\n" : "") +
        "print(*p, r.llf, m.loglike(np.array([" + atBeta + "])))\n");
    ASSERT_EQ(want.size(), c.count + 2) << c.options;
    EXPECT_EQ(got[0], c.observations) << c.options;
    ExpectAllNear(beta, std::vector<double>(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(c.count)), 0, 1e-4, c.options);
    EXPECT_NEAR(got.back(), want[c.count], 1e-4) << c.options << " maximum log likelihood";
    EXPECT_NEAR(got.back(), want[c.count + 1], 1e-4) << c.options << " likelihood at BOXJENK's estimates";
  }

  // No gap: from entry 1 (y(0) is missing) the state form; from entry 2
  // the differenced series. Same fit, same likelihood.
  const ProgramResult r = folder.Run(
      "ALLOCATE 160\nOPEN DATA g.csv\nDATA(FORMAT=CDF,ORG=COL) 1 160 y yg sg\n"
      "BOXJENK(AR=1,DIFFS=1,CONSTANT,MAXL,NOPRINT,CVCRIT=1e-10,DEFINE=e1) y 1 160\n"
      "DISPLAY \"STATE\" *.############ %BETA %LOGL %EQNCOEFFS(e1)\n"
      "BOXJENK(AR=1,DIFFS=1,CONSTANT,MAXL,NOPRINT,CVCRIT=1e-10,DEFINE=e2) y 2 160\n"
      "DISPLAY \"DIFFERENCED\" *.############ %BETA %LOGL %EQNCOEFFS(e2)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> state = TaggedNumbers(r.output, "STATE"), differenced = TaggedNumbers(r.output, "DIFFERENCED");
  ASSERT_GE(state.size(), 3u) << r.output;
  // Besides the estimates and the likelihood, the vectors hold the coefficients of the equations
  // saved by DEFINE, so the two forms must also define the same equation.
  ExpectAllNear(state, differenced, 0, 1e-6, "state form against the differenced series");
}

// A transfer input with a denominator under the outlier search: its
// numerator terms are GLS columns of the filtered input while the
// optimiser moves the denominator. Same model as the likelihood path,
// which moves every coefficient itself; the likelihood also equals
// statsmodels' at the estimates with the input filtered here (from
// F(1) = x(1) / (1 + delta^2)).
TEST(BoxjenkOracle, TransferDenominatorUnderTheOutlierSearch) {
  if (!testsupport::PythonHas({"numpy", "scipy", "statsmodels"})) GTEST_SKIP() << "statsmodels missing";
  ProgramFolder folder;
  // The filtered input F follows F(t) = x(t) + 0.6 F(t-1), and y depends on F and its lag with
  // coefficients 2.0 and 1.0. In the terms of the model, 0.6 is the denominator D_X{1} and the
  // other two are N_X{0} and N_X{1}.
  PythonInFolder(folder,
         "rng = np.random.default_rng(11)\n"
         "n = 200; x = rng.normal(size=n); e = rng.normal(size=n + 100); u = np.zeros(n + 100)\n"
         "for t in range(1, n + 100): u[t] = 0.5*u[t-1] + e[t]\n"
         "F = np.zeros(n)\n"
         "for t in range(n): F[t] = x[t] + (0.6*F[t-1] if t > 0 else 0)\n"
         "y = 1.0 + 2.0*F + np.r_[0, F[:-1]] + u[100:]\n"
         "open('tf.csv', 'w').write('y,x\\n' + '\\n'.join(f'{a!r},{b!r}' for a, b in zip(y, x)) + '\\n')\n");
  // The two runs number their coefficients differently. The likelihood path has the constant, AR,
  // numerator and denominator; the outlier path has the constant, numerator, AR and denominator.
  // The first DISPLAY therefore asks for 1, 3, 4, 2, 5, so that both lines list the same
  // coefficients in the same places, and the standard errors are reordered alike.
  const ProgramResult r = folder.Run(
      "ALLOCATE 200\nOPEN DATA tf.csv\nDATA(FORMAT=CDF,ORG=COL) 1 200 y x\n"
      "BOXJENK(AR=1,CONSTANT,INPUTS=1,MAXL,CVCRIT=1e-10,DEFINE=e1,NOPRINT) y\n"
      "# x 1 1 0\n"
      "DISPLAY \"COEFML\" *.############ %NOBS %BETA(1) %BETA(3) %BETA(4) %BETA(2) %BETA(5) %LOGL\n"
      "DISPLAY \"SEML\" *.############ %STDERRS(1) %STDERRS(3) %STDERRS(4) %STDERRS(2) %STDERRS(5)\n"
      "DISPLAY \"EQML\" *.############ %EQNCOEFFS(e1)\n"
      "BOXJENK(AR=1,CONSTANT,INPUTS=1,OUTLIERS=AO,CRITICAL=1000,CVCRIT=1e-10,DEFINE=e2) y\n"
      "# x 1 1 0\n"
      "DISPLAY \"COEFGLS\" *.############ %NOBS %BETA %LOGL\n"
      "DISPLAY \"SEGLS\" *.############ %STDERRS\n"
      "DISPLAY \"EQGLS\" *.############ %EQNCOEFFS(e2)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // The first run has NOPRINT, so these labels come from the outlier run and confirm the order
  // that the reordering assumes.
  for (const char* label : {"1.  CONSTANT", "2.  N_X{0}", "3.  N_X{1}", "4.  AR{1}", "5.  D_X{1}"})
    EXPECT_TRUE(Contains(r.output, label)) << label << "\n" << r.output;
  const std::vector<double> ml = TaggedNumbers(r.output, "COEFML"), gls = TaggedNumbers(r.output, "COEFGLS");
  ASSERT_EQ(ml.size(), 7u) << r.output;
  ExpectAllNear(gls, ml, 0, 1e-6, "outlier path against the likelihood path");
  const std::vector<double> mlSe = TaggedNumbers(r.output, "SEML"), glsSe = TaggedNumbers(r.output, "SEGLS");
  ASSERT_EQ(glsSe.size(), 5u) << r.output;
  // The tolerance is a share of each standard error, 0.2 percent, because the five differ in size.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(glsSe[i], mlSe[i], 2e-3 * mlSe[i]) << "standard error " << i;
  ExpectAllNear(TaggedNumbers(r.output, "EQGLS"), TaggedNumbers(r.output, "EQML"), 0, 1e-6, "DEFINE equations");
  // Element 0 of gls is %NOBS, so the parameters are elements 1 to 5 and the likelihood is element
  // 6. The denominator is applied to x beforehand, which leaves SARIMAX a regression with AR(1)
  // errors. The lag of F takes the first entry, so 199 rows are used.
  const std::vector<double> want = PythonInFolder(
      folder,
      "import warnings; warnings.simplefilter('ignore')\n"
      "from statsmodels.tsa.statespace.sarimax import SARIMAX\n"
      "d = np.loadtxt('tf.csv', delimiter=',', skiprows=1); y, x = d[:, 0], d[:, 1]\n"
      "c, w0, w1, phi, delta = " + PythonList({gls[1], gls[2], gls[3], gls[4], gls[5]}) + "\n"
      "F = np.zeros(200); F[0] = x[0] / (1 + delta**2)\n"
      "for t in range(1, 200): F[t] = x[t] + delta*F[t-1]\n"
      "X = np.column_stack([np.ones(199), F[1:], F[:-1]])\n"
      "m = SARIMAX(y[1:], exog=X, order=(1, 0, 0), trend='n', concentrate_scale=True)\n"
      "print(m.loglike(np.array([c, w0, w1, phi])))\n");
  ASSERT_EQ(want.size(), 1u);
  EXPECT_NEAR(gls[6], want[0], 1e-7) << "likelihood at the estimates";
}

// GLS and the outlier search with the differencing in the state: a series
// starting at entry 1 (whose lag is missing) gives the statistics, choices
// and estimates of the same search on the differenced series from entry 2;
// over a gap, GLS with a regressor gives the likelihood path's fit.
TEST(BoxjenkOracle, OutlierSearchAndGlsWithTheDifferencingInTheState) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy/scipy missing";
  ProgramFolder folder;
  // The level moves up by 8 from entry 121 so that the search has something to find. The term 3*x
  // matters mainly for the last two runs, where x is the regressor, and yg lacks entry 101.
  PythonInFolder(folder,
         "rng = np.random.default_rng(7)\n"
         "n = 160; e = rng.normal(size=n); x = rng.normal(size=n); a = np.zeros(n)\n"
         "for t in range(1, n): a[t] = 0.3 + 0.6*a[t-1] + e[t]\n"
         "y = np.cumsum(a) + 10 + 3*x; y[120:] += 8\n"
         "yg = y.copy(); yg[100] = np.nan\n"
         "f = lambda v: 'NA' if np.isnan(v) else repr(v)\n"
         "open('o.csv', 'w').write('y,yg,x\\n' + '\\n'.join(f'{a!r},{f(b)},{c!r}' for a, b, c in zip(y, yg, x)) + '\\n')\n");
  // Two pairs of runs. The first pair is the same search on y, once with the default range and
  // once from entry 1. The second pair fits yg on x by MAXL and by GLS. GLS puts the regressor
  // before the AR coefficient and MAXL puts it after, so the LIKELIHOOD line shows %BETA(2) ahead
  // of %BETA(1).
  const ProgramResult r = folder.Run(
      "ALLOCATE 160\nOPEN DATA o.csv\nDATA(FORMAT=CDF,ORG=COL) 1 160 y yg x\n"
      "BOXJENK(AR=1,MA=1,DIFFS=1,OUTLIERS=ALL,CRITICAL=3.0,CVCRIT=1e-10,NOPRINT,TRACE) y\n"
      "DISPLAY \"DIFFERENCED\" *.############ %NOBS %NREG %BETA %LOGL %STDERRS\n"
      "BOXJENK(AR=1,MA=1,DIFFS=1,OUTLIERS=ALL,CRITICAL=3.0,CVCRIT=1e-10,NOPRINT,TRACE) y 1 160\n"
      "DISPLAY \"STATE\" *.############ %NOBS %NREG %BETA %LOGL %STDERRS\n"
      "BOXJENK(AR=1,DIFFS=1,REGRESSORS,MAXL,NOPRINT,CVCRIT=1e-10) yg 1 160\n"
      "# x\n"
      "DISPLAY \"LIKELIHOOD\" *.############ %NOBS %BETA(2) %BETA(1) %LOGL\n"
      "BOXJENK(AR=1,DIFFS=1,GLS,NOPRINT,CVCRIT=1e-10) yg 1 160\n"
      "# x\n"
      "DISPLAY \"GENERALIZED\" *.############ %NOBS %BETA %LOGL\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> differenced = TaggedNumbers(r.output, "DIFFERENCED"), state = TaggedNumbers(r.output, "STATE");
  ASSERT_GE(differenced.size(), 5u) << r.output;
  // Guards the comparison: if no outlier were added, the two runs would agree without having shown
  // anything about the search.
  EXPECT_GE(differenced[1], 3.0) << "outliers kept beside the ARMA pair" << r.output;
  ExpectAllNear(state, differenced, 0, 1e-6, "the search in the state form");
  // The statistics of every candidate both searches test (the state form
  // starts one entry earlier, so its first entries may test more kinds).
  // The first pass's table after `from`.
  auto rows = [](const std::string& text, std::size_t from) {
    std::vector<std::string> out;
    // The table lies between its title and the line that names the largest statistic. The loop
    // goes from newline to newline, so each row is the text between two of them and the title line
    // itself is left out.
    const std::size_t at = text.find("Outlier LM Statistics", from);
    const std::size_t end = text.find("Largest", at);
    std::size_t line = text.find('\n', at);
    while (line != std::string::npos && line < end) {
      const std::size_t next = text.find('\n', line + 1);
      const std::string row = text.substr(line + 1, next - line - 1);
      // Headings do not begin with a digit and drop out, as do the entries before 4. The cast
      // matters because std::isdigit is undefined for a negative char.
      if (row.size() > 2 && std::isdigit(static_cast<unsigned char>(row[0])) && std::atoi(row.c_str()) >= 4) out.push_back(row);
      line = next;
    }
    return out;
  };
  // The second search is found by its echoed statement. The range "1 160" is what tells it from
  // the first, whose text is otherwise the same.
  const std::vector<std::string> first = rows(r.output, 0),
                                 second = rows(r.output, r.output.find("NOPRINT,TRACE) y 1 160"));
  // Two empty lists would compare equal, so the tables must first be shown to have been read.
  ASSERT_GT(first.size(), 100u);
  // The rows are compared as printed text, so entry numbers and statistics must agree to the last
  // digit shown.
  EXPECT_EQ(first, second);
  const std::vector<double> likelihood = TaggedNumbers(r.output, "LIKELIHOOD"), generalized = TaggedNumbers(r.output, "GENERALIZED");
  ASSERT_EQ(likelihood.size(), 4u) << r.output;
  EXPECT_EQ(likelihood[0], 158.0) << "one gap and one diffuse entry";
  ExpectAllNear(generalized, likelihood, 0, 1e-6, "GLS against the likelihood path over a gap");
}

namespace {

// The maximum of each model's objective to ten digits, found by scipy from
// that objective's exact gradient (recursions for conditional least
// squares; complex steps through the exact likelihood for ML):
// the Newton steps that end Gauss-Newton iterations put the estimates
// there, not just within the criterion of it. The exact likelihood of the
// ARMA(1,1) differences comes from its autocovariances by Durbin-Levinson.
const char kDeterministicSeries[] =
    "t = np.arange(1, 61, dtype=float)\n"
    "x = np.sin(0.3*t) + 0.05*t; z = np.cos(0.7*t)\n"
    "b = 0.3*z + 0.05*np.sin(5.1*t)\n"
    "ma = b[1:] + 0.5*b[:-1]\n";

// Two models are held to their optimum: an MA(1) with a constant by conditional least squares on a
// computed series, and an ARIMA(1,1,1) by maximum likelihood on the log of real GDP. The expected
// values are roots of the gradient. A minimiser that only compares function values could not place
// them to ten digits, as the function is flat there.
TEST(BoxjenkOracle, GaussNewtonEndsAtTheOptimumToTenDigits) {
  if (!HaveScipy()) GTEST_SKIP() << "numpy/scipy missing";
  ProgramFolder folder;
  // The Python script and the program both open the data by its bare name, so it is copied into
  // the folder they run in.
  folder.Write("usmacro.csv", testsupport::ReadFile(testsupport::SourceDir() + "/examples/data/usmacro.csv"));
  // In cls the derivatives must be updated before e, because d1 needs the previous residual. In
  // score the step is a tiny imaginary number: the derivative is the imaginary part over the step,
  // with no difference of nearly equal numbers, so 1e-30 loses no digits. This holds as long as
  // loglik uses no absolute values or conjugates.
  const std::vector<double> want = PythonInFolder(
      folder, std::string(kDeterministicSeries) +
                  "from scipy.optimize import root\n"
                  "def cls(p):\n"
                  "    e = d0 = d1 = 0.0; g = [0.0, 0.0]\n"
                  "    for v in ma:\n"
                  "        d0 = -1 - p[1]*d0; d1 = -e - p[1]*d1; e = (v - p[0]) - p[1]*e\n"
                  "        g[0] += e*d0; g[1] += e*d1\n"
                  "    return g\n"
                  "a = root(cls, [0.0, 0.9], tol=1e-15).x\n"
                  "import csv\n"
                  "y = np.log([float(r['realgdp']) for r in csv.DictReader(open('usmacro.csv'))][:204])\n"
                  "w = np.diff(y); n = len(w)\n"
                  "def loglik(p):\n"
                  "    phi, th = p; k = np.arange(n)\n"
                  "    gam = np.where(k == 0, (1 + 2*phi*th + th*th)/(1 - phi*phi),\n"
                  "                   (1 + phi*th)*(phi + th)/(1 - phi*phi)*phi**np.maximum(k - 1, 0))\n"
                  "    a = np.zeros(0, dtype=gam.dtype); v = gam[0]; q = w[0]**2/v; ld = np.log(v)\n"
                  "    for t in range(1, n):\n"
                  "        kk = (gam[t] - a @ gam[t-1:0:-1])/v if t > 1 else gam[1]/v\n"
                  "        a = np.concatenate([a - kk*a[::-1], [kk]]); v = v*(1 - kk*kk)\n"
                  "        e = w[t] - a @ w[t-1::-1]; q += e*e/v; ld += np.log(v)\n"
                  "    return -0.5*n*np.log(q/n) - 0.5*ld\n"
                  "def score(p):\n"
                  "    out = []\n"
                  "    for j in range(2):\n"
                  "        z = np.array(p, dtype=complex); z[j] += 1e-30j; out.append(loglik(z).imag/1e-30)\n"
                  "    return out\n"
                  "m = root(score, [0.87, -0.43], tol=1e-15).x\n"
                  "print(*a, *m)\n");
  ASSERT_EQ(want.size(), 4u);
  // The SET statements repeat the formulas of kDeterministicSeries, and the two must stay equal.
  // The lag leaves ma without its first entry, just as b[1:] does in Python, so both use 59
  // values. For the second model 1950:1 to 2000:4 is 51 years of quarters, the 204 rows that the
  // script reads.
  const ProgramResult r = folder.Run(
      "ALLOCATE 60\n"
      "SET x = SIN(0.3*t) + 0.05*t\nSET z = COS(0.7*t)\n"
      "SET b = 0.3*z + 0.05*SIN(5.1*t)\n"
      "SET ma = b + 0.5*b{1}\n"
      "BOXJENK(CONSTANT,MA=1,NOPRINT) ma\n"
      "DISPLAY \"CLS\" *.################## %BETA(1) %BETA(2)\n"
      "CALENDAR(Q) 1950:1\nALLOCATE 2000:4\n"
      "OPEN DATA usmacro.csv\nDATA(FORMAT=CDF,ORG=COLUMNS) / realgdp\nCLOSE DATA\n"
      "SET ly = log(realgdp)\n"
      "BOXJENK(AR=1,DIFFS=1,MA=1,MAXL,NOPRINT) ly\n"
      "DISPLAY \"ML\" *.################## %BETA(1) %BETA(2)\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // The tags are read in the order given, CLS and then ML, which is the order in which Python
  // prints its roots.
  ExpectAllNear(TaggedNumbers(r.output, {"CLS", "ML"}), want, 0, 5e-11, "MA(1) by CLS, ARIMA(1,1,1) by ML");
}

// ARIMA(2,1,2) by exact maximum likelihood at lengths from hundreds to
// tens of thousands, where the filter's variance settles and the search's
// end is the cheaper one: at the estimates BOXJENK prints, the exact
// Gaussian likelihood of the differences (statsmodels' SARIMAX, the
// variance concentrated out) must equal BOXJENK's %LOGL, and a Newton
// step on its own differences (gradient and Hessian) must find no more
// than 1e-6 to gain, far below the four decimals the log likelihood is
// printed with. One model settles fast, the other slowly (an MA root near
// the unit circle).
TEST(BoxjenkOracle, ArimaMaximumLikelihoodReachesTheExactOptimumAtEveryLength) {
  if (!testsupport::PythonHas({"numpy", "scipy", "statsmodels"})) GTEST_SKIP() << "statsmodels missing";
  // Length of the series in levels, seed of the generator, and the coefficient lists as Python
  // text.
  struct Case {
    int length;
    int seed;
    const char* ar;
    const char* ma;
  };
  // The second MA pair is the product (1 - 0.95L)(1 + 0.3L), with coefficients -0.65 and -0.285,
  // and so has its root near the unit circle. Each of the two models appears at 40000 entries,
  // where a settled variance covers most of the sample.
  const Case cases[] = {{400, 1, "[0.5, -0.2]", "[0.3, -0.2]"},
                        {4000, 2, "[0.5, -0.3]", "[-0.65, -0.285]"},
                        {40000, 3, "[0.5, -0.2]", "[0.3, -0.2]"},
                        {40000, 4, "[0.5, -0.3]", "[-0.65, -0.285]"}};
  for (const Case& c : cases) {
    ProgramFolder folder;
    const std::string n = std::to_string(c.length);
    // The first 300 entries only let the process settle; the sum of the remaining n gives the
    // levels, whose n - 1 differences follow the ARMA(2,2).
    PythonInFolder(folder, "rng = np.random.default_rng(" + std::to_string(c.seed) + ")\n" + "ar = " + c.ar +
                               "; ma = " + c.ma + "; n = " + n +
                               "\n"
                               "e = rng.normal(size=n + 300); w = np.zeros(n + 300)\n"
                               "for t in range(2, n + 300):\n"
                               "    w[t] = ar[0]*w[t-1] + ar[1]*w[t-2] + e[t] + ma[0]*e[t-1] + ma[1]*e[t-2]\n"
                               "y = np.cumsum(w[300:])\n"
                               "open('a.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n");
    // CVCRIT is left at its default, so the test measures how close an ordinary run comes to the
    // optimum.
    const ProgramResult r = folder.Run("ALLOCATE " + n + "\nOPEN DATA a.csv\nDATA(FORMAT=CDF,ORG=COL) 1 " + n +
                                       " y\n"
                                       "BOXJENK(AR=2,MA=2,DIFFS=1,MAXL,NOPRINT) y\n"
                                       "DISPLAY \"B\" *.################# %LOGL %CONVERGED %BETA(1) %BETA(2) %BETA(3) "
                                       "%BETA(4)\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<double> got = TaggedNumbers(r.output, "B");
    ASSERT_EQ(got.size(), 6u) << r.output;
    EXPECT_EQ(got[1], 1.0) << n;
    // The second number printed is the gain that a Newton step promises, -g'H^-1 g / 2, with
    // gradient and Hessian from central differences of statsmodels' likelihood. In one dimension a
    // slope of 0.01 with a curvature of -100 promises 0.0001 / 200 = 5e-7, which would pass the
    // limit of 1e-6. It measures the distance from the optimum in likelihood, whatever the scale
    // of the coefficients.
    const std::vector<double> want = PythonInFolder(
        folder, "import statsmodels.api as sm\n"
                "y = np.loadtxt('a.csv', skiprows=1)\n"
                "m = sm.tsa.SARIMAX(np.diff(y), order=(2, 0, 2), trend='n', concentrate_scale=True)\n"
                "p = np.array([" + PythonList({got[2], got[3], got[4], got[5]}) + "])\n"
                "f = m.loglike; h = 1e-4; k = 4; E = np.eye(k) * h\n"
                "g = np.array([(f(p + E[i]) - f(p - E[i])) / (2 * h) for i in range(k)])\n"
                "H = np.array([[(f(p + E[i] + E[j]) - f(p + E[i] - E[j]) - f(p - E[i] + E[j]) + f(p - E[i] - E[j]))"
                " / (4 * h * h) for j in range(k)] for i in range(k)])\n"
                "print(repr(f(p)), repr(-0.5 * g @ np.linalg.solve(H, g)))\n");
    ASSERT_EQ(want.size(), 2u);
    // The tolerance is relative because the log likelihood grows with the length of the series,
    // which varies a hundredfold between the cases.
    EXPECT_NEAR(got[0], want[0], 1e-10 * std::fabs(want[0])) << n;
    EXPECT_LT(want[1], 1e-6) << n;
  }
}

}  // namespace
