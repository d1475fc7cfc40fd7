// Scalar operators of the evaluator on hand-built blocks: INTEGER
// wrapping and truncation, REAL with NA, COMPLEX, and the structural
// opcodes around them.
#include <climits>
#include <cmath>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "tests/language/expressions/evaluator_fixture.h"

namespace {

// Runs short opcode blocks built with BlockBuilder and checks the one value cell that Run hands
// back, by its type id and its value. Operators are mostly driven from case tables that push two
// operands and then one opcode, with RealEvaluatorTest adding a comparison that understands NA.
// The later tests look beyond the result: at the current entry, at the value stack after a failed
// run, and at the temporary memory level. Failures that stop an evaluation are read through
// RaisedNumber, while warnings let Run return and are read through LastMessageNumber.
struct IntegerCase {
  int opcode;
  std::int32_t a, b, want;
};

TEST_F(EvaluatorTest, IntegerOperatorsWrapAndTruncate) {
  // Division truncates toward zero, so -7 / 2 is -3 and not the floor, -4. A negative power
  // truncates as well: 2^-1 is 0.5 and gives 0. The logical operators work on truth values, not
  // bits: 3 xor 5 is 0 because both are nonzero, where a bitwise xor would give 6. INT_MIN / -1
  // needs care in the evaluator, since the quotient does not fit and plain C++ division is
  // undefined there.
  const IntegerCase cases[] = {
      {op::kAddInteger, INT_MAX, 1, INT_MIN},
      {op::kSubInteger, INT_MIN, 1, INT_MAX},
      {op::kMulInteger, 65536, 65536, 0},
      {op::kMulInteger, 46341, 46341, -2147479015},  // 2147488281 - 2^32
      {op::kDivInteger, 7, 2, 3},
      {op::kDivInteger, -7, 2, -3},
      {op::kDivInteger, INT_MIN, -1, INT_MIN},
      {op::kPowInteger, -2, 3, -8},
      {op::kPowInteger, 2, -1, 0},
      {op::kPowInteger, 3, 19, 1162261467},
      {op::kPowInteger, 10, 9, 1000000000},
      {op::kEqInteger, 4, 4, 1},
      {op::kNeInteger, 4, 4, 0},
      {op::kGeInteger, 3, 4, 0},
      {op::kGtInteger, 5, 4, 1},
      {op::kLeInteger, 4, 4, 1},
      {op::kLtInteger, 4, 4, 0},
      {op::kAndInteger, 2, 0, 0},
      {op::kAndInteger, 2, -1, 1},
      {op::kOrInteger, 0, 7, 1},
      {op::kXorInteger, 3, 5, 0},
      {op::kXorInteger, 0, 5, 1},
  };
  for (const IntegerCase& c : cases) {
    const ValueCell r = Run(BlockBuilder().Integer(c.a).Integer(c.b).Op(c.opcode));
    // Comparisons and logic also leave an INTEGER cell, holding 0 or 1.
    EXPECT_EQ(r.typeId, typeid_::kInteger) << c.opcode;
    EXPECT_EQ(r.value.integer, c.want) << c.opcode << " " << c.a << " " << c.b;
  }
  // INT_MIN has no positive counterpart in 32 bits, so its negation wraps back to itself.
  EXPECT_EQ(Run(BlockBuilder().Integer(INT_MIN).Op(op::kNegInteger)).value.integer, INT_MIN);
  EXPECT_EQ(Run(BlockBuilder().Integer(0).Op(op::kNotInteger)).value.integer, 1);
}

// A zero divisor is a warning and not an error: Run still returns a cell, and the message number
// is read afterwards.
TEST_F(EvaluatorTest, IntegerDivisionByZeroWarnsAndGivesZero) {
  const ValueCell r = Run(BlockBuilder().Integer(7).Integer(0).Op(op::kDivInteger));
  EXPECT_EQ(r.typeId, typeid_::kInteger);
  EXPECT_EQ(r.value.integer, 0);
  EXPECT_EQ(LastMessageNumber(), 1511);
}

// The same power without the widening opcode gives 0 in the integer table. Followed by
// kIntegerToReal it must give 0.5, so the fraction may not be lost before the next opcode is
// known.
TEST_F(EvaluatorTest, IntegerPowerBeforeWideningStaysReal) {
  const ValueCell r = Run(BlockBuilder().Integer(2).Integer(-1).Op(op::kPowInteger).Op(op::kIntegerToReal));
  EXPECT_EQ(r.typeId, typeid_::kReal);
  EXPECT_EQ(r.value.real, 0.5);
}

struct RealCase {
  int opcode;
  double a, b, want;  // want NA: the result must be NA
};

class RealEvaluatorTest : public EvaluatorTest {
 protected:
  // The result to within rounding of the last bit, or NA where NA is wanted.
  void ExpectReal(const RealCase& c) {
    const ValueCell r = Run(BlockBuilder().Real(c.a).Real(c.b).Op(c.opcode));
    EXPECT_EQ(r.typeId, typeid_::kReal);
    // NA is recognised with IsNA, so a wanted NA takes its own path instead of a numeric
    // comparison.
    if (IsNA(c.want)) {
      EXPECT_TRUE(IsNA(r.value.real)) << c.opcode << " " << c.a << " " << c.b;
    } else {
      // EXPECT_DOUBLE_EQ allows four units in the last place, which leaves room for results such
      // as 2^0.5 against std::sqrt(2.0).
      EXPECT_DOUBLE_EQ(r.value.real, c.want) << c.opcode << " " << c.a << " " << c.b;
    }
  }
};

TEST_F(RealEvaluatorTest, RealOperatorsCarryNA) {
  const double na = NAValue;
  // NA wins even where the other operand might seem to settle the result: NA * 0 and NA^0 are both
  // NA, although the C library's pow gives 1 for a NaN raised to 0. Division by zero gives NA, not
  // infinity.
  const RealCase cases[] = {
      {op::kAddReal, 1.25, 2.5, 3.75},       {op::kAddReal, na, 2.5, na},
      {op::kSubReal, 1.0, na, na},           {op::kMulReal, -1.5, 4.0, -6.0},
      {op::kMulReal, na, 0.0, na},           {op::kDivReal, 7.0, 2.0, 3.5},
      {op::kDivReal, 7.0, 0.0, na},          {op::kDivReal, na, 2.0, na},
      {op::kPowReal, 2.0, 0.5, std::sqrt(2.0)}, {op::kPowReal, na, 0.0, na},
      {op::kPowReal, 2.0, 10.0, 1024.0},
  };
  for (const RealCase& c : cases) ExpectReal(c);
  EXPECT_TRUE(IsNA(Run(BlockBuilder().Real(na).Op(op::kNegReal)).value.real));
  EXPECT_EQ(Run(BlockBuilder().Real(2.5).Op(op::kNegReal)).value.real, -2.5);
  // The sign bit is tested because -0.0 == 0.0 holds, so an equality check could not tell them
  // apart. Negating by computing 0 - x would give +0.0 and fail here.
  EXPECT_TRUE(std::signbit(Run(BlockBuilder().Real(0.0).Op(op::kNegReal)).value.real));
}

// The table of REAL comparisons and logic with NA, row by row: neither
// side NA, one side NA (left and right), both NA.
TEST_F(RealEvaluatorTest, RealComparisonsAndLogicFollowTheNATable) {
  const double na = NAValue;
  // Equality treats NA as a value of its own, so it answers 0 or 1 in every row. The ordered
  // comparisons give NA when one side is NA; with both NA, >= and <= give 1 but > and < give NA.
  // Logic is not symmetric between the operators: a 0 settles kAndReal against NA, yet a 1 does
  // not settle kOrReal, where 1 or NA stays NA.
  const RealCase cases[] = {
      {op::kEqReal, 2, 2, 1},   {op::kEqReal, na, 2, 0},  {op::kEqReal, 2, na, 0},  {op::kEqReal, na, na, 1},
      {op::kNeReal, 2, 3, 1},   {op::kNeReal, na, 2, 1},  {op::kNeReal, 2, na, 1},  {op::kNeReal, na, na, 0},
      {op::kGeReal, 2, 3, 0},   {op::kGeReal, na, 2, na}, {op::kGeReal, 2, na, na}, {op::kGeReal, na, na, 1},
      {op::kLeReal, 2, 3, 1},   {op::kLeReal, na, 2, na}, {op::kLeReal, 2, na, na}, {op::kLeReal, na, na, 1},
      {op::kGtReal, 3, 2, 1},   {op::kGtReal, na, 2, na}, {op::kGtReal, 2, na, na}, {op::kGtReal, na, na, na},
      {op::kLtReal, 3, 2, 0},   {op::kLtReal, na, 2, na}, {op::kLtReal, 2, na, na}, {op::kLtReal, na, na, na},
      {op::kAndReal, 1, 2, 1},  {op::kAndReal, 0, na, 0}, {op::kAndReal, na, 0, 0}, {op::kAndReal, 1, na, na},
      {op::kAndReal, na, na, na},
      {op::kOrReal, 0, 2, 1},   {op::kOrReal, 1, na, na}, {op::kOrReal, na, 0, na}, {op::kOrReal, na, na, na},
      {op::kXorReal, 1, 2, 0},  {op::kXorReal, 0, 2, 1},  {op::kXorReal, na, 1, na}, {op::kXorReal, na, na, na},
  };
  for (const RealCase& c : cases) ExpectReal(c);
  EXPECT_EQ(Run(BlockBuilder().Real(0).Op(op::kNotReal)).value.real, 1.0);
  // Any nonzero number counts as true, negative ones included, so the negation of -3 is 0.
  EXPECT_EQ(Run(BlockBuilder().Real(-3).Op(op::kNotReal)).value.real, 0.0);
  EXPECT_TRUE(IsNA(Run(BlockBuilder().Real(na).Op(op::kNotReal)).value.real));
}

TEST_F(EvaluatorTest, ComplexArithmetic) {
  double a[2] = {1, 2}, b[2] = {3, 4}, zero[2] = {0, 0}, i[2] = {0, 1};
  struct Case {
    double* x;
    double* y;
    int opcode;
    double re, im;
  } cases[] = {
      {a, b, op::kAddComplex, 4, 6},
      {a, b, op::kSubComplex, -2, -2},
      {a, b, op::kMulComplex, -5, 10},           // (1+2i)(3+4i)
      {a, b, op::kDivComplex, 11.0 / 25, 2.0 / 25},  // (1+2i)(3-4i)/25
      {a, zero, op::kDivComplex, 0, 0},
      {i, i, op::kPowComplex, std::exp(-M_PI / 2), 0},  // i^i = e^(-pi/2)
  };
  for (const Case& c : cases) {
    const ValueCell r = Run(BlockBuilder().Complex(c.x).Complex(c.y).Op(c.opcode));
    EXPECT_EQ(r.typeId, typeid_::kComplex);
    // The tolerance is absolute because i^i should have an imaginary part of 0, and a tolerance
    // relative to 0 would leave no room for rounding residue.
    EXPECT_NEAR(r.value.complex[0], c.re, 1e-15) << c.opcode;
    EXPECT_NEAR(r.value.complex[1], c.im, 1e-15) << c.opcode;
  }
  // The REAL factor is pushed first and the COMPLEX one second, and both parts are scaled: 2(1+2i)
  // = 2+4i.
  const ValueCell scaled = Run(BlockBuilder().Real(2).Complex(a).Op(op::kMulRealComplex));
  EXPECT_EQ(scaled.value.complex[0], 2);
  EXPECT_EQ(scaled.value.complex[1], 4);
  const ValueCell negated = Run(BlockBuilder().Complex(a).Op(op::kNegComplex));
  EXPECT_EQ(negated.value.complex[1], -2);
  // Complex comparisons answer in the integer member of the cell, not in a complex one.
  EXPECT_EQ(Run(BlockBuilder().Complex(a).Complex(a).Op(op::kEqComplex)).value.integer, 1);
  EXPECT_EQ(Run(BlockBuilder().Complex(a).Complex(b).Op(op::kNeComplex)).value.integer, 1);
  const ValueCell widened = Run(BlockBuilder().Integer(3).Op(op::kIntegerToComplex));
  EXPECT_EQ(widened.typeId, typeid_::kComplex);
  EXPECT_EQ(widened.value.complex[0], 3);
  EXPECT_EQ(widened.value.complex[1], 0);
}

// Each block isolates one effect on the stack, so the expected number shows which cells survived.
// For kDuplicateUnder the stack goes from 4 9 to 4 4 9, the pop removes the 9, and the addition of
// the two remaining cells gives 8.
TEST_F(EvaluatorTest, StructuralOpcodes) {
  // Codes above the last opcode and the no-op codes leave the stack alone.
  EXPECT_EQ(Run(BlockBuilder().Integer(5).Op(700).Op(op::kNothing).Op(op::kNoop23)).value.integer, 5);
  // A block that leaves nothing gives no value.
  EXPECT_EQ(Run(BlockBuilder()).typeId, 0);
  // 2 drops everything pushed so far; 9 keeps the first cell with a type.
  EXPECT_EQ(Run(BlockBuilder().Integer(1).Integer(2).Op(op::kDropAll).Integer(3)).value.integer, 3);
  // The type id after kKeepFirst is its operand, appended with Op because it is just one more word
  // in the block. The first INTEGER cell pushed is the 4, so the 2 and the 3 are dropped.
  const ValueCell kept = Run(BlockBuilder().Integer(4).Integer(2).Integer(3).Op(op::kKeepFirst).Op(typeid_::kInteger));
  EXPECT_EQ(kept.value.integer, 4);
  // 18 copies the cell under the top below it; 17 pops.
  EXPECT_EQ(Run(BlockBuilder().Integer(4).Integer(9).Op(op::kDuplicateUnder).Op(op::kPop).Op(op::kAddInteger))
                .value.integer,
            8);
  // % (29 with n) keeps the last argument only.
  EXPECT_EQ(Run(BlockBuilder().Integer(1).Integer(2).Integer(3).Op(op::kBuiltinLastOf).Op(2)).value.integer, 3);
  // The current entry and a lag taken from it.
  Evaluator().entry = 10;
  EXPECT_EQ(Run(BlockBuilder().Op(op::kPushEntry)).value.integer, 10);
  // The lag is taken from the stack and subtracted from the current entry: 10 - 3 = 7.
  EXPECT_EQ(Run(BlockBuilder().Integer(3).Op(op::kLagEntry)).value.integer, 7);
  // The entry was set by hand above, so it is put back to 0 and the 10 does not stay behind.
  Evaluator().entry = 0;
}

TEST_F(EvaluatorTest, TheValueStackIsBounded) {
  BlockBuilder deep;
  // The bound is inclusive on purpose: it pushes kCells + 1 values, one more than the stack holds.
  for (int i = 0; i <= ValueStack::kCells; ++i) deep.Integer(i);
  EXPECT_EQ(RaisedNumber([&] { Run(deep); }), 1564);
  // The stack is as it was before the failed evaluation.
  EXPECT_TRUE(TheValueStack().Empty());
}

// Unlike code 700 above, which is skipped, this opcode stops the evaluation with message 1543.
TEST_F(EvaluatorTest, OperationsOnValuesNotHeldYetAreRefused) {
  EXPECT_EQ(RaisedNumber([&] { Run(BlockBuilder().Real(1).Real(2).Op(op::kAddParmset)); }), 1543);
}

TEST_F(EvaluatorTest, AFlaggedBlockRunsInItsOwnTemporaryLevel) {
  // Pushing and popping a level at once tells which number the next level gets. After the run a
  // second push must return the same number; a level left open by the block would shift it. Each
  // push here has its own pop, so the test leaves the level as it found it.
  const int before = MemPushTemp();
  MemPopTemp();
  Run(BlockBuilder().Integer(1).Words(ExpressionBlock::kOpensTemporaryLevel));
  EXPECT_EQ(MemPushTemp(), before);
  MemPopTemp();
}

}  // namespace
