// Matrix expressions compiled from text and evaluated: in-line matrices,
// element references and their bounds, arithmetic and assignments.
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/inline_matrix.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"
#include "language/values/value_kinds.h"
#include "tests/language/expressions/evaluator_fixture.h"

namespace {

// Runs matrix expressions from text and checks shapes and elements against values worked by hand.
// The fixture adds matrix support on top of the base setup and removes it before the base
// teardown. Targets are created by name first, so the compiled text finds them already typed, and
// the pointer kept from creation shows what an assignment did. Type ids 14, 15 and 16 are used for
// vector, rectangular and symmetric arrays.
class EvaluatorMatrixTest : public EvaluatorTest {
 protected:
  void SetUp() override {
    EvaluatorTest::SetUp();
    InstallMatrixValues();
  }
  void TearDown() override {
    SetInlineMatrixMaker(nullptr);
    InstallValueKind(ValueKind::Matrix, ValueKindHooks{});
    EvaluatorTest::TearDown();
  }
  MATRIX* Var(const char* name, int typeId) { return static_cast<MATRIX*>(FindOrCreateVariable(name, typeId)); }
  // Row by row, as written in-line.
  static std::vector<double> Rows(MATRIX* m) {
    std::vector<double> out;
    // Elements are fetched by row and column, not in storage order, so the result matches the way
    // in-line matrices are written.
    for (int i = 1; i <= m->Rows(); ++i)
      for (int j = 1; j <= m->Cols(); ++j) out.push_back(*static_cast<double*>(m->ElementAddress(i, j)));
    return out;
  }
};

TEST_F(EvaluatorMatrixTest, ElementsReadNAOutsideAndStoresThereAreErrors) {
  MATRIX* v = Var("V", 14);
  v->Dimension(3, 1);
  Compute("v(2) = 5.0");
  EXPECT_EQ(*static_cast<double*>(v->VectorElement(2)), 5.0);
  EXPECT_EQ(Compute("v(2)").value.real, 5.0);
  EXPECT_TRUE(IsNA(Compute("v(0)").value.real));
  EXPECT_TRUE(IsNA(Compute("v(1)").value.real));  // never set
  EXPECT_EQ(RaisedNumber([&] { Compute("v(4) = 1.0"); }), 613);
  MATRIX* r = Var("R", 15);
  r->Dimension(2, 3);
  Compute("r(2,3) = 7.5");
  EXPECT_EQ(*static_cast<double*>(r->RectElement(2, 3)), 7.5);
  // The array has 2 rows and 3 columns, so (3,2) lies outside although (2,3) is valid. Swapped
  // subscripts would be caught here.
  EXPECT_TRUE(IsNA(Compute("r(3,2)").value.real));
  MATRIX* s = Var("S", 16);
  s->Dimension(2, 2);
  Compute("s(1,2) = 4.0");
  // Elements (1,2) and (2,1) share one place in a symmetric array, so a store to either is read
  // through both.
  EXPECT_EQ(Compute("s(2,1)").value.real, 4.0);  // one element
}

TEST_F(EvaluatorMatrixTest, InlineArithmeticAgreesWithHandWorkedValues) {
  struct Case {
    const char* text;
    int rows, cols;
    std::vector<double> want;  // row by row
  };
  // The first product starts with 1*5 + 2*7 = 19. The last three cases join matrices: side by
  // side, one above the other, and along the diagonal with zeros elsewhere.
  const Case cases[] = {
      {"x = ||1.0,2.0|3.0,4.0|| * ||5.0,6.0|7.0,8.0||", 2, 2, {19, 22, 43, 50}},
      {"x = ||1.0,2.0|3.0,4.0|| + ||5.0,6.0|7.0,8.0||", 2, 2, {6, 8, 10, 12}},
      {"x = ||1.0,2.0|3.0,4.0|| - ||5.0,6.0|7.0,8.0||", 2, 2, {-4, -4, -4, -4}},
      {"x = 2.0 * ||1.0,2.0,3.0||", 1, 3, {2, 4, 6}},
      {"x = ||1.0|2.0|| * ||3.0,4.0,5.0||", 2, 3, {3, 4, 5, 6, 8, 10}},
      {"x = ||1.0,2.0|3.0,4.0|| / 4.0", 2, 2, {0.25, 0.5, 0.75, 1}},
      {"x = ||1.0,2.0|3.0,4.0|| .* ||5.0,6.0|7.0,8.0||", 2, 2, {5, 12, 21, 32}},
      {"x = ||1.0,2.0|3.0,4.0|| ./ ||5.0,8.0|2.0,0.5||", 2, 2, {0.2, 0.25, 1.5, 8}},
      {"x = ||1.0,2.0|| ~ ||3.0||", 1, 3, {1, 2, 3}},
      {"x = ||1.0,2.0|| ~~ ||3.0,4.0||", 2, 2, {1, 2, 3, 4}},
      {"x = ||1.0|| ~\\ ||2.0||", 2, 2, {1, 0, 0, 2}},
  };
  // One target serves all the cases, so each assignment must also give it the new shape.
  MATRIX* x = Var("X", 15);
  for (const Case& c : cases) {
    ASSERT_EQ(RaisedNumber([&] { Compute(c.text); }), 0) << c.text;
    EXPECT_EQ(x->Rows(), c.rows) << c.text;
    EXPECT_EQ(x->Cols(), c.cols) << c.text;
    EXPECT_EQ(Rows(x), c.want) << c.text;
  }
  // The left matrix has 2 columns but the right one has 1 row, so the product is refused.
  EXPECT_EQ(RaisedNumber([&] { Compute("x = ||1.0,2.0|3.0,4.0|| * ||1.0,2.0,3.0||"); }), 602);
}

TEST_F(EvaluatorMatrixTest, AnAssignedProductFillsTheTargetsOwnStorage) {
  MATRIX* a = Var("A", 15);
  Var("B", 15);
  MATRIX* x = Var("X", 15);
  Compute("a = ||1.0,2.0|3.0,4.0||");
  Compute("b = ||5.0,6.0|7.0,8.0||");
  // The target gets its final shape before the address and block count are noted, so the product
  // has no reason to allocate.
  x->Dimension(2, 2);
  void* storage = x->Data();
  const int blocks = MemPermBlockCount();
  Compute("x = a * b");
  EXPECT_EQ(x->Data(), storage);
  EXPECT_EQ(MemPermBlockCount(), blocks);
  EXPECT_EQ(Rows(x), (std::vector<double>{19, 22, 43, 50}));
  // X = X * B goes through a temporary and then into X.
  Compute("x = x * b");
  // The first element becomes 19*5 + 22*7 = 249. Written straight into X, it would replace the 19
  // still needed for the next element, 19*6 + 22*8 = 290.
  EXPECT_EQ(Rows(x), (std::vector<double>{19 * 5 + 22 * 7, 19 * 6 + 22 * 8, 43 * 5 + 50 * 7, 43 * 6 + 50 * 8}));
  Compute("x = a * b + a");
  EXPECT_EQ(Rows(x), (std::vector<double>{20, 24, 46, 54}));
  EXPECT_EQ(Rows(a), (std::vector<double>{1, 2, 3, 4}));  // operands untouched
}

TEST_F(EvaluatorMatrixTest, ATransposedResultIsHandedBackPlain) {
  MATRIX* r = Var("R", 15);
  auto* x = static_cast<double*>(r->Dimension(2, 3));
  // Data is stored column by column, so 1 and 2 fill the first column.
  for (int k = 0; k < 6; ++k) x[k] = k + 1;  // |1 3 5|2 4 6|
  r->SetTransposed(true);                     // read as |1 2|3 4|5 6|
  const ValueCell c = Run(BlockBuilder().Variable(r, 15));
  auto* m = static_cast<MATRIX*>(c.value.object);
  // The flag stays with r, and the result must be another matrix whose elements are really laid
  // out as 3 rows by 2 columns.
  ASSERT_NE(m, r);
  EXPECT_FALSE(m->Transposed());
  EXPECT_EQ(m->Rows(), 3);
  EXPECT_EQ(Rows(m), (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
