// IMPULSE and HISTORY run as programs in batch mode on a VAR(1) estimated
// by ESTIMATE, their numbers checked against responses and decompositions
// computed by numpy (and statsmodels' MA weights) in the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::PythonInFolder;
using testsupport::TaggedNumbers;

// A stationary VAR(1) with a constant of three series over 250 entries.
const char* kVarData =
    "rng = np.random.default_rng(54)\n"
    "A = np.array([[0.5, 0.1, 0.0], [0.2, 0.3, -0.1], [0.1, 0.0, 0.4]])\n"
    "c = np.array([1.0, -0.5, 0.3])\n"
    "C = np.array([[1.0, 0.0, 0.0], [0.4, 0.8, 0.0], [-0.3, 0.2, 0.6]])\n"
    "y = np.zeros((250, 3)); y[0] = [2.0, -1.0, 0.5]\n"
    "for t in range(1, 250): y[t] = c + A @ y[t-1] + C @ rng.normal(0, 1, 3)\n"
    "np.savetxt('var1.csv', y, header='y1,y2,y3', comments='', delimiter=',', fmt='%.17g')\n";

// OLS of y(t) on 1, y(t-1) over entries 2..250; Sigma with divisor T.
const char* kVarFit =
    "y = np.loadtxt('var1.csv', skiprows=1, delimiter=',')\n"
    "X = np.column_stack([np.ones(249), y[:-1]])\n"
    "B = np.linalg.lstsq(X, y[1:], rcond=None)[0]\n"
    "c, A = B[0], B[1:].T\n"
    "U = y[1:] - X @ B\n"
    "S = U.T @ U / 249\n"
    "F = np.linalg.cholesky(S)\n";

// Common start of the test programs: each test appends its own instructions to this text. ESTIMATE
// begins at entry 2 because LAGS 1 uses up entry 1, which leaves the same 249 observations that
// the numpy fit works on. Changing the range or the lags here means changing kVarFit too, or the
// two sides would describe different models. The %SIGMA passed later as CV comes from this
// estimation.
const char* kVarLoad =
    "ALLOCATE 260\n"
    "OPEN DATA var1.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 250 y1 y2 y3\n"
    "SYSTEM\n"
    "VARIABLES y1 y2 y3\n"
    "LAGS 1\n"
    "DET CONSTANT\n"
    "END(SYSTEM)\n"
    "ESTIMATE(NOPRINT) 2 250\n";

class ImpulseVarTest : public ::testing::Test {
 protected:
  // Writes var1.csv before a test body runs, since both the reference scripts and the programs
  // read it by that bare name from this folder. The fixed seed gives each test the same data.
  void SetUp() override { PythonInFolder(folder, kVarData); }
  ProgramFolder folder;
};

// The reference lists numbers by shock j, then responding series i, then step s. Power 0 of A is
// the identity, so the first step is the factor F itself and step s of the program matches power s
// - 1.
TEST_F(ImpulseVarTest, ImpulseResponsesArePowersOfATimesTheCholeskiFactor) {
  const std::vector<double> want = PythonInFolder(folder, std::string(kVarFit) +
      "out = []\n"
      "for j in range(3):\n"
      "    for i in range(3):\n"
      "        out += [(np.linalg.matrix_power(A, s) @ F)[i, j] for s in range(6)]\n"
      "print(' '.join(repr(v) for v in out))\n");
  ASSERT_EQ(want.size(), 54u);
  // Both displays must come out in the order of the reference. FLATTEN rows already run over
  // responses within a shock, so shock j and response i share row 3*(j-1)+i; for RESULTS the loops
  // put j outside i to get the same sequence.
  const ProgramResult r = folder.Run(std::string(kVarLoad) +
      "DECLARE RECTANGULAR resp\n"
      "DECLARE RECTANGULAR[SERIES] rr\n"
      "IMPULSE(STEPS=6,FLATTEN=resp,CV=%SIGMA,RESULTS=rr,NOPRINT) 3\n"
      "# 1\n# 2\n# 3\n"
      "DISPLAY \"dims\" %ROWS(resp) %COLS(resp) %ROWS(rr) %COLS(rr)\n"
      "DO row = 1,9\n"
      "  DO s = 1,6\n"
      "    DISPLAY \"resp\" *.################ resp(row,s)\n"
      "  END DO\n"
      "END DO\n"
      "DO j = 1,3\n"
      "  DO i = 1,3\n"
      "    DO s = 1,6\n"
      "      DISPLAY \"rr\" *.################ rr(i,j)(s)\n"
      "    END DO\n"
      "  END DO\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(TaggedNumbers(r.output, "dims"), (std::vector<double>{9, 6, 3, 3})) << r.output;
  ExpectAllNear(TaggedNumbers(r.output, "resp"), want, 1e-9, 1e-9, "FLATTEN");
  ExpectAllNear(TaggedNumbers(r.output, "rr"), want, 1e-9, 1e-9, "RESULTS");
  // Shock 2 leaves equation 1 at 0 at step 1: row n + 1, column 1.
  EXPECT_EQ(TaggedNumbers(r.output, "resp")[18], 0.0);
}

// Takes the moving average weights from a library instead of powers of A, so the estimation is
// checked independently as well. sigma_u_mle divides by T = 249 as the program's %SIGMA is
// expected to; the adjusted sigma_u divides by 249 - 4 = 245 and would scale the responses by
// about 1.008, far beyond the tolerance. ma_rep(5) returns weights 0 to 5, hence six steps.
TEST_F(ImpulseVarTest, ImpulseAgreesWithStatsmodelsMaWeights) {
  if (!testsupport::PythonHas({"statsmodels"})) GTEST_SKIP() << "statsmodels is not installed";
  const std::vector<double> want = PythonInFolder(folder,
      "from statsmodels.tsa.api import VAR\n"
      "y = np.loadtxt('var1.csv', skiprows=1, delimiter=',')\n"
      "res = VAR(y).fit(1, trend='c')\n"
      "P = np.linalg.cholesky(res.sigma_u_mle)\n"
      "psi = res.ma_rep(5)\n"
      "out = [(psi[s] @ P)[i, j] for j in range(3) for i in range(3) for s in range(6)]\n"
      "print(' '.join(repr(v) for v in out))\n");
  const ProgramResult r = folder.Run(std::string(kVarLoad) +
      "DECLARE RECTANGULAR resp\n"
      "IMPULSE(STEPS=6,FLATTEN=resp,CV=%SIGMA,NOPRINT) 3\n"
      "# 1\n# 2\n# 3\n"
      "DO row = 1,9\n"
      "  DO s = 1,6\n"
      "    DISPLAY \"resp\" *.################ resp(row,s)\n"
      "  END DO\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "resp"), want, 1e-9, 1e-9, "statsmodels");
}

// The decomposition over 101..150: base y_b(t) = c + A y_b(t-1) from the
// actual y(100); shock j's part x_j(t) = A x_j(t-1) + F(:, j) v_j(t) with
// v = F^-1 u.
TEST_F(ImpulseVarTest, HistoryDecomposesTheActualSeries) {
  // Row y[99] is entry 100, the last actual value before the window. Residuals start at entry 2,
  // so t = 101 reads column 99 of V. Each x starts at zero because shocks before the window
  // already belong to the base.
  const std::vector<double> want = PythonInFolder(folder, std::string(kVarFit) +
      "V = np.linalg.solve(F, U.T)\n"  // column t - 2 is entry t
      "base, prev = [], y[99]\n"
      "for t in range(101, 151):\n"
      "    prev = c + A @ prev; base.append(prev)\n"
      "parts = []\n"
      "for j in range(3):\n"
      "    x, path = np.zeros(3), []\n"
      "    for t in range(101, 151):\n"
      "        x = A @ x + F[:, j] * V[j, t - 2]; path.append(x)\n"
      "    parts.append(path)\n"
      "out = []\n"
      "for i in range(3):\n"
      "    out += [b[i] for b in base]\n"
      "    for j in range(3): out += [p[i] for p in parts[j]]\n"
      "out += list(y[100:150].T.flatten())\n"
      "print(' '.join(repr(v) for v in out))\n");
  // Twelve blocks of 50 come first, a base and three contributions per series, then the 150 actual
  // values. The comparisons below split the list at 600.
  ASSERT_EQ(want.size(), 12u * 50u + 150u);
  // The window is given once by FROM and TO and once by position as 50 steps from 101, so the ADD
  // differences also compare the two forms. For series i the base is element 4*i-3 and its
  // contributions are the next three: series 2 uses 5, then 6 to 8.
  const ProgramResult r = folder.Run(std::string(kVarLoad) +
      "DECLARE VECTOR[SERIES] hd hda\n"
      "HISTORY(FROM=101,TO=150,CV=%SIGMA,RESULTS=hd) 3\n"
      "# 1\n# 2\n# 3\n"
      "HISTORY(CV=%SIGMA,RESULTS=hda,ADD) 3 50 101\n"
      "# 1\n# 2\n# 3\n"
      "DISPLAY \"dims\" %ROWS(hd)\n"
      "DO k = 1,12\n"
      "  DO t = 101,150\n"
      "    DISPLAY \"hd\" *.################ hd(k)(t)\n"
      "  END DO\n"
      "END DO\n"
      "DO i = 1,3\n"
      "  DO t = 101,150\n"
      "    DISPLAY \"sum\" *.################ hd(4*i-3)(t)+hd(4*i-2)(t)+hd(4*i-1)(t)+hd(4*i)(t)\n"
      "  END DO\n"
      "END DO\n"
      "DO i = 1,3\n"
      "  DO t = 101,150\n"
      "    COMPUTE b = 4*i-3\n"
      "    DISPLAY \"add\" *.################ hda(b)(t)-hd(b)(t) hda(b+1)(t)-hd(b)(t)-hd(b+1)(t)\n"
      "    DISPLAY \"add\" *.################ hda(b+2)(t)-hd(b)(t)-hd(b+2)(t) hda(b+3)(t)-hd(b)(t)-hd(b+3)(t)\n"
      "  END DO\n"
      "END DO\n"
      "DISPLAY \"outside\" %VALID(hd(1)(100)) %VALID(hd(1)(151))\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(TaggedNumbers(r.output, "dims"), (std::vector<double>{12})) << r.output;
  ExpectAllNear(TaggedNumbers(r.output, "hd"), std::vector<double>(want.begin(), want.begin() + 600), 1e-9, 1e-9,
                "decomposition");
  // Base plus all three contributions must give back the data, because F times v restores the
  // residual u at every step.
  ExpectAllNear(TaggedNumbers(r.output, "sum"), std::vector<double>(want.begin() + 600, want.end()), 1e-9, 1e-9,
                "base + contributions");
  // Four differences for each of 3 series and 50 entries make 600 zeros. With ADD each
  // contribution includes the base, while the base element itself stays unchanged.
  ExpectAllNear(TaggedNumbers(r.output, "add"), std::vector<double>(600, 0.0), 1e-12, 1e-12, "ADD");
  // Entries 100 and 151 border the window and must remain missing.
  EXPECT_EQ(TaggedNumbers(r.output, "outside"), (std::vector<double>{0, 0})) << r.output;
}

}  // namespace
