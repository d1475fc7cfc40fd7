// RLS run as programs on data numpy writes: the recursive residuals
// (y(t) - x(t)'b(t-1)) / sqrt(1 + x(t)'(X'X)^-1 x(t)) that the test's
// script computes by refitting on every prefix, the full-sample fit, the
// CUSUM and degrees-of-freedom histories and the processing order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 40 entries: y = 1 + 2 x + 0.5 z + noise, and an ordering series o.
const char kRlsData[] =
    "rs = np.random.RandomState(1861)\n"
    "n = 40\n"
    "x = rs.normal(size=n); z = rs.uniform(-1, 1, n); o = rs.permutation(n) + 0.5\n"
    "y = 1 + 2 * x + 0.5 * z + rs.normal(size=n)\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('y,x,z,o\\n')\n"
    "    for r in zip(y, x, z, o): f.write(','.join(map(repr, r)) + '\\n')\n"
    // Recursive residuals from refits on the first t rows of the order.
    "def recursive(X, y, m):\n"
    "    out = []\n"
    "    for t in range(m, len(y)):\n"
    "        A = X[:t]; b = np.linalg.lstsq(A, y[:t], rcond=None)[0]\n"
    "        f = 1 + X[t] @ np.linalg.inv(A.T @ A) @ X[t]\n"
    "        out.append((y[t] - X[t] @ b) / np.sqrt(f))\n"
    "    return np.array(out)\n";

// The 40 has to equal n in kRlsData, and the names stand in the order of the file's columns: y, x,
// z, o.
const char kRlsLoad[] =
    "ALLOCATE 40\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 40 Y X Z O\n";

// The tests hand a program to Run and a script to Python, then compare the printed numbers by
// position. The two meet only in folder_, where the script leaves the data.
class RlsOracleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
  }
  // The script text is added after kRlsData, so it can use x, y, z, o, n and recursive directly.
  // Reseeding on each call makes them equal to what the program loaded.
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() +
                                                            "')\n" + kRlsData + script));
  }
  ProgramResult Run(const std::string& body) {
    Python("");  // writes d.csv
    ProgramResult r = folder_.Run(std::string(kRlsLoad) + body);
    // A failed program is reported with its errors and output, but r is still returned, because
    // the fatal form of this check cannot be used in a function with a result.
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  ProgramFolder folder_;
};

TEST_F(RlsOracleTest, RecursiveResidualsCusumAndTheFinalFitOfTwoRegressors) {
  const ProgramResult r = Run(
      "RLS(NOPRINT,CSU=cs,CSQ=cq,DFH=df) y / rr\n"
      "# CONSTANT x\n"
      "DISPLAY \"head\" *.############ rr(1) rr(2) df(1) df(2) df(3)\n"
      "DISPLAY \"rec\" *.############ rr(3) rr(4) rr(20) rr(40)\n"
      "DISPLAY \"cusum\" *.############ cs(3) cs(20) cs(40) cq(40)\n"
      "DISPLAY \"final\" *.############ %BETA(1) %BETA(2) %RSS df(40)\n");
  // Two coefficients use up two entries, so w[0] belongs to entry 3 and entry t to w[t - 3]:
  // rr(20) is w[17] and rr(40) is w[37]. The CUSUM at entry 20 therefore adds the 18 values w[0]
  // to w[17]. Degrees of freedom are entries less coefficients, 1 at entry 3 and 38 at entry 40.
  const std::vector<double> want = Python(
      "X = np.column_stack([np.ones(n), x])\n"
      "w = recursive(X, y, 2)\n"
      "b = np.linalg.lstsq(X, y, rcond=None)[0]\n"
      "rss = ((y - X @ b) ** 2).sum()\n"
      "print('nan nan nan nan 1')\n"
      "print(w[0], w[1], w[17], w[37])\n"
      "print(w[0], w[:18].sum(), w.sum(), (w ** 2).sum())\n"
      "print(b[0], b[1], rss, 38)\n");
  std::vector<double> got;
  // The tags are read in the order of the script's four print lines. Another order would pair the
  // wrong numbers.
  for (const char* tag : {"head", "rec", "cusum", "final"}) {
    const std::vector<double> v = TaggedNumbers(r.output, tag);
    got.insert(got.end(), v.begin(), v.end());
  }
  ExpectAllNear(got, want, 1e-9, 1e-9, r.output);
  // The squared recursive residuals add up to the full-sample RSS.
  ASSERT_EQ(got.size(), 17u);
  // The lines hold 5, 4, 4 and 4 numbers, so index 12 is cq(40), the last of the cusum line, and
  // index 15 is %RSS, the third of the final line. Adding a displayed value earlier moves both.
  EXPECT_NEAR(got[12], got[15], 1e-9 * got[15]);
}

TEST_F(RlsOracleTest, AnInitialFitOfTenLeavesSevenDegreesAndHistoriesFollowEachPrefix) {
  // The starting fit takes 10 entries and 3 coefficients, which leaves 7 degrees. They stay at 7
  // for the entries within it and rise by one for each entry after it, to 37 at entry 40.
  const ProgramResult r = Run(
      "DECLARE VECTOR[SERIES] ch sh\n"
      "RLS(NOPRINT,CONDITION=10,DFH=df,COH=ch,SEH=sh,SIG=sg) y / rr\n"
      "# CONSTANT x z\n"
      "DISPLAY \"df\" df(9) df(10) df(11) df(40)\n"
      "DISPLAY \"res\" *.############ rr(1) rr(10) rr(11) rr(25)\n"
      "DISPLAY \"hist\" *.############ ch(2)(10) ch(3)(25) sh(1)(25) sg(25)\n");
  // Entries 1 to 10 hold ordinary residuals from b10, without the division by the root of f. The
  // recursion begins at entry 11 with w[0], so entry 25 is w[14]. The histories at entry 25 come
  // from a refit on the first 25 rows, whose variance divides by 25 - 3 = 22.
  const std::vector<double> want = Python(
      "X = np.column_stack([np.ones(n), x, z])\n"
      "b10 = np.linalg.lstsq(X[:10], y[:10], rcond=None)[0]\n"
      "w = recursive(X, y, 10)\n"
      "b25 = np.linalg.lstsq(X[:25], y[:25], rcond=None)[0]\n"
      "s2 = ((y[:25] - X[:25] @ b25) ** 2).sum() / 22\n"
      "se = np.sqrt(np.diag(np.linalg.inv(X[:25].T @ X[:25])) * s2)\n"
      "print(7, 7, 8, 37)\n"
      "print(y[0] - X[0] @ b10, y[9] - X[9] @ b10, w[0], w[14])\n"
      "print(b10[1], b25[2], se[0], np.sqrt(s2))\n");
  std::vector<double> got;
  for (const char* tag : {"df", "res", "hist"}) {
    const std::vector<double> v = TaggedNumbers(r.output, tag);
    got.insert(got.end(), v.begin(), v.end());
  }
  ExpectAllNear(got, want, 1e-9, 1e-9, r.output);
}

TEST_F(RlsOracleTest, AnOrderingSeriesSetsTheProcessingOrderThatIndexLists) {
  // The values of o are a permutation plus 0.5, so there are no ties and one order is right. SMPL
  // drops entry 7 and leaves 39. Residuals are stored at the entry they belong to, so the last one
  // processed is found through ix(39) and not at rr(39).
  const ProgramResult r = Run(
      "DECLARE SERIES[INTEGER] ix\n"
      "RLS(NOPRINT,ORDER=o,INDEX=ix,SMPL=t<>7) y / rr\n"
      "# CONSTANT x\n"
      "DISPLAY \"ix\" ix(1) ix(2) ix(39)\n"
      "DISPLAY \"beta\" *.############ %BETA(1) %BETA(2) %NOBS\n"
      "DISPLAY \"last\" *.############ rr(ix(39))\n");
  // Index 6 is entry 7, counted from zero, and the + 1 turns indices back into entry numbers.
  // Filtering after the sort keeps the order of the rest. X and y are both rearranged by k, since
  // recursive takes its prefixes from the row order.
  const std::vector<double> want = Python(
      "k = [i for i in np.argsort(o, kind='stable') if i != 6]\n"
      "X = np.column_stack([np.ones(n), x])[k]; v = y[k]\n"
      "b = np.linalg.lstsq(X, v, rcond=None)[0]\n"
      "print(k[0] + 1, k[1] + 1, k[38] + 1)\n"
      "print(b[0], b[1], 39)\n"
      "print(recursive(X, v, 2)[-1])\n");
  std::vector<double> got;
  for (const char* tag : {"ix", "beta", "last"}) {
    const std::vector<double> v = TaggedNumbers(r.output, tag);
    got.insert(got.end(), v.begin(), v.end());
  }
  ExpectAllNear(got, want, 1e-9, 1e-9, r.output);
}

TEST_F(RlsOracleTest, TheLikelihoodHistoryEndsAtTheGaussianLikelihoodOfTheRecursiveResiduals) {
  // With s2 = RSS/n, L = K(-log(2pi)/2 - log(s2)/2) - sum over the recursion
  // of log(2pi)/2 + log(f s2)/2 + w^2 / (2 s2).
  const ProgramResult r = Run(
      "RLS(NOPRINT,LIKELIHOOD=lk) y\n"
      "# CONSTANT x\n"
      "DISPLAY \"lik\" *.############ lk(2) lk(3) lk(40)\n");
  // The factors f are computed again because recursive returns only the scaled residuals. s2
  // divides by all 40 entries, not by 38, so the squared terms add up to n / 2 = 20 by the last
  // entry. The two starting entries have no w and enter L as the constant in front of the
  // cumulative sum, and entry 2 itself is missing.
  const std::vector<double> want = Python(
      "X = np.column_stack([np.ones(n), x])\n"
      "w = recursive(X, y, 2)\n"
      "f = np.array([1 + X[t] @ np.linalg.inv(X[:t].T @ X[:t]) @ X[t] for t in range(2, n)])\n"
      "s2 = (w ** 2).sum() / n\n"
      "c = 0.5 * np.log(2 * np.pi)\n"
      "L = 2 * (-c - 0.5 * np.log(s2)) - np.cumsum(c + 0.5 * np.log(f * s2) + 0.5 * w ** 2 / s2)\n"
      "print('nan', L[0], L[-1])\n");
  ExpectAllNear(TaggedNumbers(r.output, "lik"), want, 1e-9, 1e-9, r.output);
}

TEST_F(RlsOracleTest, TheStatisticsAreThoseOfTheFullSampleFit) {
  // The mean, variance, R-squared, F, log likelihood and Durbin-Watson of
  // the final coefficients' residuals over every entry, as OLS gives them;
  // with a spread, the same numbers LINREG prints for that spread.
  const char kShow[] = "DISPLAY \"%s\" *.############ %%MEAN %%VARIANCE %%RSQUARED %%RBARSQ %%FSTAT %%LOGL %%DURBIN %%NOBS\n";
  // Each doubled percent sign in kShow becomes a single one, and %s takes the tag. The finished
  // line has fewer than 100 characters. One that outgrew the buffer would be cut and lose its line
  // end.
  char plain[160], rls[160], wls[160];
  std::snprintf(plain, sizeof plain, kShow, "full");
  std::snprintf(rls, sizeof rls, kShow, "wrls");
  std::snprintf(wls, sizeof wls, kShow, "wls");
  // Each display follows its own regression, before the next one sets the same % variables. The
  // spread 1 + x * x is at least 1 at every entry, so no weight is zero, negative or infinite.
  const ProgramResult r = Run(std::string("RLS(NOPRINT) y\n# CONSTANT x z\n") + plain +
                              "SET s = 1 + x * x\n"
                              "RLS(NOPRINT,SPREAD=s) y\n# CONSTANT x z\n" + rls +
                              "LINREG(NOPRINT,SPREAD=s) y\n# CONSTANT x z\n" + wls);
  // The three coefficients include the constant, so F divides by 2 slopes and by n - 3 = 37
  // degrees of freedom. The likelihood uses rss / n instead.
  const std::vector<double> want = Python(
      "X = np.column_stack([np.ones(n), x, z])\n"
      "b = np.linalg.lstsq(X, y, rcond=None)[0]\n"
      "u = y - X @ b\n"
      "tss = ((y - y.mean()) ** 2).sum(); rss = u @ u\n"
      "r2 = 1 - rss / tss\n"
      "print(y.mean(), y.var(ddof=1), r2, 1 - rss / (n - 3) / y.var(ddof=1), r2 / 2 / ((1 - r2) / (n - 3)),\n"
      "      -n / 2 * (1 + np.log(2 * np.pi) + np.log(rss / n)), (np.diff(u) ** 2).sum() / rss, n)\n");
  ExpectAllNear(TaggedNumbers(r.output, "full"), want, 1e-9, 1e-12, r.output);
  // No script is involved here: RLS and LINREG check each other, which is why their lines need
  // different tags.
  ExpectAllNear(TaggedNumbers(r.output, "wrls"), TaggedNumbers(r.output, "wls"), 1e-9, 1e-12, r.output);
}

}  // namespace
