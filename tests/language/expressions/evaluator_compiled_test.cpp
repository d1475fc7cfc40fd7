// Expressions compiled from text and evaluated: the compiler's typing and
// the evaluator's rules together.
#include <cmath>
#include <string>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "tests/language/expressions/evaluator_fixture.h"

namespace {

// Compiles expression text, runs it and checks the type of the result as well as its value. The
// arithmetic cases come from a table and do not depend on each other. The assignment test runs in
// order, because a variable is defined by its first assignment and read back by later expressions.
struct NumberCase {
  const char* text;
  int type;
  double want;  // NA: the result must be NA
};

TEST_F(EvaluatorTest, CompiledArithmetic) {
  const NumberCase cases[] = {
      {"7/2", typeid_::kInteger, 3},
      {"-7/2", typeid_::kInteger, -3},
      {"7/2.0", typeid_::kReal, 3.5},
      {"-2^2", typeid_::kInteger, -4},
      {"2^3^2", typeid_::kInteger, 512},
      {"(-2)^3", typeid_::kInteger, -8},
      {"2^0.5", typeid_::kReal, std::sqrt(2.0)},
      {"1+2*3-4", typeid_::kInteger, 3},
      {"7.0/0", typeid_::kReal, NAValue},
      {"7.0/0 == 7.0/0", typeid_::kReal, 1},
      {"2147483647+1", typeid_::kInteger, -2147483648.0},
  };
  for (const NumberCase& c : cases) {
    const ValueCell r = Compute(c.text);
    EXPECT_EQ(r.typeId, c.type) << c.text;
    // The cell's typeId tells which member of value to read. A double holds any 32-bit integer
    // exactly, so one comparison serves both types.
    const double got = r.typeId == typeid_::kInteger ? r.value.integer : r.value.real;
    if (IsNA(c.want)) {
      EXPECT_TRUE(IsNA(got)) << c.text;
    } else {
      EXPECT_DOUBLE_EQ(got, c.want) << c.text;
    }
  }
}

TEST_F(EvaluatorTest, CompiledAssignmentsDefineAndStore) {
  // Integer division by zero yields 0 with message 1511, so k + 1 is then 1.
  EXPECT_EQ(Compute("k = 7/0").value.integer, 0);
  EXPECT_EQ(LastMessageNumber(), 1511);
  EXPECT_EQ(Compute("k + 1").value.integer, 1);
  Compute("x = 2.5");
  EXPECT_EQ(Compute("x * 2").value.real, 5.0);
  Compute("s = \"ab  \" + \"cd\"");
  EXPECT_STREQ(Compute("s").value.string, "ab cd");
}

}  // namespace
