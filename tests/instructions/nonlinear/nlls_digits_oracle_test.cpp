// NLLS ends at the least-squares point to the digits it prints, at the
// default criterion, from every start and by every method: estimates to
// seven digits and standard errors to six against scipy's least squares
// with the exact Jacobian, on three published nonlinear sets; under an
// equality constraint its residual variance takes the degree of freedom
// the constraint frees, as RESTRICT(CREATE) does.
#include <gtest/gtest.h>

#include <cmath>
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

struct NonlinearSet {
  const char* name;
  // x then y, one pair per entry.
  std::vector<double> x, y;
  const char* formula;    // in b1, b2 and x, as the program writes it
  const char* python;     // the same in numpy, with b[0], b[1]
  const char* jacobian;   // its exact derivatives, two numpy columns
  double starts[2][2];    // (b1, b2) starts
  const char* bound;      // a bound that does not bind: BFGS with inequalities
};

// Puromycin, treated cells: Treloar (1974) as Bates and Watts print it
// (Michaelis-Menten); NIST StRD's DanWood and Misra1a (Daniel and Wood's
// power law, Misra's exponential rise), with NIST's own starts.
const std::vector<NonlinearSet>& Sets() {
  static const std::vector<NonlinearSet> sets = {
      {"Puromycin treated",
       {0.02, 0.02, 0.06, 0.06, 0.11, 0.11, 0.22, 0.22, 0.56, 0.56, 1.10, 1.10},
       {76, 47, 97, 107, 123, 139, 159, 152, 191, 201, 207, 200},
       "b1*x/(b2+x)",
       "b[0]*x/(b[1]+x)",
       "x/(b[1]+x), -b[0]*x/(b[1]+x)**2",
       {{200.0, 0.1}, {100.0, 0.5}},
       "b1<=1000.0"},
      {"DanWood",
       {1.309, 1.471, 1.490, 1.565, 1.611, 1.680},
       {2.138, 3.421, 3.597, 4.340, 4.882, 5.660},
       "b1*x**b2",
       "b[0]*x**b[1]",
       "x**b[1], b[0]*np.log(x)*x**b[1]",
       {{1.0, 5.0}, {0.7, 4.0}},
       "b1<=10.0"},
      {"Misra1a",
       {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0},
       {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78},
       "b1*(1.0-EXP(-b2*x))",
       "b[0]*(1.0-np.exp(-b[1]*x))",
       "1.0-np.exp(-b[1]*x), b[0]*x*np.exp(-b[1]*x)",
       {{500.0, 1e-4}, {250.0, 5e-4}},
       "b1<=1000.0"},
  };
  return sets;
}

std::string DigitsList(const std::vector<double>& v) {
  std::string s;
  for (double d : v) s += (s.empty() ? "" : ",") + testsupport::PythonList({d});
  return s;
}

// The methods every start is run with: the Gauss-Newton default, a
// derivative-free search (which reports no standard errors) and the
// Gauss-Newton loop under a bound, which steers by BFGS with inequalities.
struct Method {
  const char* tag;
  const char* option;
  bool bounded;
  bool standardErrors;
};
const Method kMethods[] = {{"gauss", "", false, true},
                           {"simplex", ",METHOD=SIMPLEX", false, false},
                           {"genetic", ",METHOD=GENETIC", false, false},
                           {"bounded", "", true, true}};

TEST(NllsDigits, EveryStartAndMethodReachesTheLeastSquaresPoint) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "numpy/scipy missing";
  for (const NonlinearSet& set : Sets()) {
    SCOPED_TRACE(set.name);
    ProgramFolder folder;
    const std::vector<double> want = PythonInFolder(
        folder, std::string("from scipy.optimize import least_squares\n") +
                    "x = np.array([" + DigitsList(set.x) + "]); y = np.array([" + DigitsList(set.y) + "])\n" +
                    "f = lambda b: y - (" + set.python + ")\n" +
                    "J = lambda b: -np.column_stack([" + set.jacobian + "])\n" +
                    "b = np.array([" + DigitsList({set.starts[0][0], set.starts[0][1]}) + "])\n" +
                    "for _ in range(3):\n"
                    "    b = least_squares(f, b, jac=J, method='lm', xtol=1e-15, ftol=1e-15, gtol=1e-15,\n"
                    "                      x_scale='jac').x\n"
                    "e = f(b); Jb = J(b)\n"
                    "cov = np.linalg.inv(Jb.T @ Jb) * (e @ e) / (x.size - 2)\n"
                    "print(repr(b[0]), repr(b[1]), repr(np.sqrt(cov[0, 0])), repr(np.sqrt(cov[1, 1])))\n");
    ASSERT_EQ(want.size(), 4u);
    std::string program = "ALLOCATE " + std::to_string(set.x.size()) + "\nSET x = 0.0\nSET y = 0.0\n";
    for (std::size_t i = 0; i < set.x.size(); ++i)
      program += "COMPUTE x(" + std::to_string(i + 1) + ") = " + testsupport::PythonList({set.x[i]}) + ", y(" +
                 std::to_string(i + 1) + ") = " + testsupport::PythonList({set.y[i]}) + "\n";
    program += "NONLIN b1 b2\nFRML m y = " + std::string(set.formula) + "\nSEED 7\n";
    for (int s = 0; s < 2; ++s)
      for (const Method& m : kMethods) {
        program += std::string("NONLIN b1 b2") + (m.bounded ? std::string(" ") + set.bound : "") + "\n";
        program += "COMPUTE b1 = " + testsupport::PythonList({set.starts[s][0]}) +
                   ", b2 = " + testsupport::PythonList({set.starts[s][1]}) + "\n";
        program += std::string("NLLS(FRML=m,NOPRINT") + m.option + ") y\n";
        // The derivative-free methods publish no standard errors.
        program += std::string("DISPLAY \"") + m.tag + std::to_string(s) + "\" *.################ b1 b2 %CONVERGED" +
                   (m.standardErrors ? " %STDERRS(1) %STDERRS(2)" : "") + "\n";
      }
    const ProgramResult r = folder.Run(program);
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    for (int s = 0; s < 2; ++s)
      for (const Method& m : kMethods) {
        const std::string tag = m.tag + std::to_string(s);
        const std::vector<double> got = TaggedNumbers(r.output, tag);
        ASSERT_EQ(got.size(), m.standardErrors ? 5u : 3u) << tag << "\n" << r.output;
        EXPECT_EQ(got[2], 1.0) << tag << " not converged";
        // Seven digits of each estimate.
        ExpectAllNear({got[0], got[1]}, {want[0], want[1]}, 5e-8, 0.0, tag + " estimates");
        // Six of each standard error.
        if (m.standardErrors) ExpectAllNear({got[3], got[4]}, {want[2], want[3]}, 5e-7, 0.0, tag + " errors");
      }
  }
}

// 54 entries of y = 1 + 2 x1 + 0.5 x2 + 0.5 x3 + 3 e from a fixed seed.
// With b2 == b3 the fit has three free coefficients: its residual variance
// is over 51 degrees of freedom, as LINREG with RESTRICT(CREATE) and the
// closed form of the restricted fit say.
TEST(NllsDigits, EqualityConstraintFreesADegreeOfFreedom) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  ProgramFolder folder;
  const std::vector<double> want = PythonInFolder(
      folder,
      "rng = np.random.default_rng(168)\n"
      "n = 54; x1, x2, x3 = rng.normal(size=(3, n)); x2 = x2 + 0.5*x1\n"
      "y = 1.0 + 2.0*x1 + 0.5*x2 + 0.5*x3 + 3.0*rng.standard_normal(n)\n"
      "open('r.csv', 'w').write('y,x1,x2,x3\\n' + ''.join('%r,%r,%r,%r\\n' % v for v in zip(y, x1, x2, x3)))\n"
      "X = np.column_stack([np.ones(n), x1, x2 + x3])\n"
      "b = np.linalg.lstsq(X, y, rcond=None)[0]; e = y - X @ b; s2 = e @ e / (n - 3)\n"
      "V = np.linalg.inv(X.T @ X) * s2\n"
      "print(repr(b[0]), repr(b[1]), repr(b[2]), repr(np.sqrt(V[0,0])), repr(np.sqrt(V[1,1])), repr(np.sqrt(V[2,2])))\n");
  ASSERT_EQ(want.size(), 6u);
  const ProgramResult r = folder.Run(
      "ALLOCATE 54\nOPEN DATA r.csv\nDATA(FORMAT=CDF,ORG=COL) 1 54 y x1 x2 x3\nCLOSE DATA\n"
      "NONLIN b0 b1 b2 b3 b2==b3\n"
      "FRML f y = b0 + b1*x1 + b2*x2 + b3*x3\n"
      "COMPUTE b0 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0\n"
      "NLLS(FRML=f,NOPRINT) y\n"
      "DISPLAY \"nlls\" *.################ %NDF b0 b1 b2 b3 %STDERRS %CONVERGED\n"
      "LINREG(NOPRINT) y\n# constant x1 x2 x3\n"
      "RESTRICT(CREATE,NOPRINT) 1\n# 3 4\n# 1 -1 0\n"
      "DISPLAY \"restrict\" *.################ %NDF %BETA %STDERRS\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> nlls = TaggedNumbers(r.output, "nlls"), restrict = TaggedNumbers(r.output, "restrict");
  ASSERT_EQ(nlls.size(), 10u) << r.output;
  ASSERT_EQ(restrict.size(), 9u) << r.output;
  EXPECT_EQ(nlls[0], 51.0);
  EXPECT_EQ(restrict[0], 51.0);
  EXPECT_EQ(nlls[9], 1.0);
  ExpectAllNear({nlls[1], nlls[2], nlls[3], nlls[4]}, {want[0], want[1], want[2], want[2]}, 1e-8, 1e-10, "estimates");
  ExpectAllNear({nlls[5], nlls[6], nlls[7], nlls[8]}, {want[3], want[4], want[5], want[5]}, 1e-6, 0.0,
                "errors against the closed form");
  ExpectAllNear({nlls[5], nlls[6], nlls[7], nlls[8]}, {restrict[5], restrict[6], restrict[7], restrict[8]}, 1e-6, 0.0,
                "errors against RESTRICT");
}

}  // namespace
