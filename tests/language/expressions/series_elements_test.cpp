// Series entries in compiled code: the element of an entry, cells without
// a value outside the stored entries, and series looked up by number.
#include <gtest/gtest.h>

#include "core/text/na_value.h"
#include "language/values/series_table.h"
#include "language/values/value_kinds.h"
#include "tests/language/expressions/evaluator_fixture.h"

namespace {

// Runs short hand-built blocks that fetch series elements and checks the cell they leave. SetUp
// installs the series hooks, clears old state and creates series 1, whose pointer the tests push
// into their code. TearDown undoes this in reverse, so the hooks do not outlive the test.
class SeriesElementsTest : public EvaluatorTest {
 protected:
  void SetUp() override {
    EvaluatorTest::SetUp();
    InstallSeriesValueKind();
    ClearSeriesState();
    ResetSeriesTable();
    // Series 1 holds 10 * t at entries 1..4.
    const std::int32_t n = CreateNumberedSeries(1, typeid_::kReal);
    series = SeriesByNumber(n);
    // The returned pointer is indexed by entry number, so d[1] to d[4] are the prepared elements
    // and d[0] is not one of them.
    double* d = reinterpret_cast<double*>(series->PrepareForWrite({1, 4}));
    for (int t = 1; t <= 4; ++t) d[t] = 10.0 * t;
  }
  void TearDown() override {
    ClearSeriesState();
    // Empty hooks replace the installed ones before the base fixture is taken down.
    InstallValueKind(ValueKind::Series, ValueKindHooks{});
    EvaluatorTest::TearDown();
  }
  // series(entry) read as a REAL, plus 1.
  static BlockBuilder EntryPlusOne(void* s, std::int32_t seriesType, std::int32_t entry) {
    BlockBuilder b;
    // Operands come before their operators: series, entry, element, fetch. The final addition
    // shows whether evaluation went on after the fetch.
    b.Variable(s, seriesType).Integer(entry).Op(op::kElementSeries).Op(op::kFetchReal);
    b.Real(1.0).Op(op::kAddReal);
    return b;
  }
  SERIES* series = nullptr;
};

TEST_F(SeriesElementsTest, EntriesInsideAndOutsideTheStoredRange) {
  struct Case {
    std::int32_t entry;
    double value;  // NA outside the stored entries
  } cases[] = {{1, 11.0}, {4, 41.0}, {0, NAValue}, {5, NAValue}};
  // Entries 0 and 5 lie just outside 1..4. Their NA passes through the addition, and the cell is
  // still typed REAL.
  for (const Case& c : cases) {
    const ValueCell r = Run(EntryPlusOne(series, typeid_::kSeriesReal, c.entry));
    EXPECT_EQ(r.typeId, typeid_::kReal) << c.entry;
    if (IsNA(c.value)) EXPECT_TRUE(IsNA(r.value.real)) << c.entry;
    else EXPECT_DOUBLE_EQ(r.value.real, c.value) << c.entry;
  }
}

TEST_F(SeriesElementsTest, TheConstantReadsOneAtEveryEntry) {
  for (std::int32_t t : {-5, 0, 1, 1000}) {
    // Series 0 has no stored range to leave: it reads 1 even at entry -5, and 1 + 1 = 2.
    const ValueCell r = Run(EntryPlusOne(SeriesByNumber(0), typeid_::kSeriesReal, t));
    EXPECT_DOUBLE_EQ(r.value.real, 2.0) << t;
  }
}

TEST_F(SeriesElementsTest, NoSeriesEndsTheEvaluationWithoutValue) {
  // A series cell without value: the addition after it never runs.
  const ValueCell r = Run(EntryPlusOne(nullptr, 0, 2));
  // Type 0 marks a cell without a value, unlike a missing REAL, which keeps its type.
  EXPECT_EQ(r.typeId, 0);
}

TEST_F(SeriesElementsTest, SeriesByNumberAndBack) {
  BlockBuilder lagged;
  lagged.Integer(1).Op(op::kIntegerToSeries).Integer(1).Op(op::kLagEntry).Op(op::kElementSeries).Op(op::kFetchReal);
  // The lag is taken from this entry: 4 - 1 = 3, where series 1 holds 30.
  Evaluator().entry = 4;
  EXPECT_DOUBLE_EQ(Run(lagged).value.real, 30.0);

  BlockBuilder number;
  number.Variable(series, typeid_::kSeriesReal).Op(op::kSeriesToInteger);
  const ValueCell n = Run(number);
  EXPECT_EQ(n.typeId, typeid_::kInteger);
  EXPECT_EQ(n.value.integer, 1);

  BlockBuilder none;
  none.Variable(nullptr, typeid_::kSeriesReal).Op(op::kSeriesToInteger);
  // A null series converts to a special number and raises nothing.
  EXPECT_EQ(Run(none).value.integer, kSeriesNoNumber);

  BlockBuilder past;
  past.Integer(7).Op(op::kIntegerToSeries);
  // Only series 0 and 1 are used by this fixture, so number 7 finds none and raises 503.
  EXPECT_EQ(RaisedNumber([&] { Run(past); }), 503);
}

}  // namespace
