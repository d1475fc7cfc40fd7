// DIFF and FILTER run as programs on a seeded random walk that the program
// prints; numpy computes the same results from those printed values.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::RunPython;
using testsupport::TaggedNumbers;

// Lets the program generate and print its own random walk and feeds the printed values to numpy,
// so the random generator need not be reproduced in Python. A test appends its DIFF or FILTER
// lines to RandomWalk, Run executes the program, Columns splits the DISPLAY rows into one vector
// per result, and ExpectColumn compares each with the n values the script prints for it. The
// DISPLAY list, the script's show calls and the names array must therefore keep the same order.
// Tests are skipped when numpy or scipy is missing.
class DifferenceFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "numpy or scipy is not installed";
  }

  // Runs the program and returns its output, entries beyond a series'
  // storage read as NA; fails on a bad status.
  std::string Run(const std::string& program) {
    const testsupport::ProgramResult r = folder_.Run(program);
    // Not fatal, since gtest's ASSERT macros need a function returning void; the caller still gets
    // the output.
    EXPECT_EQ(r.status, 0) << r.output << r.errors;
    std::string output = r.output;
    const std::string undefined = "##undefined##";
    // Putting NA in place of the marker, not deleting it, keeps the number of values per row
    // intact for Columns. NA does not contain the marker, so searching again from the same
    // position ends.
    for (std::size_t at = output.find(undefined); at != std::string::npos; at = output.find(undefined, at))
      output.replace(at, undefined.size(), "NA");
    return output;
  }

  testsupport::ProgramFolder folder_;
};

// A seeded random walk x over entries 1..n, printed one value a line.
std::string RandomWalk(const std::string& calendar, int n) {
  // An empty calendar leaves the first line blank and the data undated. Entry 1 is fixed at 10
  // because x{1} has no value there. Numpy starts from the 12 decimals printed here.
  std::ostringstream p;
  p << calendar << "\nALLOCATE " << n << "\nSEED 29\nSET e = %RAN(1.0)\nSET x 1 1 = 10.0\n"
    << "SET x 2 " << n << " = x{1}+e\n"
    << "DO i=1," << n << "\n  DISPLAY \"data\" *.############ x(i)\nEND DO\n";
  return p.str();
}

// The tagged columns of `count` values each, one DISPLAY line per entry.
std::vector<std::vector<double>> Columns(const std::string& output, const std::string& tag, std::size_t count) {
  const std::vector<double> all = TaggedNumbers(output, tag);
  // A missing or extra number normally breaks the division and gives an empty result, which the
  // callers' size checks report. Testing for zero first keeps the remainder defined.
  if (count == 0 || all.size() % count != 0) return {};
  const std::size_t width = all.size() / count;
  std::vector<std::vector<double>> columns(width);
  // Rows follow one another: with 64 entries of 7 values, width is 448 / 64 = 7, and all[8] goes
  // to column 1 as its entry 2.
  for (std::size_t i = 0; i < all.size(); ++i) columns[i % width].push_back(all[i]);
  return columns;
}

std::string Join(const std::vector<double>& x) {
  std::ostringstream s;
  // 17 significant digits bring a double back unchanged when Python reads it.
  s.precision(17);
  for (double v : x) s << v << ' ';
  return s.str();
}

// Compares a column with numpy's values, NaN standing for NA on both sides.
void ExpectColumn(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                  const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (std::isnan(want[i])) {
      EXPECT_TRUE(std::isnan(got[i])) << what << " entry " << i + 1 << " is " << got[i];
    } else {
      // The tolerance is absolute up to size 1 and relative above it: at 1e-9 a value of 250 may
      // be off by 2.5e-7. A NaN in got fails here, as no comparison with it holds.
      EXPECT_NEAR(got[i], want[i], tolerance * std::max(1.0, std::fabs(want[i]))) << what << " entry " << i + 1;
    }
  }
}

TEST_F(DifferenceFilterTest, DiffIntegerFractionalAndStandardised) {
  const int n = 64;
  std::string program = RandomWalk("CALENDAR(Q) 1990 1", n);
  // %VARIANCE, %MEAN and %NOBS are shown straight after each standardising DIFF, before a later
  // one replaces them. On quarterly data D=2 with SDIFFS=1 reaches back 2 + 4 = 6 entries, so d2
  // starts at entry 7.
  program +=
      "DIFF x / d1\n"
      "DIFF(D=2,SDIFFS=1) x / d2\n"
      "DIFF(STANDARDIZE) x / s0\n"
      "DISPLAY \"v0\" *.############ %VARIANCE %MEAN %NOBS\n"
      "DIFF(D=1,STANDARDIZE) x / s1\n"
      "DISPLAY \"v1\" *.############ %VARIANCE %MEAN %NOBS\n"
      "DIFF(D=0.4) x / f\n"
      "DIFF(FRACTION=-0.6) x / g\n"
      "DIFF(D=0.4,PADDING=3.0) x / h\n"
      "DO i=1,64\n  DISPLAY \"out\" *.############ d1(i) d2(i) s0(i) s1(i) f(i) g(i) h(i)\nEND DO\n";
  const std::string output = Run(program);
  const std::vector<double> x = TaggedNumbers(output, "data");
  ASSERT_EQ(x.size(), static_cast<std::size_t>(n));
  const auto out = Columns(output, "out", n);
  ASSERT_EQ(out.size(), 7u) << output;

  // frac puts n - 1 padding values before x, so each entry is a sum of n terms with weights 1,
  // -0.4, -0.12 and so on. FRACTION=-0.6 is checked by a running sum of the D=0.4 result, because
  // (1-L)^-0.6 is (1-L)^0.4 times (1-L)^-1 and the padding there is zero.
  const std::string script =
      "import numpy as np, sys\n"
      "x = np.array(sys.stdin.read().split(), float)\nn = len(x)\nna = np.nan\n"
      "def show(v): print(' '.join(repr(float(a)) for a in v))\n"
      "d1 = np.r_[na, np.diff(x)]\n"
      // (1-L)^2 (1-L^4): lags 0, 1, 2, 4, 5, 6 with 1, -2, 1, -1, 2, -1.
      "d2 = np.full(n, na)\n"
      "for t in range(6, n): d2[t] = x[t]-2*x[t-1]+x[t-2]-x[t-4]+2*x[t-5]-x[t-6]\n"
      "s0 = (x - x.mean()) / x.std(ddof=1)\n"
      "dd = np.diff(x)\ns1 = np.r_[na, (dd - dd.mean()) / dd.std(ddof=1)]\n"
      "from scipy.special import binom\n"
      "w = np.array([(-1) ** j * binom(0.4, j) for j in range(n)])\n"
      "def frac(pad):\n"
      "  return np.convolve(np.r_[np.full(n - 1, pad), x], w)[n - 1:2 * n - 1]\n"
      "f = frac(0.0)\n"
      "for v in (d1, d2, s0, s1, f, np.cumsum(f), frac(3.0)): show(v)\n"
      "show([x.var(ddof=1), x.mean(), n, dd.var(ddof=1), dd.mean(), n-1])\n";
  const std::vector<double> want = ParseNumbers(RunPython(script, Join(x)));
  ASSERT_EQ(want.size(), 7u * n + 6);
  const char* names[] = {"first differences", "D=2,SDIFFS=1", "STANDARDIZE", "D=1,STANDARDIZE",
                         "D=0.4", "FRACTION=-0.6", "D=0.4,PADDING=3"};
  for (std::size_t c = 0; c < 7; ++c) {
    const std::vector<double> column(want.begin() + c * n, want.begin() + (c + 1) * n);
    ExpectColumn(out[c], column, 1e-9, names[c]);
  }
  const std::vector<double> v0 = TaggedNumbers(output, "v0"), v1 = TaggedNumbers(output, "v1");
  ASSERT_EQ(v0.size(), 3u);
  ASSERT_EQ(v1.size(), 3u);
  // The seven columns take 7 * 64 = 448 values; then come three statistics for x and three for its
  // 63 differences.
  ExpectColumn(v0, {want[7 * n], want[7 * n + 1], want[7 * n + 2]}, 1e-9, "%VARIANCE %MEAN %NOBS of the data");
  ExpectColumn(v1, {want[7 * n + 3], want[7 * n + 4], want[7 * n + 5]}, 1e-9, "of the differences");
}

TEST_F(DifferenceFilterTest, FilterTypesEndsCardsAndRemoval) {
  const int n = 60;
  std::string program = RandomWalk("CALENDAR(M) 1990 1", n);
  program +=
      "FILTER(TYPE=FLAT,WIDTH=12) x / f12\n"
      "FILTER(TYPE=FLAT,WIDTH=5) x / f5\n"
      "FILTER(TYPE=FLAT,WIDTH=5,EXTEND=RESCALE) x / fr\n"
      "FILTER(TYPE=FLAT,WIDTH=5,TRUNCATE) x / ft\n"
      "FILTER x / fc\n# 1 2\n# 0.5 0.25\n"
      "FILTER(REMOVE=SEASONAL) x / rs\n"
      "FILTER(REMOVE=TREND) x / rt\n"
      "FILTER(REMOVE=BOTH) x / rb\n"
      "FILTER(TYPE=HP) x / hp\n"
      "FILTER(TYPE=HP,TUNING=1600) x / hq\n"
      "DO i=1,60\n  DISPLAY \"out\" *.############ f12(i) f5(i) fr(i) ft(i) fc(i) rs(i) rt(i) rb(i) hp(i) hq(i)\n"
      "END DO\n";
  const std::string output = Run(program);
  const std::vector<double> x = TaggedNumbers(output, "data");
  ASSERT_EQ(x.size(), static_cast<std::size_t>(n));
  const auto out = Columns(output, "out", n);
  ASSERT_EQ(out.size(), 10u) << output;

  // A width of 12 becomes 13 terms with half weights at the ends, (0.5 + 11 + 0.5) / 12 = 1, and
  // loses 6 entries at each end. At entry 1 a width of 5 covers three values: RESCALE divides
  // their sum by 3, TRUNCATE by 5. The cards name lags 1 and 2 only, and the current value enters
  // with weight 1. HP without TUNING is expected to use 14400 on monthly data.
  const std::string script =
      "import numpy as np, sys\n"
      "x = np.array(sys.stdin.read().split(), float)\nn = len(x)\nna = np.nan\n"
      "def show(v): print(' '.join(repr(float(a)) for a in v))\n"
      "def centred(w):\n"
      "  h = len(w)//2; v = np.full(n, na)\n"
      "  v[h:n-h] = np.convolve(x, w, 'valid'); return v\n"
      "show(centred(np.r_[0.5, np.ones(11), 0.5]/12))\n"
      "show(centred(np.ones(5)/5))\n"
      "def ends(scale):\n"
      "  v = np.empty(n)\n"
      "  for t in range(n):\n"
      "    lo, hi = max(0, t-2), min(n, t+3); k = hi - lo\n"
      "    v[t] = x[lo:hi].sum() / (k if scale else 5)\n"
      "  return v\n"
      "show(ends(True)); show(ends(False))\n"
      "show(np.r_[na, na, x[2:] + 0.5*x[1:-1] + 0.25*x[:-2]])\n"
      "m = np.array([x[i::12].mean() for i in range(12)])\n"
      "show(x - m[np.arange(n) % 12])\n"
      "t = np.arange(n)\n"
      "show(x - np.polyval(np.polyfit(t, x, 1), t))\n"
      "D = np.column_stack([(t % 12 == i)*1.0 for i in range(12)] + [t])\n"
      "show(x - D @ np.linalg.lstsq(D, x, rcond=None)[0])\n"
      "K = np.zeros((n-2, n))\n"
      "for r in range(n-2): K[r, r:r+3] = [1, -2, 1]\n"
      "for lam in (14400.0, 1600.0): show(np.linalg.solve(np.eye(n) + lam*K.T@K, x))\n";
  const std::vector<double> want = ParseNumbers(RunPython(script, Join(x)));
  ASSERT_EQ(want.size(), 10u * n);
  const char* names[] = {"FLAT 12", "FLAT 5", "EXTEND=RESCALE", "TRUNCATE", "cards", "REMOVE=SEASONAL",
                         "REMOVE=TREND", "REMOVE=BOTH", "HP 14400", "HP 1600"};
  for (std::size_t c = 0; c < 10; ++c) {
    const std::vector<double> column(want.begin() + c * n, want.begin() + (c + 1) * n);
    ExpectColumn(out[c], column, 1e-9, names[c]);
  }
}

TEST_F(DifferenceFilterTest, HodrickPrescottOnUndatedDataUsesOneHundred) {
  const int n = 40;
  // The empty calendar is what sets this case apart: the same HP filter without TUNING is expected
  // to use 100 here.
  std::string program = RandomWalk("", n);
  program +=
      "FILTER(TYPE=HP) x / hp\n"
      "DO i=1,40\n  DISPLAY \"out\" *.############ hp(i)\nEND DO\n";
  const std::string output = Run(program);
  const std::vector<double> x = TaggedNumbers(output, "data");
  const std::string script =
      "import numpy as np, sys\n"
      "x = np.array(sys.stdin.read().split(), float)\nn = len(x)\n"
      "K = np.zeros((n-2, n))\n"
      "for r in range(n-2): K[r, r:r+3] = [1, -2, 1]\n"
      "print(' '.join(repr(float(a)) for a in np.linalg.solve(np.eye(n) + 100*K.T@K, x)))\n";
  ExpectColumn(TaggedNumbers(output, "out"), ParseNumbers(RunPython(script, Join(x))), 1e-9, "HP 100");
}

}  // namespace
