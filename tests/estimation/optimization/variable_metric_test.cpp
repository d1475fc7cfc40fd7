// BFGS and BHHH through the variable-metric loop, its line search and its
// reports.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "core/messages/errors.h"
#include "estimation/optimization/derivative_free.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/optimizer_regwork.h"
#include "estimation/output/reg_work.h"
#include "numerics/matrix/sym_packed.h"
#include "tests/estimation/optimization/optimizer_fixture.h"

namespace {

// Minimum 0 at (1, 1), along a curved valley. At the start (-1.2, 1.0), a = 2.2 and b = 1 - 1.44 =
// -0.44, so the value is 4.84 + 19.36 = 24.2.
double RosenbrockValley(const double* x, void*) {
  const double a = 1.0 - x[0];
  const double b = x[1] - x[0] * x[0];
  return a * a + 100.0 * b * b;
}

// Central differences with the engine's step sizes.
void NumericalGradient(OptimizerState* s, void* user) {
  SetDerivativeSteps(s, s->x, s->iteration == 1);
  for (std::int32_t i = 0; i < s->nParams; ++i) {
    const double keep = s->x[i];
    s->x[i] = keep + s->steps[i];
    const double up = s->objective(s->x, user);
    s->x[i] = keep - s->steps[i];
    const double down = s->objective(s->x, user);
    // Put the saved value back rather than undo the step by arithmetic: rounding could shift the
    // point, and the next coordinate must be differenced at the original x.
    s->x[i] = keep;
    s->gradient[i] = (up - down) / (2.0 * s->steps[i]);
  }
}

// Packed storage keeps one triangle by rows, with the diagonal of row i at PackedRow(i) + i: for
// two parameters, elements 0 and 2 become 1 and element 1 stays 0. The first step then follows the
// plain negative gradient.
void IdentityStart(OptimizerState* s, void*) {
  for (std::ptrdiff_t k = 0; k < PackedSize(s->nParams); ++k) s->invHessian[k] = 0.0;
  for (std::int32_t i = 0; i < s->nParams; ++i) s->invHessian[PackedRow(i) + i] = 1.0;
}

void StartBFGS(OptimizerState* s, const std::vector<double>& x0, ObjectiveFn f) {
  InitOptimizerState(s, static_cast<std::int32_t>(x0.size()));
  AllocOptimizerState(s, s->nParams, 0);
  for (std::size_t i = 0; i < x0.size(); ++i) s->x[i] = x0[i];
  s->objective = f;
  s->gradientFn = NumericalGradient;
  s->hessianInitFn = IdentityStart;
  s->hessianUpdateFn = UpdateBFGSMember;
  s->method = kMethodBFGS;
}

std::string Report(const OptimizerState& s) {
  char buffer[2048];
  FormatConvergenceReport(&s, buffer, sizeof buffer);
  return buffer;
}

class VariableMetric : public OptimizerTest {};

TEST_F(VariableMetric, BFGSFindsTheRosenbrockMinimum) {
  OptimizerState s;
  StartBFGS(&s, {-1.2, 1.0}, RosenbrockValley);
  s.iterations = 200;
  RunVariableMetric(&s, nullptr);
  EXPECT_EQ(s.status, 1);
  EXPECT_NEAR(s.x[0], 1.0, 1e-4);
  EXPECT_NEAR(s.x[1], 1.0, 1e-4);
  const std::string report = Report(s);
  EXPECT_EQ(report.rfind("Convergence in ", 0), 0u) << report;
  EXPECT_NE(report.find("Iterations. Final criterion was "), std::string::npos) << report;
  EXPECT_NE(report.find(" <=  0.0000100\n"), std::string::npos) << report;
  EXPECT_GT(s.iterationsDone, 2);
  EXPECT_EQ(report.find("LOW ITERATION COUNT"), std::string::npos);
}

TEST_F(VariableMetric, ZeroIterationsReportPlainNoConvergence) {
  OptimizerState s;
  StartBFGS(&s, {-1.2, 1.0}, RosenbrockValley);
  s.iterations = 0;
  RunVariableMetric(&s, nullptr);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.x[0], -1.2);
  EXPECT_EQ(Report(s), "NO CONVERGENCE IN 0 ITERATIONS\nLAST CRITERION WAS  0.0000000\nTRY INCREASING ITERS OPTION\n");
}

// NA everywhere but at the start, with a steep gradient there.
double MissingAwayFromStart(const double* x, void*) {
  // Exact comparison is intended: 3 and -4 are exactly representable, and however short a trial
  // step is, once it changes either coordinate the value is missing.
  return (x[0] == 3.0 && x[1] == -4.0) ? 10.0 : NAValue;
}

void SteepGradient(OptimizerState* s, void*) {
  s->gradient[0] = 40.0;
  s->gradient[1] = -30.0;
}

TEST_F(VariableMetric, ObjectiveMissingAtEveryTrialStallsInPlace) {
  OptimizerState s;
  StartBFGS(&s, {3.0, -4.0}, MissingAwayFromStart);
  s.gradientFn = SteepGradient;
  s.hessianUpdateFn = SkipHessianUpdate;
  RunVariableMetric(&s, nullptr);
  EXPECT_EQ(s.x[0], 3.0);
  EXPECT_EQ(s.x[1], -4.0);
  EXPECT_EQ(s.bestStep, 0.0);
  EXPECT_EQ(s.status, 2);
  EXPECT_EQ(s.iterationsDone, 4);
  const std::string report = Report(s);
  EXPECT_EQ(report.rfind("NO CONVERGENCE IN 4 ITERATIONS. FINAL NORMED GRADIENT", 0), 0u) << report;
  const auto first = report.find("SUBITERATIONS LIMIT EXCEEDED.\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(report.find("SUBITERATIONS LIMIT EXCEEDED.", first + 1), std::string::npos);
  EXPECT_NE(report.find("TRY DIFFERENT SETTING FOR EXACTLINE, DERIVES OR ALPHA ON NLPAR\n"), std::string::npos);
}

// A function with no value anywhere: numerical derivatives of it are 0,
// so no step is tried and the coefficients never move. That is no
// estimate, however small the change.
double MissingEverywhere(const double*, void*) { return NAValue; }
void NoSlope(OptimizerState* s, void*) { s->gradient[0] = s->gradient[1] = 0.0; }

TEST_F(VariableMetric, MissingFunctionNeverConverges) {
  OptimizerState s;
  StartBFGS(&s, {0.5, 2.0}, MissingEverywhere);
  s.gradientFn = NoSlope;
  s.iterations = 20;
  RunVariableMetric(&s, nullptr);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.iterationsDone, 20);
  EXPECT_EQ(Report(s).rfind("NO CONVERGENCE IN 20 ITERATIONS", 0), 0u) << Report(s);
}

void NegativeDiagonalStart(OptimizerState* s, void* user) {
  IdentityStart(s, user);
  s->invHessian[PackedRow(1) + 1] = -0.5;
}

// Minimum 0 at (1, -2); the origin, where the runs on it start, has value 1 + 12 = 13 and gradient
// (-2, 12).
double ScaledBowl(const double* x, void*) { return (x[0] - 1.0) * (x[0] - 1.0) + 3.0 * (x[1] + 2.0) * (x[1] + 2.0); }

void ScaledBowlGradient(OptimizerState* s, void*) {
  s->gradient[0] = 2.0 * (s->x[0] - 1.0);
  s->gradient[1] = 6.0 * (s->x[1] + 2.0);
}

// The gradient of a bowl as coarse forward differences give it: off by a
// fixed amount until the engine asks for central differences.
void ForwardBiasedBowlGradient(OptimizerState* s, void* user) {
  ScaledBowlGradient(s, user);
  // The biased gradient vanishes at x[0] = 1 - 0.0015 = 0.9985 and x[1] = -2 + 0.004 / 6, about
  // -1.99933, not at the minimum. An answer within 1e-8 of (1, -2) is therefore out of reach while
  // derives is 1.
  if (s->derives == 1) s->gradient[0] += 0.003, s->gradient[1] -= 0.004;
}

TEST_F(VariableMetric, AStalledLineSearchSwitchesToCentralDifferencesAndGoesOn) {
  OptimizerState s;
  StartBFGS(&s, {0.0, 0.0}, ScaledBowl);
  s.gradientFn = ForwardBiasedBowlGradient;
  s.cvCrit = 1e-10;
  s.iterations = 200;
  RunVariableMetric(&s, nullptr);
  EXPECT_EQ(s.derives, 2);
  EXPECT_EQ(s.status, 1);
  EXPECT_NEAR(s.x[0], 1.0, 1e-8);
  EXPECT_NEAR(s.x[1], -2.0, 1e-8);
}

TEST_F(VariableMetric, NegativeDiagonalIsSwitchedAndTraced) {
  OptimizerState s;
  StartBFGS(&s, {0.0, 0.0}, ScaledBowl);
  s.gradientFn = ScaledBowlGradient;
  s.hessianInitFn = NegativeDiagonalStart;
  // One iteration leaves the starting matrix, with its sign corrected, in place to be read back.
  // From the origin the corrected direction is -(1 * -2, 0.5 * 12) = (2, -6), downhill; with -0.5
  // it would be (2, 6), whose slope -4 + 72 = 68 points uphill.
  s.iterations = 1;
  s.trace = 1;
  RunVariableMetric(&s, nullptr);
  // The element is made positive in place and the step uses it.
  EXPECT_EQ(s.invHessian[PackedRow(1) + 1], 0.5);
  const std::string out = Output();
  EXPECT_NE(out.find("\nBFGS Optimization, Iteration 1. Function Calls "), std::string::npos) << out;
  EXPECT_NE(out.find(" Signs switched on negative diagonal elements of inverse Hessian\n"), std::string::npos) << out;
  EXPECT_NE(out.find("New Coefficients:\n"), std::string::npos);
  EXPECT_LT(ScaledBowl(s.x, nullptr), ScaledBowl(s.x0, nullptr));
}

// Nothing is optimised here: the report is formatted from fields set by hand, with 2 iterations
// against 3 parameters. The same numbers draw no warning under BHHH, and evaluation alone gives an
// empty report.
TEST_F(VariableMetric, FewerIterationsThanParametersWarnsForBFGSOnly) {
  OptimizerState s;
  StartBFGS(&s, {0.0, 0.0, 0.0}, ScaledBowl);
  s.status = 1;
  s.iterationsDone = 2;
  s.criterionValue = 0.0;
  EXPECT_NE(Report(s).find("LOW ITERATION COUNT ON BFGS MAY LEAD TO POOR ESTIMATES FOR STANDARD ERRORS\n"),
            std::string::npos);
  s.method = kMethodBHHH;
  EXPECT_EQ(Report(s).find("LOW ITERATION COUNT"), std::string::npos);
  s.method = kMethodEvaluateOnly;
  EXPECT_EQ(Report(s), "");
}

TEST_F(VariableMetric, PermanentBlocksAreFreedWhenAnErrorUnwinds) {
  const int before = MemPermBlockCount();
  try {
    OptimizerState s;
    InitOptimizerState(&s, 3);
    AllocOptimizerState(&s, 3, 1);
    // Each guard is declared after the object it points to, so unwinding destroys the guard first,
    // while that object still exists.
    OptimizerBlockGuard stateGuard(&s);
    const double x[3] = {1.0, 2.0, 3.0};
    SimplexWork w;
    AllocSimplex(&w, 3, x, 1);
    SimplexBlockGuard simplexGuard(&w);
    EXPECT_EQ(MemPermBlockCount(), before + 2);
    throw InterruptException{0};
  } catch (const InterruptException&) {
  }
  EXPECT_EQ(MemPermBlockCount(), before);
}

// ---- line search rules

TEST_F(VariableMetric, RatioBandDoublesOrAcceptsTheStep) {
  OptimizerState s;
  // With delta 0.1, the ratios 0.95 and 1.05 lie inside the band from 0.9 to 1.1, so the step
  // doubles to 2 and the result is 1. The band's edges and 0.5 accept the step as it is, with
  // result 0. The ratio 0.05 is below delta, so the step halves to 0.5 and the result is -1.
  s.delta = 0.1;
  struct Case {
    double ratio;
    int result;
    double next;
  } cases[] = {{0.95, 1, 2.0}, {1.05, 1, 2.0}, {0.9, 0, 1.0}, {1.1, 0, 1.0}, {0.5, 0, 1.0}, {0.05, -1, 0.5}};
  for (const Case& c : cases) {
    // LineSearchStep works on these fields in place, so each case needs them reset.
    s.lowStep = s.highStep = s.bestStep = 0.0;
    s.bestValue = s.lowValue = 5.0;
    s.trialStep = 1.0;
    s.trialValue = 4.0;
    EXPECT_EQ(LineSearchStep(&s, 0, c.ratio), c.result) << c.ratio;
    EXPECT_EQ(s.trialStep, c.next) << c.ratio;
  }
}

// ---- BHHH on a normal likelihood

struct NormalSample {
  std::vector<double> y;
};

// Minus the log likelihood of N(mu, sigma^2), parameters (mu, sigma).
double NormalMinusLogLik(const double* x, void* user) {
  const auto* d = static_cast<NormalSample*>(user);
  // A line search may try a sigma at or below zero; the missing value marks that point as unusable
  // before the division and the logarithm are reached.
  if (x[1] <= 0.0) return NAValue;
  double sum = 0.0;
  for (double v : d->y) {
    const double z = (v - x[0]) / x[1];
    sum += 0.5 * z * z + std::log(x[1]) + 0.5 * std::log(2.0 * M_PI);
  }
  return sum;
}

// The callbacks receive a single user pointer, so it carries both the data and the state whose x
// the scores are taken at. The state is borrowed and must be set before the first score is
// computed.
struct BHHHUser {
  NormalSample sample;
  OptimizerState* state = nullptr;
};

// Derivatives of 0.5 z^2 + log(sigma), the entry's share of the minimised function, so no sign
// change is needed. For v = 3, mu = 0 and sigma = 1, z is 3 and the row is (-3, 1 - 9) = (-3, -8).
// Entries count from 1, hence entry - 1.
void ScoreAtState(std::int32_t entry, double* row, void* user) {
  auto* u = static_cast<BHHHUser*>(user);
  const double mu = u->state->x[0], sigma = u->state->x[1];
  const double v = u->sample.y[entry - 1];
  const double z = (v - mu) / sigma;
  row[0] = -z / sigma;
  row[1] = 1.0 / sigma - z * z / sigma;
}

// The per-entry score as the row transform of a row source.
void ScoreRow(std::int32_t entry, double* row, std::int32_t, void* user) { ScoreAtState(entry, row, user); }

double BHHHObjective(const double* x, void* user) { return NormalMinusLogLik(x, &static_cast<BHHHUser*>(user)->sample); }

void SummedScores(OptimizerState* s, void* user) {
  s->gradient[0] = s->gradient[1] = 0.0;
  double row[2];
  for (std::int32_t e = s->range.first; e <= s->range.last; ++e) {
    ScoreAtState(e, row, user);
    s->gradient[0] += row[0];
    s->gradient[1] += row[1];
  }
}

TEST_F(VariableMetric, BHHHReachesTheClosedFormNormalEstimates) {
  BHHHUser user;
  std::mt19937_64 engine(20261212);
  std::normal_distribution<double> draw(3.0, 2.0);
  for (int i = 0; i < 200; ++i) user.sample.y.push_back(draw(engine));
  double mean = 0.0;
  for (double v : user.sample.y) mean += v;
  mean /= 200.0;
  double ss = 0.0;
  for (double v : user.sample.y) ss += (v - mean) * (v - mean);
  // The maximum likelihood estimate divides by N = 200, not by N - 1; the latter would be about
  // 0.25 percent larger and miss the 1e-6 tolerance.
  const double sigma = std::sqrt(ss / 200.0);

  OptimizerState s;
  InitOptimizerState(&s, 2);
  AllocOptimizerState(&s, 2, 0);
  user.state = &s;
  s.x[0] = 0.0;
  s.x[1] = 1.0;
  s.objective = BHHHObjective;
  s.gradientFn = SummedScores;
  // The same builder serves for start and update: BHHH rebuilds the matrix from the score rows
  // rather than correcting the previous one as BFGS does.
  s.hessianInitFn = BuildBHHHFromRows;
  s.hessianUpdateFn = BuildBHHHFromRows;
  ObsRowSource rows;
  rows.columnCount = 2;
  rows.rowTransform = ScoreRow;
  rows.rowData = &user;
  s.rowSource = &rows;
  s.range.first = 1;
  s.range.last = 200;
  s.method = kMethodBHHH;
  s.cvCrit = 1e-9;
  // Through the wrapper into a record with room for a third term, whose
  // covariance entries must stay as they were.
  RegWork w;
  InitRegWork(w);
  w.regressorCount = 2;
  AllocRegWork(w, 1);
  // Two regressors and one extra term give 3 * 4 / 2 = 6 packed elements. The two estimated
  // parameters fill 0 to 2, so 3 to 5, the third row, must keep the -7.
  for (int k = 0; k < 6; ++k) w.covariance[k] = -7.0;
  EXPECT_EQ(RunVariableMetricIntoRegWork(&w, &s, &user), 1);
  ASSERT_EQ(s.status, 1);
  EXPECT_NEAR(s.x[0], mean, 1e-6);
  EXPECT_NEAR(s.x[1], sigma, 1e-6);
  EXPECT_NEAR(w.coefficients[0], mean, 1e-6);
  EXPECT_NEAR(w.coefficients[1], sigma, 1e-6);
  EXPECT_EQ(w.hasCovariance, 1);
  for (int k = 3; k < 6; ++k) EXPECT_EQ(w.covariance[k], -7.0) << k;
  // invHessian is the inverse of the summed outer products at the point
  // where it was last built (the start of the final iteration).
  double opg[3] = {0, 0, 0}, row[2];
  const double keep0 = s.x[0], keep1 = s.x[1];
  // ScoreAtState reads the state's own x, so the state is moved back to x0 for the recomputation
  // and restored afterwards.
  s.x[0] = s.x0[0];
  s.x[1] = s.x0[1];
  for (int e = 1; e <= 200; ++e) {
    ScoreAtState(e, row, &user);
    opg[0] += row[0] * row[0];
    opg[1] += row[1] * row[0];
    opg[2] += row[1] * row[1];
  }
  s.x[0] = keep0;
  s.x[1] = keep1;
  const double det = opg[0] * opg[2] - opg[1] * opg[1];
  EXPECT_NEAR(s.invHessian[0], opg[2] / det, 1e-9 * std::fabs(opg[2] / det));
  // The off-diagonal element can be close to zero, as the two estimates are nearly uncorrelated,
  // so its tolerance is scaled by a diagonal element instead of by itself.
  EXPECT_NEAR(s.invHessian[1], -opg[1] / det, 1e-9 * std::fabs(opg[0] / det));
  EXPECT_NEAR(s.invHessian[2], opg[0] / det, 1e-9 * std::fabs(opg[0] / det));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(w.covariance[k], s.invHessian[k]) << k;
  // Asymptotic theory: var(mu) ~ sigma^2/N, var(sigma) ~ sigma^2/(2N).
  EXPECT_NEAR(s.invHessian[0], sigma * sigma / 200.0, 0.2 * sigma * sigma / 200.0);
}

}  // namespace
