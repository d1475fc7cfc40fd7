// Operand views over every storage kind, shape checks, stores of views
// into matrix variables, and the REAL matrix arithmetic built on them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "core/text/na_value.h"
#include "language/expressions/matrix_ops.h"
#include "language/expressions/operand_view.h"
#include "language/values/value_factory.h"
#include "tests/language/values/container_fixture.h"
#include "tests/support/oracle.h"

namespace {

using OperandViewTest = ContainerTest;
// Builds small matrices, runs views, stores and arithmetic on them, and compares the elements read
// back as a flat list. Filled writes raw storage, which is column by column for rectangular
// matrices and the packed lower triangle, row by row, for symmetric ones. Read goes through an
// operand view instead, so transposition and packing are already resolved in what it returns. The
// arithmetic functions take an optional target and report through a flag whether the result was
// written into it.
constexpr int kVector = 14, kRect = 15, kSym = 16;

class Matrices : public ContainerTest {
 protected:
  // Temporary operands (results of other operations) unless permanent
  // (variables), which are never overwritten.
  MATRIX* Filled(int typeId, int rows, int cols, std::vector<double> values, bool permanent = false) {
    MATRIX* m = permanent ? Perm(typeId) : Temp(typeId);
    auto* x = static_cast<double*>(m->Dimension(rows, cols));
    // The list length is not compared with the storage. A full matrix takes rows * cols values, a
    // packed 3 x 3 one takes 6, and an empty list leaves the elements unset, which is enough where
    // only the shape matters.
    std::copy(values.begin(), values.end(), x);
    return m;
  }
  static std::vector<double> Read(MATRIX* m) {
    const OperandView v = MakeOperandView(m);
    std::vector<double> out;  // column by column, as the view reads
    for (int j = 0; j < v.cols; ++j)
      for (int i = 0; i < v.rows; ++i) out.push_back(ViewReal(v, i, j));
    return out;
  }
};

TEST_F(Matrices, ViewsReadEveryKindAsAFullMatrix) {
  // Stored by columns, so the matrix is |1 3 5|2 4 6|.
  MATRIX* r = Filled(kRect, 2, 3, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(Read(r), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  // Only the flag changes and the six values stay where they are. The view swaps the row and
  // column roles and reads |1 2|3 4|5 6|.
  r->SetTransposed(true);  // 3 x 2
  const OperandView t = MakeOperandView(r);
  EXPECT_EQ(t.rows, 3);
  EXPECT_EQ(Read(r), (std::vector<double>{1, 3, 5, 2, 4, 6}));
  // Indexes start at 0, so row 3 is just past the last of 3 rows, and the checked access answers
  // null instead of an address.
  EXPECT_EQ(ViewElementChecked(t, 3, 0), nullptr);

  MATRIX* s = Filled(kSym, 3, 3, {1, 2, 3, 4, 5, 6});  // rows 1 | 2 3 | 4 5 6
  EXPECT_EQ(Read(s), (std::vector<double>{1, 2, 4, 2, 3, 5, 4, 5, 6}));
  MATRIX* p = Filled(CurrentTypeTable().FindOrAdd(4, 2), 3, 3, {1, 2, 3, 4, 5, 6});
  // Same packed layout as the symmetric matrix, but elements above the diagonal read as 0 instead
  // of being mirrored.
  EXPECT_EQ(Read(p), (std::vector<double>{1, 2, 4, 0, 3, 5, 0, 0, 6}));
  const OperandView pv = MakeOperandView(p);
  EXPECT_EQ(ViewElementTarget(pv, 0, 2), nullptr);  // the shared zero is read-only
  // Elements (0,2) and (2,0) share one stored value, so a write through either changes both.
  EXPECT_EQ(ViewElementOffset(MakeOperandView(s), 0, 2), ViewElementOffset(MakeOperandView(s), 2, 0));

  MATRIX* v = Filled(kVector, 3, 1, {7, 8, 9});
  EXPECT_EQ(MakeOperandView(v).rows, 3);
  v->SetTransposed(true);
  EXPECT_EQ(MakeOperandView(v).cols, 3);
  EXPECT_EQ(MakeOperandView(Temp(kRect)).rows, 0);  // no data: 0 x 0
  // A null matrix is an error, unlike a matrix that merely has no data yet.
  EXPECT_EQ(RaisedNumber([] { MakeOperandView(nullptr); }), 615);
}

TEST_F(Matrices, ShapesAreCheckedByRule) {
  const OperandView a = MakeOperandView(Filled(kRect, 2, 3, {}));
  const OperandView b = MakeOperandView(Filled(kRect, 3, 2, {}));
  const OperandView row = MakeOperandView(Filled(kRect, 1, 3, {}));
  const OperandView col = MakeOperandView(Filled(kVector, 3, 1, {}));
  // An error of 0 means that the check raised nothing.
  struct Case {
    const OperandView *l, *r;
    int rule, error;
  };
  // With a as 2 x 3 and b as 3 x 2, a * b fits because 3 columns meet 3 rows, while a * a sets 3
  // against 2. The 1 x 3 row and the 3 x 1 column differ in shape but have equal length, so only
  // the rule that admits vectors accepts them.
  const Case cases[] = {
      {&a, &a, conform::kSameShape, 0},   {&a, &b, conform::kSameShape, 602},
      {&row, &col, conform::kSameShapeOrVectors, 0}, {&row, &col, conform::kSameShape, 602},
      {&a, &b, conform::kProduct, 0},     {&a, &a, conform::kProduct, 602},
      {&a, &row, conform::kSameColumns, 0}, {&a, &b, conform::kSameRows, 602},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RaisedNumber([&] { CheckConformable(*c.l, *c.r, c.rule, "*"); }), c.error) << c.rule;
  }
}

TEST_F(Matrices, MissingValuesAreSkippedInDots) {
  MATRIX* a = Filled(kVector, 3, 1, {1, NAValue, 3});
  MATRIX* b = Filled(kVector, 3, 1, {4, 5, 6});
  // The pair holding the NA drops out as a whole: 4 + 18 = 22, and the 5 opposite it counts for
  // nothing.
  EXPECT_EQ(DotSkippingNA(MakeOperandView(a), MakeOperandView(b)), 1 * 4 + 3 * 6);
}

TEST_F(Matrices, StoresTakeTheTargetsKind) {
  MATRIX* source = Filled(kRect, 2, 2, {1, 2, 3, 4});
  struct Case {
    int typeId;
    std::vector<double> read;
  };
  // A symmetric target keeps the lower triangle (2 is below the diagonal).
  for (const Case& c : {Case{kRect, {1, 2, 3, 4}}, Case{kSym, {1, 2, 2, 4}}}) {
    MATRIX* target = Temp(c.typeId);
    // The target has no dimensions yet and takes them from the view. The source is |1 3|2 4|, so
    // in the symmetric target the 3 above the diagonal is lost and 2 is read in both places.
    StoreView(target, MakeOperandView(source));
    EXPECT_EQ(Read(target), c.read) << c.typeId;
  }
  MATRIX* v = Temp(kVector);
  // A 2 x 2 view is neither a row nor a column and does not fit a vector, while the 1 x 3 row
  // below is accepted and becomes three elements.
  EXPECT_EQ(RaisedNumber([&] { StoreView(v, MakeOperandView(source)); }), 606);
  StoreView(v, MakeOperandView(Filled(kRect, 1, 3, {5, 6, 7})));
  EXPECT_EQ(Read(v), (std::vector<double>{5, 6, 7}));
  MATRIX* s = Temp(kSym);
  // A symmetric target needs a square source.
  EXPECT_EQ(RaisedNumber([&] { StoreView(s, MakeOperandView(Filled(kRect, 1, 3, {}))); }), 603);
  // Storing a matrix's own transposed view into it.
  source->SetTransposed(true);
  // Source and target share storage here, so a plain element by element copy would overwrite the 2
  // or the 3 before reading it. Afterwards the storage itself holds |1 2|3 4| and the flag is
  // cleared, as otherwise the matrix would be read transposed a second time.
  StoreView(source, MakeOperandView(source));
  EXPECT_FALSE(source->Transposed());
  EXPECT_EQ(Read(source), (std::vector<double>{1, 3, 2, 4}));
}

TEST_F(Matrices, ArithmeticAgreesWithHandWorkedValues) {
  // Both are permanent because later checks read them again. A temporary operand could be
  // overwritten by an element-wise result.
  MATRIX* a = Filled(kRect, 2, 2, {1, 3, 2, 4}, true);  // |1 2|3 4|
  MATRIX* b = Filled(kRect, 2, 2, {5, 7, 6, 8}, true);  // |5 6|7 8|
  bool stored = false;
  // The first column is 1*5 + 2*7 = 19 and 3*5 + 4*7 = 43. With a null target the result comes
  // back as a matrix of its own.
  EXPECT_EQ(Read(MultiplyMatrices(a, b, nullptr, &stored)), (std::vector<double>{19, 43, 22, 50}));
  EXPECT_EQ(Read(CombineMatrices(a, b, matop::kAdd, nullptr, &stored)), (std::vector<double>{6, 10, 8, 12}));
  EXPECT_EQ(Read(CombineMatrices(a, b, matop::kSubtract, nullptr, &stored)), (std::vector<double>{-4, -4, -4, -4}));
  EXPECT_EQ(Read(CombineMatrices(a, b, matop::kElementProduct, nullptr, &stored)),
            (std::vector<double>{5, 21, 12, 32}));
  // Divides |5 6|7 8| by |1 4|0 NA|: 5/1 = 5 and 6/4 = 1.5, while 7/0 and 8/NA both give NA. A
  // zero divisor is therefore not an infinity or an error.
  MATRIX* zero = Filled(kRect, 2, 2, {1, 0, 4, NAValue}, true);
  const std::vector<double> q = Read(CombineMatrices(b, zero, matop::kElementQuotient, nullptr, &stored));
  EXPECT_EQ(q[0], 5.0);
  EXPECT_EQ(q[2], 1.5);
  EXPECT_TRUE(IsNA(q[1]) && IsNA(q[3]));
  EXPECT_EQ(Read(ApplyScalar(a, 2.0, scalarop::kMultiply, false, nullptr, &stored)),
            (std::vector<double>{2, 6, 4, 8}));
  // The true argument puts the scalar on the left: 1 - a, so the 3 becomes -2.
  EXPECT_EQ(Read(ApplyScalar(a, 1.0, scalarop::kSubtract, true, nullptr, &stored)),
            (std::vector<double>{0, -2, -1, -3}));
  // Each element is squared by itself, unlike PowerMatrix below, which multiplies whole matrices.
  EXPECT_EQ(Read(ApplyScalar(a, 2.0, scalarop::kPower, false, nullptr, &stored)),
            (std::vector<double>{1, 9, 4, 16}));
  // |1 2|3 4|^3 = |37 54|81 118|; ^0 is the identity.
  EXPECT_EQ(Read(PowerMatrix(a, 3, nullptr, &stored)), (std::vector<double>{37, 81, 54, 118}));
  EXPECT_EQ(Read(PowerMatrix(a, 0, nullptr, &stored)), (std::vector<double>{1, 0, 0, 1}));
  struct Join {
    int join;
    int rows, cols;
    std::vector<double> want;  // column by column
  };
  for (const Join& c : {Join{joinop::kAcross, 2, 4, {1, 3, 2, 4, 5, 7, 6, 8}},
                        Join{joinop::kDown, 4, 2, {1, 3, 5, 7, 2, 4, 6, 8}},
                        Join{joinop::kDiagonal, 4, 4, {1, 3, 0, 0, 2, 4, 0, 0, 0, 0, 5, 7, 0, 0, 6, 8}}}) {
    MATRIX* j = JoinMatrices(a, b, c.join, nullptr, &stored);
    EXPECT_EQ(j->Rows(), c.rows);
    EXPECT_EQ(j->Cols(), c.cols);
    EXPECT_EQ(Read(j), c.want) << c.join;
  }
  MATRIX* column = Filled(kVector, 3, 1, {});
  // Joining across needs equal row counts (2 against 3), and joining down needs equal column
  // counts (2 against 1).
  EXPECT_EQ(RaisedNumber([&] { JoinMatrices(a, column, joinop::kAcross, nullptr, &stored); }), 602);
  EXPECT_EQ(RaisedNumber([&] { JoinMatrices(a, column, joinop::kDown, nullptr, &stored); }), 602);
  // A symmetric operand times its transpose-free rectangle.
  MATRIX* s = Filled(kSym, 2, 2, {2, 1, 3}, true);  // |2 1|1 3|
  // The packed values 2, 1, 3 expand to the full matrix before multiplying: 2*1 + 1*3 = 5 and 1*1
  // + 3*3 = 10.
  EXPECT_EQ(Read(MultiplyMatrices(s, a, nullptr, &stored)), (std::vector<double>{5, 10, 8, 14}));
  MATRIX* row = Filled(kRect, 1, 3, {});
  EXPECT_EQ(RaisedNumber([&] { MultiplyMatrices(a, row, nullptr, &stored); }), 602);
  // Permanent matrices belong to the test and are deleted here. The temporary ones must not be
  // added to this list.
  for (MATRIX* m : {a, b, zero, s}) delete m;
}

TEST_F(Matrices, ResultsGoStraightIntoAFittingTargetWithoutNewStorage) {
  MATRIX* a = Filled(kRect, 2, 2, {1, 3, 2, 4});
  MATRIX* b = Filled(kRect, 2, 2, {5, 7, 6, 8});
  MATRIX* x = Perm(kRect);
  // The target gets its 2 x 2 shape first, so the product fits without a new allocation.
  x->Dimension(2, 2);
  void* storage = x->Data();
  // Counted after x has its storage, so that a block allocated for the product would show as a
  // difference.
  const int blocks = MemPermBlockCount();
  bool stored = false;
  EXPECT_EQ(MultiplyMatrices(a, b, x, &stored), x);
  EXPECT_TRUE(stored);
  EXPECT_EQ(x->Data(), storage);
  EXPECT_EQ(MemPermBlockCount(), blocks);
  EXPECT_EQ(Read(x), (std::vector<double>{19, 43, 22, 50}));
  // X = X * B cannot write into X while reading it.
  MATRIX* product = MultiplyMatrices(x, b, x, &stored);
  // The flag is false, so x still holds its old value and the caller has to store the returned
  // product itself.
  EXPECT_FALSE(stored);
  EXPECT_NE(product, x);
  // A temporary operand of this level is reused by element-wise results.
  MATRIX* sum = CombineMatrices(a, b, matop::kAdd, nullptr, &stored);
  EXPECT_EQ(CombineMatrices(sum, b, matop::kAdd, nullptr, &stored), sum);
  delete x;
}

TEST_F(Matrices, ProductsAgreeWithNumpyOnBothSidesOfTheBlasThreshold) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  struct Case {
    int m, k, n;
    bool transposeA;
  };
  for (const Case& c : {Case{3, 4, 5, false}, Case{7, 3, 2, true}, Case{40, 50, 45, false}, Case{40, 50, 45, true}}) {
    // The case gives the shape after transposition. For {7, 3, 2, true} the stored matrix is 3 x
    // 7, its view is 7 x 3, and the product is 7 x 2.
    const int ar = c.transposeA ? c.k : c.m, ac = c.transposeA ? c.m : c.k;
    std::vector<double> av(static_cast<std::size_t>(ar) * ac), bv(static_cast<std::size_t>(c.k) * c.n);
    for (std::size_t i = 0; i < av.size(); ++i) av[i] = std::sin(1.0 + i);
    for (std::size_t i = 0; i < bv.size(); ++i) bv[i] = std::cos(2.0 + i * 0.5);
    MATRIX* a = Filled(kRect, ar, ac, av);
    a->SetTransposed(c.transposeA);
    MATRIX* b = Filled(kRect, c.k, c.n, bv);
    bool stored = false;
    const std::vector<double> got = Read(MultiplyMatrices(a, b, nullptr, &stored));
    std::ostringstream in;
    // Seventeen significant digits carry a double through text unchanged, so numpy multiplies the
    // same values.
    in.precision(17);
    in << ar << ' ' << ac << ' ' << c.k << ' ' << c.n << ' ' << c.transposeA << '\n';
    for (double x : av) in << x << ' ';
    for (double x : bv) in << x << ' ';
    // The script reads five integers, then both matrices in one run of numbers. order='F' matches
    // the column by column storage on the way in and the order of Read on the way out.
    const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
        "import sys, numpy as np\n"
        "w = sys.stdin.read().split()\n"
        "ar, ac, k, n, t = map(int, w[:5]); x = np.array(w[5:], float)\n"
        "a = x[:ar*ac].reshape(ar, ac, order='F'); b = x[ar*ac:].reshape(k, n, order='F')\n"
        "if t: a = a.T\n"
        "print(' '.join(repr(v) for v in (a @ b).flatten(order='F')))\n",
        in.str()));
    ASSERT_EQ(got.size(), want.size());
    // An absolute tolerance is enough, since each element sums at most 50 products no larger than
    // 1. Exact equality would fail where the summation order differs.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << c.m << " " << i;
  }
}

}  // namespace
