// Gauss-Newton, Marquardt, conjugate gradient, the derivative-free methods
// and the line minimisation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/line_minimize.h"
#include "estimation/optimization/derivative_free.h"
#include "estimation/optimization/gauss_newton_kernel.h"
#include "estimation/output/reg_work.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/other_methods.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/random/rng.h"
#include "tests/estimation/optimization/optimizer_fixture.h"
#include "tests/support/oracle.h"

namespace {

using testsupport::ParseNumbers;
using testsupport::PythonHas;
using testsupport::RunPython;

// ---- Gauss-Newton on y = X b + e

struct LinearData {
  // With k below the number of columns stored in X, the callbacks below read just the first k, so
  // a test can shrink the model without rebuilding the data.
  std::int32_t rows = 0, k = 0;
  std::vector<double> X;  // by columns, entry t (1-based) at X[j*rows + t-1]
  std::vector<double> y;
};

// Fills e[t] = y - Xb for the entries of the range. The entry number t counts from 1 and indexes e
// directly, while y and the columns of X count from 0, hence the t - 1.
int LinearResiduals(const double* b, double* e, const EntryRange* r, void* user) {
  const auto* d = static_cast<LinearData*>(user);
  for (std::int32_t t = r->first; t <= r->last; ++t) {
    double fit = 0.0;
    for (std::int32_t j = 0; j < d->k; ++j) fit += d->X[j * d->rows + t - 1] * b[j];
    e[t] = d->y[t - 1] - fit;
  }
  return 1;
}

// The derivative of the residual, not of the fit: e = y - Xb gives de/db_i = -X_i, so the sign is
// negative. It depends on neither b nor e, which is why both go unnamed.
void LinearDerivative(const double*, double* buffer, std::int32_t i, const double*, const EntryRange* r, void* user) {
  const auto* d = static_cast<LinearData*>(user);
  for (std::int32_t t = r->first; t <= r->last; ++t) buffer[t] = -d->X[i * d->rows + t - 1];
}

class OtherMethods : public OptimizerTest {
 protected:
  // Draws 40 rows from y = 1.5 - 2 x1 + 0.5 x2 plus unit normal noise. The seed is fixed, but
  // normal_distribution may give other draws under another standard library, so tests should
  // compare with a fit of the same data and not with stored numbers.
  LinearData MakeLinear() {
    LinearData d;
    d.rows = 40;
    d.k = 3;
    std::mt19937_64 engine(7);
    std::normal_distribution<double> z(0.0, 1.0);
    // Whole columns are pushed one after another, which is the layout the callbacks index;
    // swapping the two loops would scramble X without any error.
    for (int j = 0; j < d.k; ++j)
      for (int t = 0; t < d.rows; ++t) d.X.push_back(j == 0 ? 1.0 : z(engine));
    for (int t = 0; t < d.rows; ++t) d.y.push_back(1.5 - 2.0 * d.X[d.rows + t] + 0.5 * d.X[2 * d.rows + t] + z(engine));
    return d;
  }

  // Leaves the state ready for RunGaussNewton over entries 1 to rows. The data pointer is not kept
  // here, so the caller must pass the same LinearData to the run as its user argument.
  void StartGaussNewton(OptimizerState* s, LinearData* d) {
    InitOptimizerState(s, d->k);
    AllocOptimizerState(s, d->k, 0);
    EntryRange range;
    range.first = 1;
    range.last = d->rows;
    AllocResidualBuffers(s, d->k, range, 1);
    UseGaussNewtonKernel(s, LinearResiduals, LinearDerivative);
    s->method = kMethodGaussNewton;
  }
};

// Residuals linear in b make the Gauss-Newton step exact, so one iteration must land on the
// least-squares answer. Allowed just that one, the run returns 0; left at its default limit it
// returns 1 after a second iteration.
TEST_F(OtherMethods, GaussNewtonSolvesALinearModelInOneStep) {
  if (!PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  LinearData d = MakeLinear();
  std::ostringstream text;
  // Seventeen significant digits carry a double through text unchanged; with fewer, numpy would
  // fit slightly different data and the 1e-12 comparison could fail.
  text.precision(17);
  for (int t = 0; t < d.rows; ++t) text << d.y[t] << ' ' << d.X[d.rows + t] << ' ' << d.X[2 * d.rows + t] << '\n';
  const std::vector<double> lstsq = ParseNumbers(RunPython(
      "import sys, numpy as np\n"
      "a = np.loadtxt(sys.stdin)\n"
      "X = np.column_stack([np.ones(len(a)), a[:, 1], a[:, 2]])\n"
      "print(' '.join(repr(v) for v in np.linalg.lstsq(X, a[:, 0], rcond=None)[0]))\n",
      text.str()));
  ASSERT_EQ(lstsq.size(), 3u);

  OptimizerState s;
  StartGaussNewton(&s, &d);
  s.iterations = 1;
  EXPECT_EQ(RunGaussNewton(&s, &d), 0);
  // The tolerance is relative for large coefficients and absolute near zero.
  for (int j = 0; j < 3; ++j) EXPECT_NEAR(s.x[j], lstsq[j], 1e-12 * (1.0 + std::fabs(lstsq[j])));

  OptimizerState again;
  StartGaussNewton(&again, &d);
  EXPECT_EQ(RunGaussNewton(&again, &d), 1);
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.iterationsDone, 2);
}

// With k = 0 the fit is empty and the residuals are y itself. They are still evaluated once, and
// the run ends as converged with a criterion of exactly 0.
TEST_F(OtherMethods, GaussNewtonWithoutParametersEndsConverged) {
  LinearData d = MakeLinear();
  d.k = 0;
  OptimizerState s;
  StartGaussNewton(&s, &d);
  EXPECT_EQ(RunGaussNewton(&s, &d), 1);
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.criterionValue, 0.0);
  EXPECT_EQ(s.functionCalls, 1);
}

// Minimum 0 at (1, -2), with gradient (2(x0 - 1), 8(x1 + 2)) and constant Hessian diag(2, 8).
double Quadratic2(const double* x, void*) { return (x[0] - 1.0) * (x[0] - 1.0) + 4.0 * (x[1] + 2.0) * (x[1] + 2.0); }

// Calls GradientIteration directly, so the test itself must supply what an iteration starts from:
// x, the value and gradient there, and the inverse Hessian. From (3, 0) these are f = 4 + 16 = 20
// and gradient (4, 16).
TEST_F(OtherMethods, MarquardtScaleStartsAtOneThousandthAndFallsTenfold) {
  nlparSettings.marquardt = 1;
  OptimizerState s;
  InitOptimizerState(&s, 2);
  AllocOptimizerState(&s, 2, 0);
  s.x[0] = 3.0;
  s.x[1] = 0.0;
  // Exact Hessian diag(2, 8), so the Marquardt steps are near-Newton steps.
  s.invHessian[0] = 0.5;
  // Packed lower triangle by rows: index 0 is the first diagonal element, 1 the off-diagonal and 2
  // the second diagonal.
  s.invHessian[2] = 0.125;
  double f = Quadratic2(s.x, nullptr);
  s.gradient[0] = 2.0 * (s.x[0] - 1.0);
  s.gradient[1] = 8.0 * (s.x[1] + 2.0);
  GradientIteration(&f, Quadratic2, &s, nullptr);
  EXPECT_DOUBLE_EQ(s.distanceScale, 0.001);
  EXPECT_EQ(s.subiterationsDone, 1);
  // (H + mu diag H) dx = g: each coordinate keeps the share mu/(1 + mu) of
  // its distance to the minimum.
  EXPECT_NEAR(s.x[0], 1.0 + 2.0 * 0.001 / 1.001, 1e-12);
  // In numbers, the second step is 16 / (8 * 1.001) = 1.998, so x1 goes from 0 to -1.998 and not
  // the whole way to -2.
  EXPECT_NEAR(s.x[1], -2.0 + 2.0 * 0.001 / 1.001, 1e-12);
  // The exact inverse is written again, off-diagonal included, so the second iteration does not
  // depend on what the first left in it. The gradient is likewise taken afresh at the new x.
  s.invHessian[0] = 0.5;
  s.invHessian[1] = 0.0;
  s.invHessian[2] = 0.125;
  s.gradient[0] = 2.0 * (s.x[0] - 1.0);
  s.gradient[1] = 8.0 * (s.x[1] + 2.0);
  GradientIteration(&f, Quadratic2, &s, nullptr);
  EXPECT_DOUBLE_EQ(s.distanceScale, 0.0001);
}

// The exact comparison singles out the starting point, so every trial step, however short, gives
// the higher value.
double AlwaysWorse(const double* x, void*) { return x[0] == 3.0 ? 1.0 : 2.0; }

// Each of the 4 subiterations costs one evaluation and is rejected, after which x and f must be
// exactly what they were. The starting value is passed in through f, so it adds nothing to the
// count.
TEST_F(OtherMethods, MarquardtWithoutImprovementStaysAtTheStart) {
  nlparSettings.marquardt = 1;
  nlparSettings.subiterations = 4;
  OptimizerState s;
  InitOptimizerState(&s, 1);
  AllocOptimizerState(&s, 1, 0);
  s.x[0] = 3.0;
  s.invHessian[0] = 1.0;
  s.gradient[0] = 1.0;
  double f = 1.0;
  GradientIteration(&f, AlwaysWorse, &s, nullptr);
  EXPECT_EQ(s.x[0], 3.0);
  EXPECT_EQ(f, 1.0);
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.functionCalls, 4);
}

// ---- conjugate gradient on 0.5 x'Ax - b'x, A = tridiag(-1, 4, -1)

double Tridiagonal(const double* x, void*) {
  // ax is element i of Ax, built from the diagonal 4 and the neighbours that exist; the first and
  // last rows have one neighbour each. The vector b is 1, 2, ..., 10.
  double f = 0.0;
  for (int i = 0; i < 10; ++i) {
    double ax = 4.0 * x[i];
    if (i > 0) ax -= x[i - 1];
    if (i < 9) ax -= x[i + 1];
    f += 0.5 * x[i] * ax - (i + 1.0) * x[i];
  }
  return f;
}

// The gradient is Ax - b, which holds because A is symmetric. It must stay in step with
// Tridiagonal, since the expected solution solves Ax = b.
void TridiagonalGradient(OptimizerState* s, void*) {
  for (int i = 0; i < 10; ++i) {
    double ax = 4.0 * s->x[i];
    if (i > 0) ax -= s->x[i - 1];
    if (i < 9) ax -= s->x[i + 1];
    s->gradient[i] = ax - (i + 1.0);
  }
}

TEST_F(OtherMethods, ConjugateGradientFindsTheQuadraticMinimiser) {
  // Independent answer: the tridiagonal system solved by the Thomas method.
  double cp[10], dp[10], sol[10];
  cp[0] = -1.0 / 4.0;
  dp[0] = 1.0 / 4.0;
  for (int i = 1; i < 10; ++i) {
    // The pivot is 4 - (-1) * cp[i-1]. For i = 1 that is 4 - 0.25 = 3.75, which gives dp[1] = (2 +
    // 0.25) / 3.75 = 0.6.
    const double m = 4.0 + cp[i - 1];
    cp[i] = -1.0 / m;
    dp[i] = ((i + 1.0) + dp[i - 1]) / m;
  }
  sol[9] = dp[9];
  // Back substitution runs from the last unknown upward, because each value needs the one after
  // it.
  for (int i = 8; i >= 0; --i) sol[i] = dp[i] - cp[i] * sol[i + 1];

  OptimizerState s;
  InitOptimizerState(&s, 10);
  AllocOptimizerState(&s, 10, 0);
  s.objective = Tridiagonal;
  s.gradientFn = TridiagonalGradient;
  s.method = kMethodConjugateGradient;
  s.cvCrit = 1e-7;
  RunConjugateGradient(&s, nullptr);
  ASSERT_EQ(s.status, 1);
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(s.x[i], sol[i], 1e-6) << i;
  EXPECT_LE(s.criterionValue, s.cvCrit);
  EXPECT_GE(s.iterationsDone, 3);
}

// The shared dispatch runs conjugate gradients with the caller's gradient
// and the searches on state->objective; it leaves every other method to the
// caller, untouched.
TEST_F(OtherMethods, RunOtherMethodTakesOnlyItsOwnMethods) {
  for (std::int32_t method : {kMethodBFGS, kMethodBFGSInequalities, kMethodBHHH, kMethodGaussNewton,
                              kMethodNewtonRaphson, kMethodEvaluateOnly}) {
    OptimizerState s;
    InitOptimizerState(&s, 10);
    AllocOptimizerState(&s, 10, 0);
    s.objective = Tridiagonal;
    // A value other than 0 in every coordinate lets the check below notice a method that resets x
    // as well as one that moves it.
    for (int i = 0; i < 10; ++i) s.x[i] = 3.0;
    OtherMethodOptions o;
    o.gradient = TridiagonalGradient;
    EXPECT_FALSE(RunOtherMethod(method, &s, o, nullptr)) << method;
    EXPECT_FALSE(IsDerivativeFreeMethod(method)) << method;
    // Still null although the options carry a gradient, so a declined method must not have them
    // copied into the state first.
    EXPECT_EQ(s.gradientFn, nullptr) << method;
    EXPECT_EQ(s.functionCalls, 0) << method;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.x[i], 3.0) << method;
  }
  OptimizerState s;
  InitOptimizerState(&s, 10);
  AllocOptimizerState(&s, 10, 0);
  s.objective = Tridiagonal;
  s.cvCrit = 1e-7;
  OtherMethodOptions o;
  o.gradient = TridiagonalGradient;
  // Not derivative-free, yet run by the dispatch: the two functions answer different questions,
  // and false here does not mean RunOtherMethod will decline.
  EXPECT_FALSE(IsDerivativeFreeMethod(kMethodConjugateGradient));
  ASSERT_TRUE(RunOtherMethod(kMethodConjugateGradient, &s, o, nullptr));
  EXPECT_EQ(s.gradientFn, TridiagonalGradient);
  EXPECT_EQ(s.status, 1);
  EXPECT_LE(s.criterionValue, s.cvCrit);
}

// ---- derivative-free methods

double Rosenbrock(const double* x, void*) {
  // Minimum 0 at (1, 1), at the end of a narrow curved valley along x1 = x0^2, which makes it slow
  // going for a search without derivatives.
  const double a = 1.0 - x[0];
  const double b = x[1] - x[0] * x[0];
  return a * a + 100.0 * b * b;
}

TEST_F(OtherMethods, SimplexFindsTheRosenbrockMinimum) {
  nlparSettings.cvCrit = 1e-10;
  OptimizerState s;
  InitOptimizerState(&s, 2);
  s.iterations = 1000;
  s.method = kMethodSimplex;
  const double start[2] = {-1.2, 1.0};
  SimplexWork w;
  AllocSimplex(&w, 2, start, 0);
  // Vertex i + 1 has coordinate i of the start shrunk by a tenth: -1.2 becomes -1.08 in vertex 1,
  // and 1.0 becomes 0.9 in vertex 2.
  EXPECT_EQ(w.Vertex(1)[0], -1.2 * 0.9);
  EXPECT_EQ(w.Vertex(2)[1], 0.9);
  const double* best = RunSimplex(&w, &s, Rosenbrock, nullptr);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(s.status, 1);
  EXPECT_NEAR(best[0], 1.0, 1e-4);
  EXPECT_NEAR(best[1], 1.0, 1e-4);
  EXPECT_EQ(s.x[0], best[0]);
}

// Through the shared dispatch, from state->x, with the block in permanent
// memory (freed again on the way out).
TEST_F(OtherMethods, RunOtherMethodRunsThePermanentSimplex) {
  nlparSettings.cvCrit = 1e-10;
  OptimizerState s;
  InitOptimizerState(&s, 2);
  AllocOptimizerState(&s, 2, 0);
  s.iterations = 1000;
  s.objective = Rosenbrock;
  s.x[0] = -1.2;
  s.x[1] = 1.0;
  OtherMethodOptions o;
  o.permanent = 1;
  ASSERT_TRUE(RunOtherMethod(kMethodSimplex, &s, o, nullptr));
  EXPECT_EQ(s.status, 1);
  EXPECT_NEAR(s.x[0], 1.0, 1e-4);
  EXPECT_NEAR(s.x[1], 1.0, 1e-4);
}

// A plane that falls without end: every reflection beats the best vertex
// and is expanded, two evaluations per iteration, and every block starts by
// evaluating its n + 1 vertices.
double Plane(const double* x, void*) { return x[0] + 2.0 * x[1]; }

TEST_F(OtherMethods, SimplexRunsShortFirstBlocks) {
  struct Case {
    // A limit of 1 still runs two blocks of 15, so 3 * 2 + 2 * 30 = 66 evaluations. A limit of 15
    // runs 15 + 15 + 30, so 3 * 3 + 2 * 60 = 129.
    std::int32_t iterations, budget, blocks;
  } cases[] = {{1, 30, 2}, {15, 60, 3}};  // blocks of 15, 15, then 30
  for (const Case& c : cases) {
    OptimizerState s;
    InitOptimizerState(&s, 2);
    s.iterations = c.iterations;
    s.cvCrit = -1.0;  // never converges
    const double start[2] = {5.0, 5.0};
    SimplexWork w;
    AllocSimplex(&w, 2, start, 0);
    RunSimplex(&w, &s, Plane, nullptr);
    EXPECT_EQ(s.iterationsDone, c.budget);
    EXPECT_EQ(s.functionCalls, 3 * c.blocks + 2 * c.budget) << c.iterations;
    EXPECT_EQ(s.status, 0);
  }
}

// With no parameters there is no best vertex to point to, so the result is null and the objective
// is not called. A caller that may pass n = 0 has to test the pointer.
TEST_F(OtherMethods, SimplexWithoutParametersReturnsAtOnce) {
  OptimizerState s;
  InitOptimizerState(&s, 0);
  SimplexWork w;
  AllocSimplex(&w, 0, nullptr, 0);
  EXPECT_EQ(RunSimplex(&w, &s, Plane, nullptr), nullptr);
  EXPECT_EQ(s.functionCalls, 0);
}

double AnnealingBowl(const double* x, void*) { return (x[0] - 1.0) * (x[0] - 1.0) + 4.0 * (x[1] + 2.0) * (x[1] + 2.0); }

// Seeds the generator before anything can draw from it, so a run depends on its seed alone. The
// evaluation count is returned beside the best point, so a repeat must match in the work done as
// well as in the answer.
std::vector<double> RunAnnealingOnBowl(std::int32_t seed) {
  RngSeed(seed);
  OptimizerState s;
  InitOptimizerState(&s, 2);
  s.iterations = 100;
  s.objective = AnnealingBowl;
  const double start[2] = {5.0, 5.0};
  AnnealingState as;
  AllocAnnealingState(&as, 2, start, 0.0);
  RunAnnealing(&as, &s, AnnealingBowl, 1, nullptr);
  return {as.best[0], as.best[1], static_cast<double>(s.functionCalls)};
}

std::vector<double> RunGeneticOnBowl(std::int32_t seed, bool annealing) {
  RngSeed(seed);
  OptimizerState s;
  InitOptimizerState(&s, 2);
  s.x[0] = 5.0;
  s.x[1] = 5.0;
  s.objective = AnnealingBowl;
  s.cvCrit = 1e-6;
  s.iterations = annealing ? 60 : 500;
  // The record receives the best member and loses the covariance it had.
  RegWork w;
  InitRegWork(w);
  w.regressorCount = 2;
  AllocRegWork(w, 0);
  // Neither 99 nor the starting 5 is near the minimum, so coefficients left unwritten would not
  // equal the s.x of a search that reached it.
  w.coefficients[0] = w.coefficients[1] = 99.0;
  w.hasCovariance = 1;
  if (annealing) RunGeneticAnnealing(1, &s, NAValue, &w, nullptr);
  else RunGeneticSearch(&w, &s, nullptr);
  EXPECT_EQ(w.coefficients[0], s.x[0]);
  EXPECT_EQ(w.coefficients[1], s.x[1]);
  EXPECT_EQ(w.hasCovariance, 0);
  return {s.x[0], s.x[1], static_cast<double>(s.functionCalls), static_cast<double>(s.status)};
}

// Stricter than ==, as 0.0 and -0.0 differ here. The sizes are compared first so that memcmp
// cannot read past the shorter vector.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST_F(OtherMethods, RandomSearchesReachTheMinimumAndRepeatWithTheSeed) {
  const std::vector<double> annealed = RunAnnealingOnBowl(4321);
  EXPECT_NEAR(annealed[0], 1.0, 1e-3);
  EXPECT_NEAR(annealed[1], -2.0, 1e-3);
  EXPECT_TRUE(SameBits(annealed, RunAnnealingOnBowl(4321)));

  const std::vector<double> genetic = RunGeneticOnBowl(4321, false);
  EXPECT_NEAR(genetic[0], 1.0, 1e-3);
  EXPECT_NEAR(genetic[1], -2.0, 1e-3);
  EXPECT_EQ(genetic[3], 1.0);
  EXPECT_TRUE(SameBits(genetic, RunGeneticOnBowl(4321, false)));

  const std::vector<double> geneticAnnealed = RunGeneticOnBowl(4321, true);
  EXPECT_NEAR(geneticAnnealed[0], 1.0, 1e-3);
  EXPECT_NEAR(geneticAnnealed[1], -2.0, 1e-3);
  EXPECT_TRUE(SameBits(geneticAnnealed, RunGeneticOnBowl(4321, true)));
  // Another seed must change the result; otherwise the equalities above would also hold for a
  // search that ignored the generator.
  EXPECT_FALSE(SameBits(geneticAnnealed, RunGeneticOnBowl(99, true)));
}

// ---- line minimisation

double Parabola(double a, void* context) {
  // The context is the caller's int and counts the evaluations, which is how the test can bound
  // the work.
  ++*static_cast<int*>(context);
  return (a - 0.3) * (a - 0.3) + 2.0;
}

// The slope 2a + 1 is positive from 0 on, so over a bracket from 0 to 1 the lowest point is the
// end 0 itself and not an interior one.
double RisingFromZero(double a, void*) { return a * a + a; }

TEST_F(OtherMethods, LineMinimizeFindsTheBracketedMinimum) {
  int calls = 0;
  double at = -1.0;
  // The bracket is given from 1 down to 0 here and from 0 up to 1 below, so both orders are
  // covered. Being within 1e-12 of 2 puts the point within about 1e-6 of 0.3, as the error in the
  // value is the square of the error in a.
  EXPECT_NEAR(LineMinimize(&calls, 1.0, 1e-6, &at, Parabola, 0.0), 2.0, 1e-12);
  EXPECT_NEAR(at, 0.3, 1e-5);
  EXPECT_LT(calls, 40);
  // A minimum at the start of a bracket from 0 is pinned down to 1e-10.
  EXPECT_EQ(LineMinimize(nullptr, 0.0, 0.0001, &at, RisingFromZero, 1.0), 0.0);
  EXPECT_EQ(at, 0.0);
}

double Shifted(const double* x, void*) { return (x[0] - 4.0) * (x[0] - 4.0) + (x[1] - 1.0) * (x[1] - 1.0); }

// The trial point is x0 - a * direction = (2a, 0.5a), which meets the minimum (4, 1) at a = 2.
// Along the line the function is 4.25 (a - 2)^2, so both the step and the value are known exactly.
TEST_F(OtherMethods, LineStepValueWalksAlongMinusTheDirection) {
  const double x0[2] = {0.0, 0.0}, direction[2] = {-2.0, -0.5};
  double trial[2];
  std::int32_t counter = 0;
  // Filled by position, so the order of the fields matters. The origin and direction are read-only
  // here, while trial is the writable vector and counter gathers the evaluations.
  LineStepContext context{Shifted, x0, trial, direction, nullptr, 2, &counter};
  double at = 0.0;
  const double value = LineMinimize(&context, 0.0, 1e-8, &at, LineStepValue, 4.0);
  EXPECT_NEAR(at, 2.0, 1e-6);
  EXPECT_NEAR(value, 0.0, 1e-10);
  EXPECT_GT(counter, 2);
}

}  // namespace
