// Integer, real, complex, text and name functions run on value cells.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "core/precision/relative_precision.h"
#include "core/text/na_value.h"
#include "tests/language/builtins/builtin_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

class ScalarFunctions : public BuiltinTest {};

// %CLOCK(a, b) is a position that runs from 1 to b and starts again, also below zero: 5 in 4 gives
// 1, 4 gives 4, 0 gives 4 and -1 gives 3. It is never 0 except when b is 0.
TEST_F(ScalarFunctions, IntegerFunctions) {
  struct Case {
    const char* name;
    std::int32_t a, b, want;
  };
  // %BLOCK rounds up for positive numbers (5 / 4 gives 2) but divides the magnitude and drops the
  // rest for negative ones (-5 gives 1, -8 gives 2). %MOD keeps the sign of its first argument.
  // The INT_MIN and -1 rows matter because that quotient does not fit in 32 bits and a plain C++
  // division or remainder is undefined there: the quotient has to come back as INT_MIN and the
  // remainder as 0.
  const Case cases[] = {
      {"%CLOCK", 0, 4, 4},       {"%CLOCK", 5, 4, 1},        {"%CLOCK", 4, 4, 4},   {"%CLOCK", -1, 4, 3},
      {"%CLOCK", -4, 4, 4},      {"%CLOCK", 7, 0, 0},        {"%CLOCK", INT_MIN, 4, 4},
      {"%BLOCK", 5, 4, 2},       {"%BLOCK", 4, 4, 1},        {"%BLOCK", 0, 4, 0},   {"%BLOCK", -4, 4, 1},
      {"%BLOCK", -5, 4, 1},      {"%BLOCK", -8, 4, 2},       {"%BLOCK", 9, 0, 0},   {"%BLOCK", INT_MIN, -1, INT_MIN},
      {"%MOD", 7, 3, 1},         {"%MOD", -7, 3, -1},        {"%MOD", 7, -3, 1},    {"%MOD", 7, 0, 0},
      {"%MOD", INT_MIN, -1, 0},  {"%IDIV", 7, 2, 3},         {"%IDIV", -7, 2, -3},  {"%IDIV", INT_MIN, -1, INT_MIN},
      {"%IMAX", -3, 2, 2},       {"%IMIN", -3, 2, -3},
  };
  for (const Case& c : cases) {
    const ValueCell r = Call(BuiltinCodeNamed(c.name), {Int(c.a), Int(c.b)});
    EXPECT_EQ(r.typeId, typeid_::kInteger) << c.name;
    EXPECT_EQ(r.value.integer, c.want) << c.name << "(" << c.a << "," << c.b << ")";
  }
  EXPECT_EQ(Call(BuiltinCodeNamed("%IABS"), {Int(-5)}).value.integer, 5);
  // The magnitude of INT_MIN has no 32-bit value, so the argument comes back unchanged.
  EXPECT_EQ(Call(BuiltinCodeNamed("%IABS"), {Int(INT_MIN)}).value.integer, INT_MIN);
  EXPECT_EQ(Call(BuiltinCodeNamed("FLOAT"), {Int(-7)}).value.real, -7.0);
}

TEST_F(ScalarFunctions, IntegerDivisionByZeroWarnsAndGivesZero) {
  // Emptying the sink first makes sure that the message number read below comes from this call.
  // The division only warns, so there is still a result to check.
  sink.lines.clear();
  const ValueCell r = Call(BuiltinCodeNamed("%IDIV"), {Int(5), Int(0)});
  EXPECT_EQ(r.value.integer, 0);
  EXPECT_EQ(LastMessageNumber(), 1511);
}

// Where nth is 2 the name has an earlier table entry, and the second is the one run here on a real
// argument.
TEST_F(ScalarFunctions, RealFunctionsOfOneArgument) {
  struct Case {
    const char* name;
    int nth;
    double x, want, tolerance;
  };
  // %FRAC measures from the integer below, so -1.25 gives 0.75 and not -0.25. %PLUS and %MINUS
  // keep the positive or the negative part and give 0 otherwise. %VALID turns a missing value into
  // 0 instead of passing it on. For %OVCHECK 1e50 is still kept while 2e50 in either direction
  // becomes missing.
  const Case cases[] = {
      {"SIN", 2, kPi / 6, 0.5, 1e-15},       {"COS", 2, kPi / 3, 0.5, 1e-15},
      {"TAN", 2, kPi / 4, 1.0, 1e-15},       {"EXP", 1, 1.0, 2.718281828459045, 1e-15},
      {"LOG", 1, 2.718281828459045, 1.0, 1e-15}, {"SQRT", 1, 2.25, 1.5, 0},
      {"ABS", 1, -0.0, 0.0, 0},              {"ABS", 1, -3.5, 3.5, 0},
      {"%ATAN", 1, 1.0, kPi / 4, 1e-15},     {"%ACOS", 1, 0.5, kPi / 3, 1e-15},
      {"%ASIN", 1, 0.5, kPi / 6, 1e-15},     {"%COSH", 1, 1.0, 1.5430806348152437, 1e-15},
      {"%SINH", 1, 1.0, 1.1752011936438014, 1e-15}, {"%TANH", 1, 1.0, 0.7615941559557649, 1e-15},
      {"%COT", 1, kPi / 4, 1.0, 1e-15},      {"%SEC", 1, kPi / 3, 2.0, 1e-15},
      {"%CSC", 1, kPi / 6, 2.0, 1e-15},      {"%SIGN", 1, -0.2, -1.0, 0},
      {"%SIGN", 1, 0.0, 0.0, 0},             {"%SIGN", 1, 7.0, 1.0, 0},
      {"%PLUS", 2, -2.0, 0.0, 0},            {"%PLUS", 2, 2.0, 2.0, 0},
      {"%MINUS", 2, -2.0, -2.0, 0},          {"%MINUS", 2, 2.0, 0.0, 0},
      {"%FRAC", 1, 2.75, 0.75, 0},           {"%FRAC", 1, -1.25, 0.75, 0},
      {"%NOPREC", 1, 1e-17, 1.0, 0},         {"%NOPREC", 1, 1e-10, 0.0, 0},
      {"%VALID", 2, -4.0, 1.0, 0},           {"%VALID", 2, NAValue, 0.0, 0},
      {"%OVCHECK", 1, 2e50, NAValue, 0},     {"%OVCHECK", 1, -2e50, NAValue, 0},
      {"%OVCHECK", 1, 1e50, 1e50, 0},        {"%CM", 1, 2.54, 1.0, 1e-15},
  };
  for (const Case& c : cases) {
    const ValueCell r = Call(BuiltinCodeNamed(c.name, c.nth), {Real(c.x)});
    EXPECT_EQ(r.typeId, typeid_::kReal) << c.name;
    if (IsNA(c.want)) {
      EXPECT_TRUE(IsNA(r.value.real)) << c.name << "(" << c.x << ")";
    } else {
      // The tolerance is relative: 1e-15 with an expected 2.0 allows 2e-15. A tolerance of 0, or
      // an expected value of 0, demands equality.
      EXPECT_NEAR(r.value.real, c.want, c.tolerance * std::fabs(c.want)) << c.name << "(" << c.x << ")";
    }
  }
}

TEST_F(ScalarFunctions, DomainViolationsAndMissingValuesGiveNA) {
  // Arguments outside the domain, such as LOG of exactly 0, give a missing value instead of an
  // error, and a missing argument stays missing even in %SIGN and %PLUS, which would otherwise
  // return plain numbers.
  const struct {
    const char* name;
    int nth;
    double x;
  } na[] = {{"LOG", 1, 0.0},    {"LOG", 1, -1.0}, {"SQRT", 1, -1.0}, {"%ACOS", 1, 1.5},
            {"%ASIN", 1, -1.5}, {"SIN", 2, NAValue}, {"EXP", 1, NAValue}, {"%SIGN", 1, NAValue},
            {"%PLUS", 2, NAValue}, {"%FRAC", 1, NAValue}, {"%CM", 1, NAValue}};
  for (const auto& c : na) EXPECT_TRUE(IsNA(Call(BuiltinCodeNamed(c.name, c.nth), {Real(c.x)}).value.real)) << c.name;
  // FIX of a missing value is 0; otherwise it truncates toward zero.
  EXPECT_EQ(Call(BuiltinCodeNamed("FIX"), {Real(NAValue)}).value.integer, 0);
  EXPECT_EQ(Call(BuiltinCodeNamed("FIX"), {Real(-2.7)}).value.integer, -2);
  EXPECT_EQ(Call(BuiltinCodeNamed("FIX"), {Real(2.7)}).value.integer, 2);
  // One missing argument is enough; the valid one is not returned in its place.
  EXPECT_TRUE(IsNA(Call(BuiltinCodeNamed("%MAX"), {Real(1), Real(NAValue)}).value.real));
  EXPECT_TRUE(IsNA(Call(BuiltinCodeNamed("%ROUND"), {Real(NAValue), Int(2)}).value.real));
}

TEST_F(ScalarFunctions, RealFunctionsOfTwoArguments) {
  struct Case {
    const char* name;
    double a, b, want;
  };
  // %TSIGN gives the magnitude of the first argument the sign of the second, and 0 when the second
  // is 0, where std::copysign would give 3. %BOXCOX(4, 0.5) is (sqrt(4) - 1) / 0.5 = 2; an
  // exponent of 0 would divide by zero, so there the result is the logarithm.
  const Case cases[] = {
      {"%TSIGN", 3, -2, -3}, {"%TSIGN", -3, 2, 3}, {"%TSIGN", 3, 0, 0}, {"%MAX", -1, 2, 2},
      {"%MIN", -1, 2, -1},   {"%BOXCOX", 4, 0.5, 2}, {"%BOXCOX", 2.718281828459045, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Call(BuiltinCodeNamed(c.name), {Real(c.a), Real(c.b)}).value.real, c.want, 1e-15) << c.name;
}

TEST_F(ScalarFunctions, RoundingTakesHalvesAwayFromZero) {
  struct Case {
    double x;
    std::int32_t d;
    double want;
  };
  // The double nearest to 1.005 lies slightly below it, so rounding the stored value strictly
  // would give 1.00; the expected 1.01 follows the decimal number as written. 0.125 is an exact
  // half and goes to 0.13, not to the even 0.12. Negative digits round to the left of the point:
  // -2 takes 1234.5 to 1200.
  const Case cases[] = {{2.5, 0, 3},       {-2.5, 0, -3},   {1.005, 2, 1.01},  {0.125, 2, 0.13},
                        {-0.125, 2, -0.13}, {1234.5, -2, 1200}, {2.4999, 0, 2}, {0.0, 3, 0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Call(BuiltinCodeNamed("%ROUND"), {Real(c.x), Int(c.d)}).value.real, c.want) << c.x << "," << c.d;
}

TEST_F(ScalarFunctions, VersionAndClock) {
  EXPECT_EQ(Call(BuiltinCodeNamed("%ZOLTVERSION"), {}).value.real, 9.2);
  const ValueCell now = Call(BuiltinCodeNamed("%CPUTIME"), {});
  EXPECT_EQ(now.typeId, typeid_::kInteger);
  const std::int64_t seconds = std::time(nullptr);
  // The result holds the low 32 bits of the time in seconds. It is read as unsigned before
  // widening, because a count above INT_MAX appears as a negative integer in the cell. Two seconds
  // of slack cover a clock that ticks between the two readings.
  EXPECT_LE(std::llabs(static_cast<std::int64_t>(static_cast<std::uint32_t>(now.value.integer)) -
                       (seconds & 0xFFFFFFFF)), 2);
}

TEST_F(ScalarFunctions, ComplexFunctions) {
  struct Case {
    const char* name;
    ValueCell z;
    double re, im;
  };
  // The principal branches are expected: the logarithm of -1 is +i pi and the root of -4 is +2i.
  // For 3 + 4i the root is 2 + i, as (2 + i)^2 = 4 - 1 + 4i. The argument is kept as a whole cell
  // because %UNIT takes a real angle.
  const Case cases[] = {
      {"%CEXP", Cx(0, kPi), -1, 0},           {"%CLOG", Cx(-1, 0), 0, kPi},
      {"%CSQRT", Cx(-4, 0), 0, 2},            {"%CSQRT", Cx(3, 4), 2, 1},
      {"%CONJG", Cx(1.5, -2), 1.5, 2},        {"%UNIT", Real(kPi / 2), 0, 1},
  };
  for (const Case& c : cases) {
    const ValueCell r = Call(BuiltinCodeNamed(c.name), {c.z});
    EXPECT_EQ(r.typeId, typeid_::kComplex) << c.name;
    EXPECT_NEAR(r.value.complex[0], c.re, 1e-15) << c.name;
    EXPECT_NEAR(r.value.complex[1], c.im, 1e-15) << c.name;
  }
  const ValueCell z = Call(BuiltinCodeNamed("%CMPLX"), {Real(3), Real(-4)});
  EXPECT_EQ(z.typeId, typeid_::kComplex);
  EXPECT_EQ(Call(BuiltinCodeNamed("%REAL"), {z}).value.real, 3);
  EXPECT_EQ(Call(BuiltinCodeNamed("%IMAG"), {z}).value.real, -4);
  EXPECT_DOUBLE_EQ(Call(BuiltinCodeNamed("%CABS"), {z}).value.real, 5);
  EXPECT_DOUBLE_EQ(Call(BuiltinCodeNamed("%ARG"), {Cx(0, 2)}).value.real, kPi / 2);
  // %UNIT2(j, n): the unit root of angle 2 pi (j - 1) / n; angle 0 when n is 0.
  const ValueCell quarter = Call(BuiltinCodeNamed("%UNIT2"), {Int(2), Int(4)});
  // Entry 2 of 4 has the angle 2 pi / 4, a quarter turn, so the root is i.
  EXPECT_NEAR(quarter.value.complex[0], 0, 1e-16);
  EXPECT_NEAR(quarter.value.complex[1], 1, 1e-16);
  const ValueCell none = Call(BuiltinCodeNamed("%UNIT2"), {Int(2), Int(0)});
  EXPECT_EQ(none.value.complex[0], 1);
  EXPECT_EQ(none.value.complex[1], 0);
  const ValueCell missing = Call(BuiltinCodeNamed("%UNIT"), {Real(NAValue)});
  // A missing angle makes both parts missing, not just the real one.
  EXPECT_TRUE(IsNA(missing.value.complex[0]));
  EXPECT_TRUE(IsNA(missing.value.complex[1]));
}

TEST_F(ScalarFunctions, TextFunctionsGivingIntegers) {
  struct Case {
    const char* name;
    const char* a;
    const char* b;
    std::int32_t want;
  };
  // %STRFIND ignores case and counts from 1, with 0 for no match. %STRCMP goes by character code,
  // so a follows B, while %STRCMPNC ignores case and puts it before. In %STRMATCH the pattern must
  // cover the whole text: t*# fits Test12 with * taking est1 and # the digit 2, but T?s leaves the
  // last t of Test over.
  const Case cases[] = {
      {"%STRFIND", "Hello", "LL", 3}, {"%STRFIND", "Hello", "x", 0},    {"%STRFIND", "Hello", "h", 1},
      {"%STRCMP", "a", "B", 1},       {"%STRCMPNC", "a", "B", -1},      {"%STRCMP", "abc", "abc", 0},
      {"%STRCMP", "ab", "abc", -1},   {"%STRMATCH", "Test12", "t*#", 1}, {"%STRMATCH", "Test", "T?s", 0},
      {"%STRMATCH", "Test", "T?ST", 1},
  };
  for (const Case& c : cases) {
    const ValueCell r = Call(BuiltinCodeNamed(c.name), {Text(c.a), Text(c.b)});
    EXPECT_EQ(r.typeId, typeid_::kInteger);
    EXPECT_EQ(r.value.integer, c.want) << c.name << "(" << c.a << "," << c.b << ")";
  }
  EXPECT_EQ(Call(BuiltinCodeNamed("%STRLEN"), {Text("Hello")}).value.integer, 5);
  // A null pointer counts as an empty text; the %STRUPPER case with a null argument below expects
  // the same.
  EXPECT_EQ(Call(BuiltinCodeNamed("%STRLEN"), {Text(nullptr)}).value.integer, 0);
}

TEST_F(ScalarFunctions, TextFunctionsGivingTexts) {
  struct Case {
    const char* name;
    std::vector<ValueCell> args;
    std::string want;
  };
  const std::string a300(300, 'a');
  // Lengths beyond the end give what there is, and a length of 0 in %MID means the rest of the
  // text from that position. %STRTRIM removes quotes as well as blanks from both ends.
  const Case cases[] = {
      {"%LEFT", {Text("Hello"), Int(2)}, "He"},
      {"%LEFT", {Text("Hello"), Int(9)}, "Hello"},
      {"%RIGHT", {Text("Hello"), Int(3)}, "llo"},
      {"%RIGHT", {Text("Hello"), Int(9)}, "Hello"},
      {"%MID", {Text("Hello"), Int(2), Int(3)}, "ell"},
      {"%MID", {Text("Hello"), Int(3), Int(0)}, "llo"},
      {"%STRREP", {Text("ab"), Int(3)}, "ababab"},
      {"%STRREP", {Text("ab"), Int(200)}, std::string(255, ' ')},
      {"%STRUPPER", {Text("aBc1")}, "ABC1"},
      {"%STRLOWER", {Text("aBc1")}, "abc1"},
      {"%STRUPPER", {Text(nullptr)}, ""},
      {"%STRTRIM", {Text("\"  quoted\"  ")}, "quoted"},
      {"%STRESCAPE", {Text("a_b%c"), Text("_%"), Text("\\")}, "a\\_b\\%c"},
  };
  for (const Case& c : cases) {
    const ValueCell r = Call(BuiltinCodeNamed(c.name), c.args);
    EXPECT_EQ(r.typeId, typeid_::kString) << c.name;
    // The blanks in the table only carry the length of the expected text. The letters are filled
    // in here, and since 255 is odd the result ends in a lone a after 127 whole copies.
    std::string want = c.want;
    // 200 copies of ab are cut at 255 characters.
    if (c.name == std::string("%STRREP") && want.size() == 255)
      for (std::size_t i = 0; i < want.size(); ++i) want[i] = i % 2 ? 'b' : 'a';
    EXPECT_EQ(std::string(r.value.string), want) << c.name;
  }
}

TEST_F(ScalarFunctions, LabelFunctions) {
  const ValueCell joined = Call(BuiltinCodeNamed("%CONCAT"), {Label("ABCDEFGHIJ"), Label("KLMNOPQR")});
  EXPECT_EQ(joined.typeId, typeid_::kLabel);
  // A label fills all its 16 characters and need not end in a null, so the length is always given
  // when one is read. The two parts have 18 characters together, and Q and R are dropped.
  EXPECT_EQ(std::string(joined.value.label, 16), "ABCDEFGHIJKLMNOP");
  const ValueCell shortJoin = Call(BuiltinCodeNamed("%CONCAT"), {Label("X"), Label("12")});
  // The blanks that pad the first label are left out before joining; otherwise 12 would fall
  // outside the field.
  EXPECT_EQ(std::string(shortJoin.value.label, 16), "X12             ");
  const ValueCell number = Call(BuiltinCodeNamed("%STRING"), {Int(-42)});
  EXPECT_EQ(number.typeId, typeid_::kLabel);
  EXPECT_EQ(std::string(number.value.label, 16), "-42             ");
}

TEST_F(ScalarFunctions, NamesAndDefinitions) {
  struct Case {
    const char* name;
    std::int32_t want;
  };
  // A name that is not known gives 0, and sin is found in lower case as well.
  const Case cases[] = {{"sin", 696}, {"%PI", 610}, {"t", 610}, {"nosuchname", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(Call(BuiltinCodeNamed("%CHECKNAME"), {Text(c.name)}).value.integer, c.want) << c.name;
  EXPECT_EQ(Call(BuiltinCodeNamed("%DEFINED"), {Real(1)}).value.integer, 1);
  // A zeroed cell, with no type set, counts as not defined.
  EXPECT_EQ(Call(BuiltinCodeNamed("%DEFINED"), {ValueCell{}}).value.integer, 0);
  // No procedure option is being read: no choice matches.
  EXPECT_EQ(Call(BuiltinCodeNamed("%CHOICE"), {Label("ALL")}).value.integer, -1);
}

TEST_F(ScalarFunctions, FunctionsOfLaterFamiliesSayTheyAreNotAvailable) {
  const char* names[] = {"%REGSTART"};
  for (const char* name : names) {
    // The name must have a row in the table, which is asserted first because its code is read
    // below. Calling it then raises an error instead of returning a value.
    const BuiltinFunctionDef* row = BuiltinRowOfCode(BuiltinCodeNamed(name));
    ASSERT_NE(row, nullptr) << name;
    std::vector<ValueCell> cells(8);
    sink.lines.clear();
    EXPECT_EQ(RaisedNumber([&] { CallBuiltin(row->code, cells.data(), 6); }), 1545) << name;
  }
}

}  // namespace
