// Searches under NONLIN bounds and constraints: where a bound binds they
// end at the constrained optimum (closed forms, scipy's SLSQP under the
// same constraints), a set nothing can satisfy is error 1607, and a
// parameter the objective ignores is warned of with a zero row while the
// others keep the standard errors of the parameters that enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::PythonInFolder;
using testsupport::TaggedNumbers;

// 200 rows of y = 3 + 0.7 x + 2 e with x around 40: the intercept and
// slope of the normal likelihood are correlated at about -0.995, so a
// search crawls along the valley between them.
const char kValleyCsv[] =
    "rs = np.random.RandomState(21)\n"
    "x = 40.0 + 4.0 * rs.standard_normal(200)\n"
    "y = 3.0 + 0.7 * x + 2.0 * rs.standard_normal(200)\n"
    "with open('v.csv', 'w') as f:\n"
    "    f.write('y,x\\n')\n"
    "    for r in zip(y, x): f.write(','.join(map(repr, r)) + '\\n')\n";

const char kReadValley[] =
    "ALLOCATE 200\n"
    "OPEN DATA v.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 200 y x\n";

class BoundedSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
    PythonInFolder(folder_, kValleyCsv);
  }
  ProgramResult Run(const std::string& body) { return folder_.Run(std::string(kReadValley) + body); }
  // The numbers of the line `tag`: `count` of them, then %CONVERGED, which
  // must be 1.
  static std::vector<double> Converged(const ProgramResult& r, const std::string& tag, std::size_t count) {
    std::vector<double> v = TaggedNumbers(r.output, tag);
    EXPECT_EQ(v.size(), count + 1) << "line " << tag << "\n" << r.output;
    v.resize(count + 1);
    EXPECT_EQ(v.back(), 1.0) << "line " << tag << " not converged\n" << r.output;
    v.pop_back();
    return v;
  }
  static bool Has(const ProgramResult& r, const std::string& text) { return r.output.find(text) != std::string::npos; }
  ProgramFolder folder_;
};

// The normal likelihood in (a, b, s) with b held at b0 where the bound
// binds: a = mean(y - b0 x), s^2 = mean((y - a - b0 x)^2), the errors
// s/sqrt(n) and s/sqrt(2n) with 0 for b; where it does not, least squares.
std::vector<double> ClosedForm(ProgramFolder& folder, const std::string& slope) {
  return PythonInFolder(folder,
                        "d = np.loadtxt('v.csv', delimiter=',', skiprows=1); y, x = d[:, 0], d[:, 1]\n"
                        "b = " + slope + "\n"
                        "if b is None: b = np.polyfit(x, y, 1)[0]\n"
                        "a = np.mean(y - b * x); s = np.sqrt(np.mean((y - a - b * x)**2))\n"
                        "print(repr(a), repr(b), repr(s), repr(s / np.sqrt(200.0)), repr(s / np.sqrt(400.0)))\n");
}

// MAXIMIZE and FIND from (0, 0, 1), far from the optimum, and NLLS's
// intercept and slope from (0, 0).
TEST_F(BoundedSearchTest, NormalLikelihoodReachesTheBoundedOptimum) {
  struct Case {
    const char* slopeBound;  // the bound on b, for every search
    const char* more;        // further bounds, for the likelihood's
    const char* slope;       // b at the optimum; None: least squares
    double digits;
    bool onBound;
  };
  const Case cases[] = {{"b<=0.5", "", "0.5", 1e-7, true},
                        {"b<=0.9", "", "None", 1e-8, false},
                        {"b>=0.8", " s>=0.0", "0.8", 1e-8, true}};
  for (const Case& c : cases) {
    const std::string bounds = std::string(c.slopeBound) + c.more;
    SCOPED_TRACE(bounds);
    const std::vector<double> want = ClosedForm(folder_, c.slope);
    ASSERT_EQ(want.size(), 5u);
    const ProgramResult r = Run(
        "NONLIN a b s " + bounds + "\n"
        "FRML logl = -0.5*log(2*%PI) - log(s) - 0.5*((y - a - b*x)/s)**2\n"
        "COMPUTE a = 0.0, b = 0.0, s = 1.0\n"
        "MAXIMIZE(METHOD=BFGS) logl\n"
        "DISPLAY \"max\" *.############## a b s %STDERRS(1) %STDERRS(2) %STDERRS(3) %CONVERGED\n"
        "COMPUTE a = 0.0, b = 0.0, s = 1.0\n"
        "MAXIMIZE(METHOD=SIMPLEX) logl\n"
        "DISPLAY \"simmax\" *.############## a b s %CONVERGED\n"
        "SET xy = x*y\nSET xx = x*x\nSET yy = y*y\n"
        "STATISTICS(NOPRINT) x\nCOMPUTE sx = 200*%MEAN\n"
        "STATISTICS(NOPRINT) y\nCOMPUTE sy = 200*%MEAN\n"
        "STATISTICS(NOPRINT) xy\nCOMPUTE sxy = 200*%MEAN\n"
        "STATISTICS(NOPRINT) xx\nCOMPUTE sxx = 200*%MEAN\n"
        "STATISTICS(NOPRINT) yy\nCOMPUTE syy = 200*%MEAN\n"
        "COMPUTE a = 0.0, b = 0.0, s = 1.0\n"
        "FIND(METHOD=BFGS,STDERRS) MIN 200*log(s) + (syy - 2*a*sy - 2*b*sxy + 200*a**2 + 2*a*b*sx + b**2*sxx)/(2*s**2)\n"
        "END FIND\n"
        "DISPLAY \"find\" *.############## a b s %STDERRS(1) %STDERRS(2) %STDERRS(3) %CONVERGED\n"
        "NONLIN a b " + c.slopeBound + "\n"
        "FRML line y = a + b*x\n"
        "COMPUTE a = 0.0, b = 0.0\n"
        "NLLS(FRML=line) y\n"
        "DISPLAY \"nlls\" *.############## a b %CONVERGED\n"
        "COMPUTE a = 0.0, b = 0.0\n"
        "NLLS(FRML=line,METHOD=SIMPLEX) y\n"
        "DISPLAY \"simnlls\" *.############## a b %CONVERGED\n");
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    for (const char* tag : {"max", "find"}) {
      SCOPED_TRACE(tag);
      const std::vector<double> got = Converged(r, tag, 6);
      ExpectAllNear({got[0], got[1], got[2]}, {want[0], want[1], want[2]}, c.digits, 0, "estimates");
      if (c.onBound) {
        EXPECT_EQ(got[1], want[1]) << "b ends on its bound\n" << r.output;
        EXPECT_EQ(got[4], 0.0) << "b's error on its bound\n" << r.output;
        ExpectAllNear({got[3], got[5]}, {want[3], want[4]}, 1e-5, 0, "errors");
      }
    }
    // The simplex at its default criterion, finished on the bound held.
    const std::pair<const char*, std::size_t> lines[] = {{"nlls", 2}, {"simmax", 3}, {"simnlls", 2}};
    for (const auto& [tag, count] : lines) {
      SCOPED_TRACE(tag);
      ExpectAllNear(Converged(r, tag, count), std::vector<double>(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(count)),
                    c.digits, 0, "estimates");
    }
    EXPECT_FALSE(Has(r, "## 3210")) << r.output;
    // The search's warnings belong to FIND itself, not to a statement.
    EXPECT_FALSE(Has(r, "Occurred At")) << r.output;
  }
}

// A parameter the formula does not use: warned of by name, standard error
// 0, and the others' errors those of the normal regression's information:
// sigma^2 (X'X)^-1 and sigma/sqrt(2n) at the maximum likelihood sigma.
TEST_F(BoundedSearchTest, UnusedParameterIsWarnedAndTheOthersKeepTheirErrors) {
  const std::vector<double> want = PythonInFolder(
      folder_,
      "d = np.loadtxt('v.csv', delimiter=',', skiprows=1); y, x = d[:, 0], d[:, 1]\n"
      "X = np.column_stack([np.ones(200), x]); beta = np.linalg.lstsq(X, y, rcond=None)[0]\n"
      "e = y - X @ beta; s = np.sqrt(e @ e / 200)\n"
      "V = s**2 * np.linalg.inv(X.T @ X)\n"
      "print(*map(repr, [beta[0], beta[1], s, np.sqrt(V[0, 0]), np.sqrt(V[1, 1]), s / np.sqrt(400.0)]))\n");
  ASSERT_EQ(want.size(), 6u);
  const ProgramResult r = Run(
      "NONLIN b0 b1 sg dd\n"
      "FRML logl = -0.5*log(2*%PI) - log(sg) - 0.5*((y - b0 - b1*x)/sg)**2\n"
      "COMPUTE b0 = 0.0, b1 = 0.0, sg = 1.0, dd = 0.25\n"
      "MAXIMIZE(METHOD=BFGS) logl\n"
      "DISPLAY \"est\" *.############## b0 b1 sg dd\n"
      "DISPLAY \"se\" *.############## %STDERRS(1) %STDERRS(2) %STDERRS(3) %STDERRS(4)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::size_t warning = r.output.find("## 3400");
  ASSERT_NE(warning, std::string::npos) << r.output;
  EXPECT_NE(r.output.find("dd", warning), std::string::npos) << r.output;
  const std::vector<double> est = TaggedNumbers(r.output, "est"), se = TaggedNumbers(r.output, "se");
  ASSERT_EQ(est.size(), 4u) << r.output;
  ASSERT_EQ(se.size(), 4u) << r.output;
  ExpectAllNear({est[0], est[1], est[2]}, {want[0], want[1], want[2]}, 1e-7, 0, "estimates");
  EXPECT_EQ(est[3], 0.25) << "the unused parameter keeps its start\n" << r.output;
  ExpectAllNear({se[0], se[1], se[2]}, {want[3], want[4], want[5]}, 1e-5, 0, "errors of the parameters that enter");
  EXPECT_EQ(se[3], 0.0) << r.output;
  EXPECT_TRUE(Has(r, "## 3321")) << "the zero row is marked as untested\n" << r.output;
}

// Constraint sets nothing can satisfy: error 1607 naming them, from FIND,
// MAXIMIZE and NLLS alike, never a converged estimate.
TEST_F(BoundedSearchTest, InfeasibleConstraintSetsAreAnErrorNamingThem) {
  struct Case {
    const char* parameters;
    std::vector<const char*> constraints;
    const char* start;
    const char* objective;  // minimised
    const char* fitted;     // NLLS's formula
  };
  const Case cases[] = {{"p", {"p>=2.0", "p<=1.0"}, "p = 0.0", "(p - 3.0)**2", "p"},
                        {"p", {"p==1.0", "p>=2.0"}, "p = 0.0", "(p - 3.0)**2", "p"},
                        {"a b", {"a==2.0*b", "a<=1.0", "b>=0.6"}, "a = 0.0, b = 0.0", "(a - 3.0)**2 + (b - 1.0)**2",
                         "a + b"}};
  for (const Case& c : cases) {
    std::string constraints;
    for (const char* item : c.constraints) constraints += std::string(" ") + item;
    const std::string objective = c.objective;
    const std::string runs[] = {
        "FIND(METHOD=BFGS) MIN " + objective + "\nEND FIND\n",
        "FIND MIN " + objective + "\nEND FIND\n",
        "FRML f = -(" + objective + ")\nMAXIMIZE(METHOD=BFGS) f 1 1\n",
        "FRML g y = " + std::string(c.fitted) + "\nNLLS(FRML=g) y 1 20\n"};
    for (const std::string& run : runs) {
      SCOPED_TRACE(constraints + " by " + run);
      const ProgramResult r = Run("NONLIN " + std::string(c.parameters) + constraints + "\nCOMPUTE " + c.start + "\n" +
                                  run + "DISPLAY \"converged\" %CONVERGED\n");
      EXPECT_NE(r.status, 0) << r.output;
      const std::size_t error = r.output.find("## 1607");
      ASSERT_NE(error, std::string::npos) << r.output;
      const std::string line = r.output.substr(error, r.output.find('\n', error) - error);
      // The constraints that cannot hold together are named: at least two.
      const long named = std::count_if(c.constraints.begin(), c.constraints.end(),
                                       [&line](const char* item) { return line.find(item) != std::string::npos; });
      EXPECT_GE(named, 2) << line;
      EXPECT_TRUE(TaggedNumbers(r.output, "converged").empty()) << r.output;
    }
  }
}

// FIND's simplex, genetic, annealing and BFGS searches on quadratics under
// bounds, an equality with bounds and a circle, against scipy's SLSQP under
// the same constraints: eight digits and converged, at the default
// criterion.
TEST_F(BoundedSearchTest, FindMethodsReachTheConstrainedOptimumOfQuadratics) {
  struct Case {
    const char* parameters;
    std::size_t count;
    const char* start;
    const char* constraints;
    const char* objective;   // the language's
    const char* python;      // the same in p
    const char* scipy;       // constraints and bounds for SLSQP
  };
  const Case cases[] = {
      {"u v w", 3, "u = 0.0, v = 0.0, w = 0.5", "w>=0.0", "(u-2)**2+(v-3)**2+(w+1)**2",
       "(p[0]-2)**2+(p[1]-3)**2+(p[2]+1)**2", "bounds=[(None, None), (None, None), (0, None)]"},
      {"u v w", 3, "u = 0.0, v = 0.0, w = 0.5", "u<=1.0 v<=2.0 w>=0.0", "(u-2)**2+(v-3)**2+(w+1)**2",
       "(p[0]-2)**2+(p[1]-3)**2+(p[2]+1)**2", "bounds=[(None, 1), (None, 2), (0, None)]"},
      {"a b", 2, "a = 0.5, b = 0.5", "a+b==1.0 a>=0.0 b>=0.0", "(a-2)**2+(b+1)**2", "(p[0]-2)**2+(p[1]+1)**2",
       "bounds=[(0, None), (0, None)], constraints=[{'type': 'eq', 'fun': lambda p: p[0] + p[1] - 1}]"},
      {"a b", 2, "a = 0.0, b = 0.0", "a+b==1.0 a>=0.0 b>=0.0", "(a-2)**2+(b+1)**2", "(p[0]-2)**2+(p[1]+1)**2",
       "bounds=[(0, None), (0, None)], constraints=[{'type': 'eq', 'fun': lambda p: p[0] + p[1] - 1}]"},
      {"a b", 2, "a = 1.0, b = 0.0", "a**2+b**2==1.0", "(a-2)**2+(b-1)**2", "(p[0]-2)**2+(p[1]-1)**2",
       "constraints=[{'type': 'eq', 'fun': lambda p: p[0]**2 + p[1]**2 - 1}]"}};
  // At the default criterion: the derivative-free searches stop on the
  // spread of their points, short of the optimum, and Newton steps on the
  // constraints held must finish them.
  const std::pair<const char*, const char*> methods[] = {
      {"sim", "METHOD=SIMPLEX"}, {"gen", "METHOD=GENETIC"}, {"ann", "METHOD=ANNEALING"}, {"bfgs", "METHOD=BFGS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.constraints) + " from " + c.start);
    const std::vector<double> want = PythonInFolder(
        folder_, std::string("from scipy.optimize import minimize\n") + "f = lambda p: " + c.python + "\n" +
                     "r = minimize(f, np.full(" + std::to_string(c.count) + ", 0.3), method='SLSQP', " + c.scipy +
                     ", options={'ftol': 1e-15, 'maxiter': 500})\n"
                     "print(*map(repr, list(r.x) + [r.fun]))\n");
    ASSERT_EQ(want.size(), c.count + 1);
    // A fixed seed: the genetic search draws its population.
    std::string program = "SEED 7\n";
    for (const auto& [tag, method] : methods)
      program += "NONLIN " + std::string(c.parameters) + " " + c.constraints + "\nCOMPUTE " + c.start + "\n" + "FIND(" +
                 method + ",NOPRINT) MIN " + c.objective + "\nEND FIND\n" + "DISPLAY \"" + tag +
                 "\" *.############## " + c.parameters + " %FUNCVAL %CONVERGED\n";
    const ProgramResult r = Run(program);
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    for (const auto& [tag, method] : methods) ExpectAllNear(Converged(r, tag, c.count + 1), want, 1e-8, 1e-8, method);
  }
}

// NLSYSTEM's iterated seemingly unrelated regressions with c on its bound,
// from far away: the estimates where the gradient of the concentrated
// likelihood vanishes (scipy's root of it, c held at 0.2), the bound's
// standard error 0.
TEST_F(BoundedSearchTest, NlsystemReachesTheBoundedOptimum) {
  const std::vector<double> want = PythonInFolder(
      folder_,
      "from scipy.optimize import root\n"
      "t = np.arange(1, 61.0); x = np.sin(0.3*t) + 0.05*t; z = np.cos(0.7*t)\n"
      "y = 0.8*np.exp(0.4*x) + 0.3*z + 0.05*np.sin(5.1*t); w = 1.0 + 0.5*x - 0.2*z + 0.04*np.cos(4.3*t)\n"
      "def parts(p):\n"
      "    a, b, d, e = p\n"
      "    R = np.vstack([y - a*np.exp(b*x) - 0.2*z, w - d - e*x + 0.2*z])\n"
      "    J = np.array([[np.exp(b*x), a*x*np.exp(b*x), 0*x, 0*x], [0*x, 0*x, 1 + 0*x, x]])\n"
      "    return R, J\n"
      "def grad(p):\n"
      "    R, J = parts(p)\n"
      "    return np.einsum('ikt,ij,jt->k', J, np.linalg.inv(R @ R.T / 60), R)\n"
      "r = root(grad, [0.8, 0.4, 1.0, 0.5], tol=1e-15)\n"
      "R, J = parts(r.x)\n"
      "logl = -30.0*(2*np.log(2*np.pi) + np.log(np.linalg.det(R @ R.T / 60)) + 2)\n"
      "print(*map(repr, list(r.x) + [logl]))\n");
  ASSERT_EQ(want.size(), 5u);
  const ProgramResult r = folder_.Run(
      "ALLOCATE 60\n"
      "SET x = SIN(0.3*t) + 0.05*t\nSET z = COS(0.7*t)\n"
      "SET y = 0.8*EXP(0.4*x) + 0.3*z + 0.05*SIN(5.1*t)\nSET w = 1.0 + 0.5*x - 0.2*z + 0.04*COS(4.3*t)\n"
      "NONLIN a b c d e c<=0.2\n"
      "FRML g1 y = a*EXP(b*x) + c*z\nFRML g2 w = d + e*x - 0.2*z\n"
      "COMPUTE a = 1.0, b = 0.1, c = 0.0, d = 0.0, e = 0.0\n"
      "NLSYSTEM(NOPRINT) / g1 g2\n"
      "DISPLAY \"sys\" *.############## a b c d e %LOGL %STDERRS(3) %CONVERGED\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> got = Converged(r, "sys", 7);
  ExpectAllNear({got[0], got[1], got[3], got[4]}, {want[0], want[1], want[2], want[3]}, 2e-9, 0, "estimates");
  EXPECT_EQ(got[2], 0.2) << r.output;
  ExpectAllNear({got[5]}, {want[4]}, 1e-13, 0, "log likelihood");
  EXPECT_EQ(got[6], 0.0) << "c's error on its bound\n" << r.output;
}

// CG cannot search under constraints: it says so, naming itself.
TEST_F(BoundedSearchTest, ConjugateGradientRefusesConstraints) {
  for (const char* run : {"FIND(METHOD=CG) MIN (p-2)**2\nEND FIND\n", "FRML f = -(p-2)**2\nMAXIMIZE(METHOD=CG) f 1 1\n"}) {
    const ProgramResult r = Run(std::string("NONLIN p p>=0.0\nCOMPUTE p = 1.0\n") + run);
    EXPECT_NE(r.status, 0) << run << r.output;
    const std::size_t error = r.output.find("## 1608");
    ASSERT_NE(error, std::string::npos) << run << r.output;
    EXPECT_NE(r.output.find("METHOD=CG", error), std::string::npos) << r.output;
  }
}

// A start on a bound where the formula has no value says so, naming the
// bound, instead of calling the range empty.
TEST_F(BoundedSearchTest, StartOnABoundWhereTheFormulaIsNaIsNamed) {
  const ProgramResult r = Run(
      "NONLIN mu sig sig>=0.0\n"
      "FRML logl = -log(sig) - 0.5*((y - mu)/sig)**2\n"
      "COMPUTE mu = 0.0, sig = 0.0\n"
      "MAXIMIZE logl\n");
  EXPECT_NE(r.status, 0) << r.output;
  const std::size_t error = r.output.find("## 1609");
  ASSERT_NE(error, std::string::npos) << r.output;
  EXPECT_NE(r.output.find("sig>=0.0", error), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("## 510"), std::string::npos) << r.output;
}

}  // namespace
