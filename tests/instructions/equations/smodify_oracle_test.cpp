// SMODIFY on three equations with a general covariance read through
// reordering columns, in triangular and block form, checked against the
// transformation numpy derives from the covariance and the data.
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

// Five series over 40 entries from a fixed seed.
const char* kData =
    "rng = np.random.default_rng(11)\n"
    "d = rng.normal(0, 1, (40, 5)) + np.array([1.0, 2.0, 3.0, 4.0, 5.0])\n"
    "np.savetxt('d.csv', d, header='x,z,y1,y2,y3', comments='', delimiter=',', fmt='%.17g')\n";

// The errors u (entries 3..40) of the three input equations, in card
// order; the covariance seen through the cards' columns 3 1 2; then the new
// errors and covariance of the triangular form (D L^-1 u with D the
// factor's diagonal) and of the block form with m = 2 (u_i minus its
// regression on the first two errors).
const char* kOracle =
    "d = np.loadtxt('d.csv', skiprows=1, delimiter=',')\n"
    "x, z, y1, y2, y3 = d.T\n"
    "t = np.arange(2, 40)\n"
    "u = np.column_stack([y1[t] - (1.0 + 0.5*x[t] + 0.3*y1[t-1]),\n"
    "                     y2[t] - (2.0 - 0.4*x[t] + 0.2*y1[t-1] + 0.1*y2[t-1]),\n"
    "                     y3[t] - (0.5 + 0.7*z[t] + 0.25*y3[t-2])])\n"
    "S = np.array([[2.0, 0.6, -0.3], [0.6, 1.5, 0.4], [-0.3, 0.4, 1.2]])\n"
    "c = [2, 0, 1]\n"
    "Sp = S[np.ix_(c, c)]\n"
    "L = np.linalg.cholesky(Sp)\n"
    "T = np.diag(np.diag(L)) @ np.linalg.inv(L)\n"
    "tri = u @ T.T\n"
    "otri = np.diag(np.diag(L)**2)\n"
    "m = 2\n"
    "B = np.eye(3)\n"
    "B[m:, :m] = -np.linalg.solve(Sp[:m, :m], Sp[:m, m:]).T\n"
    "blk = u @ B.T\n"
    "oblk = np.zeros((3, 3)); oblk[:m, :m] = Sp[:m, :m]\n"
    "oblk[m:, m:] = Sp[m:, m:] - Sp[m:, :m] @ np.linalg.solve(Sp[:m, :m], Sp[:m, m:])\n"
    "low = lambda o: [o[i, j] for i in range(3) for j in range(i + 1)]\n"
    "out = list(tri.flatten()) + list(blk.flatten()) + low(otri) + low(oblk)\n"
    "print(' '.join(repr(v) for v in out))\n";

const char* kProgram =
    "ALLOCATE 40\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 40 x z y1 y2 y3\n"
    "EQUATION(COEFFS=||1.0,0.5,0.3||) e1 y1\n"
    "# CONSTANT x y1{1}\n"
    "EQUATION(COEFFS=||2.0,-0.4,0.2,0.1||) e2 y2\n"
    "# CONSTANT x y1{1} y2{1}\n"
    "EQUATION(COEFFS=||0.5,0.7,0.25||) e3 y3\n"
    "# CONSTANT z y3{2}\n"
    "DECLARE SYMMETRIC s(3,3) otri oblk\n"
    "COMPUTE s(1,1) = 2.0, s(2,1) = 0.6, s(2,2) = 1.5, s(3,1) = -0.3, s(3,2) = 0.4, s(3,3) = 1.2\n"
    "DECLARE EQUATION t1 t2 t3 b1 b2 b3\n"
    "SMODIFY(CVO=otri) 3 s\n"
    "# e1 t1 3\n"
    "# e2 t2 1\n"
    "# e3 t3 2\n"
    "SMODIFY(BLO=2,CVO=oblk) 3 s\n"
    "# e1 b1 3\n"
    "# e2 b2 1\n"
    "# e3 b3 2\n"
    "DO i = 3,40\n"
    "  DISPLAY \"tri\" *.################ y1(i)-%EQNPRJ(t1,i) y2(i)-%EQNPRJ(t2,i) y3(i)-%EQNPRJ(t3,i)\n"
    "END DO\n"
    "DO i = 3,40\n"
    "  DISPLAY \"blk\" *.################ y1(i)-%EQNPRJ(b1,i) y2(i)-%EQNPRJ(b2,i) y3(i)-%EQNPRJ(b3,i)\n"
    "END DO\n"
    "DISPLAY \"otri\" *.################ otri(1,1) otri(2,1) otri(2,2) otri(3,1) otri(3,2) otri(3,3)\n"
    "DISPLAY \"oblk\" *.################ oblk(1,1) oblk(2,1) oblk(2,2) oblk(3,1) oblk(3,2) oblk(3,3)\n"
    "DISPLAY \"vtri\" *.################ %EQNVARIANCE(t1) %EQNVARIANCE(t2) %EQNVARIANCE(t3)\n"
    "DISPLAY \"vblk\" *.################ %EQNVARIANCE(b1) %EQNVARIANCE(b2) %EQNVARIANCE(b3)\n";

TEST(SmodifyOracle, TriangularAndBlockFormsThroughReorderedColumns) {
  ProgramFolder folder;
  PythonInFolder(folder, kData);
  const std::vector<double> want = PythonInFolder(folder, kOracle);
  const std::size_t rows = 38 * 3;
  ASSERT_EQ(want.size(), 2 * rows + 12);
  const ProgramResult r = folder.Run(kProgram);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  const auto part = [&](std::size_t from, std::size_t n) {
    return std::vector<double>(want.begin() + static_cast<long>(from), want.begin() + static_cast<long>(from + n));
  };
  ExpectAllNear(TaggedNumbers(r.output, "tri"), part(0, rows), 1e-12, 1e-12, "triangular errors");
  ExpectAllNear(TaggedNumbers(r.output, "blk"), part(rows, rows), 1e-12, 1e-12, "block errors");
  const std::vector<double> otri = part(2 * rows, 6), oblk = part(2 * rows + 6, 6);
  ExpectAllNear(TaggedNumbers(r.output, "otri"), otri, 1e-13, 1e-13, "triangular covariance");
  ExpectAllNear(TaggedNumbers(r.output, "oblk"), oblk, 1e-13, 1e-13, "block covariance");
  ExpectAllNear(TaggedNumbers(r.output, "vtri"), {otri[0], otri[2], otri[5]}, 1e-13, 1e-13, "triangular variances");
  ExpectAllNear(TaggedNumbers(r.output, "vblk"), {oblk[0], oblk[2], oblk[5]}, 1e-13, 1e-13, "block variances");
}

}  // namespace
