// CORRELATE and CROSS run as programs, their results compared with
// statsmodels on the values the program prints.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::RunPython;
using testsupport::TaggedNumbers;

// 150 entries of an AR(1) from seeded draws, printed for the oracle.
const char* kSeries = R"(ALLOCATE 150
SEED 2718
SET e = %RAN(1.0)
SET y 1 1 = e
SET y 2 150 = e + 0.6*y{1}
DO t=1,150
  DISPLAY "data" *.################ y(t) e(t)
END DO
)";

// 17 significant digits are enough for a double to be read back unchanged. The blank after the
// last number keeps two joined series apart when their texts are put together.
std::string Joined(const std::vector<double>& x) {
  std::ostringstream out;
  out.precision(17);
  for (double v : x) out << v << ' ';
  return out.str();
}

// Every second number of the "data" lines, from the first or second.
std::vector<double> Column(const std::string& output, int which) {
  const std::vector<double> all = TaggedNumbers(output, "data");
  std::vector<double> column;
  // The data lines hold y and e in turn, so 0 starts at the first y and 1 at the first e, and
  // steps of two stay in that column.
  for (std::size_t i = static_cast<std::size_t>(which); i < all.size(); i += 2) column.push_back(all[i]);
  return column;
}

bool HaveStatsmodels() { return testsupport::PythonHas({"numpy", "scipy", "statsmodels"}); }

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                const std::string& what) {
  // An ASSERT in a helper leaves only the helper; the calling test goes on with its next check.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " [" << i << "]";
}

TEST(CorrelateInstructionTest, YuleWalkerResultsEqualStatsmodels) {
  if (!HaveStatsmodels()) GTEST_SKIP() << "statsmodels missing";
  ProgramFolder folder;
  // The program prints its own draws, and the oracle computes from those values, so the two need
  // not share a random number generator. Sixteen decimals in the printout make tolerances such as
  // 1e-13 possible.
  const ProgramResult r = folder.Run(std::string(kSeries) + R"(
CORRELATE(METHOD=YULE,NUMBER=10,RESULTS=r,PARTIALS=p,STDERRS=se,QSTATS,DFC=2,INV=iv) y
DO k=1,11
  DISPLAY "lag" *.################ r(k) p(k) se(k) iv(k)
END DO
DISPLAY "q" *.################ %QSTAT %QSIGNIF %CDSTAT %SIGNIF %NDFQ %NOBS
)");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Ljung-Box Q-Statistics\n"), std::string::npos);
  EXPECT_EQ(r.output.find("Burg"), std::string::npos) << "the textbook Q is not Burg's";
  EXPECT_NE(r.output.find("Correlations of Series Y"), std::string::npos);
  // The standard error at lag k sums only the correlations before it, r[1:k], so lag 1 gets 1 /
  // sqrt(n) and lag 0 is set to zero. The inverse autocorrelations are those of a moving average
  // whose coefficients are the fitted autoregressive ones.
  const std::vector<double> o = ParseNumbers(RunPython(R"(
import sys, numpy as np
from statsmodels.tsa.stattools import acf, pacf
from statsmodels.stats.diagnostic import acorr_ljungbox
from statsmodels.regression.linear_model import yule_walker
from statsmodels.tsa.arima_process import arma_acf
x = np.array([float(v) for v in sys.stdin.read().split()])
r = acf(x, nlags=10, fft=False)
p = pacf(x, nlags=10, method='ywm')
se = [0.0] + [np.sqrt((1 + 2 * np.sum(r[1:k] ** 2)) / len(x)) for k in range(1, 11)]
rho, _ = yule_walker(x, order=10, method='mle')
iv = arma_acf(np.r_[1.0], np.r_[1.0, -rho], lags=11)
lb = acorr_ljungbox(x, lags=[10], model_df=2)
out = []
for k in range(11):
    out += [r[k], p[k], se[k], iv[k]]
out += [float(lb['lb_stat'].iloc[0]), float(lb['lb_pvalue'].iloc[0])]
print(' '.join(repr(float(v)) for v in out))
)",
                                                       Joined(Column(r.output, 0))));
  // Four numbers for each of the lags 0 to 10, then Q and its P value: 11 * 4 + 2 = 46.
  ASSERT_EQ(o.size(), 46u);
  ExpectNear(TaggedNumbers(r.output, "lag"), std::vector<double>(o.begin(), o.begin() + 44), 1e-13, "lags");
  const std::vector<double> q = TaggedNumbers(r.output, "q");
  ASSERT_EQ(q.size(), 6u);
  EXPECT_NEAR(q[0], o[44], 1e-10);
  EXPECT_NEAR(q[1], o[45], 1e-14);
  // %CDSTAT and %SIGNIF must repeat Q and its significance exactly, since they are compared with
  // the program's own values and not with the oracle.
  EXPECT_EQ(q[2], q[0]);
  EXPECT_EQ(q[3], q[1]);
  // Ten lags less DFC=2.
  EXPECT_EQ(q[4], 8);
  EXPECT_EQ(q[5], 150);
}

TEST(CorrelateInstructionTest, BurgResultsEqualStatsmodels) {
  if (!HaveStatsmodels()) GTEST_SKIP() << "statsmodels missing";
  ProgramFolder folder;
  // No METHOD is given here, and the results are expected to be Burg's. The second CORRELATE asks
  // for covariances, of which lags 0, 1 and 10 are shown.
  const ProgramResult r = folder.Run(std::string(kSeries) + R"(
CORRELATE(NUMBER=10,RESULTS=r,PARTIALS=p,INV=iv,QSTATS,NOPRINT) y
DO k=1,11
  DISPLAY "lag" *.################ r(k) p(k) iv(k)
END DO
DISPLAY "q" *.################ %QSTAT %QSIGNIF %NDFQ
CORRELATE(NUMBER=10,COVARIANCES,RESULTS=c,NOPRINT) y
DISPLAY "cov" *.################ c(1) c(2) c(11)
)");
  ASSERT_EQ(r.status, 0) << r.output;
  // Burg's method gives the partials first. The autoregression follows from them by the
  // Levinson-Durbin recursion, and the correlations are those implied by that autoregression, not
  // the sample ones. The covariances scale them by w, the variance with divisor n.
  const std::vector<double> o = ParseNumbers(RunPython(R"(
import sys, numpy as np
from scipy.stats import chi2
from statsmodels.tsa.stattools import pacf_burg, levinson_durbin_pacf
from statsmodels.tsa.arima_process import arma_acf
x = np.array([float(v) for v in sys.stdin.read().split()])
n = len(x)
p, _ = pacf_burg(x, nlags=10)
ar, _ = levinson_durbin_pacf(p)
r = arma_acf(np.r_[1.0, -ar], np.r_[1.0], lags=11)
iv = arma_acf(np.r_[1.0], np.r_[1.0, -ar], lags=11)
out = []
for k in range(11):
    out += [r[k], p[k], iv[k]]
q = n * (n + 2) * np.sum(r[1:] ** 2 / (n - np.arange(1, 11)))
w = np.mean((x - x.mean()) ** 2)
out += [q, chi2.sf(q, 10), w, w * r[1], w * r[10]]
print(' '.join(repr(float(v)) for v in out))
)",
                                                       Joined(Column(r.output, 0))));
  // Three numbers for each of 11 lags, then Q, its P value and three covariances: 33 + 5 = 38.
  ASSERT_EQ(o.size(), 38u);
  ExpectNear(TaggedNumbers(r.output, "lag"), std::vector<double>(o.begin(), o.begin() + 33), 1e-13, "lags");
  const std::vector<double> q = TaggedNumbers(r.output, "q");
  ASSERT_EQ(q.size(), 3u);
  EXPECT_NEAR(q[0], o[33], 1e-10);
  EXPECT_NEAR(q[1], o[34], 1e-14);
  EXPECT_EQ(q[2], 10);
  ExpectNear(TaggedNumbers(r.output, "cov"), {o[35], o[36], o[37]}, 1e-13, "covariances");
}

// The number of lags shows as %NDFQ of the full Q (no DFC).
TEST(CorrelateInstructionTest, AutomaticAndLimitedNumbersOfLags) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(R"(ALLOCATE 100
SEED 5
SET x = %RAN(1.0)
CORRELATE(QSTATS,NOPRINT) x 1 64
DISPLAY "lags" %NDFQ
CORRELATE(QSTATS,NOPRINT) x 1 65
DISPLAY "lags" %NDFQ
CORRELATE(QSTATS,NOPRINT) x
DISPLAY "lags" %NDFQ
CORRELATE(QSTATS,NOPRINT,NUMBER=50) x 1 20
DISPLAY "lags" %NDFQ
CORRELATE(QSTATS,NOPRINT) x 1 3
DISPLAY "none" %QSTAT %QSIGNIF %NDFQ
)");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> lags = TaggedNumbers(r.output, "lags");
  // The first three fit the smaller of n / 4 and 2 sqrt(n), cut to a whole number: 16 for 64
  // entries, 16.12 cut to 16 for 65, and 20 for 100, where n / 4 would be 25. NUMBER=50 on 20
  // entries is held to 19, the longest lag that still has a pair.
  EXPECT_EQ(lags, (std::vector<double>{16, 16, 20, 19}));
  const std::vector<double> none = TaggedNumbers(r.output, "none");
  ASSERT_EQ(none.size(), 3u);
  // Three entries give no lag at all, as 3 / 4 cuts to 0, so Q and its significance are missing
  // values, read back as NaN.
  EXPECT_TRUE(std::isnan(none[0]));
  EXPECT_TRUE(std::isnan(none[1]));
  EXPECT_EQ(none[2], 0);
}

TEST(CorrelateInstructionTest, MissingEntryCountsAsZeroDeviation) {
  // 1, 2, NA, 4, 8: mean 3.75; lag-1 products 5.875 over 28.75.
  ProgramFolder folder;
  // The deviations are -2.75, -1.75, 0, 0.25 and 4.25. Lag 1 gives 4.8125 + 1.0625 = 5.875 and lag
  // 2 only -1.75 * 0.25 = -0.4375, since the other pairs contain the missing entry. Covariances
  // divide by the 4 entries present, not by 5.
  const ProgramResult r = folder.Run(R"(ALLOCATE 5
SET x = T
SET x 3 3 = %NA
SET x 5 5 = 8
CORRELATE(METHOD=YULE,NUMBER=2,RESULTS=c,NOPRINT) x
DISPLAY "r" *.################ c(1) c(2) c(3) %NOBS
CORRELATE(METHOD=YULE,NUMBER=2,RESULTS=c,COVARIANCES,NOPRINT) x
DISPLAY "c" *.################ c(1) c(2)
)");
  ASSERT_EQ(r.status, 0) << r.output;
  ExpectNear(TaggedNumbers(r.output, "r"), {1.0, 5.875 / 28.75, -0.4375 / 28.75, 4}, 1e-15, "correlations");
  ExpectNear(TaggedNumbers(r.output, "c"), {28.75 / 4, 5.875 / 4}, 1e-15, "covariances");
}

TEST(CorrelateInstructionTest, ConstantSeriesHasNoCorrelations) {
  ProgramFolder folder;
  // All deviations are zero, so a correlation would be 0 / 0; the instruction must stop with an
  // error.
  const ProgramResult r = folder.Run("ALLOCATE 20\nSET x = 3.0\nCORRELATE x\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("## 1407"), std::string::npos) << r.output;
}

TEST(CrossInstructionTest, CrossCorrelationsAndCovariancesEqualStatsmodels) {
  if (!HaveStatsmodels()) GTEST_SKIP() << "statsmodels missing";
  ProgramFolder folder;
  // The second CROSS gives its lag limits the wrong way round and must still return lags -5 to 5
  // in rising order. The third stores covariances through the series parameter v and not through
  // RESULTS.
  const ProgramResult r = folder.Run(std::string(kSeries) + R"(
CROSS(RESULTS=c) y e * * -5 5
CROSS(FROM=5,TO=-5,RESULTS=d,NOPRINT) y e
CROSS(COVARIANCES,NOPRINT) y e * * -5 5 v
DO i=1,11
  DISPLAY "lag" *.################ c(i) d(i) v(i)
END DO
DISPLAY "n" %NOBS
)");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Cross Correlations of Series Y and E"), std::string::npos);
  const std::vector<double> y = Column(r.output, 0), e = Column(r.output, 1);
  // statsmodels' ccf and ccovf return lags from 0 up, so a negative lag is read from the call with
  // the series swapped: lag -2 of y and e is lag 2 of e and y. The correlation is printed twice,
  // once for c and once for d.
  const std::vector<double> o = ParseNumbers(RunPython(R"(
import sys, numpy as np
from statsmodels.tsa.stattools import ccf, ccovf
v = np.array([float(t) for t in sys.stdin.read().split()])
y, e = v[:150], v[150:]
fwd, back = ccf(y, e, adjusted=False), ccf(e, y, adjusted=False)
cf, cb = ccovf(y, e, adjusted=False), ccovf(e, y, adjusted=False)
out = []
for k in range(-5, 6):
    c = fwd[k] if k >= 0 else back[-k]
    cv = cf[k] if k >= 0 else cb[-k]
    out += [c, c, cv]
print(' '.join(repr(float(t)) for t in out))
)",
                                                       Joined(y) + Joined(e)));
  ExpectNear(TaggedNumbers(r.output, "lag"), o, 1e-13, "cross");
  EXPECT_EQ(TaggedNumbers(r.output, "n"), std::vector<double>{150});
}

TEST(CrossInstructionTest, QStatisticsOverLagRanges) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(std::string(kSeries) + R"(
CROSS(QSTATS,SPAN,RESULTS=c) y e * * -4 4
DO i=1,9
  DISPLAY "lag" *.################ c(i)
END DO
DISPLAY "q" *.################ %QSTAT %QSIGNIF %NDFQ
)");
  ASSERT_EQ(r.status, 0) << r.output;
  // SPAN is expected to report one-sided, symmetric and full ranges of lags; only the labels of
  // some of them are checked.
  for (const char* label : {"1 to 1", "-1 to -1", "-1 to 1", "1 to 4", "-4 to -1", "-4 to 4"})
    EXPECT_NE(r.output.find(label), std::string::npos) << label;
  const std::vector<double> c = TaggedNumbers(r.output, "lag");
  ASSERT_EQ(c.size(), 9u);
  double sum = 0.0;
  // Lag k is stored at index k + 4. Each squared correlation is divided by the number of pairs
  // behind it, 150 at lag 0 and 146 at lag 4 or -4.
  for (int k = -4; k <= 4; ++k)
    sum += c[static_cast<std::size_t>(k + 4)] * c[static_cast<std::size_t>(k + 4)] / (150 - std::abs(k));
  const std::vector<double> q = TaggedNumbers(r.output, "q");
  ASSERT_EQ(q.size(), 3u);
  // The factor is n (n + 2) with n = 150. The sum uses the program's own correlations, so this
  // checks the Q formula alone and needs no Python.
  EXPECT_NEAR(q[0], 150.0 * 152.0 * sum, 1e-9);
  // Lags -4 to 4 with lag 0 included.
  EXPECT_EQ(q[2], 9);
}

}  // namespace
