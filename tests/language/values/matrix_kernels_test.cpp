// The dense kernels against closed forms and numpy's inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "language/values/matrix_kernels.h"
#include "tests/support/oracle.h"

namespace {

TEST(MatrixKernelsTest, TransposesPacksAndUnpacks) {
  const double a[6] = {1, 2, 3, 4, 5, 6};  // 2 x 3 column-major
  double t[6];
  // The rows of a are 1 3 5 and 2 4 6. They become the columns of t, so t holds them one after the
  // other.
  TransposeCopy(a, t, 2, 3);
  EXPECT_EQ(std::vector<double>(t, t + 6), (std::vector<double>{1, 3, 5, 2, 4, 6}));
  double sq[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  TransposeSquareInPlace(sq, 3);
  EXPECT_EQ(std::vector<double>(sq, sq + 9), (std::vector<double>{1, 4, 7, 2, 5, 8, 3, 6, 9}));

  const double packed[6] = {1, 2, 3, 4, 5, 6};  // rows: 1 | 2 3 | 4 5 6
  double full[9];
  // Each packed value below the diagonal is written twice: the 5 at (3, 2) also goes to (2, 3).
  UnpackSymmetric(packed, full, 3);
  EXPECT_EQ(std::vector<double>(full, full + 9), (std::vector<double>{1, 2, 4, 2, 3, 5, 4, 5, 6}));

  // The 2 x 2 block at (1, 1) of a 3 x 3 with leading dimension 3.
  double back[3];
  // The block starts at full[1 * 3 + 1], which is 3, and its lower triangle by rows is 3, 5, 6.
  PackSymmetricBlock(full, back, 2, 3, 1);
  EXPECT_EQ(std::vector<double>(back, back + 3), (std::vector<double>{3, 5, 6}));
  double sum[6];
  // Each entry is added to its mirror image, so 2 + 4 gives 6 and a diagonal entry is doubled, 5 +
  // 5 = 10.
  PackSymmetricSum(sq, sum, 3);  // sq is now the transpose of 1..9 by columns
  EXPECT_EQ(std::vector<double>(sum, sum + 6), (std::vector<double>{2, 6, 10, 10, 14, 18}));

  double id[4] = {7, 7, 7, 7};
  SetIdentity(2, id);
  EXPECT_EQ(std::vector<double>(id, id + 4), (std::vector<double>{1, 0, 0, 1}));
}

TEST(MatrixKernelsTest, SweepingEveryPivotInvertsAndTwiceRestores) {
  const std::vector<double> a = {4, 1, 2, 0.5, 1, 3, 0.5, 0.25, 2, 0.5, 5, 1, 0.5, 0.25, 1, 2};
  std::vector<double> s = a;
  // One sweep on each pivot in turn leaves the inverse in s, in place. A return of 0 means the
  // pivot was usable.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(SweepPivot(s.data(), 4, k), 0);
  // The comparison is skipped where numpy is not installed; the checks after it run regardless.
  if (testsupport::PythonHas({"numpy"})) {
    std::ostringstream in;
    // The entries have few digits, so the stream's default precision passes them on exactly.
    for (double x : a) in << x << ' ';
    const std::vector<double> inverse = testsupport::ParseNumbers(testsupport::RunPython(
        "import sys, numpy as np\n"
        "a = np.array(sys.stdin.read().split(), float).reshape(4, 4, order='F')\n"
        "print(' '.join(repr(x) for x in np.linalg.inv(a).flatten(order='F')))\n",
        in.str()));
    ASSERT_EQ(inverse.size(), 16u);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(s[k], inverse[k], 1e-14) << k;
  }
  std::vector<double> twice = a;
  SweepPivot(twice.data(), 4, 2);
  // Sweeping the same pivot a second time undoes the first sweep, up to rounding.
  SweepPivot(twice.data(), 4, 2);
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(twice[k], a[k], 1e-15) << k;

  std::vector<double> tiny = {1e-20, 1, 1, 2};
  // A pivot of 1e-20 counts as singular: the call returns 1 and the pivot is set to exactly zero.
  EXPECT_EQ(SweepPivot(tiny.data(), 2, 0), 1);
  EXPECT_EQ(tiny[0], 0.0);
  EXPECT_EQ(SweepPivot(tiny.data(), 2, 2), 0);  // out of range: nothing
}

}  // namespace
