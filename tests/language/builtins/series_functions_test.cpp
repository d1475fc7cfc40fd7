// %SERIESENTRY and %ALLOCEND over the series table.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/core/messages/message_fixture.h"
#include "core/text/na_value.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/series_table.h"
#include "language/values/value_kinds.h"
#include "tests/language/builtins/builtin_fixture.h"

namespace {

class SeriesFunctionsTest : public BuiltinTest {
 protected:
  // The base fixture comes first, then the series hooks and an emptied table, so numbering and
  // default length do not carry over between tests. TearDown runs the other way round: series are
  // cleared while their hooks are still installed, and only then are the hooks replaced by empty
  // ones.
  void SetUp() override {
    BuiltinTest::SetUp();
    InstallSeriesValueKind();
    ClearSeriesState();
    ResetSeriesTable();
  }
  void TearDown() override {
    ClearSeriesState();
    InstallValueKind(ValueKind::Series, ValueKindHooks{});
    BuiltinTest::TearDown();
  }
  static ValueCell Series(SERIES* s) {
    ValueCell c{};
    c.typeId = typeid_::kSeriesReal;
    c.value.object = s;
    return c;
  }
  double Entry(SERIES* s, std::int32_t t) {
    return Call(BuiltinCode("%SERIESENTRY"), {Series(s), Int(t)}).value.real;
  }
};

TEST_F(SeriesFunctionsTest, SeriesEntryReadsStoredValuesAndIsMissingElsewhere) {
  const std::int32_t n = CreateNumberedSeries(1, typeid_::kReal);
  SERIES* s = SeriesByNumber(n);
  // Entries 10..12 hold 1.5, 2.5, 3.5; storage starts at 10.
  double* data = reinterpret_cast<double*>(s->PrepareForWrite(EntrySpan{10, 12}));
  // The pointer is indexed by entry number and not from 0: data[10] is the first stored value, and
  // lower indices lie outside the span asked for.
  data[10] = 1.5;
  data[11] = 2.5;
  data[12] = 3.5;
  ASSERT_EQ(s->storedFirst, 10);
  EXPECT_EQ(Entry(s, 10), 1.5);
  EXPECT_EQ(Entry(s, 12), 3.5);
  // Before the series' start and after its end there is no entry.
  EXPECT_TRUE(IsNA(Entry(s, 9)));
  EXPECT_TRUE(IsNA(Entry(s, 13)));
  EXPECT_TRUE(IsNA(Entry(s, -5)));
  // The constant series reads 1 at every entry.
  EXPECT_EQ(Entry(SeriesByNumber(0), 1000), 1.0);
  const ValueCell result = Call(BuiltinCode("%SERIESENTRY"), {Series(s), Int(11)});
  EXPECT_EQ(result.typeId, typeid_::kReal);
}

TEST_F(SeriesFunctionsTest, SeriesEntryOfNoSeriesIsAnError) {
  // No series at all raises an error, while an entry outside an existing series is merely missing.
  EXPECT_EQ(RaisedNumber([&] { Entry(nullptr, 1); }), 615);
}

TEST_F(SeriesFunctionsTest, AllocEndIsTheDefaultLength) {
  const int code = BuiltinCode("%ALLOCEND");
  // This must be read before FixDefaultLength, since it checks the answer given while no length is
  // fixed.
  EXPECT_EQ(Call(code, {}).value.integer, -32766);
  FixDefaultLength(250);
  const ValueCell result = Call(code, {});
  EXPECT_EQ(result.typeId, typeid_::kInteger);
  EXPECT_EQ(result.value.integer, 250);
}

}  // namespace
