// The derivative evaluator on compiled expressions: values equal to the
// ordinary evaluator's, partials against closed forms, seeds, elements,
// stores, missing values, errors and the depth of the derivative stack.
#include <cmath>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/entry_blocks.h"
#include "language/values/type_table.h"
#include "tests/language/expressions/derivative_fixture.h"

namespace {

// Runs compiled expressions and hand-built blocks through the derivative evaluator, mostly beside
// the ordinary evaluator, and compares values and partials with results worked out by hand. Seeds
// are addresses: a partial belongs to whatever variable, array element or series entry lives at
// the address passed in. A second fixture adds a vector and a series for element seeds and
// formulas of the current entry. The error tests also require an empty value stack afterwards,
// since later evaluations start from it. The constant is 1 / sqrt(2 pi), the normal density at 0.
constexpr double kInverseRootTwoPi = 0.3989422804014327;

TEST_F(DerivativeTest, ProductPlusSineFollowsItsSeeds) {
  const double* a = Real("A", 1.0);
  const double* b = Real("B", 2.0);
  const double* c = Real("C", 5.0);
  const auto words = CompileText("A*B + SIN(A)");
  // The slope by A is B + cos(A), about 2.5403 here, and the slope by B is A, which is 1.
  const double d = 2 + std::cos(1.0);
  // Partials follow the order of the seeds. A seed listed twice receives the full partial in both
  // places, not a share of it.
  struct Case {
    std::vector<const void*> seeds;
    std::vector<double> partials;
  } cases[] = {
      {{a, b}, {d, 1}},
      {{b, a}, {1, d}},
      {{a}, {d}},
      {{c, b}, {0, 1}},  // C is not in the expression
      {{a, a, b}, {d, d, 1}},
  };
  for (const Case& k : cases) {
    const Gradient g = Differentiate(words, k.seeds);
    EXPECT_EQ(g.type, typeid_::kReal);
    EXPECT_NEAR(g.value, 2.8414709848078967, 1e-15);
    ASSERT_EQ(g.partials.size(), k.partials.size());
    for (size_t i = 0; i < k.partials.size(); ++i) EXPECT_NEAR(g.partials[i], k.partials[i], 1e-15) << i;
  }
  EXPECT_EQ(Differentiate(words, {a}).value, Ordinary(words));
}

// The rows whose partials the design fixes at particular points.
TEST_F(DerivativeTest, PartialsAtThePointsThatDecideTheRules) {
  // The normal density at 1, about 0.24197. The two-sided test's slope is minus twice this at 1
  // and plus twice this at -1.
  const double phi1 = kInverseRootTwoPi * std::exp(-0.5);
  // Many rows sit where a slope is a matter of choice or a formula breaks down. ABS at 0 takes
  // slope -1, and a tie in %MAX or %MIN gives the whole slope to the first argument. For A ^ B
  // with A zero or negative, the partial by B is 0, since log(A) is not finite there. %BOXCOX at B
  // = 0 uses the limits: value log(A) and partial log(A)^2 / 2 by B.
  struct Case {
    const char* text;
    double a, b;
    double value;
    double da, db;
  } cases[] = {
      {"%LOGDENSITY(A, B)", 1, 0, -0.9189385332046728, -0.5, 0},
      {"ABS(A) + B", 0, 3, 3, -1, 1},
      {"%MAX(A, B)", 2, 1, 2, 1, 0},
      {"%MAX(A, B)", 1, 2, 2, 0, 1},
      {"%MAX(A, B)", 3, 3, 3, 1, 0},
      {"%MIN(A, B)", 2, 1, 1, 0, 1},
      {"%MIN(A, B)", 3, 3, 3, 1, 0},
      {"A ^ B", 0, 2, 0, 0, 0},
      {"A ^ B", 0, 1, 0, 1, 0},
      {"A ^ B", -2, 3, -8, 12, 0},
      {"A ^ B", 2, 3, 8, 12, 8 * std::log(2.0)},
      {"%ZTEST(A)", 1, 0, 0.31731050786291415, -2 * phi1, 0},
      {"%ZTEST(A)", -1, 0, 0.31731050786291415, 2 * phi1, 0},
      {"%BOXCOX(A, B)", 2, 0, std::log(2.0), 0.5, 0.5 * std::log(2.0) * std::log(2.0)},
      {"A / B", 3, 4, 0.75, 0.25, -3.0 / 16},
      {"-A - B", 3, 4, -7, -1, -1},
  };
  for (const Case& c : cases) {
    const double* a = Real("A", c.a);
    const double* b = Real("B", c.b);
    const auto words = CompileText(c.text);
    const Gradient g = Differentiate(words, {a, b});
    EXPECT_EQ(g.value, Ordinary(words)) << c.text;
    // Adding 1 to the size keeps the tolerance from shrinking to nothing for results near 0.
    EXPECT_NEAR(g.value, c.value, 1e-15 * (1 + std::fabs(c.value))) << c.text << " at " << c.a << "," << c.b;
    EXPECT_NEAR(g.partials[0], c.da, 1e-14 * (1 + std::fabs(c.da))) << c.text << " at " << c.a << "," << c.b;
    EXPECT_NEAR(g.partials[1], c.db, 1e-14 * (1 + std::fabs(c.db))) << c.text << " at " << c.a << "," << c.b;
  }
}

TEST_F(DerivativeTest, IntegerPartsAndComparisonsCarryNoPartials) {
  const double* a = Real("A", 1.5);
  *Var<std::int32_t>("K", typeid_::kInteger) = 7;
  // With K = 7 the division K / 2 is an INTEGER 3, so A * 3 is 4.5 with slope 3. A comparison acts
  // as a constant 0 or 1: (A > 1) * A + (A == A) is 1.5 + 1 with slope 1. In the last row the
  // slope comes from A ^ 2 alone, 2 * 1.5 = 3.
  struct Case {
    const char* text;
    double value, da;
  } cases[] = {
      {"A * (K + 3)", 15, 10},
      {"A * FLOAT(K / 2)", 4.5, 3},
      {"A * FLOAT(%IDIV(K, 2))", 4.5, 3},
      {"FIX(A) * A", 1.5, 1},
      {"(A > 1) * A + (A == A)", 2.5, 1},
      {"A ^ (K - 5) + 2 ^ (K - 10)", 2.25 + 0.125, 3},
  };
  for (const Case& c : cases) {
    const auto words = CompileText(c.text);
    const Gradient g = Differentiate(words, {a});
    EXPECT_EQ(g.value, Ordinary(words)) << c.text;
    EXPECT_DOUBLE_EQ(g.value, c.value) << c.text;
    EXPECT_DOUBLE_EQ(g.partials[0], c.da) << c.text;
  }
  // An INTEGER result has zero partials; INTEGER division by 0 warns.
  const auto words = CompileText("K / 0 + FIX(A)");
  // The quotient counts as 0 after the warning, so the result is 0 + FIX(1.5) = 1.
  const Gradient g = Differentiate(words, {a});
  EXPECT_EQ(LastMessageNumber(), 1511);
  EXPECT_EQ(g.type, typeid_::kInteger);
  EXPECT_EQ(g.value, 1);
  EXPECT_EQ(g.partials[0], 0);
  // A date is an entry number: it scales the partial like any constant.
  const auto date = CompileText("A * FLOAT(2020:3)");
  const Gradient d = Differentiate(date, {a});
  EXPECT_EQ(d.value, Ordinary(date));
  EXPECT_EQ(d.partials[0], Ordinary(CompileText("FLOAT(2020:3)")));
}

TEST_F(DerivativeTest, MissingValuesHaveMissingPartials) {
  const double* a = Real("A", NAValue);
  const double* b = Real("B", -1.0);
  // A is missing and B is -1. SQRT(B) and LOG(B) are missing through their domain, and then the
  // partial by A is missing too, although A does not occur. Comparisons still give 0 or 1 on
  // missing operands, and a false left side settles .AND. whatever A is, so those rows have
  // ordinary zero partials.
  struct Case {
    const char* text;
    bool missing;  // else the value below with zero partials
    double value;
  } cases[] = {
      {"A * B + 1", true, 0},
      {"SQRT(B) + A", true, 0},
      {"SQRT(B)", true, 0},
      {"LOG(B)", true, 0},
      {"%CDF(A)", true, 0},
      {"A == A", false, 1},
      {"(A <> B) + (A == B)", false, 1},
      {"(B == 0) .AND. A", false, 0},
  };
  for (const Case& c : cases) {
    const auto words = CompileText(c.text);
    const Gradient g = Differentiate(words, {a, b});
    const double ordinary = Ordinary(words);
    EXPECT_EQ(IsNA(g.value), IsNA(ordinary)) << c.text;
    if (c.missing) {
      EXPECT_TRUE(IsNA(g.value)) << c.text;
      EXPECT_TRUE(IsNA(g.partials[0]) && IsNA(g.partials[1])) << c.text;
    } else {
      EXPECT_EQ(g.value, c.value) << c.text;
      EXPECT_EQ(g.partials, (std::vector<double>{0, 0})) << c.text;
    }
  }
}

// Supplies B = (0.5, 2, -1.25) and a series X stored over entries 1 to 6, with X(t) = 1 + t * t /
// 10, so X(4) is 2.6 and X(5) is 3.5.
class DerivativeElementsTest : public DerivativeTest {
 protected:
  void SetUp() override {
    DerivativeTest::SetUp();
    b = Var<MATRIX>("B", typeid_::kVectorReal);
    auto* v = static_cast<double*>(b->Dimension(3, 1));
    v[0] = 0.5;
    v[1] = 2.0;
    v[2] = -1.25;
    x = Var<SERIES>("X", typeid_::kSeriesReal);
    double* d = reinterpret_cast<double*>(x->PrepareForWrite({1, 6}));
    // The pointer is indexed by entry number, so the stored range starts at d[1] and not at d[0].
    for (int t = 1; t <= 6; ++t) d[t] = 1.0 + t * t / 10.0;
  }
  // The words of a formula, ready to run entry by entry.
  static std::vector<std::int32_t> Formula(const char* text) {
    auto words = CompileText(text, CurrentTypeTable().FindOrAddKey(typekind::kReference, 4, typeid_::kReal));
    PrepareBlockForEntries(words.data());
    return words;
  }
  // Reads the stored double, so exact comparisons use the very number the evaluator reads.
  double X(int t) { return *static_cast<double*>(x->EntryAddress(t)); }
  MATRIX* b = nullptr;
  SERIES* x = nullptr;
};

TEST_F(DerivativeElementsTest, CoefficientsOfALaggedRegressionFormula) {
  const auto words = Formula("B(1) + B(2)*X + B(3)*X{1}");
  // The current entry is shared evaluator state that both evaluators read. At 5, X means X(5) and
  // X{1} means X(4), giving 0.5 + 7 - 3.25 = 4.25.
  Evaluator().entry = 5;
  const int level = MemCurrentTempLevel();
  const Gradient g = Differentiate(words, {b->VectorElement(1), b->VectorElement(2), b->VectorElement(3)});
  // A differentiation must give back the temporary memory it takes, or a loop over entries would
  // pile it up.
  EXPECT_EQ(MemCurrentTempLevel(), level);
  EXPECT_EQ(g.value, Ordinary(words));
  EXPECT_DOUBLE_EQ(g.value, 0.5 + 2.0 * X(5) - 1.25 * X(4));
  EXPECT_EQ(g.partials, (std::vector<double>{1, X(5), X(4)}));
  // The series entries themselves as seeds.
  const Gradient e = Differentiate(words, {x->EntryAddress(4), x->EntryAddress(5), x->EntryAddress(6)});
  // X(6) is stored but not read at entry 5, so its partial is 0.
  EXPECT_EQ(e.partials, (std::vector<double>{-1.25, 2.0, 0}));
  // An entry outside the series: NA with NA partials.
  Evaluator().entry = 9;
  // The partial by B(1) would be the constant 1, yet it is missing because the whole value is.
  EXPECT_TRUE(IsNA(Differentiate(words, {b->VectorElement(1)}).partials[0]));
}

TEST_F(DerivativeElementsTest, ArrayElementsSeriesEntriesAndStores) {
  auto* r = Var<MATRIX>("R", typeid_::kRectangularReal);
  auto* m = static_cast<double*>(r->Dimension(2, 2));
  for (int i = 0; i < 4; ++i) m[i] = i + 1.0;  // by columns: R(1,2) = 3
  auto* s = Var<MATRIX>("S", typeid_::kSymmetricReal);
  // A symmetric matrix stores one triangle, so three numbers hold the 2 by 2 case.
  auto* p = static_cast<double*>(s->Dimension(2, 2));
  p[0] = 1;
  p[1] = 4;  // S(2,1) = S(1,2)
  p[2] = 9;
  const double* a = Real("A", 3.0);
  const double* y = Real("Y", 0.0);
  // S(1,2) and S(2,1) are one stored number, so their sum has slope 2 by it. In the stores, the
  // partials are those of the value assigned: Y is written but not read, so its own seed gets 0.
  struct Case {
    const char* text;
    std::vector<const void*> seeds;
    double value;
    std::vector<double> partials;
  } cases[] = {
      {"R(1,2) * S(2,1)", {r->RectElement(1, 2), s->PackedElement(1, 2)}, 12, {4, 3}},
      {"S(1,2) + S(2,1) + S(2,2)", {s->PackedElement(2, 1), s->PackedElement(2, 2)}, 17, {2, 1}},
      {"%SERIESENTRY(X, 4) * A", {x->EntryAddress(4), a}, 3 * X(4), {3, X(4)}},
      {"Y = A * A", {a, y}, 9, {6, 0}},
      {"B(2) = B(1) * A", {a, b->VectorElement(1)}, 1.5, {0.5, 3}},
  };
  for (const Case& c : cases) {
    const auto words = CompileText(c.text);
    const Gradient g = Differentiate(words, c.seeds);
    EXPECT_DOUBLE_EQ(g.value, c.value) << c.text;
    EXPECT_EQ(g.partials, c.partials) << c.text;
  }
  // Differentiating an assignment also carries it out.
  EXPECT_EQ(*y, 9);
  EXPECT_EQ(*static_cast<double*>(b->VectorElement(2)), 1.5);
}

TEST_F(DerivativeTest, NullObjectsAndReferencesRaiseTheirErrors) {
  BlockBuilder check;
  // The block is assembled by hand to hold a null object. The existence check comes before the
  // element access, so the error is raised before the pointer is used.
  check.Variable(nullptr, typeid_::kVectorReal).Op(op::kCheckExists).Integer(1).Op(op::kElementVector);
  check.Op(op::kFetchReal);
  EXPECT_EQ(RaisedNumber([&] { Differentiate(check.Words(), {}); }), 615);
  const int realReference = CurrentTypeTable().FindOrAddKey(typekind::kReference, 2, typeid_::kReal);
  BlockBuilder store;
  store.Variable(nullptr, realReference).Real(1.0).Op(op::kStoreReal);
  EXPECT_EQ(RaisedNumber([&] { Differentiate(store.Words(), {}); }), 613);
  EXPECT_TRUE(TheValueStack().Empty());
}

TEST_F(DerivativeTest, OtherOperationsRaise910AndLeaveTheStackAsItWas) {
  auto* m = Var<MATRIX>("M", typeid_::kRectangularReal);
  static_cast<double*>(m->Dimension(1, 1))[0] = 2;
  const double* a = Real("A", 1.25);
  // Compiled before the failures and run after each of them, to show that both evaluators still
  // work.
  const auto after = CompileText("A * 2 + SIN(A)");
  struct Case {
    const char* text;
    int opcode;
  } cases[] = {
      {"M + M", op::kAddMatrix},
      {"\"a\" + \"b\"", op::kAddString},
      {"%TRIGAMMA(A)", 0},
      {"%IF(A > 1, A, 2.0)", 0},
  };
  for (const Case& c : cases) {
    const auto words = CompileText(c.text);
    // Where an opcode is given, the test first confirms that the compiled words contain it, so
    // that the row exercises the intended operation.
    if (c.opcode != 0) {
      bool found = false;
      for (std::int32_t w : words) found = found || w == c.opcode;
      EXPECT_TRUE(found) << c.text;
    }
    EXPECT_EQ(RaisedNumber([&] { Differentiate(words, {a}); }), 910) << c.text;
    EXPECT_TRUE(TheValueStack().Empty()) << c.text;
    EXPECT_EQ(Ordinary(after), 2.5 + std::sin(1.25)) << c.text;
    EXPECT_EQ(Differentiate(after, {a}).partials[0], 2 + std::cos(1.25)) << c.text;
  }
}

TEST_F(DerivativeTest, DeepExpressionsStayInsideTheReservedSlots) {
  double* a = Real("A", 0.5);
  // A pushed 40 times, then 39 additions.
  BlockBuilder deep;
  // Pushing all operands before adding makes the stack 40 levels deep. The sum is 40 * 0.5 = 20,
  // and its slope is 40 because each push contributes 1.
  for (int i = 0; i < 40; ++i) deep.Variable(a, typeid_::kReal).Op(op::kFetchReal);
  for (int i = 1; i < 40; ++i) deep.Op(op::kAddReal);
  const auto words = deep.Words();
  const Gradient g = Differentiate(words, {a});
  EXPECT_EQ(g.value, 20);
  EXPECT_EQ(g.partials[0], 40);

  // A caller that reserves 20 levels gets error 133 before the 21st, and
  // nothing past its reservation is written.
  const int n = 2;
  // Each level holds n partials, so 20 levels fill 40 doubles. The two beyond them keep the marker
  // -7 unless something writes past the reservation.
  std::vector<double> area(21 * n, -7.0);
  Derivatives().base = area.data();
  Derivatives().slots = 20;
  const void* seeds[n] = {a, a};
  int type = 0;
  // Calls the evaluator directly, since the reservation set just above must be the one in use.
  EXPECT_EQ(RaisedNumber([&] { EvaluateWithDerivatives(ExpressionBlock{words.data()}, type, seeds, n); }), 133);
  EXPECT_EQ(area[20 * n], -7.0);
  EXPECT_EQ(area[20 * n + 1], -7.0);
  EXPECT_TRUE(TheValueStack().Empty());
}

}  // namespace
