// Rows of regressors by entry, data pointers shifted by lags, the terms of
// an equation, tables of distinct terms and the printed lag list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/regressors/lag_list_print.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "estimation/regressors/term_table.h"
#include "language/values/equation_value.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"
#include "language/values/value_factory.h"
#include "tests/language/values/series_fixture.h"

namespace {

// Fixture for tests that need series and equations together. It adds the equation value kind, a
// reset equation table and a temporary memory level to what SeriesTest sets up, and undoes them
// after each test.
class TermHelpersTest : public SeriesTest {
 protected:
  // The base set-up runs first because the steps after it build on its state. The MemPushTemp here
  // is paired with the MemPopTemp in TearDown, so an added early exit must keep the two balanced.
  void SetUp() override {
    SeriesTest::SetUp();
    InstallEquationValues();
    ResetEquationTable();
    MemPushTemp();
  }
  // Undoes SetUp in reverse: the temporary level goes first and the base fixture last. Installing
  // an empty ValueKindHooks clears the equation hooks, so later tests don't inherit them.
  void TearDown() override {
    MemPopTemp();
    ForgetEquationTable();
    InstallValueKind(ValueKind::Equation, ValueKindHooks{});
    SeriesTest::TearDown();
  }
  // A named series holding value(t) at entries from..to.
  template <class F>
  static SERIES* Series(const char* name, std::int32_t from, std::int32_t to, F value) {
    auto* s = static_cast<SERIES*>(CreateValueOfType(kPoolPermanent, typeid_::kSeriesReal));
    s->SetName(name);
    // The pointer is indexed by entry number, not from zero: with from = 1 the first value written
    // is d[1]. Both ends of the range are included.
    double* d = reinterpret_cast<double*>(s->PrepareForWrite({from, to}));
    for (std::int32_t t = from; t <= to; ++t) d[t] = value(t);
    return s;
  }
};

// Row transform used below: adds the entry number to every column.
void AddEntry(std::int32_t entry, double* row, std::int32_t count, void* calls) {
  for (std::int32_t j = 0; j < count; ++j) row[j] += entry;
  // The counter goes up once per call, not per column, so it tells how many rows were transformed.
  // The caller must pass the address of an int.
  ++*static_cast<int*>(calls);
}

TEST_F(TermHelpersTest, RowsComeFromLaggedPointersWithTheConstantAsOne) {
  SERIES* x = Series("X", 1, 20, [](std::int32_t t) { return 10.0 * t; });
  SERIES* y = Series("Y", 1, 20, [](std::int32_t t) { return t * t + 0.5; });
  // A positive lag reads an earlier entry and a negative one a later entry, so {y, -1} at t reads
  // Y at t + 1.
  const RegressorTerm terms[] = {{ConstantSeries(), 0}, {x, 2}, {y, -1}, {x, 0}};
  const double* pointers[4];
  TermDataPointers(terms, 4, pointers);
  // The constant has no data behind it. Its null pointer is what makes the row hold 1.0 in that
  // column.
  EXPECT_EQ(pointers[0], nullptr);
  ObsRowSource source = StandardRowSource(pointers, 4);
  double row[4];
  // The loop stays where every term has data: X at lag 2 needs t >= 3, and Y one entry ahead needs
  // t <= 19.
  for (std::int32_t t = 3; t <= 19; ++t) {
    ASSERT_EQ(FetchObsRow(source, t, row), 1);
    EXPECT_EQ(row[0], 1.0);
    EXPECT_EQ(row[1], 10.0 * (t - 2)) << t;
    EXPECT_EQ(row[2], (t + 1.0) * (t + 1.0) + 0.5) << t;
    EXPECT_EQ(row[3], 10.0 * t) << t;
  }
}

TEST_F(TermHelpersTest, MaskedEntriesYieldNoRowAndTheTransformSeesFilledRows) {
  SERIES* x = Series("X", 1, 12, [](std::int32_t t) { return t == 6 ? NAValue : 1.0 * t; });
  const RegressorTerm terms[] = {{x, 1}};
  EntryRange range;
  range.Init();
  DefaultRangeOfTerms(range, terms, 1);
  MaskMissingOfTerms(range, terms, 1);
  // X covers 1 to 12, so at lag 1 it can be read from entries 2 to 13.
  ASSERT_EQ(range.first, 2);
  ASSERT_EQ(range.last, 13);
  const double* pointers[1];
  TermDataPointers(terms, 1, pointers);
  ObsRowSource source = StandardRowSource(pointers, 1);
  int calls = 0;
  source.rowTransform = AddEntry;
  source.rowData = &calls;
  InstallMaskSkip(source, range);
  // The mask clears the transform: a source is set up skip first.
  EXPECT_EQ(source.rowTransform, nullptr);
  // Set again because InstallMaskSkip has just cleared it. Without this the rows would come back
  // untransformed and calls would stay 0.
  source.rowTransform = AddEntry;
  source.rowData = &calls;
  std::vector<std::int32_t> used;
  double row[1];
  for (std::int32_t t = range.first; t <= range.last; ++t)
    if (FetchObsRow(source, t, row)) {
      used.push_back(t);
      // X at t - 1 holds t - 1, and AddEntry then adds t: at entry 3 the row is 2 + 3 = 5.
      EXPECT_EQ(row[0], (t - 1.0) + t);
    }
  // Entry 7 reads X at 6, which is NA.
  const std::vector<std::int32_t> expected = {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13};
  EXPECT_EQ(used, expected);
  // Twelve entries less the masked one. The transform isn't run for a skipped entry.
  EXPECT_EQ(calls, 11);
  // Without a mask nothing is skipped.
  EntryRange plain;
  plain.Init();
  plain.first = 2;
  plain.last = 5;
  // A range without a mask also removes the skip test left by the earlier call, so a source can be
  // reused.
  InstallMaskSkip(source, plain);
  EXPECT_EQ(source.skipTest, nullptr);
}

TEST_F(TermHelpersTest, PseudoSeriesReadTheCallersArrays) {
  SERIES* x = Series("X", 1, 10, [](std::int32_t t) { return 1.0 * t; });
  SERIES* ma = SeriesByNumber(kMovingAverageSeries);
  SERIES* gv = SeriesByNumber(kGarchVarianceSeries);
  ASSERT_NE(ma, nullptr);
  ASSERT_NE(gv, nullptr);
  std::vector<double> maData(12), gvData(12);
  for (int t = 0; t < 12; ++t) {
    maData[static_cast<std::size_t>(t)] = 100.0 + t;
    gvData[static_cast<std::size_t>(t)] = 200.0 + t;
  }
  const RegressorTerm terms[] = {{ma, 1}, {gv, 2}, {x, 1}};
  const double* pointers[3];
  TermDataPointersSpecial(terms, 3, pointers, maData.data(), gvData.data());
  // Entry 5 at lag 1 reads maData[4], which is 104. The next two read gvData[3] and X at 4, so
  // ordinary series still use their own data.
  EXPECT_EQ(pointers[0][5], 104.0);
  EXPECT_EQ(pointers[1][5], 203.0);
  EXPECT_EQ(pointers[2][5], 4.0);
}

TEST_F(TermHelpersTest, EquationTermsWithTheDependentAppended) {
  SERIES* y = Series("Y", 1, 5, [](std::int32_t t) { return 1.0 * t; });
  SERIES* x = Series("X", 1, 5, [](std::int32_t t) { return 2.0 * t; });
  auto* e = static_cast<EQUATION*>(CreateValueOfType(kPoolPermanent, typeid_::kEquation));
  e->SetName("E");
  // An equation that has not been given terms raises error 803 instead of returning an empty list.
  EXPECT_EQ(RaisedNumber([&] {
              std::int32_t n = 0;
              GetRegressorTerms(e, false, 0, n);
            }),
            803);
  e->SetTermCount(2);
  e->terms[0] = {ConstantSeries(), 0};
  e->terms[1] = {x, 3};
  e->dependent = y;
  std::int32_t n = 0;
  const RegressorTerm* plain = GetRegressorTerms(e, false, 0, n);
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(SameTerm(plain[1], {x, 3}));
  // The dependent goes after the regressors at lag 0, and n counts it: two terms become three.
  const RegressorTerm* with = GetRegressorTerms(e, true, 0, n);
  ASSERT_EQ(n, 3);
  EXPECT_TRUE(SameTerm(with[0], {ConstantSeries(), 0}));
  EXPECT_TRUE(SameTerm(with[2], {y, 0}));
}

TEST_F(TermHelpersTest, TablesHoldEachTermOnce) {
  SERIES* x = Series("X", 1, 5, [](std::int32_t t) { return 1.0 * t; });
  SERIES* y = Series("Y", 1, 5, [](std::int32_t t) { return 1.0 * t; });
  TermTable& table = CreateTermTable();
  // FindOrAddTerm takes no table: it works on the program's table, which is why the reference from
  // CreateTermTable sees the additions.
  EXPECT_EQ(FindOrAddTerm(x, 0), 0);
  EXPECT_EQ(FindOrAddTerm(x, 1), 1);
  EXPECT_EQ(FindOrAddTerm(x, 0), 0);
  const RegressorTerm more[] = {{y, 0}, {x, 1}, {y, 0}, {y, 2}};
  // {x, 1} is already at index 1 and the second {y, 0} repeats the first, so just {y, 0} and {y,
  // 2} are added, at 2 and 3.
  AddTermsToTable(more, 4);
  ASSERT_EQ(table.Count(), 4);
  EXPECT_TRUE(SameTerm(table[2], {y, 0}));
  EXPECT_TRUE(SameTerm(table[3], {y, 2}));
  EXPECT_EQ(table.Find({y, 1}), -1);
  // Created again, the table starts empty.
  EXPECT_EQ(CreateTermTable().Count(), 0);
  // There is one program table, so creating it again also empties what earlier references such as
  // table refer to.
  EXPECT_EQ(&CreateTermTable(), &ProgramTermTable());
}

TEST_F(TermHelpersTest, LagListsPrintRunsInTermOrder) {
  SERIES* x = Series("X", 1, 5, [](std::int32_t t) { return 1.0 * t; });
  SERIES* y = Series("Y", 1, 5, [](std::int32_t t) { return 1.0 * t; });
  SERIES* z = Series("Z", 1, 5, [](std::int32_t t) { return 1.0 * t; });
  // A series alone at lag 0 shows its name only; runs of one, two and more
  // lags close differently; a series seen again later starts a new line.
  const RegressorTerm terms[] = {{ConstantSeries(), 0}, {x, 0}, {x, 1}, {x, 2}, {x, 3}, {x, 5},
                                 {y, 1},                {y, 2}, {y, 6}, {y, 7}, {z, 2}, {z, 4},
                                 {z, 5},                {x, 1}};
  // X at lags 0, 1, 2, 3 and 5 prints as "0 to 3 5", while a run of two, such as Y at 1 and 2,
  // lists both numbers. The count must match the 14 terms above.
  PrintLagList(terms, 14);
  EXPECT_EQ(sink.All(),
            "\nConstant"
            "\nX                Lag(s) 0 to 3 5"
            "\nY                Lag(s) 1 2 6 7"
            "\nZ                Lag(s) 2 4 5"
            "\nX                Lag(s) 1\n");
}

}  // namespace
