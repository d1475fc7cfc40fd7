// %VALUE, %STRVAL, %UNITV and %VECTOSYMM called on value cells: leading
// numbers of texts, pictures, and the arguments each function refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "language/builtins/unit_vector_functions.h"
#include "language/expressions/text_number_builtins.h"
#include "tests/language/values/container_fixture.h"

namespace {

// Calls the builtin functions directly on arrays of value cells, without a block or the evaluator.
// The function code picks the builtin, the cells carry the arguments, and the result replaces the
// first cell, so a cell must be filled again before it is reused as an argument. Refused arguments
// raise a message whose number RaisedNumber returns.
constexpr int kValue = 321, kStringValue = 324, kUnitVector = 221, kVectorToSymmetric = 260;

ValueCell Integer(std::int32_t v) {
  ValueCell c{};
  c.typeId = 1;
  c.value.integer = v;
  return c;
}

// The cell holds just the pointer, so the text must outlive the call; string literals do.
ValueCell TextCell(const char* s) {
  ValueCell c{};
  c.typeId = 5;
  c.value.string = s;
  return c;
}

using EvaluatorSideBuiltinsTest = ContainerTest;

TEST_F(EvaluatorSideBuiltinsTest, ValueReadsTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    double want;
  };
  // The longest prefix that forms a decimal number counts. An exponent without digits is left out,
  // so "1e+x" reads as 1, and a text with no digits before the exponent, such as "-.e5", gives 0.
  // strtod would accept "inf" and read "0x10" as 16; here both give 0.
  for (const Case& c : {Case{"12abc", 12}, Case{"  -1.25e2 rest", -125}, Case{"1e", 1}, Case{"1e+x", 1},
                        Case{".5", 0.5}, Case{"5.", 5}, Case{"-.e5", 0}, Case{"", 0}, Case{"inf", 0},
                        Case{"0x10", 0}, Case{"+7", 7}}) {
    ValueCell a[] = {TextCell(c.text)};
    ASSERT_TRUE(CallTextNumberBuiltin(kValue, a));
    EXPECT_EQ(a[0].typeId, 2);
    EXPECT_EQ(a[0].value.real, c.want) << c.text;
  }
}

TEST_F(EvaluatorSideBuiltinsTest, StringValueFollowsThePicture) {
  ValueCell a[2] = {};
  a[0].typeId = 2;
  a[0].value.real = 3.14159;
  a[1] = TextCell("##.###");
  ASSERT_TRUE(CallTextNumberBuiltin(kStringValue, a));
  // The picture sets the width and the decimals: 3.14159 rounds to 3.142, and one blank on the
  // left fills the six places of ##.###.
  EXPECT_STREQ(a[0].value.string, " 3.142");
  // The first call left a string in this cell, so both its type and its value are set again.
  a[0].typeId = 2;
  a[0].value.real = 1.0;
  a[1] = TextCell("#a#");
  EXPECT_EQ(RaisedNumber([&] { CallTextNumberBuiltin(kStringValue, a); }), 1204);
}

TEST_F(EvaluatorSideBuiltinsTest, UnitVectorsAndSymmetricFillsCheckTheirArguments) {
  // The arguments are the length and the one-based position of the 1.
  ValueCell u[] = {Integer(4), Integer(4)};
  ASSERT_TRUE(CallUnitVectorFunction(kUnitVector, u));
  auto* v = static_cast<MATRIX*>(u[0].value.object);
  const auto* x = static_cast<const double*>(v->Data());
  EXPECT_EQ(std::vector<double>(x, x + 4), (std::vector<double>{0, 0, 0, 1}));
  struct Bad {
    int n, k;
  };
  // The position must lie in 1..n, which no position does when n is 0.
  for (const Bad& b : {Bad{-1, 1}, Bad{3, 0}, Bad{3, 4}, Bad{0, 1}}) {
    ValueCell a[] = {Integer(b.n), Integer(b.k)};
    EXPECT_EQ(RaisedNumber([&] { CallUnitVectorFunction(kUnitVector, a); }), 608) << b.n << " " << b.k;
  }

  MATRIX* w = Temp(14);
  // Six elements are the packed triangle of a symmetric matrix of order 3, since 3 * 4 / 2 = 6.
  // Filled row by row, row 1 takes 1, row 2 takes 2 and 3, and row 3 takes 4, 5 and 6.
  auto* y = static_cast<double*>(w->Dimension(6, 1));
  for (int k = 0; k < 6; ++k) y[k] = k + 1;
  ValueCell s[2] = {};
  s[0].typeId = 14;
  s[0].value.object = w;
  s[1] = Integer(3);
  ASSERT_TRUE(CallUnitVectorFunction(kVectorToSymmetric, s));
  auto* sym = static_cast<MATRIX*>(s[0].value.object);
  EXPECT_EQ(sym->Rows(), 3);
  EXPECT_EQ(*static_cast<double*>(sym->PackedElement(1, 3)), 4.0);  // row 3 starts at the fourth element
  EXPECT_EQ(*static_cast<double*>(sym->PackedElement(3, 3)), 6.0);
  // Order 0 is refused as a bad argument with 608. Order 4 is a valid size but needs 4 * 5 / 2 =
  // 10 elements where the vector has 6, so it gets 603.
  for (int n : {0, 4}) {
    ValueCell a[2] = {};
    a[0].typeId = 14;
    a[0].value.object = w;
    a[1] = Integer(n);
    EXPECT_EQ(RaisedNumber([&] { CallUnitVectorFunction(kVectorToSymmetric, a); }), n < 1 ? 608 : 603) << n;
  }
}

}  // namespace
