// STATS, SST and MVS run as programs, their results checked against
// scipy, numpy and pandas computing the same statistics of the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

// A formula series of 203 entries with 3 NA, skewed and with a mean near
// zero so that every test statistic and level is of moderate size. The
// oracle rebuilds the same values with numpy.
const char kSeriesFormula[] = "sin(t*1.7)**3 + 0.3*cos(t*0.31)**2 - 0.1";
// Python counts from 0, so 16, 89 and 149 are the entries 17, 90 and 150 that SeriesProgram sets
// to NA. The array x keeps the gaps for rolling windows, and v holds the 200 valid values. A
// change to the formula or the gaps must be made in both places.
const char kOracleValues[] =
    "import numpy as np, scipy.stats as st, pandas as pd\n"
    "t = np.arange(1, 204, dtype=float)\n"
    "x = np.sin(t * 1.7) ** 3 + 0.3 * np.cos(t * 0.31) ** 2 - 0.1\n"
    "x[[16, 89, 149]] = np.nan\n"
    "v = x[~np.isnan(x)]\n";

// The closing bracket added after the formula ends the %if call, so the formula itself must have
// balanced brackets.
std::string SeriesProgram(const std::string& body) {
  return std::string("ALLOCATE 203\nSET x = %if(t==17.or.t==90.or.t==150, %na, ") + kSeriesFormula + ")\n" + body;
}

TEST(StatisticsInstructions, StatsEqualsScipyOnASeriesWithMissingValues) {
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult r = folder.Run(SeriesProgram(
      "STATS x\n"
      "DISPLAY \"counts\" %NOBS %NMISS\n"
      "DISPLAY \"moments\" *.################ %MEAN %VARIANCE %SKEWNESS %KURTOSIS\n"
      "DISPLAY \"tests\" *.################ %CDSTAT %SIGNIF %JBSTAT %JBSIGNIF\n"));
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  // Of the 203 entries 3 are missing, which leaves 200 observations.
  EXPECT_EQ(testsupport::TaggedNumbers(r.output, "counts"), (std::vector<double>{200, 3}));
  // The Jarque-Bera statistic is written out because it takes the bias-corrected skewness and
  // kurtosis, whereas scipy's own function uses the uncorrected ones. Its level comes from a
  // chi-squared distribution with 2 degrees of freedom.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      std::string(kOracleValues) +
      "s = st.skew(v, bias=False); k = st.kurtosis(v, bias=False); tt = st.ttest_1samp(v, 0)\n"
      "jb = len(v) * (k * k / 24 + s * s / 6)\n"
      "print(*map(repr, [v.mean(), v.var(ddof=1), s, k, tt.statistic, tt.pvalue, jb, st.chi2.sf(jb, 2)]))\n"));
  ASSERT_EQ(want.size(), 8u);
  // Four moments followed by four test results give the order of the eight numbers Python prints.
  std::vector<double> got = testsupport::TaggedNumbers(r.output, "moments");
  const std::vector<double> tests = testsupport::TaggedNumbers(r.output, "tests");
  got.insert(got.end(), tests.begin(), tests.end());
  testsupport::ExpectAllNear(got, want, 1e-9, 1e-15, r.output);
  for (const char* text : {"Statistics on Series X", "Observations", "Skipped/Missing", "Kurtosis (excess)",
                           "Jarque-Bera", "Signif Level (JB=0)"})
    EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
}

TEST(StatisticsInstructions, FractilesEqualNumpyLinearQuantiles) {
  testsupport::ProgramFolder folder;
  // The extremes are displayed along with the fractiles because they are the quantiles at 0 and 1.
  // %FRACT50 and %MEDIAN must agree, which is why .5 stands twice in the Python list.
  const testsupport::ProgramResult r = folder.Run(SeriesProgram(
      "STATS(NOPRINT,FRACTILES) x\n"
      "DISPLAY \"q\" *.################ %MINIMUM %FRACT01 %FRACT05 %FRACT10 %FRACT25 %FRACT50 %MEDIAN\n"
      "DISPLAY \"r\" *.################ %FRACT75 %FRACT90 %FRACT95 %FRACT99 %MAXIMUM\n"
      "* the fractiles of a moving window: each window's 10% point\n"
      "MVS(WIDTH=6,FRACTILES=0.1) x / f\n"
      "DISPLAY \"w\" *.################ f(20) f(100) f(203)\n"));
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  EXPECT_EQ(r.output.find("Statistics on"), std::string::npos) << r.output;
  std::vector<double> got = testsupport::TaggedNumbers(r.output, "q");
  for (const char* tag : {"r", "w"}) {
    const std::vector<double> more = testsupport::TaggedNumbers(r.output, tag);
    got.insert(got.end(), more.begin(), more.end());
  }
  // A quantile p of n sorted values lies at position (n - 1)p, interpolated linearly. A full
  // window of six has its 10% point at 0.5, halfway between the two smallest. The window ending at
  // entry 20 contains the missing entry 17, so it has five values and the position is 0.4;
  // min_periods=1 lets pandas accept it.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      std::string(kOracleValues) +
      "p = [0, .01, .05, .1, .25, .5, .5, .75, .9, .95, .99, 1]\n"
      "w = pd.Series(x).rolling(6, min_periods=1).quantile(.1)\n"
      "print(*map(repr, list(np.quantile(v, p)) + [w[19], w[99], w[202]]))\n"));
  testsupport::ExpectAllNear(got, want, 1e-12, 1e-15, r.output);
}

// A centred window of 5 with one NA in the series: pandas' rolling
// statistics with the same minimum counts.
TEST(StatisticsInstructions, CentredMovingWindowEqualsPandasRolling) {
  testsupport::ProgramFolder folder;
  // WIDTH=4 with CENTER spans five entries, two on either side of the centre. Windows centred on 9
  // to 13 contain the missing entry 11 and work with four values.
  const testsupport::ProgramResult r = folder.Run(
      "ALLOCATE 40\n"
      "SET z = %if(t==11, %na, cos(t*0.9)*t + 0.5*t)\n"
      "MVS(WIDTH=4,CENTER,MEAN=m,VARIANCE=v,MEDIAN=md,IQR=q,MIN=lo,MAX=hi) z\n"
      "DO i = 3,38\n"
      "  DISPLAY \"row\" *.############ m(i) v(i) md(i) q(i) lo(i) hi(i)\n"
      "END DO\n"
      "DISPLAY \"edges\" m(2)\n");
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  // The default range keeps every window inside the data: 3 .. 38.
  const std::vector<double> edges = testsupport::TaggedNumbers(r.output, "edges");
  ASSERT_EQ(edges.size(), 1u) << r.output;
  // A window centred on entry 2 would begin at entry 0, before the data, so m(2) stays NA, which
  // is read back as NaN.
  EXPECT_TRUE(std::isnan(edges[0]));
  const std::vector<double> got = testsupport::TaggedNumbers(r.output, "row");
  // The variance needs two values where the other statistics need one, hence its own min_periods.
  // The range 2 to 37 counts from 0 and matches entries 3 to 38.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import numpy as np, pandas as pd\n"
      "t = np.arange(1, 41, dtype=float); z = np.cos(t * 0.9) * t + 0.5 * t; z[10] = np.nan\n"
      "w = pd.Series(z).rolling(5, center=True, min_periods=1)\n"
      "cols = [w.mean(), pd.Series(z).rolling(5, center=True, min_periods=2).var(), w.median(),\n"
      "        w.quantile(.75) - w.quantile(.25), w.min(), w.max()]\n"
      "for i in range(2, 38): print(*map(repr, [c[i] for c in cols]))\n"));
  testsupport::ExpectAllNear(got, want, 1e-10, 1e-15, r.output);
}

}  // namespace
