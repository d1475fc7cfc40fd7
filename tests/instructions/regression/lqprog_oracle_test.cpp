// LQPROG run as programs on problems that numpy draws; solutions, minima
// and multipliers against scipy's linprog (HiGHS, with its marginals) and
// SLSQP, and the textbook LP of Hillier and Lieberman (x = (2, 6),
// maximum 36, shadow prices 0, 1.5, 1).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// A literal array of the language from row-major values.
std::string Literal(const std::vector<double>& values, int rows, int cols) {
  // Entries are separated by commas and rows by a bar: {1, 2, 3, 4} with 2 rows and 2 columns
  // gives ||1,2|3,4||. A vector is written as a single row. values must hold at least rows * cols
  // numbers, since the index is not checked.
  std::ostringstream out;
  // 17 significant digits bring a double back unchanged when it is read, so the program and scipy
  // solve the same problem.
  out.precision(17);
  out << "||";
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) out << (j ? "," : "") << values[static_cast<std::size_t>(i * cols + j)];
    if (i + 1 < rows) out << "|";
  }
  out << "||";
  return out.str();
}

// from counts from 0, and from + count must not exceed v.size(). The ASSERT_EQ on data.size()
// ensures this for the slices of data.
std::vector<double> Slice(const std::vector<double>& v, std::size_t from, std::size_t count) {
  return {v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// Problems reach the program as literals in its text, not through a data file, so Python() needs
// no folder and can be static.
class LqprogOracleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
  }
  static std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(
        testsupport::RunPython("import numpy as np\nfrom scipy.optimize import linprog, minimize\n" + script));
  }
  ProgramResult Run(const std::string& body) {
    ProgramResult r = folder_.Run(body);
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  ProgramFolder folder_;
};

TEST_F(LqprogOracleTest, TextbookLinearProgramGivesItsVertexAndShadowPrices) {
  // The maximum is posed as a minimum with negated costs, so the value is -36 and the shadow
  // prices change sign. At (2, 6) the first row has slack (2 < 4) and a zero multiplier; the other
  // two bind, 2 * 6 = 12 and 3 * 2 + 2 * 6 = 18.
  const ProgramResult r = Run(
      "DECLARE VECTOR x\n"
      "LQPROG x ||-3.0,-5.0|| ||1.0,0.0|0.0,2.0|3.0,2.0|| ||4.0,12.0,18.0||\n"
      "DISPLAY \"x\" *.############ x(1) x(2) %FUNCVAL %CONVERGED\n"
      "DISPLAY \"lagrange\" *.############ %LAGRANGE(1) %LAGRANGE(2) %LAGRANGE(3)\n");
  ExpectAllNear(TaggedNumbers(r.output, "x"), {2.0, 6.0, -36.0, 1.0}, 1e-10, 1e-10, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "lagrange"), {0.0, -1.5, -1.0}, 1e-10, 1e-10, r.output);
  EXPECT_NE(r.output.find("In LPROG, minimum =   -36.00000000"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Lagrange Multipliers"), std::string::npos) << r.output;
}

// 12 variables, 2 equality rows, 5 less-or-equal and 3 greater-or-equal
// rows (rows of both kinds bind), positive costs: a bounded problem with
// one optimal vertex. A greater-or-equal row enters HiGHS negated, so its
// marginal changes sign.
TEST_F(LqprogOracleTest, RandomLinearProgramWithEveryRowKindEqualsHighs) {
  // The row order is shared with the LQPROG call below: rows 0 and 1 are equalities, 2 to 6
  // less-or-equal and 7 to 9 greater-or-equal. The marginals are printed in that same order, so
  // they line up with %LAGRANGE(1) to %LAGRANGE(10).
  const std::vector<double> data = Python(
      "rs = np.random.RandomState(101)\n"
      "n, m = 12, 10\n"
      "A = rs.uniform(0.1, 2.0, (m, n))\n"
      "c = rs.uniform(0.5, 3.0, n)\n"
      "b = np.concatenate([rs.uniform(5, 8, 2), rs.uniform(5, 8, 5), rs.uniform(5, 8, 3)])\n"
      "print(*A.ravel(), *b, *c)\n"
      "Aub = np.vstack([A[2:7], -A[7:]]); bub = np.concatenate([b[2:7], -b[7:]])\n"
      "r = linprog(c, A_ub=Aub, b_ub=bub, A_eq=A[:2], b_eq=b[:2], method='highs')\n"
      "print(*r.x, r.fun, *r.eqlin.marginals, *r.ineqlin.marginals[:5], *(-r.ineqlin.marginals[5:]))\n");
  // The sizes fix the offsets used below: A at 0, b at 120, c at 130, the solution at 142, the
  // minimum at 154 and the multipliers at 155. A failed solve or a changed print stops the test
  // here, before a slice runs past the end.
  ASSERT_EQ(data.size(), 120u + 10u + 12u + 12u + 1u + 10u);
  std::string body = "DECLARE VECTOR x\n";
  // The instruction takes costs, rows and right-hand sides, while the script prints A, b and c;
  // hence the offsets 130, 0 and 120.
  body += "LQPROG(EQUALITIES=2,GE=3) x " + Literal(Slice(data, 130, 12), 1, 12) + " " +
          Literal(Slice(data, 0, 120), 10, 12) + " " + Literal(Slice(data, 120, 10), 1, 10) + "\n";
  body += "DISPLAY \"x\" *.################";
  for (int i = 1; i <= 12; ++i) body += " x(" + std::to_string(i) + ")";
  body += " %FUNCVAL\nDISPLAY \"y\" *.################";
  for (int i = 1; i <= 10; ++i) body += " %LAGRANGE(" + std::to_string(i) + ")";
  body += "\n";
  const ProgramResult r = Run(body);
  // Thirteen numbers: the 12 variables and the minimum that follows them, as in the DISPLAY line.
  ExpectAllNear(TaggedNumbers(r.output, "x"), Slice(data, 142, 13), 1e-8, 1e-8, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "y"), Slice(data, 155, 10), 1e-8, 1e-8, r.output);
}

// min x'Qx/2 + c'x, Q positive definite, over x >= 0 and two rows, one an
// equality: SLSQP from scipy with a tight tolerance.
TEST_F(LqprogOracleTest, QuadraticProgramEqualsSlsqp) {
  // Adding n times the identity to M M' keeps Q positive definite, so the minimum is unique and
  // two different methods must agree on it. SLSQP wants inequalities as fun >= 0, hence b[1] -
  // A[1] x. The start of 0.6 in each of five places already meets the equality, since 5 * 0.6 = 3.
  const std::vector<double> data = Python(
      "rs = np.random.RandomState(117)\n"
      "n = 5\n"
      "M = rs.normal(size=(n, n)); Q = M @ M.T + n * np.eye(n)\n"
      "c = rs.normal(0.0, 4.0, n)\n"
      "A = np.vstack([np.ones(n), rs.uniform(0.5, 1.5, n)]); b = np.array([3.0, 2.5])\n"
      "print(*Q.ravel(), *c, *A.ravel(), *b)\n"
      "cons = [{'type': 'eq', 'fun': lambda x: A[0] @ x - b[0], 'jac': lambda x: A[0]},\n"
      "        {'type': 'ineq', 'fun': lambda x: b[1] - A[1] @ x, 'jac': lambda x: -A[1]}]\n"
      "f = lambda x: 0.5 * x @ Q @ x + c @ x\n"
      "r = minimize(f, np.full(n, 0.6), jac=lambda x: Q @ x + c, constraints=cons,\n"
      "             bounds=[(0, None)] * n, method='SLSQP', options={'ftol': 1e-15, 'maxiter': 500})\n"
      "print(*r.x, r.fun)\n");
  ASSERT_EQ(data.size(), 25u + 5u + 10u + 2u + 6u);
  std::vector<double> symmetric;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) symmetric.push_back(data[static_cast<std::size_t>(i * 5 + j)]);
  // Q goes in by name as the last argument here, where the next test passes it as the option Q=.
  // EQUALITIES=1 makes the row of ones the equality, as in cons.
  const std::string body =
      "DECLARE VECTOR x\nDECLARE RECTANGULAR q\nCOMPUTE q = " + Literal(symmetric, 5, 5) + "\n" +
      "LQPROG(EQUALITIES=1) x " + Literal(Slice(data, 25, 5), 1, 5) + " " + Literal(Slice(data, 30, 10), 2, 5) + " " +
      Literal(Slice(data, 40, 2), 1, 2) + " q\n" +
      "DISPLAY \"x\" *.################ x(1) x(2) x(3) x(4) x(5) %FUNCVAL %CONVERGED\n";
  const ProgramResult r = Run(body);
  // The last six numbers are the five variables and the minimum; the added 1.0 is the expected
  // %CONVERGED.
  std::vector<double> want = Slice(data, 42, 6);
  want.push_back(1.0);
  ExpectAllNear(TaggedNumbers(r.output, "x"), want, 1e-8, 1e-8, r.output);
  EXPECT_NE(r.output.find("QPROG converges at"), std::string::npos) << r.output;
}

// Q without A: only the bounds x >= 0 (and NNE=1 bounds only the first).
TEST_F(LqprogOracleTest, QuadraticProgramWithoutRowsSolvesTheBoundsOnlyProblem) {
  // With both bounds x2 stays at 0, because its gradient 6 + x1 is positive there, and x1 = 1/4
  // gives -1/8. With only x1 bounded, Qx = -c is solved by x = (9/11, -25/11), which is allowed,
  // and the minimum falls to -159/22, about -7.23.
  const std::string body =
      "DECLARE VECTOR x\n"
      "LQPROG(Q=||4.0,1.0|1.0,3.0||) x ||-1.0,6.0||\n"
      "DISPLAY \"all\" *.################ x(1) x(2) %FUNCVAL\n"
      "LQPROG(Q=||4.0,1.0|1.0,3.0||,NNE=1) x ||-1.0,6.0||\n"
      "DISPLAY \"first\" *.################ x(1) x(2) %FUNCVAL\n";
  const ProgramResult r = Run(body);
  // Each pass prints two variables and the minimum, so the first three numbers belong to the first
  // LQPROG and the next three to the NNE=1 run.
  const std::vector<double> want = Python(
      "Q = np.array([[4.0, 1.0], [1.0, 3.0]]); c = np.array([-1.0, 6.0])\n"
      "f = lambda x: 0.5 * x @ Q @ x + c @ x\n"
      "for bounds in ([(0, None), (0, None)], [(0, None), (None, None)]):\n"
      "    r = minimize(f, np.ones(2), jac=lambda x: Q @ x + c, bounds=bounds, method='L-BFGS-B',\n"
      "                 options={'ftol': 1e-15, 'gtol': 1e-12})\n"
      "    print(*r.x, r.fun)\n");
  ExpectAllNear(TaggedNumbers(r.output, "all"), Slice(want, 0, 3), 1e-8, 1e-8, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "first"), Slice(want, 3, 3), 1e-8, 1e-8, r.output);
}

}  // namespace
