// Equations, the equation table, term lists and the linear-algebra views
// of models, checked against hand-worked values and numpy's eigenvalues.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "language/values/equation_value.h"
#include "language/values/filter_weights.h"
#include "language/values/frml_value.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/regressor_list.h"
#include "language/values/term_list.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"
#include "tests/language/values/series_fixture.h"
#include "tests/support/oracle.h"

namespace {

// Builds small equations and models over three named series and checks the numbering, term
// arithmetic and matrices derived from them against hand-worked numbers and, for one root, numpy.
// Equation fills matching term and coefficient arrays, and Model appends equations in the order
// given, which fixes their places in the matrices. Each test starts with emptied equation and
// model tables and a temporary level for its intermediate values. Expected errors are checked by
// number through RaisedNumber.
class EquationModelTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    // The kinds are installed before a test creates values of them, and the emptied tables make
    // equation numbers start at 1 in each test.
    InstallMatrixValues();
    InstallEquationValues();
    InstallModelValues();
    ResetEquationTable();
    ResetModelList();
    // Holds temporaries such as the results of NewTemporaryMatrix, so tests need not free them one
    // by one.
    MemPushTemp();
    for (int i = 0; i < 3; ++i) series[i] = CreateSeriesNamed(i);
  }
  void TearDown() override {
    // Temporaries go first, while the hooks and tables are still in place: a temporary equation
    // also has to leave the equation table when its level is popped.
    MemPopTemp();
    ForgetEquationTable();
    ForgetModelList();
    InstallValueKind(ValueKind::Matrix, ValueKindHooks{});
    InstallValueKind(ValueKind::Equation, ValueKindHooks{});
    InstallValueKind(ValueKind::Model, ValueKindHooks{});
    SeriesTest::TearDown();
  }
  static SERIES* CreateSeriesNamed(int i) {
    auto* s = static_cast<SERIES*>(CreateValueOfType(kPoolPermanent, typeid_::kSeriesReal));
    // The index must be 0 to 2; tests use series[0], series[1] and series[2] as Y1, Y2 and X.
    const char* names[] = {"Y1", "Y2", "X"};
    s->SetName(names[i]);
    return s;
  }
  // A permanent equation for dependent `dep` with the terms and coefficients.
  static EQUATION* Equation(SERIES* dep, const std::vector<RegressorTerm>& terms, const std::vector<double>& c) {
    auto* e = static_cast<EQUATION*>(CreateValueOfType(kPoolPermanent, typeid_::kEquation));
    // The count is set first because it provides the slots that the loop fills.
    e->SetTermCount(static_cast<std::int32_t>(terms.size()));
    // The coefficient list is read at the same index without a check, so it needs at least as many
    // entries as the term list.
    for (std::size_t i = 0; i < terms.size(); ++i) {
      e->terms[i] = terms[i];
      e->Coefficients()[i] = c[i];
    }
    e->dependent = dep;
    return e;
  }
  static MODEL* Model(const std::vector<EQUATION*>& equations) {
    auto* m = static_cast<MODEL*>(CreateValueOfType(kPoolPermanent, typeid_::kModel));
    // Position -1 appends, so equation k of the vector becomes member k, counted from 0.
    for (EQUATION* e : equations) m->SetEquation(-1, e, nullptr);
    return m;
  }
  // Elements are stored by columns: with 3 rows, element (1, 1) is at 1 + 1 * 3 = 4. This suits
  // full storage of doubles only; packed matrices are read through PackedElement.
  static double At(MATRIX* m, int i, int j) { return static_cast<const double*>(m->Data())[i + j * m->Rows()]; }

  SERIES* series[3] = {};
};

TEST_F(EquationModelTest, LargestRootOfHalfIdentityVarIsAQuarter) {
  SERIES *y1 = series[0], *y2 = series[1];
  // Each variable depends on its own first lag alone, which makes the companion matrix 0.5 times
  // the identity.
  MODEL* m = Model({Equation(y1, {{y1, 1}}, {0.5}), Equation(y2, {{y2, 1}}, {0.5})});
  // Both eigenvalues are 0.5; the result is the squared modulus.
  EXPECT_NEAR(m->LargestRoot(), 0.25, 1e-14);
}

TEST_F(EquationModelTest, CompanionOfAVar2MatchesOneBuiltByHandAndItsRootsMatchNumpy) {
  SERIES *y1 = series[0], *y2 = series[1], *x = series[2];
  // y1 = .5 y1{1} + .1 y2{1} - .2 y1{2} + .3 x ; y2 = .4 y1{1} + .2 y2{1} + .15 y2{2}
  MODEL* m = Model({Equation(y1, {{y1, 1}, {y2, 1}, {y1, 2}, {x, 0}}, {0.5, 0.1, -0.2, 0.3}),
                    Equation(y2, {{y1, 1}, {y2, 1}, {y2, 2}}, {0.4, 0.2, 0.15})});
  // The columns stand for y1{1}, y2{1}, y1{2} and y2{2}. The first two rows hold the equations'
  // coefficients and the last two carry lag 1 over into lag 2. x is no dependent, so its 0.3 has
  // no place here.
  const double want[4][4] = {{0.5, 0.1, -0.2, 0.0}, {0.4, 0.2, 0.0, 0.15}, {1, 0, 0, 0}, {0, 1, 0, 0}};
  MATRIX* c = m->Companion();
  ASSERT_EQ(c->Rows(), 4);
  ASSERT_EQ(c->Cols(), 4);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(At(c, i, j), want[i][j]) << i << "," << j;

  // The comparison with the hand-built matrix has already run; only the root check needs numpy.
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy is not installed";
  // The moduli are squared because LargestRoot returns a squared modulus.
  const std::string out = testsupport::RunPython(
      "import numpy as np\n"
      "a = np.array([[.5,.1,-.2,0],[.4,.2,0,.15],[1,0,0,0],[0,1,0,0]])\n"
      "print(repr(max(abs(np.linalg.eigvals(a))**2)))\n");
  const std::vector<double> expected = testsupport::ParseNumbers(out);
  ASSERT_EQ(expected.size(), 1u);
  EXPECT_NEAR(m->LargestRoot(), expected[0], 1e-13);
}

TEST_F(EquationModelTest, CoefficientViewsPadLagSumsAndHaveNoLoadingsWithoutErrorCorrection) {
  SERIES *y1 = series[0], *y2 = series[1], *x = series[2];
  // Series number 0 serves as the intercept.
  SERIES* constant = SeriesByNumber(0);
  MODEL* m = Model({Equation(y1, {{constant, 0}, {y1, 1}, {x, 0}}, {1.0, 0.6, 2.0}),
                    Equation(y2, {{y1, 1}}, {0.3})});
  MATRIX* c = m->GetCoefficients();
  ASSERT_EQ(c->Rows(), 3);
  ASSERT_EQ(c->Cols(), 2);
  // Columns are equations and rows are positions, not matching terms: the only term of y2, y1{1},
  // lands in row 0 beside the constant of y1. The shorter column is padded with zeros.
  const double want[3][2] = {{1.0, 0.3}, {0.6, 0.0}, {2.0, 0.0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_EQ(At(c, i, j), want[i][j]);

  // I minus the lag-1 coefficients on the dependents.
  MATRIX* sums = m->LagSums();
  // Rows are equations and columns are dependents: 1 - 0.6 = 0.4 and 0 - 0.3 = -0.3. No equation
  // contains a lag of y2, so column 1 stays that of the identity.
  EXPECT_DOUBLE_EQ(At(sums, 0, 0), 0.4);
  EXPECT_DOUBLE_EQ(At(sums, 1, 0), -0.3);
  EXPECT_DOUBLE_EQ(At(sums, 0, 1), 0.0);
  EXPECT_DOUBLE_EQ(At(sums, 1, 1), 1.0);

  // A model without error correction still gets a matrix, with one row per equation and no
  // columns.
  MATRIX* alpha = m->Alpha();
  EXPECT_EQ(alpha->Rows(), 2);
  EXPECT_EQ(alpha->Cols(), 0);

  // Read back by columns, then as consecutive blocks.
  auto* block = NewTemporaryMatrix(typeid_::kReal, storagemode::kVector);
  // Four values, since the equations have 3 + 1 coefficients; there is no padding in this form.
  auto* data = static_cast<double*>(block->Dimension(4, 1));
  const double values[4] = {7, 8, 9, 10};
  std::copy(values, values + 4, data);
  m->SetCoefficients(block);
  // The first equation takes 7, 8 and 9, so the second starts at 10.
  EXPECT_EQ(m->GetEquation(0)->Coefficients()[2], 9.0);
  EXPECT_EQ(m->GetEquation(1)->Coefficients()[0], 10.0);
}

TEST_F(EquationModelTest, ErrorCorrectionModelInLevelsForm) {
  SERIES *y = series[0], *x = series[2];
  // dy = a dy{1} + alpha (2 x - y){1}: the terms y{1} (a difference) and
  // y{2} (the deepest lag, without a coefficient), then the loading.
  EQUATION* member = Equation(y, {{y, 1}, {y, 2}}, {0.4, 0.25});
  // Stands for 2 x - y: the dependent enters with an implied coefficient of -1.
  EQUATION* cointegrating = Equation(y, {{x, 0}}, {2.0});
  MODEL* m = Model({member});
  // Flag, count and array have to agree: one cointegrating equation goes with one loading at the
  // end of each member's coefficients.
  m->errorCorrection = 1;
  m->errorCorrectionCount = 1;
  EQUATION* equations[1] = {cointegrating};
  m->errorCorrectionEquations = equations;

  MATRIX* alpha = m->Alpha();
  ASSERT_EQ(alpha->Cols(), 1);
  // The loading is the last coefficient, 0.25, although the equation has two terms and the second
  // is y{2}.
  EXPECT_EQ(At(alpha, 0, 0), 0.25);
  // Only the coefficient on the difference counts here, 1 - 0.4 = 0.6; the loading stays out.
  EXPECT_DOUBLE_EQ(At(m->LagSums(), 0, 0), 0.6);

  // y = y{1} + .4 (y{1} - y{2}) + .25 (2 x{1} - y{1}).
  MODEL* levels = m->SubstituteErrorCorrection();
  EQUATION* e = levels->GetEquation(0);
  ASSERT_EQ(e->termCount, 3);
  const RegressorTerm want[3] = {{y, 1}, {y, 2}, {x, 1}};
  // y{1} gets 1 + 0.4 - 0.25 = 1.15, y{2} gets -0.4 and x{1} gets 0.25 * 2 = 0.5.
  const double coefficients[3] = {1.15, -0.4, 0.5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(SameTerm(e->terms[i], want[i])) << i;
    EXPECT_NEAR(e->Coefficients()[i], coefficients[i], 1e-15) << i;
  }
  EXPECT_EQ(e->dependent, y);
}

TEST_F(EquationModelTest, MembersKeepTheirKindsAndTheCovarianceIsCopied) {
  // SetUp of this fixture does not install the FRML kind, so the test does it before creating one
  // and takes it out again at its end.
  InstallFrmlValues();
  auto* f = static_cast<FRML*>(CreateValueOfType(kPoolPermanent, CurrentTypeTable().FindOrAdd(typekind::kFrml, typeid_::kReal)));
  f->dependent = series[2];
  MODEL* m = Model({Equation(series[0], {}, {}), Equation(series[1], {}, {})});
  m->SetFormula(-1, f, nullptr);
  ASSERT_EQ(m->EquationCount(), 3);
  // Model numbers count from 1, so the newest model's number equals the count.
  EXPECT_EQ(ModelByNumber(m->number), m);
  EXPECT_EQ(ModelCount(), m->number);
  const std::int32_t kinds[3] = {memberkind::kEquation, memberkind::kEquation, memberkind::kFrml};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m->members[i].kind, kinds[i]);
  // Index 2 is a valid member but holds a formula, which gives null; index 3 is past the end and
  // raises an error.
  EXPECT_EQ(m->GetEquation(2), nullptr);
  // The result counts from 1, which leaves 0 to mean that no member has this dependent.
  EXPECT_EQ(MemberIndexOfDependent(*m, series[2]), 3);
  EXPECT_EQ(RaisedNumber([&] { m->GetEquation(3); }), 1553);

  // The lower triangle by rows: (1,1) = 1, (2,1) = 0.5, (2,2) = 2. PackedElement also counts from
  // 1.
  const double packed[3] = {1.0, 0.5, 2.0};
  m->SetCovarianceData(packed, 2);
  MATRIX* cv = m->GetCovariance();
  ASSERT_NE(cv, nullptr);
  EXPECT_EQ(*static_cast<const double*>(cv->PackedElement(2, 1)), 0.5);
  EXPECT_EQ(*static_cast<const double*>(cv->PackedElement(2, 2)), 2.0);
  // A null pointer removes the covariance instead of copying.
  m->SetCovarianceData(nullptr);
  EXPECT_EQ(m->GetCovariance(), nullptr);
  InstallValueKind(ValueKind::Frml, ValueKindHooks{});
}

TEST_F(EquationModelTest, GroupedTemporaryEquationIsCopiedIntoAPermanentModel) {
  SERIES* y1 = series[0];
  // This equation lives only as long as the temporary level, so a permanent model that kept its
  // pointer would outlive it.
  auto* temp = static_cast<EQUATION*>(CreateValueOfType(MemCurrentTempLevel(), typeid_::kEquation));
  temp->SetTermCount(1);
  temp->terms[0] = {y1, 1};
  temp->Coefficients()[0] = 0.5;
  MODEL* m = Model({temp});
  // Changing the original after grouping shows whether the model shares its coefficients.
  temp->Coefficients()[0] = 0.9;
  EXPECT_NE(m->GetEquation(0), temp);
  EXPECT_EQ(m->GetEquation(0)->Coefficients()[0], 0.5);
}

TEST_F(EquationModelTest, TableNumbersEquationsMakesMissingOnesAndDropsTemporaryOnesWithTheirLevel) {
  Equation(series[0], {}, {});
  Equation(series[1], {}, {});
  EXPECT_EQ(EquationCount(), 2);
  // Asking for number 5 fills the gap as well: 3, 4 and 5 are made and named after their numbers.
  EQUATION* fifth = EquationByNumber(5);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(EquationCount(), 5);
  EXPECT_STREQ(EquationByNumber(3)->Name(), "No Label(3)");
  EXPECT_STREQ(fifth->Name(), "No Label(5)");
  // Numbers start at 1; asking for 0 gives null and adds nothing to the table.
  EXPECT_EQ(EquationByNumber(0), nullptr);

  // A nested level lets the pop below destroy this one equation while the fixture's own level
  // stays.
  MemPushTemp();
  auto* temp = static_cast<EQUATION*>(CreateValueOfType(MemCurrentTempLevel(), typeid_::kEquation));
  EXPECT_EQ(temp->Number(), 6);
  EXPECT_EQ(EquationCount(), 6);
  // The pointer temp is dead from here on, so only the count is checked.
  MemPopTemp();
  EXPECT_EQ(EquationCount(), 5);
}

// Two billion equations from one number are refused before the first is
// made, with the size they would need (the machine's limit set low here).
TEST_F(EquationModelTest, ANumberBeyondTheMachinesMemoryMakesNoEquation) {
  // Two existing equations show that the refused request leaves the table as it was.
  EquationByNumber(2);
  // The limit is 2^26 bytes, 64 MiB, so the refusal does not depend on the machine that runs the
  // test.
  MemSetRequestLimit(std::size_t{1} << 26);
  const std::int64_t before = MemTotalBytes();
  EXPECT_EQ(RaisedNumber([] { EquationByNumber(2147483647); }), 1504);
  EXPECT_EQ(EquationCount(), 2);
  // The margin allows for small allocations but not for a large table or a long run of equations
  // made before the refusal.
  EXPECT_LT(MemTotalBytes() - before, 4096);
  MemSetRequestLimit(0);
}

TEST_F(EquationModelTest, TermCountKeepsOrResetsCoefficientsAndCheckDefinedFindsMissingOnes) {
  EQUATION* e = Equation(series[0], {{series[2], 0}, {series[2], 1}}, {1.5, 2.5});
  // Shrinking stays within the capacity, so the coefficient that remains keeps its value.
  e->SetTermCount(1);
  EXPECT_EQ(e->Coefficients()[0], 1.5);
  // One term more than the capacity holds resets the coefficients: even the first, 1.5 until now,
  // becomes NA.
  e->SetTermCount(e->capacity + 1);
  EXPECT_TRUE(IsNA(e->Coefficients()[0]));
  // With true, NA coefficients raise an error; with false they are accepted, and RaisedNumber
  // gives 0 when nothing was raised.
  EXPECT_EQ(RaisedNumber([&] { e->CheckDefined(true); }), 804);
  EXPECT_EQ(RaisedNumber([&] { e->CheckDefined(false); }), 0);
  // A count of -1 stands for an equation without a definition, which fails even the milder check.
  e->SetTermCount(-1);
  EXPECT_EQ(RaisedNumber([&] { e->CheckDefined(false); }), 803);
}

TEST_F(EquationModelTest, TermListAbsorbsInterceptsAndReordersByVariableAndLag) {
  SERIES* constant = SeriesByNumber(0);
  SERIES *x = series[2], *y = series[0];
  TermList list;
  list.Init(nullptr);
  list.AddTerm(0.5, x, 2);
  list.AddTerm(1.0, constant, 0);
  list.AddTerm(0.25, y, 1);
  list.AddTerm(0.5, x, 1);
  list.AddTerm(2.0, constant, 3);  // any lag of the intercept is the intercept
  list.AddTerm(0.5, x, 2);
  // Without a target equation, the list returns one of its own.
  EQUATION* e = list.StoreInEquation(nullptr, true);
  ASSERT_EQ(e->termCount, 4);
  // The intercept leads and the lags of a variable stand together in rising order. x, added first,
  // comes before y although y was created earlier.
  const RegressorTerm want[4] = {{constant, 0}, {x, 1}, {x, 2}, {y, 1}};
  // Repeated terms add up: the intercept is 1 + 2 = 3 and x{2} is 0.5 + 0.5 = 1.
  const double coefficients[4] = {3.0, 0.5, 1.0, 0.25};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(SameTerm(e->terms[i], want[i])) << i;
    EXPECT_EQ(e->Coefficients()[i], coefficients[i]) << i;
  }
}

TEST_F(EquationModelTest, PairOperationsKeepOrderAndMarkPositions) {
  SERIES *a = series[0], *b = series[1], *c = series[2];
  const RegressorTerm left[4] = {{a, 0}, {b, 1}, {a, 2}, {c, 0}};
  const RegressorTerm right[3] = {{c, 0}, {b, 2}, {a, 0}};
  std::int32_t n = 0;
  // The left terms keep their places and b{2}, the only right term not among them, is appended: 4
  // + 1 = 5.
  const RegressorTerm* u = UnionOfTerms(left, 4, right, 3, n);
  ASSERT_EQ(n, 5);
  EXPECT_TRUE(SameTerm(u[4], right[1]));
  // a and c at lag 0 also occur on the right, which leaves b{1} and a{2} in their old order.
  const RegressorTerm* d = DifferenceOfTerms(left, 4, right, 3, n);
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(SameTerm(d[0], left[1]));
  EXPECT_TRUE(SameTerm(d[1], left[2]));
  // Lags are set to 0 and repeats dropped, so a counts once although it occurs at lags 0 and 2.
  const RegressorTerm* v = DistinctVariables(left, 4, n);
  ASSERT_EQ(n, 3);
  EXPECT_TRUE(v[1].variable == b && v[1].lag == 0);
  const std::int32_t* lags = LagsOfVariable(a, left, 4, n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(lags[1], 2);
  // Positions count from 1. With false they name the left terms found on the right, with true the
  // left terms that are missing there, so the two results together cover all four.
  const std::int32_t* in = MarkTerms(false, left, 4, right, 3, n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(in[0], 1);
  EXPECT_EQ(in[1], 4);
  const std::int32_t* out = MarkTerms(true, left, 4, right, 3, n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 3);
}

TEST_F(EquationModelTest, TermListsCombineEquationsAndLagPolynomials) {
  SERIES *y = series[0], *x = series[2];
  EQUATION* e = Equation(y, {{x, 0}, {x, 1}}, {2.0, 3.0});
  e->variance = 4.0;
  TermList list;
  list.Init(nullptr);
  // The second argument shifts the lags and the third scales the coefficients; dependent and
  // variance come along with the equation.
  list.AddEquation(*e, 0, 1.0);
  EXPECT_EQ(list.dependent, y);
  EXPECT_EQ(list.variance, 4.0);
  list.AddEquation(*e, 1, -0.5);  // x{1} 3 - 1, x{2} -1.5
  const std::int32_t polyLags[2] = {0, 2};
  const double poly[2] = {1.0, 0.5};
  // Base lag 1 is added to the lags 0 and 2, and with true the product is subtracted: 2 * 1 at lag
  // 1 and 2 * 0.5 at lag 3.
  list.AddLagPolynomial(x, 1, polyLags, poly, 2, true, 2.0);  // x{1} -2, x{3} -1
  EQUATION* out = list.StoreInEquation(nullptr, true);
  ASSERT_EQ(out->termCount, 4);
  // At lag 1 the parts cancel, 3 - 1 - 2 = 0, yet the term stays in the equation; callers cannot
  // take a listed term to be nonzero.
  const double want[4] = {2.0, 0.0, -1.5, -1.0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out->terms[i].lag, i);
    EXPECT_EQ(out->Coefficients()[i], want[i]);
  }
  // The clone is a copy; matching coefficients come over term by term.
  EQUATION* copy = out->Clone();
  EXPECT_EQ(copy->Coefficients()[2], -1.5);
  // x{2} has a counterpart to take -1.5 from; y{1} has none and must keep its 7.
  EQUATION* target = Equation(y, {{x, 2}, {y, 1}}, {NAValue, 7.0});
  target->CopyMatchingCoefficients(*out);
  EXPECT_EQ(target->Coefficients()[0], -1.5);
  EXPECT_EQ(target->Coefficients()[1], 7.0);
}

TEST_F(EquationModelTest, LagMatricesCollectedTermsAndMemberLookups) {
  SERIES *y1 = series[0], *y2 = series[1], *x = series[2];
  MODEL* m = Model({Equation(y1, {{y2, 0}, {y1, 1}, {x, 2}}, {0.3, 0.5, 1.0}), Equation(y2, {{y1, 2}}, {0.2})});
  // At lag 0 the dependents are moved to the left side: the equation's own gets 1, and 0.3 on the
  // current y2 turns into -0.3.
  MATRIX* l0 = m->LagMatrix(0);
  EXPECT_EQ(At(l0, 0, 0), 1.0);
  EXPECT_EQ(At(l0, 0, 1), -0.3);
  // Later lags keep their sign. x{2} does not appear, because only dependents have columns.
  MATRIX* l2 = m->LagMatrix(2);
  EXPECT_EQ(At(l2, 1, 0), 0.2);
  EXPECT_EQ(At(l2, 0, 0), 0.0);
  EXPECT_EQ(m->MaxLagOfDependents(), 2);

  TermList list;
  // With true each dependent is collected too: y1 is new at lag 0, while y2 is there already from
  // the first equation.
  EXPECT_EQ(m->CollectTerms(list, true), 5);  // y2, y1{1}, x{2}, y1, y1{2}
  for (const TermList::Term& t : list.terms) EXPECT_EQ(t.coefficient, 0.0);

  // The array needs one entry per member, as the call is given no size.
  std::int32_t numbers[2] = {};
  DependentSeriesNumbers(*m, numbers);
  EXPECT_EQ(numbers[0], SeriesNumber(y1));
  EXPECT_EQ(numbers[1], SeriesNumber(y2));
  char label[17];
  // Members count from 0 here, unlike in MemberIndexOfDependent, and an index past the end gives
  // an empty label, not an error.
  MemberLabel(*m, 1, label);
  EXPECT_STREQ(label, "Y2");
  MemberLabel(*m, 5, label);
  EXPECT_STREQ(label, "");
  EXPECT_EQ(MemberIndexOfDependent(*m, x), 0);
}

TEST_F(EquationModelTest, RegressorListsExpandLagListsAndRanges) {
  using namespace regtoken;
  struct Case {
    // Series numbers mixed with marker codes: braces enclose the lags of the series before them,
    // and kTo makes a range.
    std::vector<std::int32_t> tokens;
    std::vector<std::pair<int, int>> terms;  // series number, lag
  };
  // A lag range written backwards, 3 to 1, comes out rising, but 1 to 0 gives no terms at all.
  // Outside braces kTo runs over series numbers.
  const std::vector<Case> cases = {
      {{0, 3, kOpenBrace, 1, kCloseBrace}, {{0, 0}, {3, 1}}},
      {{3, kOpenBrace, 1, kTo, 3, kCloseBrace}, {{3, 1}, {3, 2}, {3, 3}}},
      {{3, kOpenBrace, 3, kTo, 1, kCloseBrace}, {{3, 1}, {3, 2}, {3, 3}}},
      {{1, kTo, 3}, {{1, 0}, {2, 0}, {3, 0}}},
      {{3, kOpenBrace, 1, kTo, 0, kCloseBrace}, {}},
      {{2, kOpenBrace, -1, 0, kCloseBrace, 3}, {{2, -1}, {2, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    const auto n = static_cast<std::int32_t>(c.tokens.size());
    // Counting comes first because ExpandRegressorList is given no capacity; the output has to be
    // large enough beforehand.
    const std::int32_t count = CountRegressorList(c.tokens.data(), n);
    ASSERT_EQ(count, static_cast<std::int32_t>(c.terms.size()));
    // The spare entry keeps the buffer from being empty when a list expands to nothing.
    std::vector<RegressorTerm> out(static_cast<std::size_t>(count) + 1);
    ExpandRegressorList(c.tokens.data(), n, out.data());
    for (std::size_t i = 0; i < c.terms.size(); ++i) {
      EXPECT_EQ(out[i].variable, SeriesByNumber(c.terms[i].first));
      EXPECT_EQ(out[i].lag, c.terms[i].second);
    }
  }
  struct Bad {
    std::vector<std::int32_t> tokens;
    int error;
  };
  // In order: lags without a series, an unclosed brace, a range without an end or a start, a stray
  // closing brace and a number that has no series. Counting alone must find them, before anything
  // is expanded.
  const std::vector<Bad> malformed = {{{kOpenBrace, 1, kCloseBrace}, 128}, {{3, kOpenBrace, 1}, 129},
                                      {{3, kTo}, 508},  {{kTo, 3}, 508},
                                      {{3, kCloseBrace}, 128},  {{99}, 503}};
  for (const Bad& b : malformed)
    EXPECT_EQ(RaisedNumber([&] { CountRegressorList(b.tokens.data(), static_cast<std::int32_t>(b.tokens.size())); }),
              b.error);
}

TEST_F(EquationModelTest, DifferencePolynomialsHaveSignedBinomialWeights) {
  struct Case {
    // The powers of (1 - L) and (1 - L^span), where L is the lag operator.
    int d, seasonal, span;
    std::vector<std::int32_t> lags;
    std::vector<double> weights;
  };
  // The first case is (1 - L)(1 - L^12) = 1 - L^12 - L + L^13. The lags are not sorted: the
  // seasonal power runs fastest, and the comparison depends on that order.
  const std::vector<Case> cases = {
      {1, 1, 12, {0, 12, 1, 13}, {1, -1, -1, 1}},
      {2, 0, 4, {0, 1, 2}, {1, -2, 1}},
      {0, 0, 4, {0}, {1}},
      {0, 2, 4, {0, 4, 8}, {1, -2, 1}},
      {3, 0, 1, {0, 1, 2, 3}, {1, -3, 3, -1}},
  };
  for (const Case& c : cases) {
    const FilterWeights f = BuildDifferencePolynomial(c.d, c.seasonal, c.span);
    EXPECT_EQ(f.lags, c.lags);
    EXPECT_EQ(f.weights, c.weights);
    // For the first case 1 + 1 * 12 = 13.
    EXPECT_EQ(f.highestLag, c.d + c.seasonal * c.span);
  }
}

}  // namespace
