// DSGE run as programs in batch mode: solutions checked against closed
// forms, and a forward-looking New Keynesian model against an independent
// generalised-Schur solution computed by scipy's ordqz.
#include <gtest/gtest.h>

#include <cmath>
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

// Displays every element of the d x c array `name` by rows under `tag`.
std::string ShowArray(const std::string& tag, const std::string& name) {
  return "DO r = 1, %ROWS(" + name + ")\n  DO c = 1, %COLS(" + name + ")\n    DISPLAY \"" + tag +
         "\" *.################ " + name + "(r,c)\n  END DO\nEND DO\n";
}

// Displays every element of the vector `name` under `tag`.
std::string ShowVector(const std::string& tag, const std::string& name) {
  return "DO r = 1, %ROWS(" + name + ")\n  DISPLAY \"" + tag + "\" *.################ " + name + "(r)\nEND DO\n";
}

TEST(DsgeOracle, BackwardEquationWithConstant) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 10\nSET y = 0.0\n"
      "FRML f y = 0.5*y{1} + 0.2\nGROUP m f\n"
      "DECLARE RECTANGULAR a f1\nDECLARE VECTOR z roots\n"
      "DSGE(MODEL=m,A=a,F=f1,Z=z,ROOTS=roots) y\n"
      "DISPLAY \"s\" *.############## %ROWS(a) %COLS(a) a(1,1) f1(1,1) z(1) roots(1)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> v = TaggedNumbers(r.output, "s");
  testsupport::ExpectAllNear(v, {1, 1, 0.5, 1.0, 0.2, 0.5}, 0, 1e-14, r.output);
}

// u = rho u{1} + e; x = beta E x{-1} + u (an identity): x = u / (1 - beta rho),
// so x's row of A loads rho/(1 - beta rho) on u and its row of F 1/(1 - beta rho).
TEST(DsgeOracle, ForwardIdentityOnAutoregressiveShock) {
  const double rho = 0.8, beta = 0.95;
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 10\nSET u = 0.0\nSET x = 0.0\n"
      "COMPUTE rho = 0.8, beta = 0.95\n"
      "FRML fu u = rho*u{1}\nFRML(IDENTITY) fx x = beta*x{-1} + u\nGROUP m fu fx\n"
      "DECLARE RECTANGULAR a f1\nDECLARE VECTOR z\nDECLARE VECTOR[RECTANGULAR] etz\n"
      "DSGE(MODEL=m,A=a,F=f1,Z=z,ETZ=etz) u x\n"
      "DISPLAY \"dim\" %ROWS(a) %COLS(a) %ROWS(f1) %COLS(f1) %ROWS(etz(2))\n" +
      ShowArray("a", "a") + ShowArray("f", "f1") +
      "DISPLAY \"etz\" *.############## etz(2)(1,1)\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> dim = TaggedNumbers(r.output, "dim");
  ASSERT_EQ(dim, (std::vector<double>{3, 3, 3, 1, 1})) << r.output;
  const std::vector<double> a = TaggedNumbers(r.output, "a"), f = TaggedNumbers(r.output, "f");
  ASSERT_EQ(a.size(), 9u);
  ASSERT_EQ(f.size(), 3u);
  const double k = 1 / (1 - beta * rho);
  EXPECT_NEAR(a[0], rho, 1e-12);
  EXPECT_NEAR(a[3], rho * k, 1e-12);
  EXPECT_NEAR(a[4], 0.0, 1e-12);
  EXPECT_NEAR(a[5], 0.0, 1e-12);
  EXPECT_NEAR(f[0], 1.0, 1e-12);
  EXPECT_NEAR(f[1], k, 1e-12);
  // The expectation state carries E x(t+1) = rho x(t).
  EXPECT_NEAR(a[6], rho * rho * k, 1e-12);
  EXPECT_NEAR(f[2], rho * k, 1e-12);
  // The unstable root of the forward block is 1/beta: its transition in
  // ETZ is the inverse, beta (a 1 x 1 transition has no basis to change).
  testsupport::ExpectAllNear(TaggedNumbers(r.output, "etz"), {beta}, 0, 1e-12, r.output);
}

// The steady state of k = s k{1}^a in logs and in levels is s^(1/(1-a));
// with ITERS=1 no step is taken and %CVCRIT is the residual at the start.
TEST(DsgeOracle, SteadyStateOfGrowthModel) {
  const double s = 0.3, a = 0.36, steady = std::pow(s, 1 / (1 - a));
  struct Case {
    const char* options;
    const char* start;
  } cases[] = {{"EXPAND=LOG", ""}, {"EXPAND=LINEAR", "<<0.5"}, {"EXPAND=LOG,SOLVER=SVD", ""}};
  for (const Case& c : cases) {
    ProgramFolder folder;
    const ProgramResult r = folder.Run(
        std::string("ALLOCATE 10\nSET k = 0.0\nCOMPUTE s = 0.3, a = 0.36\n"
                    "FRML fk k = s*k{1}^a\nGROUP m fk\nDECLARE VECTOR ste xss\nDECLARE RECTANGULAR aa\n"
                    "DSGE(MODEL=m,A=aa,STEADY=ste,XSS=xss,CVCRIT=1e-12,") +
        c.options + ") k" + c.start +
        "\nDISPLAY \"s\" *.############## ste(1) xss(1) %CVCRIT %CONVERGED aa(1,1)\n");
    ASSERT_EQ(r.status, 0) << r.output << r.errors;
    const std::vector<double> v = TaggedNumbers(r.output, "s");
    ASSERT_EQ(v.size(), 5u) << r.output;
    EXPECT_NEAR(v[0], steady, 1e-12) << c.options;
    EXPECT_NEAR(v[1], steady, 1e-12) << c.options;
    EXPECT_LT(v[2], 1e-12);
    EXPECT_EQ(v[3], 1);
    // The slope of k on its lag at the steady state is a, in logs and levels.
    EXPECT_NEAR(v[4], a, 1e-10) << c.options;
  }
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 10\nSET k = 0.0\nCOMPUTE s = 0.3, a = 0.36\n"
      "FRML fk k = s*k{1}^a\nGROUP m fk\nDECLARE VECTOR ste\n"
      "DSGE(MODEL=m,EXPAND=LINEAR,ITERS=1,STEADY=ste,CVCRIT=0.5) k<<1.0\n"
      "DISPLAY \"s\" *.############## ste(1) %CVCRIT %CONVERGED\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const std::vector<double> v = TaggedNumbers(r.output, "s");
  ASSERT_EQ(v.size(), 3u) << r.output;
  EXPECT_EQ(v[0], 1.0);
  EXPECT_NEAR(v[1], 0.7, 1e-14);
  EXPECT_EQ(v[2], 0);
}

// A unit root is stable with the default cut-off (a random walk solves);
// with CUT=0.9 the same root is explosive and a backward model has no
// stable solution.
TEST(DsgeOracle, UnitRootAtTheCutOff) {
  ProgramFolder folder;
  const ProgramResult ok = folder.Run(
      "ALLOCATE 10\nSET y = 0.0\nFRML f y = y{1}\nGROUP m f\nDECLARE RECTANGULAR a\nDECLARE VECTOR roots\n"
      "DSGE(MODEL=m,A=a,ROOTS=roots) y\nDISPLAY \"s\" a(1,1) roots(1)\n"
      "DSGE(MODEL=m,A=a,CUT=0.9) y\n");
  EXPECT_EQ(ok.status, 1);
  EXPECT_EQ(TaggedNumbers(ok.output, "s"), (std::vector<double>{1, 1})) << ok.output;
  EXPECT_NE(ok.output.find("## 1317"), std::string::npos) << ok.output;
}

// ANALYZE=OUTPUT writes the canonical form and leaves A alone; ANALYZE=INPUT
// solves the components it is given like the full analysis.
TEST(DsgeOracle, ComponentsOutAndIn) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 10\nSET u = 0.0\nSET x = 0.0\nCOMPUTE rho = 0.8, beta = 0.95\n"
      "FRML fu u = rho*u{1} + 0.1\nFRML(IDENTITY) fx x = beta*x{-1} + u\nGROUP m fu fx\n"
      "DECLARE RECTANGULAR a a2 f1 f2\nDECLARE VECTOR z z2\nDECLARE VECTOR[RECTANGULAR] com\n"
      "COMPUTE a = ||7.0||\n"
      "DSGE(MODEL=m,A=a,ANALYZE=OUTPUT,COMPONENTS=com) u x\n"
      "DISPLAY \"out\" a(1,1) %ROWS(com) %ROWS(com(1)) %COLS(com(3)) %COLS(com(4)) %ROWS(com(5))\n"
      "DSGE(ANALYZE=INPUT,COMPONENTS=com,A=a2,F=f2,Z=z2)\n"
      "DSGE(MODEL=m,A=a,F=f1,Z=z) u x\n"
      "COMPUTE d = %MAXVALUE(%ABS(a-a2)) + %MAXVALUE(%ABS(f1-f2)) + %MAXVALUE(%ABS(z-z2))\n"
      "DISPLAY \"in\" *.############## d z(2)\n" + ShowArray("g0", "com(1)") + ShowArray("k", "com(5)"));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(TaggedNumbers(r.output, "out"), (std::vector<double>{7, 5, 3, 1, 1, 3})) << r.output;
  const std::vector<double> in = TaggedNumbers(r.output, "in");
  ASSERT_EQ(in.size(), 2u) << r.output;
  EXPECT_EQ(in[0], 0);
  // x = u/(1 - beta rho) + c with the mean of x, 0.1/(1 - rho)/(1 - beta),
  // and of u, 0.1/(1 - rho): x's intercept is 0.1/(1 - beta rho) + c.
  const double k = 1 / (1 - 0.95 * 0.8);
  EXPECT_NEAR(in[1], 0.1 * k + 0.1 / 0.2 / 0.05 - 0.1 / 0.2 * k, 1e-9);
  // Rows u, x and the expectation link: Gamma0 = [1 0 0; -1 1 -beta; 0 1 0].
  EXPECT_EQ(TaggedNumbers(r.output, "g0"), (std::vector<double>{1, 0, 0, -1, 1, -0.95, 0, 1, 0})) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "k"), (std::vector<double>{0.1, 0, 0}));
}

// The second form keeps the deepest lead in a third matrix; the first-order
// form makes u's lag a state of its own linked through Gamma1.
TEST(DsgeOracle, SecondAndFirstOrderForms) {
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 10\nSET u = 0.0\nSET x = 0.0\nCOMPUTE rho = 0.8, beta = 0.95\n"
      "FRML fu u = rho*u{1}\nFRML(IDENTITY) fx x = beta*x{-1} + u\nGROUP m fu fx\n"
      "DECLARE VECTOR[RECTANGULAR] com\n"
      "DSGE(MODEL=m,ANALYZE=OUTPUT,FORM=SECOND,COMPONENTS=com) u x\n" +
      ShowArray("sec0", "com(1)") + ShowArray("sec1", "com(2)") + ShowArray("sec2", "com(3)") +
      "DSGE(MODEL=m,ANALYZE=OUTPUT,FORM=FIRST,COMPONENTS=com) u x\n" + ShowArray("fir0", "com(1)") +
      ShowArray("fir1", "com(2)") + ShowArray("firpsi", "com(4)"));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(TaggedNumbers(r.output, "sec0"), (std::vector<double>{1, 0, -1, 1})) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "sec1"), (std::vector<double>{0.8, 0, 0, 0})) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "sec2"), (std::vector<double>{0, 0, 0, 0.95})) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "fir0"), (std::vector<double>{1, 0, -0.8, -1, 1, 0, 0, 0, 1})) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "fir1"), (std::vector<double>{0, 0, 0, 0, 0, 0, 1, 0, 0})) << r.output;
  EXPECT_EQ(TaggedNumbers(r.output, "firpsi"), (std::vector<double>{1, 0, 0})) << r.output;
}

// A three-equation New Keynesian model: output gap, inflation and a
// smoothed Taylor rule, solved against scipy's ordered QZ by Sims' method
// on the same canonical form written out by hand.
// The model with the Taylor principle (phip 1.5): two unstable roots for
// the two expectations, a unique solution and no warning. With a passive
// rule (phip 0.5) scipy's QZ finds one unstable root: the model is
// indeterminate, and warning 3320 says so with both counts.
std::string NewKeynesianProgram(const char* phip) {
  return std::string("ALLOCATE 10\nSET x = 0.0\nSET pi = 0.0\nSET rate = 0.0\n"
                     "COMPUTE beta = 0.99, sig = 1.0, kap = 0.1, rhoi = 0.7, phip = ") +
         phip +
         ", phix = 0.125\n"
         "FRML fx x = x{-1} - sig*(rate - pi{-1} - 0.01)\n"
         "FRML fp pi = beta*pi{-1} + kap*x\n"
         "FRML fi rate = rhoi*rate{1} + (1-rhoi)*(0.01 + phip*pi + phix*x)\n"
         "GROUP m fx fp fi\n"
         "DECLARE RECTANGULAR a f1\nDECLARE VECTOR z\n"
         "DSGE(MODEL=m,A=a,F=f1,Z=z) x pi rate\n";
}

TEST(DsgeOracle, NewKeynesianModelAgainstOrdqz) {
  if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "numpy or scipy missing";
  ProgramFolder folder;
  const ProgramResult r = folder.Run(NewKeynesianProgram("1.5") + ShowArray("a", "a") + ShowArray("f", "f1") +
                                     ShowVector("z", "z"));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(r.output.find("## 3320"), std::string::npos) << r.output;
  const std::vector<double> a = TaggedNumbers(r.output, "a"), f = TaggedNumbers(r.output, "f"),
                            z = TaggedNumbers(r.output, "z");
  ASSERT_EQ(a.size(), 25u) << r.output;
  ASSERT_EQ(f.size(), 15u) << r.output;
  ASSERT_EQ(z.size(), 5u) << r.output;
  // States: x, pi, rate, E x(t+1), E pi(t+1).
  const std::string script = R"(
import numpy as np, scipy.linalg as sl
beta, sig, kap, rhoi, phip, phix = 0.99, 1.0, 0.1, 0.7, 1.5, 0.125
n = 5
g0 = np.zeros((n, n)); g1 = np.zeros((n, n)); psi = np.zeros((n, 3)); pi = np.zeros((n, 2)); c = np.zeros(n)
g0[0, [0, 2, 3, 4]] = [1, sig, -1, -sig]; c[0] = sig*0.01; psi[0, 0] = 1
g0[1, [0, 1, 4]] = [-kap, 1, -beta]; psi[1, 1] = 1
g0[2, [0, 1, 2]] = [-(1-rhoi)*phix, -(1-rhoi)*phip, 1]; g1[2, 2] = rhoi; c[2] = (1-rhoi)*0.01; psi[2, 2] = 1
g0[3, 0] = 1; g1[3, 3] = 1; pi[3, 0] = 1
g0[4, 1] = 1; g1[4, 4] = 1; pi[4, 1] = 1
# Pencil (g0, g1): eigenvalues g0/g1 outside the unit circle are the stable roots.
aa, bb, al, be, q, zz = sl.ordqz(g0, g1, sort='ouc', output='real')
ns = int(np.sum(np.abs(al) > np.abs(be)))
qt = q.T
q1, q2 = qt[:ns], qt[ns:]
phi = (q1 @ pi) @ np.linalg.pinv(q2 @ pi)
tmat = np.hstack([np.eye(ns), -phi])
G0 = np.vstack([tmat @ aa, np.hstack([np.zeros((n-ns, ns)), np.eye(n-ns)])])
G1 = np.vstack([tmat @ bb, np.zeros((n-ns, n))])
G0I = np.linalg.inv(G0)
u = slice(ns, n)
C = G0I @ np.concatenate([tmat @ qt @ c, np.linalg.solve(aa[u, u] - bb[u, u], q2 @ c)])
imp = G0I @ np.vstack([tmat @ qt @ psi, np.zeros((n-ns, 3))])
A = zz @ G0I @ G1 @ zz.T
print(' '.join('%.17g' % v for v in np.concatenate([A.ravel(), (zz @ imp).ravel(), zz @ C])))
)";
  const std::vector<double> expected = ParseNumbers(RunPython(script));
  ASSERT_EQ(expected.size(), 45u);
  for (int k = 0; k < 25; ++k) EXPECT_NEAR(a[k], expected[k], 1e-8) << "A element " << k;
  for (int k = 0; k < 15; ++k) EXPECT_NEAR(f[k], expected[25 + k], 1e-8) << "F element " << k;
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(z[k], expected[40 + k], 1e-8) << "Z element " << k;

  const ProgramResult passive = folder.Run(NewKeynesianProgram("0.5"));
  ASSERT_EQ(passive.status, 0) << passive.output << passive.errors;
  std::string counted = script;
  const std::string active = "0.7, 1.5, 0.125";
  counted.replace(counted.find(active), active.size(), "0.7, 0.5, 0.125");
  counted = counted.substr(0, counted.find("qt = q.T")) + "print(n - ns)\n";
  EXPECT_EQ(ParseNumbers(RunPython(counted)), std::vector<double>{1});
  EXPECT_NE(passive.output.find("## 3320 DSGE's solution is not unique: 1 unstable root(s) for 2 expectational error(s)"),
            std::string::npos)
      << passive.output;
}

// Errors with their numbers and the context line of the formula.
TEST(DsgeOracle, Errors) {
  struct Case {
    const char* program;
    const char* number;
    const char* context;
  } cases[] = {
      {"FRML f y = 0.5*y{1} + w\nGROUP m f\nDSGE(MODEL=m) y\n", "1315", nullptr},
      {"FRML f w = 0.5*y{1}\nGROUP m f\nDSGE(MODEL=m) y\n", "1315", nullptr},
      {"FRML f y = 0.5*y{1}\nGROUP m f\nDSGE(MODEL=m) y w\n", "1312", nullptr},
      {"FRML f y = y{1}\nGROUP m f\nDSGE(MODEL=m,EXPAND=LINEAR) y\n", "1316",
       "Error was in FRML"},
      {"FRML f y = 1.5*y{1}\nGROUP m f\nDSGE(MODEL=m) y\n", "1317", nullptr},
      {"DSGE y\n", "210", nullptr},
      {"FRML f y = LOG(y{1})\nGROUP m f\nDSGE(MODEL=m) y\n", "1313", "Error was in FRML F"},
  };
  for (const Case& c : cases) {
    ProgramFolder folder;
    const ProgramResult r = folder.Run(std::string("ALLOCATE 10\nSET y = 0.0\nSET w = 0.0\n") + c.program);
    EXPECT_EQ(r.status, 1) << c.program << r.output;
    EXPECT_NE(r.output.find(std::string("## ") + c.number), std::string::npos) << c.program << r.output;
    if (c.context) {
      EXPECT_NE(r.output.find(c.context), std::string::npos) << c.program << r.output;
    }
  }
}

}  // namespace
