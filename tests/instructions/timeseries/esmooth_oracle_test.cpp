// ESMOOTH run as programs in batch mode, its sums of squares, components and
// forecasts checked against the error-correction recursions written out in
// numpy by the test, started from least-squares initial values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::PythonInFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 60 positive quarterly values: a trend, a seasonal swing and noise.
const char* kQuarterlyData =
    "rng = np.random.default_rng(46)\n"
    "t = np.arange(60)\n"
    "y = 50 + 0.8*t + np.array([6.0, -2.0, -7.0, 3.0])[t % 4] + rng.normal(0, 1.5, 60)\n"
    "open('q.csv', 'w').write('y\\n' + '\\n'.join(repr(v) for v in y) + '\\n')\n";

const char* kReadQuarterly =
    "CALENDAR(Q) 1990:1\n"
    "ALLOCATE 2004:4\n"
    "OPEN DATA q.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1990:1 2004:4 y\n";

// The start: a line (in logs for an exponential trend) and seasonal
// factors (centred, in logs when multiplicative) that describe the data
// together. Where both parts are additive in the same scale that is one
// least-squares fit on the index and the seasons' dummies; otherwise the
// line and the factors of what it leaves are fitted in turn until the
// factors settle. The level and trend at the first entry are the line's;
// then the recursion of each model code. Prints SSR, the last level and
// the first `steps` forecasts.
const char* kRecursion =
    "y = np.loadtxt('q.csv', skiprows=1)\n"
    "def start(trend, seas, p):\n"
    "    n = len(y); i = np.arange(n, dtype=float); slot = np.arange(n) % p\n"
    "    logs = trend == 'exp' and seas == 'mul'\n"
    "    if seas == 'none' or logs or (trend != 'exp' and seas == 'add'):\n"
    "        x = np.log(y) if trend == 'exp' else y\n"
    "        cols = [i] if trend != 'none' else []\n"
    "        D = np.eye(p)[slot] if seas != 'none' else np.ones((n, 1))\n"
    "        c = np.linalg.lstsq(np.column_stack(cols + [D]), x, rcond=None)[0]\n"
    "        b = c[0] if trend != 'none' else 0.0\n"
    "        m = c[len(cols):]\n"
    "        a = m.mean()\n"
    "        f = np.exp(m - a) if logs else (m - a if seas != 'none' else np.zeros(p))\n"
    "        return a, b, f\n"
    "    f = np.ones(p) if seas == 'mul' else np.zeros(p)\n"
    "    for _ in range(1000):\n"
    "        x = y / f[slot] if seas == 'mul' else y - f[slot]\n"
    "        if trend == 'exp': x = np.log(x)\n"
    "        b, a = np.polyfit(i, x, 1) if trend != 'none' else (0.0, x.mean())\n"
    "        v = np.exp(a + b*i) if trend == 'exp' else a + b*i\n"
    "        r = np.log(y/v) if seas == 'mul' else y - v\n"
    "        m = np.array([r[k::p].mean() for k in range(p)]); m -= m.mean()\n"
    "        new = np.exp(m) if seas == 'mul' else m\n"
    "        done = np.abs(new - f).max() < 1e-15 * (1 + np.abs(y).max())\n"
    "        f = new\n"
    "        if done: break\n"
    "    x = y / f[slot] if seas == 'mul' else y - f[slot]\n"
    "    if trend == 'exp': x = np.log(x)\n"
    "    b, a = np.polyfit(i, x, 1) if trend != 'none' else (0.0, x.mean())\n"
    "    return a, b, f\n"
    "def smooth(trend, seas, a, g, d, p=4, steps=5):\n"
    "    n = len(y)\n"
    "    c, b, f = start(trend, seas, p)\n"
    "    T = 0.0 if trend == 'none' else (np.exp(b) if trend == 'exp' else b)\n"
    "    L = np.exp(c) if trend == 'exp' else c\n"
    "    S = f.tolist() + [float(f[0])]\n"
    "    L, T, obs = float(L), float(T), y.tolist()\n"
    "    mul, ex = seas == 'mul', trend == 'exp'\n"
    "    ssr = 0.0\n"
    "    for t in range(1, n):\n"
    "        s = S[t]\n"
    "        base = L*T if ex else L + T\n"
    "        F = base*s if mul else base + s\n"
    "        e = obs[t] - F; ssr += e*e\n"
    "        if not ex and not mul: T2 = T + g*e; Sn = s + d*e; L2 = L + T + a*e\n"
    "        elif mul and not ex: T2 = T + g*e/s; L2 = L + T + a*e/s; Sn = s + d*e/L2\n"
    "        elif ex and not mul: T2 = T + g*e/L; Sn = s + d*e; L2 = L*T + a*e\n"
    "        else: T2 = T + g*e/(s*L); L2 = a*e/s + L*T; Sn = s + d*e/L2\n"
    "        L, T = L2, T2; S.append(Sn)\n"
    "    out = [ssr, L]\n"
    "    for h in range(steps):\n"
    "        s = S[n + h]; S.append(s)\n"
    "        L = L*T if ex else L + T\n"
    "        out.append(L*s if mul else L + s)\n"
    "    return out\n";

struct Case {
  const char* options;  // ESMOOTH options
  const char* oracle;   // the matching smooth(...) call
};

TEST(EsmoothOracle, GivenConstantsMatchTheRecursionAndItsForecasts) {
  const Case cases[] = {
      {"ALPHA=0.4", "smooth('none', 'none', 0.4, 0.0, 0.0)"},
      {"TREND=LINEAR,ALPHA=0.5,GAMMA=0.2", "smooth('lin', 'none', 0.5, 0.1, 0.0)"},
      {"TREND=EXPONENTIAL,ALPHA=0.5,GAMMA=0.2", "smooth('exp', 'none', 0.5, 0.1, 0.0)"},
      {"TREND=LINEAR,SEASONAL=ADDITIVE,SPAN=4", "smooth('lin', 'add', 0.3, 0.09, 0.21)"},
      {"TREND=LINEAR,SEASONAL=MULTIPLICATIVE,SPAN=4,ALPHA=0.2,DELTA=0.5",
       "smooth('lin', 'mul', 0.2, 0.06, 0.4)"},
      {"TREND=EXPONENTIAL,SEASONAL=ADDITIVE,ALPHA=0.3", "smooth('exp', 'add', 0.3, 0.09, 0.21)"},
      {"TREND=EXPONENTIAL,SEASONAL=MULTIPLICATIVE,ALPHA=0.3", "smooth('exp', 'mul', 0.3, 0.09, 0.21)"},
      {"SEASONAL=MULTIPLICATIVE,ALPHA=0.6,DELTA=0.1", "smooth('none', 'mul', 0.6, 0.0, 0.04)"},
  };
  ProgramFolder folder;
  PythonInFolder(folder, kQuarterlyData);
  std::string program = kReadQuarterly;
  std::string oracle = kRecursion;
  for (const Case& c : cases) {
    program += std::string("ESMOOTH(") + c.options + ",SMOOTHED=lev) y / fore 5\n"
               "DISPLAY \"fit\" *.################ %RSS %SSERROR lev(2004:4) %NOBS\n"
               "DISPLAY \"for\" *.################ fore(2005:1) fore(2005:2) fore(2005:3) fore(2005:4) fore(2006:1)\n";
    oracle += std::string("print(' '.join(repr(v) for v in ") + c.oracle + "))\n";
  }
  const std::vector<double> want = PythonInFolder(folder, oracle);
  ASSERT_EQ(want.size(), 7 * std::size(cases));
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // Given constants print no report.
  EXPECT_EQ(r.output.find("Exponential Smoothing"), std::string::npos) << r.output;
  const std::vector<double> fit = TaggedNumbers(r.output, "fit");
  const std::vector<double> fore = TaggedNumbers(r.output, "for");
  ASSERT_EQ(fit.size(), 4 * std::size(cases)) << r.output;
  ASSERT_EQ(fore.size(), 5 * std::size(cases)) << r.output;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const double* w = &want[7 * k];
    EXPECT_NEAR(fit[4 * k], w[0], 1e-10 * w[0]) << cases[k].options;
    EXPECT_EQ(fit[4 * k + 1], fit[4 * k]) << cases[k].options;
    EXPECT_NEAR(fit[4 * k + 2], w[1], 1e-10 * std::fabs(w[1])) << cases[k].options;
    EXPECT_EQ(fit[4 * k + 3], 60.0);
    for (int h = 0; h < 5; ++h) EXPECT_NEAR(fore[5 * k + h], w[2 + h], 1e-10 * std::fabs(w[2 + h])) << cases[k].options;
  }
}

// SPAN=1 drops the seasonal: the same fit as no seasonal at all.
TEST(EsmoothOracle, SpanOneDropsTheSeasonal) {
  ProgramFolder folder;
  PythonInFolder(folder, kQuarterlyData);
  const ProgramResult r = folder.Run(std::string(kReadQuarterly) +
                                     "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,SPAN=1) y\n"
                                     "DISPLAY \"a\" *.################ %RSS\n"
                                     "ESMOOTH(TREND=LINEAR) y\n"
                                     "DISPLAY \"b\" *.################ %RSS\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> a = TaggedNumbers(r.output, "a"), b = TaggedNumbers(r.output, "b");
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(a[0], b[0]);
}

// Nine combinations listed, the refitted one is the smallest SBC of the
// rows, each SBC agrees with its sum of squares, and the estimates beat the
// default constants.
TEST(EsmoothOracle, SelectListsNineModelsAndKeepsTheSmallestSbc) {
  ProgramFolder folder;
  PythonInFolder(folder, kQuarterlyData);
  const ProgramResult r = folder.Run(std::string(kReadQuarterly) +
                                     "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE) y\n"
                                     "COMPUTE fixed = %RSS\n"
                                     "ESMOOTH(TREND=SELECT,SEASONAL=SELECT,RESIDS=r) y\n"
                                     "DISPLAY \"sel\" *.################ %RSS fixed %ESALPHA %ESGAMMA %ESDELTA\n"
                                     "COMPUTE rr = 0.0\n"
                                     "DO t=1,60\n"
                                     "  COMPUTE rr = rr + r(t)^2\n"
                                     "END DO\n"
                                     "DISPLAY \"rr\" *.################ rr\n"
                                     "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,ESTIMATE) y\n"
                                     "DISPLAY \"est\" *.################ %RSS fixed\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::string& out = r.output;
  const auto header = out.find("Model Selection");
  ASSERT_NE(header, std::string::npos) << out;
  const char* trends[] = {"None", "Linear", "Exponential"};
  const char* seasonals[] = {"None", "Additive", "Multiplicative"};
  std::vector<double> ssr, sbc;
  std::size_t at = out.find("SBC", header);
  for (const char* t : trends)
    for (const char* s : seasonals) {
      at = out.find('\n', at) + 1;
      const std::string line = out.substr(at, out.find('\n', at) - at);
      ASSERT_EQ(line.find(t), line.find_first_not_of(' ')) << line;
      ASSERT_NE(line.find(s), std::string::npos) << line;
      const std::vector<double> numbers = ParseNumbers(line.substr(line.rfind(s) + std::string(s).size()));
      ASSERT_EQ(numbers.size(), 2u) << line;
      ssr.push_back(numbers[0]);
      sbc.push_back(numbers[1]);
    }
  for (std::size_t k = 0; k < 9; ++k) {
    const double parameters = 1 + (k / 3 > 0) + (k % 3 > 0);
    EXPECT_NEAR(sbc[k], 60 * std::log(ssr[k] / 60) + parameters * std::log(60.0), 2e-3) << k;
  }
  const auto best = static_cast<std::size_t>(std::min_element(sbc.begin(), sbc.end()) - sbc.begin());
  const std::string model = std::string("Model with TREND=") + trends[best / 3] + " , SEASONAL=" + seasonals[best % 3];
  EXPECT_NE(out.find(model), std::string::npos) << out;
  const std::vector<double> sel = TaggedNumbers(out, "sel");
  ASSERT_EQ(sel.size(), 5u);
  EXPECT_NEAR(sel[0], ssr[best], 1e-6 * ssr[best] + 1e-3);
  EXPECT_LT(sel[0], sel[1]);
  const std::vector<double> rr = TaggedNumbers(out, "rr");
  ASSERT_EQ(rr.size(), 1u);
  EXPECT_NEAR(rr[0], sel[0], 1e-10 * sel[0]);
  const std::vector<double> est = TaggedNumbers(out, "est");
  ASSERT_EQ(est.size(), 2u);
  EXPECT_LT(est[0], est[1]);
}

// With a zero among the data SELECT skips the exponential trend and the
// multiplicative seasonal without a warning: four rows remain.
TEST(EsmoothOracle, SelectSkipsLogFormsOnNonPositiveData) {
  ProgramFolder folder;
  PythonInFolder(folder, kQuarterlyData);
  const ProgramResult r = folder.Run(std::string(kReadQuarterly) +
                                     "SET y 1995:2 1995:2 = 0.0\n"
                                     "ESMOOTH(TREND=SELECT,SEASONAL=SELECT) y\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(r.output.find("1207"), std::string::npos) << r.output;
  const auto header = r.output.find("SumSquares");
  ASSERT_NE(header, std::string::npos) << r.output;
  const std::string table = r.output.substr(header, r.output.find("Model with") - header);
  EXPECT_EQ(table.find("Exponential"), std::string::npos) << table;
  EXPECT_EQ(table.find("Multiplicative"), std::string::npos) << table;
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 4 + 3) << table;
}

// ALPHA=0 leaves gamma undefined and a model without a seasonal has no
// delta: both are NA, whatever an earlier ESMOOTH published. CONSTRAIN
// keeps the estimates in the admissible region.
TEST(EsmoothOracle, ConstantsWithoutAValueAreNaAndConstrainKeepsTheRegion) {
  ProgramFolder folder;
  PythonInFolder(folder, kQuarterlyData);
  const ProgramResult r = folder.Run(std::string(kReadQuarterly) +
                                     "ESMOOTH(TREND=LINEAR,SEASONAL=ADDITIVE,ALPHA=0.5,GAMMA=0.25) y\n"
                                     "ESMOOTH(TREND=LINEAR,ALPHA=0.0,GAMMA=0.9) y\n"
                                     "DISPLAY \"zero\" %ESALPHA %VALID(%ESGAMMA) %VALID(%ESDELTA)\n"
                                     "ESMOOTH(TREND=LINEAR,SEASONAL=MULTIPLICATIVE,CONSTRAIN,NOPRINT) y\n"
                                     "DISPLAY \"con\" *.################ %ESALPHA %ESGAMMA %ESDELTA\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(TaggedNumbers(r.output, "zero"), (std::vector<double>{0.0, 0.0, 0.0})) << r.output;
  // Each constant in [0, 1]; gamma NA exactly when alpha is 0.
  const std::vector<double> con = TaggedNumbers(r.output, "con");
  ASSERT_EQ(con.size(), 3u);
  for (int i : {0, 2}) {
    EXPECT_GE(con[i], 0.0) << i;
    EXPECT_LE(con[i], 1.0) << i;
  }
  if (con[0] == 0.0) {
    EXPECT_TRUE(std::isnan(con[1])) << r.output;
  } else {
    EXPECT_GE(con[1], 0.0);
    EXPECT_LE(con[1], 1.0);
  }
  EXPECT_EQ(r.output.find("Exponential Smoothing"), std::string::npos) << r.output;
}

// ESMOOTH's constants and sum of squares on the airline passengers
// (tests/programs/esmooth/airline.csv, from gretl-data misc/bjg.gdt) with
// `options`, against the minimum that `minimiser` (Python after kRecursion)
// prints: alpha, gamma and delta as the report gives them, and the sum.
// The search must have settled (no 3190); `output` receives what it printed.
void ExpectTheAirlineMinimum(const std::string& options, const std::string& minimiser, std::string& output) {
  ProgramFolder folder;
  const std::string fixture = testsupport::SourceDir() + "/tests/programs/esmooth/airline.csv";
  PythonInFolder(folder, "import shutil\nshutil.copy('" + fixture + "', 'q.csv')\n");
  const std::vector<double> want =
      PythonInFolder(folder, std::string(kRecursion) + "from scipy import optimize\n" + minimiser);
  ASSERT_EQ(want.size(), 4u);
  const ProgramResult r = folder.Run(
      "CALENDAR(M) 1949 1\nALLOCATE 1960:12\nOPEN DATA q.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1949:1 1960:12 g\n"
      "ESMOOTH(" + options + ",NOPRINT) g\n"
      "DISPLAY \"est\" *.################ %ESALPHA %ESGAMMA %ESDELTA %RSS\n");
  output = r.output;
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> got = TaggedNumbers(r.output, "est");
  ASSERT_EQ(got.size(), 4u) << r.output;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << "constant " << i;
  EXPECT_NEAR(got[3], want[3], 1e-9 * want[3]);
  EXPECT_EQ(r.output.find("3190"), std::string::npos) << r.output;
}

// CONSTRAIN searches until it settles: on the airline passengers the
// constants of the linear-trend multiplicative model equal, to 1e-6, the
// minimum of the same sum of squares that scipy finds within [0, 1] for
// alpha, gamma and delta from several starts.
TEST(EsmoothOracle, ConstrainReachesTheBoundedMinimum) {
  std::string output;
  ExpectTheAirlineMinimum(
      "TREND=LINEAR,SEASONAL=MULTIPLICATIVE,CONSTRAIN",
      "def sse(c): return smooth('lin', 'mul', c[0], c[1]*c[0], c[2]*(1 - c[0]), p=12, steps=0)[0]\n"
      "best = None\n"
      "for x0 in ([0.5, 0.1, 0.1], [0.8, 0.01, 0.01], [0.3, 0.3, 0.3], [0.9, 0.5, 0.5]):\n"
      "    r = optimize.minimize(sse, x0, method='L-BFGS-B', bounds=[(0, 1)]*3,\n"
      "                          options={'ftol': 1e-15, 'gtol': 1e-10, 'maxiter': 10000})\n"
      "    if best is None or r.fun < best.fun: best = r\n"
      "print(' '.join(repr(float(v)) for v in list(best.x) + [best.fun]))\n",
      output);
  EXPECT_EQ(output.find("3151"), std::string::npos) << output;
}

// Series of each model's own form without noise, 42 quarters (ten years
// and a half): a line or exponential trend and seasonal factors that add
// or multiply. Started from the whole series or from its first values, the
// level, trend and factors describe them exactly, so every one-step error
// is 0 whatever the constants (the first, 10 + 0.5t + (5, -1, -3, -1), is
// the series on which a start shifted by the first factor gave errors of
// 4.75, 3.71, 2.80, ...).
TEST(EsmoothOracle, NoiseFreeSeriesOfTheModelsOwnFormHaveNoErrors) {
  ProgramFolder folder;
  PythonInFolder(folder,
                 "t = np.arange(42); q = t % 4\n"
                 "add, mul = np.array([5.0, -1.0, -3.0, -1.0])[q], np.array([1.3, 0.9, 0.7, 1.1])[q]\n"
                 "cols = {'al': 10 + 0.5*t + add, 'an': 10 + add, 'ae': 10*1.03**t + add,\n"
                 "        'ml': (10 + 0.5*t)*mul, 'mn': 10*mul, 'me': 10*1.03**t*mul, 'nl': 10 + 0.5*t,\n"
                 "        'ne': 10*1.03**t}\n"
                 "open('nf.csv', 'w').write(','.join(cols) + '\\n' +\n"
                 "    '\\n'.join(','.join(repr(cols[k][i]) for k in cols) for i in range(42)) + '\\n')\n");
  struct Case {
    const char* series;
    const char* options;
  };
  const Case cases[] = {
      {"al", "TREND=LINEAR,SEASONAL=ADDITIVE"},        {"an", "SEASONAL=ADDITIVE"},
      {"ae", "TREND=EXPONENTIAL,SEASONAL=ADDITIVE"},   {"ml", "TREND=LINEAR,SEASONAL=MULTIPLICATIVE"},
      {"mn", "SEASONAL=MULTIPLICATIVE"},               {"me", "TREND=EXPONENTIAL,SEASONAL=MULTIPLICATIVE"},
      {"nl", "TREND=LINEAR"},                          {"ne", "TREND=EXPONENTIAL"},
  };
  std::string program =
      "CALENDAR(Q) 1990:1\nALLOCATE 2000:2\nOPEN DATA nf.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1990:1 2000:2 al an ae ml mn me nl ne\n";
  for (const Case& c : cases)
    for (const char* initial : {"FULL", "START"})
      program += std::string("ESMOOTH(") + c.options + ",INITIAL=" + initial + ",ALPHA=0.4,GAMMA=0.3,DELTA=0.2) " +
                 c.series + "\nDISPLAY \"rss\" *.################ %RSS\n";
  const ProgramResult r = folder.Run(program);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> rss = TaggedNumbers(r.output, "rss");
  ASSERT_EQ(rss.size(), 2 * std::size(cases)) << r.output;
  for (std::size_t k = 0; k < rss.size(); ++k)
    EXPECT_LT(std::sqrt(rss[k]), 1e-10) << cases[k / 2].options << (k % 2 ? " START" : " FULL");
}

// ESTIMATE without CONSTRAIN searches until the constants settle: on the
// airline passengers the constants of the linear-trend additive model
// equal, to 1e-6, the smallest sum of squares of the same recursion (over
// alpha and the trend's and seasonal's own constants, alpha x gamma and
// (1 - alpha) x delta) that scipy finds from several starts without
// bounds. The sum has two minima there, 41,340.87 at alpha 1.161 and
// 33,300.45 at alpha 0.263 (delta 1.149), and the first simplex of the
// search leads to the higher one.
TEST(EsmoothOracle, EstimateReachesTheMinimumOfAFullSearch) {
  std::string output;
  ExpectTheAirlineMinimum(
      "TREND=LINEAR,SEASONAL=ADDITIVE,ESTIMATE",
      "def sse(c):\n"
      "    try: v = smooth('lin', 'add', c[0], c[1], c[2], p=12, steps=0)[0]\n"
      "    except (ZeroDivisionError, OverflowError): return 1e300\n"
      "    return v if np.isfinite(v) else 1e300\n"
      "best = None\n"
      "for x0 in ([0.5, 0.05, 0.25], [0.2, 0.0, 0.8], [0.9, 0.1, 0.05]):\n"
      "    r = optimize.minimize(sse, x0, method='Nelder-Mead',\n"
      "                          options={'xatol': 1e-10, 'fatol': 1e-10, 'maxfev': 20000})\n"
      "    r = optimize.minimize(sse, r.x, method='BFGS', options={'gtol': 1e-8})\n"
      "    if best is None or r.fun < best.fun: best = r\n"
      "a, g, d = best.x\n"
      "print(repr(a), repr(g / a), repr(d / (1 - a)), repr(best.fun))\n",
      output);
}

}  // namespace
