// SIMULATE run as programs in batch mode: the shocks are the factor times
// standard normals drawn entry by entry, reproducible after SEED, with the
// covariance asked for; a simulated VAR follows its equations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::PythonInFolder;
using testsupport::TaggedNumbers;

// Two equations whose value is their shock alone.
const char* kShockEquations =
    "ALLOCATE 20000\n"
    "EQUATION(COEFFS=||0.0||) e1 y1\n"
    "# CONSTANT\n"
    "EQUATION(COEFFS=||0.0||) e2 y2\n"
    "# CONSTANT\n"
    "DECLARE SYMMETRIC sigma(2,2) unit(2,2) one(1,1)\n"
    "COMPUTE one(1,1) = 1.0\n"
    "COMPUTE sigma(1,1) = 4.0, sigma(2,1) = 3.0, sigma(2,2) = 5.0\n"
    "COMPUTE unit(1,1) = 1.0, unit(2,1) = 0.0, unit(2,2) = 1.0\n";

TEST(SimulateOracle, ShocksAreTheFactorTimesDrawsSharedEntryByEntry) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(std::string(kShockEquations) +
      "SEED 99\n"
      "SIMULATE(CV=sigma) 2 20000 1\n"
      "# e1 r1\n"
      "# e2 r2\n"
      "SEED 99\n"
      "SIMULATE 2 20000 1 sigma\n"
      "# e1 s1\n"
      "# e2 s2\n"
      "SEED 99\n"
      "SIMULATE(CV=unit) 2 5 1\n"
      "# e1 z1\n"
      "# e2 z2\n"
      "* One equation over twice the entries takes the same draws in turn.\n"
      "SEED 99\n"
      "SIMULATE(CV=one) 1 10 1\n"
      "# e1 w\n"
      "SST(MEAN) 1 20000 r1*r1>>v11 r2*r1>>v21 r2*r2>>v22\n"
      "DISPLAY \"cov\" *.######## v11 v21 v22\n"
      "DISPLAY \"same\" r1(1)-s1(1) r2(7)-s2(7) r1(20000)-s1(20000)\n"
      "DO t = 1,5\n"
      "  DISPLAY \"path\" *.################ z1(t) z2(t) r1(t) r2(t) w(2*t-1) w(2*t)\n"
      "END DO\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> cov = TaggedNumbers(r.output, "cov");
  ASSERT_EQ(cov.size(), 3u) << r.output;
  // Raw second moments (the shocks have mean 0) within 3% of Sigma, each
  // against the scale sqrt(s_ii s_jj).
  EXPECT_NEAR(cov[0], 4.0, 0.03 * 4.0);
  EXPECT_NEAR(cov[1], 3.0, 0.03 * std::sqrt(20.0));
  EXPECT_NEAR(cov[2], 5.0, 0.03 * 5.0);
  EXPECT_EQ(TaggedNumbers(r.output, "same"), (std::vector<double>{0, 0, 0})) << r.output;

  // With the unit covariance the paths are the draws z; with Sigma they are
  // L z, L = chol(Sigma) from numpy; entry t takes draws 2t-1 and 2t.
  const std::vector<double> l = testsupport::ParseNumbers(testsupport::RunPython(
      "import numpy as np\n"
      "print(' '.join(repr(v) for v in np.linalg.cholesky([[4.0, 3.0], [3.0, 5.0]]).flatten()))\n"));
  ASSERT_EQ(l.size(), 4u);
  const std::vector<double> path = TaggedNumbers(r.output, "path");
  ASSERT_EQ(path.size(), 30u) << r.output;
  for (std::size_t k = 0; k < 5; ++k) {
    const double* p = &path[6 * k];
    EXPECT_NEAR(p[2], l[0] * p[0] + l[1] * p[1], 1e-12) << k;
    EXPECT_NEAR(p[3], l[2] * p[0] + l[3] * p[1], 1e-12) << k;
    EXPECT_EQ(p[4], p[0]) << k;
    EXPECT_EQ(p[5], p[1]) << k;
  }
}

// A simulated VAR(1) from a model: every simulated value minus the
// equation's fitted value from the simulated lags is the shock, and the
// shocks' covariance is the model's.
TEST(SimulateOracle, ModelPathsFollowTheirEquations) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 3000\n"
      "SET x1 1 1 = 1.0\n"
      "SET x2 1 1 = -1.0\n"
      "EQUATION(COEFFS=||0.5,0.2,1.0||) e1 x1\n"
      "# x1{1} x2{1} CONSTANT\n"
      "EQUATION(COEFFS=||-0.1,0.6,0.0||) e2 x2\n"
      "# x1{1} x2{1} CONSTANT\n"
      "GROUP m e1 e2\n"
      "DECLARE VECTOR[SERIES] sim\n"
      "DECLARE SYMMETRIC v(2,2)\n"
      "COMPUTE v(1,1) = 1.0, v(2,1) = 0.5, v(2,2) = 2.0\n"
      "SEED 3\n"
      "SIMULATE(MODEL=m,FROM=2,TO=3000,CV=v,RESULTS=sim)\n"
      "SET u1 3 3000 = sim(1)-(0.5*sim(1){1}+0.2*sim(2){1}+1.0)\n"
      "SET u2 3 3000 = sim(2)-(-0.1*sim(1){1}+0.6*sim(2){1})\n"
      "SET q1 2 2 = sim(1)-(0.5*1.0+0.2*(-1.0)+1.0)\n"
      "SST(MEAN) 3 3000 u1*u1>>v11 u2*u1>>v21 u2*u2>>v22\n"
      "DISPLAY \"cov\" *.######## v11 v21 v22\n"
      "DISPLAY \"data\" %VALID(x1(2)) %VALID(sim(1)(1)) %VALID(q1(2))\n"
      "* The same draws replayed through two equations that are their shock.\n"
      "EQUATION(COEFFS=||0.0||) z1 s1\n# CONSTANT\n"
      "EQUATION(COEFFS=||0.0||) z2 s2\n# CONSTANT\n"
      "SEED 3\n"
      "SIMULATE(CV=v) 2 2999 2\n# z1 s1\n# z2 s2\n"
      "SET d 3 3000 = ABS(u1-s1)+ABS(u2-s2)\n"
      "DISPLAY \"replay\" %MAXVALUE(d) q1(2)-s1(2)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> cov = TaggedNumbers(r.output, "cov");
  ASSERT_EQ(cov.size(), 3u) << r.output;
  EXPECT_NEAR(cov[0], 1.0, 0.06);
  EXPECT_NEAR(cov[1], 0.5, 0.06 * std::sqrt(2.0));
  EXPECT_NEAR(cov[2], 2.0, 0.06 * 2.0);
  // The dependents' data are read, never written; the path starts at 2
  // from the actual value at 1.
  EXPECT_EQ(TaggedNumbers(r.output, "data"), (std::vector<double>{0, 0, 1})) << r.output;
  testsupport::ExpectAllNear(TaggedNumbers(r.output, "replay"), {0, 0}, 0, 1e-12, r.output);
}

}  // namespace
