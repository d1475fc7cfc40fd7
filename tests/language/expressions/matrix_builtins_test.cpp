// %SEQ, %COV, %CORR, %ANNUITY and %PAYMENT against closed forms and numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "core/text/na_value.h"
#include "language/expressions/matrix_ops_builtins.h"
#include "tests/language/values/container_fixture.h"
#include "tests/support/oracle.h"

namespace {

// Calls the matrix builtins by opcode on operand cells built by hand. Real and Vector make the
// cells, and Call passes them as one array to CallMatrixBuiltin, which leaves its result in the
// first of them. The tests then read that cell as a number or as a matrix.
constexpr int kAnnuity = 103, kPayment = 104, kCov = 275, kCorr = 276, kSeq = 358;

ValueCell Real(double x) {
  ValueCell c{};
  c.typeId = 2;
  c.value.real = x;
  return c;
}

class MatrixBuiltinsTest : public ContainerTest {
 protected:
  ValueCell Vector(const std::vector<double>& v) {
    MATRIX* m = Temp(14);
    auto* x = static_cast<double*>(m->Dimension(static_cast<int>(v.size()), 1));
    std::copy(v.begin(), v.end(), x);
    ValueCell c{};
    c.typeId = 14;
    c.value.object = m;
    return c;
  }
  // Takes the cells by value, so the caller's operands keep their contents when the builtin writes
  // its result over args[0]. The list must hold at least one cell.
  ValueCell Call(int code, std::vector<ValueCell> args) {
    EXPECT_TRUE(CallMatrixBuiltin(code, args.data()));
    return args[0];
  }
};

TEST_F(MatrixBuiltinsTest, SequencesStepTowardTheirEnd) {
  struct Case {
    int from, to;
    std::vector<int> want;
  };
  // The step is -1 when the end lies below the start: 5 to 2 gives 5 - 2 + 1 = 4 rows. Equal ends
  // give one row, not none.
  for (const Case& c : {Case{5, 2, {5, 4, 3, 2}}, Case{3, 3, {3}}, Case{-1, 2, {-1, 0, 1, 2}}}) {
    ValueCell a{}, b{};
    a.typeId = b.typeId = 1;
    a.value.integer = c.from;
    b.value.integer = c.to;
    const ValueCell r = Call(kSeq, {a, b});
    auto* m = static_cast<MATRIX*>(r.value.object);
    ASSERT_EQ(m->Rows(), static_cast<int>(c.want.size()));
    // INTEGER bounds give a matrix of 32-bit integers, so the data must not be read as double
    // here.
    const auto* x = static_cast<const std::int32_t*>(m->Data());
    EXPECT_EQ(std::vector<int>(x, x + m->Rows()), c.want) << c.from << " " << c.to;
  }
}

TEST_F(MatrixBuiltinsTest, MomentsAgreeWithNumpy) {
  const std::vector<double> x = {1.5, 2.0, -0.5, 4.0, 3.25}, y = {2.0, 1.0, 0.5, 5.5, 2.0};
  // The divisor is n, not n - 1, which is why numpy is called with bias=True: the mean product
  // 6.65 less 2.05 * 2.2 gives 2.14.
  const double cov = Call(kCov, {Vector(x), Vector(y)}).value.real;
  const double corr = Call(kCorr, {Vector(x), Vector(y)}).value.real;
  if (testsupport::PythonHas({"numpy"})) {
    const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
        "import numpy as np\n"
        "x = np.array([1.5, 2.0, -0.5, 4.0, 3.25]); y = np.array([2.0, 1.0, 0.5, 5.5, 2.0])\n"
        "print(repr(np.cov(x, y, bias=True)[0, 1]), repr(np.corrcoef(x, y)[0, 1]))\n"));
    ASSERT_EQ(want.size(), 2u);
    EXPECT_NEAR(cov, want[0], 1e-14);
    EXPECT_NEAR(corr, want[1], 1e-14);
  }
  // Constant vectors: no covariance, no correlation.
  EXPECT_NEAR(Call(kCov, {Vector({2, 2, 2}), Vector({1, 1, 1})}).value.real, 0.0, 1e-15);
  EXPECT_TRUE(IsNA(Call(kCorr, {Vector({2, 2, 2}), Vector({1, 1, 1})}).value.real));
  // Vectors of 2 and 3 elements cannot be paired, which raises 602.
  EXPECT_EQ(RaisedNumber([&] { Call(kCov, {Vector({1, 2}), Vector({1, 2, 3})}); }), 602);
}

TEST_F(MatrixBuiltinsTest, AnnuitiesAndPaymentsFollowThePresentValueFactor) {
  // Two periods at 10 percent: (1 - 1/1.21) / 0.1, about 1.7355.
  const double f = (1 - std::pow(1.1, -2)) / 0.1;
  struct Case {
    int code;
    double amount, rate, periods, want;  // NA: missing
  };
  // With -2 periods the expected value is +2.1, the negative of (1 - 1.21) / 0.1. A zero rate
  // expects NA, not the limit 2, and a missing amount stays missing.
  const Case cases[] = {
      {kAnnuity, 1, 0.1, 2, f},       {kAnnuity, 100, 0.1, 2, 100 * f}, {kAnnuity, 1, 0.1, -2, -(1 - std::pow(1.1, 2)) / 0.1},
      {kPayment, 100, 0.1, 2, 100 / f}, {kAnnuity, 1, 0.0, 2, NAValue},   {kPayment, NAValue, 0.1, 2, NAValue},
  };
  for (const Case& c : cases) {
    const double got = Call(c.code, {Real(c.amount), Real(c.rate), Real(c.periods)}).value.real;
    if (IsNA(c.want)) {
      EXPECT_TRUE(IsNA(got)) << c.code;
    } else {
      // The tolerance grows with the expected value, as the rows range from about 1.7 to 174.
      EXPECT_NEAR(got, c.want, 1e-13 * std::fabs(c.want)) << c.code << " " << c.periods;
    }
  }
  // An opcode that is no matrix builtin returns false before the arguments are touched, so null is
  // allowed here.
  EXPECT_FALSE(CallMatrixBuiltin(1, nullptr));
}

}  // namespace
