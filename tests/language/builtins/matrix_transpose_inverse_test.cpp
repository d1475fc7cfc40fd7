// TR and INV against hand-worked values and numpy.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "core/messages/errors.h"
#include "language/builtins/builtin_calls.h"
#include "language/expressions/operand_view.h"
#include "language/values/type_table.h"
#include "tests/language/builtins/array_fixture.h"
#include "tests/support/oracle.h"

namespace {

// Runs the transpose and inverse builtins on small matrices written out by rows and checks values,
// result types and error numbers. Array from the base fixture builds the argument, Call runs the
// builtin on a two-cell stack, and Full gives the result back as rows for comparison. Expected
// values are worked by hand except in one test, which gets them from numpy and is skipped without
// it.
constexpr int kInverse = 184, kTranspose = 185;

class TransposeInverseTest : public ArrayTest {
 protected:
  // Cell 0 is left empty; the argument goes in at cell 1 and the result replaces it there. The
  // returned 1 is the new top of that stack.
  ValueCell Call(int code, ValueCell a) {
    ValueCell cells[2] = {{}, a};
    EXPECT_EQ(CallBuiltin(code, cells, 1), 1);
    return cells[1];
  }
};

TEST_F(TransposeInverseTest, TransposesSwapRowsAndColumns) {
  struct Case {
    const char* what;
    int type;
    Rows in, want;
    int kind;
  };
  // kind is the expected form of the result. A vector and a packed lower triangle both turn into
  // kind 2, like a rectangular matrix, while a symmetric one keeps kind 3.
  const Case cases[] = {
      {"rectangular", kRectangularReal, {{1, 2, 3}, {4, 5, 6}}, {{1, 4}, {2, 5}, {3, 6}}, 2},
      {"vector to a row", kVectorReal, {{7}, {8}, {9}}, {{7, 8, 9}}, 2},
      {"symmetric unchanged", kSymmetricReal, {{1, 2}, {2, 3}}, {{1, 2}, {2, 3}}, 3},
      {"packed lower to upper", PackedReal(), {{1, 0}, {2, 3}}, {{1, 2}, {0, 3}}, 2},
  };
  for (const Case& c : cases) {
    const ValueCell r = Call(kTranspose, Array(c.type, c.in));
    EXPECT_EQ(KindOf(r), c.kind) << c.what;
    // Transposing only moves elements, so the values must match exactly.
    ExpectNear(Full(r), c.want, 0.0, c.what);
  }
}

TEST_F(TransposeInverseTest, InversesOfSmallMatricesWorkedByHand) {
  struct Case {
    const char* what;
    int type;
    Rows in, want;
  };
  // det 10; det 8; a lower-triangular inverse stays lower-triangular.
  const Case cases[] = {
      {"rectangular", kRectangularReal, {{4, 7}, {2, 6}}, {{0.6, -0.7}, {-0.2, 0.4}}},
      {"symmetric", kSymmetricReal, {{4, 2}, {2, 3}}, {{0.375, -0.25}, {-0.25, 0.5}}},
      {"packed", PackedReal(), {{2, 0}, {4, 8}}, {{0.5, 0}, {-0.25, 0.125}}},
      {"1 x 1 vector", kVectorReal, {{4}}, {{0.25}}},
  };
  // In the packed case the diagonal gives 1/2 and 1/8, and the corner is -4 / (2 * 8) = -0.25. The
  // type check makes sure an inverse keeps the type of its argument.
  for (const Case& c : cases) {
    const ValueCell r = Call(kInverse, Array(c.type, c.in));
    EXPECT_EQ(r.typeId, c.type) << c.what;
    ExpectNear(Full(r), c.want, 1e-15, c.what);
  }
}

TEST_F(TransposeInverseTest, InversesAgreeWithNumpy) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  // Both matrices are written out again in the Python text below, so a change to one copy must be
  // made to the other.
  const Rows a = {{2.5, -1.0, 0.5, 3.0}, {1.0, 4.0, -2.0, 0.25}, {0.0, 1.5, 3.5, -1.0}, {2.0, 0.0, 1.0, 5.0}};
  const Rows s = {{6.0, 1.0, -2.0, 0.5}, {1.0, 5.0, 1.5, -1.0}, {-2.0, 1.5, 7.0, 2.0}, {0.5, -1.0, 2.0, 4.0}};
  std::ostringstream program;
  program << "import numpy as np\n"
          << "a = np.array([[2.5,-1.0,0.5,3.0],[1.0,4.0,-2.0,0.25],[0.0,1.5,3.5,-1.0],[2.0,0.0,1.0,5.0]])\n"
          << "s = np.array([[6.0,1.0,-2.0,0.5],[1.0,5.0,1.5,-1.0],[-2.0,1.5,7.0,2.0],[0.5,-1.0,2.0,4.0]])\n"
          << "print(' '.join(repr(x) for x in np.linalg.inv(a).ravel()))\n"
          << "print(' '.join(repr(x) for x in np.linalg.inv(s).ravel()))\n";
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(program.str()));
  // Two 4 x 4 inverses, 16 numbers for a and then 16 for s.
  ASSERT_EQ(want.size(), 32u);
  Rows wantA(4, std::vector<double>(4)), wantS(4, std::vector<double>(4));
  for (int k = 0; k < 16; ++k) {
    // ravel without an order goes by rows, so the quotient is the row and the remainder the
    // column: k = 6 is row 1, column 2.
    wantA[k / 4][k % 4] = want[k];
    wantS[k / 4][k % 4] = want[16 + k];
  }
  ExpectNear(Full(Call(kInverse, Array(kRectangularReal, a))), wantA, 1e-13, "rectangular");
  ExpectNear(Full(Call(kInverse, Array(kSymmetricReal, s))), wantS, 1e-13, "symmetric");
}

TEST_F(TransposeInverseTest, SingularAndNonSquareArguments) {
  // Not square: 603; a singular RECTANGULAR stops with 614.
  EXPECT_EQ(RaisedNumber([&] { Call(kInverse, Array(kRectangularReal, {{1, 2, 3}, {4, 5, 6}})); }), 603);
  // The second row is twice the first, so the determinant is 4 - 4 = 0.
  EXPECT_EQ(RaisedNumber([&] { Call(kInverse, Array(kRectangularReal, {{1, 2}, {2, 4}})); }), 614);
  EXPECT_EQ(RaisedNumber([&] { Call(kInverse, Array(kVectorReal, {{1}, {2}})); }), 603);
  // A singular SYMMETRIC warns and keeps the generalised inverse: for
  // [[1,1],[1,1]] the deficient second pivot is dropped, leaving 1 at (1,1).
  const ValueCell r = Call(kInverse, Array(kSymmetricReal, {{1, 1}, {1, 1}}));
  EXPECT_EQ(LastMessageNumber(), 614);
  // After the first pivot of 1 the second is 1 - 1 * 1 = 0. Its row and column become zero and the
  // call still returns a matrix.
  ExpectNear(Full(r), {{1, 0}, {0, 0}}, 1e-15, "generalised");
}

}  // namespace
