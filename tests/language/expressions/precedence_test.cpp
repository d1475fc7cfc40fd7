// Precedence and associativity, read back from the compiled code: values
// computed from the postfix code are compared with Python's own reading
// of the same arithmetic, and the structure of the operators Python lacks
// is compared with postfix orders worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "tests/language/expressions/expression_fixture.h"
#include "tests/support/oracle.h"

namespace {

class PrecedenceTest : public ExpressionTest {
 protected:
  // Runs INTEGER and REAL arithmetic, comparisons and logic of the last
  // block on a stack of doubles.
  double Run() const {
    std::vector<double> s;
    std::istringstream in(Postfix());
    std::string item;
    auto pop = [&] {
      const double v = s.back();
      s.pop_back();
      return v;
    };
    while (in >> item) {
      if (std::isdigit(static_cast<unsigned char>(item[0])) || (item[0] == '-' && item.size() > 1 && std::isdigit(static_cast<unsigned char>(item[1])))) {
        s.push_back(std::stod(item));
        continue;
      }
      if (item == "i>r") continue;
      if (item == "negi" || item == "negr") {
        s.back() = -s.back();
        continue;
      }
      if (item == "not" || item == "#562") {
        s.back() = s.back() == 0;
        continue;
      }
      const double b = pop(), a = pop();
      double r = 0;
      if (item == "+i" || item == "+r") r = a + b;
      else if (item == "-i" || item == "-r") r = a - b;
      else if (item == "*i" || item == "*r") r = a * b;
      else if (item == "^i" || item == "^r") r = std::pow(a, b);
      else if (item == "==i" || item == "#533") r = a == b;
      else if (item == ">i" || item == "#546") r = a > b;
      else if (item == "#557" || item == "#556") r = a < b;
      else if (item == "and" || item == "#560") r = a != 0 && b != 0;
      else if (item == "or" || item == "#564") r = a != 0 || b != 0;
      else if (item == "#565" || item == "#566") r = (a != 0) != (b != 0);
      else ADD_FAILURE() << "no rule for " << item;
      s.push_back(r);
    }
    EXPECT_EQ(s.size(), 1u);
    return s.empty() ? NAN : s.back();
  }
};

TEST_F(PrecedenceTest, ArithmeticAndLogicAgreeWithPython) {
  struct Case {
    const char* ours;
    const char* python;
  };
  const Case cases[] = {
      {"-2^2", "-2**2"},
      {"2^3^2", "2**3**2"},
      {"2.0^-2", "2.0**-2"},
      {"2**3**2", "2**3**2"},
      {"-2.5^2*3", "-(2.5**2)*3"},
      {"2*3^2", "2*3**2"},
      {"10-4-3", "10-4-3"},
      {"2+3*4-6", "2+3*4-6"},
      {"(2+3)*4", "(2+3)*4"},
      {"-3 - -2", "-3 - -2"},
      {"1+2 == 3 .AND. 2 > 1", "(1+2 == 3) and (2 > 1)"},
      {"1 .OR. 0 .AND. 0", "1 or (0 and 0)"},
      {".NOT. 0 .AND. 0", "(not 0) and 0"},
      {".NOT. 1 == 2", "not (1 == 2)"},
      {"! 2 > 1 .OR. 0", "(not (2 > 1)) or 0"},
      {"3 - 2 > 0 .XOR. 1", "(3 - 2 > 0) != (1 != 0)"},
      {"1.5 < 2 .AND. 4 > 3.5", "1.5 < 2 and 4 > 3.5"},
  };
  std::string script = "import sys\nfor line in sys.stdin:\n    print(float(eval(line)))\n";
  std::string input;
  for (const Case& c : cases) input += std::string(c.python) + "\n";
  const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(script, input));
  ASSERT_EQ(expected.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_EQ(Compile(cases[i].ours), 0) << cases[i].ours;
    EXPECT_NEAR(Run(), expected[i], 1e-12 * (1 + std::fabs(expected[i]))) << cases[i].ours << " -> " << Postfix();
  }
}

TEST_F(PrecedenceTest, OperatorsBindInTheirOrder) {
  Variable("A", typeid_::kRectangularReal);
  Variable("B", typeid_::kRectangularReal);
  Variable("C", typeid_::kRectangularReal);
  Variable("I", typeid_::kInteger);
  Variable("J", typeid_::kInteger);
  Variable("K", typeid_::kInteger);
  Variable("N", typeid_::kInteger);
  struct Case {
    const char* text;
    const char* postfix;
  };
  const Case cases[] = {
      // The date colon binds tighter than + and the panel //.
      {"1990:1+5", "1990 1 date2 5 +i"},
      {"1990:1:15", "1990 1 15 date3"},
      {"3//1990:2", "3 1990 2 date2 panel"},
      {"I//J//K", "&I load &J load &K load panel panel"},
      // Joins come after every arithmetic operator.
      {"A ~ B + C", "&A chk &B chk &C chk +m ~"},
      {"A + B ~ C", "&A chk &B chk +m &C chk ~"},
      // Assignments are right-associative and take one operand as target.
      {"I = J = 1", "&I &J 1 =i =i"},
      {"I + J = K", "&I load &J &K load =i +i"},
      {"I += J = 2", "&I &J 2 =i +=i"},
      // A prefix operator after a cast belongs to the cast's operand.
      {"[REAL] -N", "&N load negi i>r"},
      {"[REAL] .NOT. N", "&N load not i>r"},
      {"-[REAL] N", "&N load i>r negr"},
      // Comma-joined parts: only the last value stays.
      {"I = 1, J = 2", "&I 1 =i drop &J 2 =i"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Compile(c.text), 0) << c.text;
    EXPECT_EQ(Postfix(), c.postfix) << c.text;
  }
}

}  // namespace
