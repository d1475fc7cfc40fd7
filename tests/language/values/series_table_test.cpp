// The series table, storage growth and the series' defined range.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/symbols.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"
#include "tests/language/values/series_fixture.h"
#include "tests/support/oracle.h"

namespace {

// Exercises the numbered series table, the growth of a series' storage and the range of entries
// that count as defined. Tests make series through the value factory or by name, write through the
// pointer that PrepareForWrite returns, and read back through that pointer or EntryAddress. Both
// work by entry number, not from zero. The fixture resets the table before each test, so series 0
// already exists and the first REAL series a test creates is number 1.
class SeriesTableTest : public SeriesTest {
 protected:
  static SERIES* NewSeries() { return static_cast<SERIES*>(CreateValueOfType(kPoolPermanent, 23)); }
  // EntryAddress gives null for an entry outside the storage, so t must lie inside it.
  static double At(SERIES* s, int t) { return *static_cast<double*>(s->EntryAddress(t)); }
};

TEST_F(SeriesTableTest, ConstantIsSeriesZeroAndReadsOneEverywhere) {
  SERIES* constant = SeriesByNumber(0);
  ASSERT_NE(constant, nullptr);
  EXPECT_STREQ(constant->Name(), "Constant");
  // No entry of the constant was written here, yet even 100000 reads as one.
  for (int t : {1, 17, 100000}) EXPECT_EQ(At(constant, t), 1.0) << t;
  EXPECT_EQ(SeriesTableCount(), 1);
}

TEST_F(SeriesTableTest, LookupsByNumber) {
  // 503 means the number lies past the last series, 504 that it cannot be a series number at all.
  EXPECT_EQ(RaisedNumber([] { SeriesByNumber(1); }), 503);
  EXPECT_EQ(RaisedNumber([] { SeriesByNumber(-5); }), 504);
  EXPECT_EQ(SeriesByNumber(kSeriesToMarker), SeriesToMarker());
  EXPECT_STREQ(SeriesByNumber(kResidualsSeries)->Name(), "%RESIDS");
  EXPECT_STREQ(SeriesByNumber(kGarchVarianceSeries)->DisplayName(), "%GARCHV");
  EXPECT_STREQ(SeriesByNumber(kMovingAverageSeries)->DisplayName(), "%MVGAVGE");
  EXPECT_EQ(SeriesNumber(nullptr), kSeriesNoNumber);
  EXPECT_EQ(RaisedNumber([] { ComplexSeriesByNumber(1); }), 502);
  // Until this call there is no complex table and a look-up raises 502. Complex numbering starts
  // at 1, so 0 is invalid here although it is the constant in the real table.
  ResetComplexSeriesTable();
  EXPECT_EQ(RaisedNumber([] { ComplexSeriesByNumber(0); }), 504);
  auto* c = static_cast<SERIES*>(CreateValueOfType(kPoolPermanent, 24));
  EXPECT_EQ(c->number, 1);
  EXPECT_EQ(ComplexSeriesByNumber(1), c);
  EXPECT_EQ(RaisedNumber([] { ComplexSeriesByNumber(2); }), 503);
  ClearSeriesState();
  EXPECT_EQ(RaisedNumber([] { SeriesByNumber(0); }), 501);
}

// The frequency-domain series share one block, column by column; one that
// grows moves out of it with its values, and a new set releases the old.
TEST_F(SeriesTableTest, FrequencySeriesShareOneBlockUntilTheyGrow) {
  Complex* block = MakeFrequencySeries(2, 4);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(FrequencyLength(), 4);
  SERIES* a = ComplexSeriesByNumber(1);
  SERIES* b = ComplexSeriesByNumber(2);
  EXPECT_STREQ(b->Name(), "No Label(2)");
  EXPECT_EQ(a->EntryAddress(1), static_cast<void*>(block));
  // With four entries per series, entry t of series k sits at block + 4(k-1) + (t-1): for k=2 and
  // t=2 that is block + 5.
  EXPECT_EQ(b->EntryAddress(2), static_cast<void*>(block + 5));
  EXPECT_EQ(a->definedFirst, 0);
  EXPECT_EQ(static_cast<Complex*>(b->EntryAddress(4))->re, 0.0);
  // Entry 4 of a is the last in its column. The write up to entry 6 does not fit there, so the
  // storage moves and this value must be copied along.
  block[3] = {3.0, -1.0};
  a->PrepareForWrite({1, 6});
  EXPECT_NE(a->EntryAddress(4), static_cast<void*>(block + 3));
  EXPECT_EQ(static_cast<Complex*>(a->EntryAddress(4))->im, -1.0);
  EXPECT_EQ(a->definedLast, 6);
  // b still reads the block.
  block[4] = {9.0, 0.0};
  EXPECT_EQ(static_cast<Complex*>(b->EntryAddress(1))->re, 9.0);
  // Asking for no series returns no block but still releases the previous set. The two objects can
  // still be read afterwards, flagged as deleted.
  EXPECT_EQ(MakeFrequencySeries(0, 3), nullptr);
  EXPECT_TRUE(a->deleted && b->deleted);
  EXPECT_EQ(AllComplexSeries().size(), 0u);
  EXPECT_EQ(RaisedNumber([] { ComplexSeriesByNumber(1); }), 503);
}

TEST_F(SeriesTableTest, NewSeriesAreNumberedInOrderAndReleasedSlotsStayEmpty) {
  SERIES* a = NewSeries();
  SERIES* b = NewSeries();
  // This makes numbers 3 and 4 and returns the first of them, so the next new series is number 5.
  const std::int32_t first = CreateNumberedSeries(2, 2);
  EXPECT_EQ(a->number, 1);
  EXPECT_EQ(b->number, 2);
  EXPECT_EQ(first, 3);
  EXPECT_STREQ(SeriesByNumber(4)->Name(), "No Label(4)");
  a->Release();
  // An emptied slot reads as null instead of raising an error, and neither its number nor those
  // after it are given out again. Callers that go through the table by number must expect null.
  EXPECT_EQ(SeriesByNumber(1), nullptr);
  EXPECT_EQ(SeriesByNumber(2), b);
  EXPECT_EQ(NewSeries()->number, 5);
  EXPECT_EQ(RaisedNumber([a] { a->PrepareForWrite({1, 2}); }), 506);
  // A named variable of series type gets a number too.
  auto* named = static_cast<SERIES*>(FindOrCreateVariable("gdp", 23));
  EXPECT_EQ(named->number, 6);
  EXPECT_STREQ(named->Name(), "GDP");
}

TEST_F(SeriesTableTest, StorageGrowsAndKeepsValues) {
  struct Case {
    EntrySpan write;
    std::int32_t storedFirst, storedLast;
  };
  // A first between 2 and 9 starts the storage at 1; later writes extend it.
  SERIES* s = NewSeries();
  // The write to 1..3 lies inside the stored 1..20, so the bounds stay as they were.
  const Case steps[] = {{{5, 10}, 1, 10}, {{12, 20}, 1, 20}, {{1, 3}, 1, 20}};
  for (const Case& c : steps) {
    // The pointer is offset so that d[t] is entry t. It is fetched again for each write because
    // growth can move the storage.
    double* d = reinterpret_cast<double*>(s->PrepareForWrite(c.write));
    for (int t = c.write.first; t <= c.write.last; ++t) d[t] = 10.0 * t;
    EXPECT_EQ(s->storedFirst, c.storedFirst);
    EXPECT_EQ(s->storedLast, c.storedLast);
  }
  for (int t : {1, 3, 5, 10, 12, 20}) EXPECT_EQ(At(s, t), 10.0 * t) << t;
  // Entry 11 lies between the first two writes, and entry 4 was stored only because the first
  // write was widened down to 1. Neither was assigned, so both must read as missing.
  EXPECT_TRUE(IsNA(At(s, 11)));
  EXPECT_TRUE(IsNA(At(s, 4)));
  EXPECT_EQ(s->EntryAddress(21), nullptr);
  EXPECT_EQ(s->definedFirst, 1);
  EXPECT_EQ(s->definedLast, 20);

  // A first of 10 is just past the widened range, so the storage starts where the write does.
  SERIES* late = NewSeries();
  late->PrepareForWrite({10, 20});
  EXPECT_EQ(late->storedFirst, 10);
  EXPECT_EQ(late->storedLast, 20);
}

TEST_F(SeriesTableTest, FirstWriteFixesTheDefaultLength) {
  // The first write of all sets the default length and the sample to 1..100. The longer second
  // write must leave the length alone.
  NewSeries()->PrepareForWrite({1, 100});
  EXPECT_EQ(Smpl().defaultLength, 100);
  EXPECT_EQ(Smpl().start, 1);
  EXPECT_EQ(Smpl().end, 100);
  NewSeries()->PrepareForWrite({1, 300});
  EXPECT_EQ(Smpl().defaultLength, 100);
}

TEST_F(SeriesTableTest, BadRangesAreRefused) {
  SERIES* s = NewSeries();
  EXPECT_EQ(RaisedNumber([s] { s->PrepareForWrite({0, 5}); }), 505);
  EXPECT_EQ(RaisedNumber([s] { s->PrepareForWrite({kEntryEmpty, kEntryEmpty}); }), 514);
  // An end before the start would size a block of a negative count.
  EXPECT_EQ(RaisedNumber([s] { s->PrepareForWrite({12, 11}); }), 511);
  // A refused range must be caught before any storage is made.
  EXPECT_FALSE(s->HasStorage());
}

TEST_F(SeriesTableTest, DefinedRangeSkipsMissingValuesAtBothEnds) {
  SERIES* s = NewSeries();
  EntrySpan r{};
  EXPECT_EQ(s->DefinedRange(r), kEntryEmpty);
  double* d = reinterpret_cast<double*>(s->PrepareForWrite({1, 12}));
  // Fresh entries are missing, so valid values stand only at 4 and 9. The missing entry 6 between
  // them does not split the range, which is 4..9.
  d[4] = 1.0;
  d[6] = NAValue;
  d[9] = 2.0;
  EXPECT_EQ(s->DefinedRange(r), 4);
  EXPECT_EQ(r.last, 9);
  s->FillWithMissing();
  EXPECT_EQ(s->DefinedRange(r), kEntryEmpty);
  EXPECT_EQ(s->definedFirst, 0);
}

TEST_F(SeriesTableTest, DefinedDataCoversTheValidValues) {
  SERIES* s = SeriesVariableByName("y");
  char name[17];
  double* data = nullptr;
  // Starting at -1 shows that the 0 checked below was set by the call.
  std::int32_t count = -1;
  EntrySpan range{};
  s->GetDefinedData(name, data, count, range);
  EXPECT_STREQ(name, "Y");
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(count, 0);
  double* d = reinterpret_cast<double*>(s->PrepareForWrite({3, 9}));
  d[5] = 2.5;
  d[7] = 4.5;
  s->GetDefinedData(name, data, count, range);
  // The count is the length of the span, 7 - 5 + 1 = 3, and so includes the missing entry 6. The
  // data pointer is again indexed by entry number.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(range.first, 5);
  EXPECT_EQ(data[5], 2.5);
  EXPECT_EQ(data[7], 4.5);
}

TEST_F(SeriesTableTest, APinnedSeriesNeitherGrowsNorReleases) {
  // A view over the storage must never be left pointing at a freed block.
  SERIES* s = NewSeries();
  s->PrepareForWrite({1, 10});
  s->Pin();
  // Entries 2..10 are already stored, so nothing has to move and the pin does not matter. Entry 11
  // would need growth, which the pin forbids.
  EXPECT_NO_THROW(s->PrepareForWrite({2, 10}));
  EXPECT_EQ(RaisedNumber([s] { s->PrepareForWrite({1, 11}); }), 1548);
  EXPECT_EQ(RaisedNumber([s] { s->Release(); }), 1548);
  s->Unpin();
  s->PrepareForWrite({1, 11});
  EXPECT_EQ(s->storedLast, 11);
}

TEST_F(SeriesTableTest, ElementsOfOtherTypesMoveWhenTheStorageGrows) {
  SERIES* s = CreateSeries(kPoolPermanent);
  s->SetElementType(1);  // INTEGER
  // An INTEGER series is refused a number. The table does not hold it, which is why the test
  // deletes it at the end.
  EXPECT_EQ(RegisterSeries(s), kSeriesNoNumber);
  EXPECT_EQ(s->elementWidth, 4);
  auto* d = reinterpret_cast<std::int32_t*>(s->PrepareForWrite({12, 14}));
  for (int t = 12; t <= 14; ++t) d[t] = 7 * t;
  // Growing down from 12 to 10 shifts the old values by two elements of four bytes each. A move
  // that assumed eight-byte REALs would misplace them.
  d = reinterpret_cast<std::int32_t*>(s->PrepareForWrite({10, 16}));
  for (int t = 12; t <= 14; ++t) EXPECT_EQ(d[t], 7 * t) << t;
  EXPECT_EQ(s->storedFirst, 10);
  delete s;
}

TEST_F(SeriesTableTest, MessagesNameTheSeriesAndTheEntries) {
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  SERIES* s = SeriesVariableByName("gdp");
  struct Case {
    std::function<void()> call;
    const char* text;
  };
  // GDP is series 1, after the constant, so 2 is the first number that does not exist.
  const Case cases[] = {
      {[] { SeriesByNumber(2); }, "## 503 Series number 2 does not exist: the last series is number 1"},
      {[] { SeriesByNumber(-3); }, "## 504 Series number -3 is not valid"},
      {[s] { s->PrepareForWrite({0, 4}); }, "## 505 Writing entries 0 to 4 of series GDP: entries start at 1"},
      {[s] { s->PrepareForWrite({kEntryEmpty, 4}); }, "## 514 Empty range of entries for series GDP"},
  };
  for (const Case& c : cases) {
    // Lines left from the previous case could otherwise satisfy the search below.
    sink.lines.clear();
    EXPECT_NE(RaisedNumber(c.call), 0) << c.text;
    FlushOutputLine();
    EXPECT_NE(sink.All().find(c.text), std::string::npos) << sink.All();
  }
}

TEST_F(SeriesTableTest, AsVectorCopiesTheValuesBetweenMissingEnds) {
  SERIES* s = NewSeries();
  double* d = reinterpret_cast<double*>(s->PrepareForWrite({1, 6}));
  for (int t = 3; t <= 5; ++t) d[t] = t * 1.5;  // 1, 2 and 6 stay NA
  MATRIX* v = s->AsVector();
  // Entries 3..5 become elements 0..2, so e[0] is 3 * 1.5 = 4.5 and e[2] is 5 * 1.5 = 7.5.
  ASSERT_EQ(v->Rows(), 3);
  const double* e = static_cast<const double*>(v->Data());
  EXPECT_DOUBLE_EQ(e[0], 4.5);
  EXPECT_DOUBLE_EQ(e[2], 7.5);
  // The vector holds its own values: growing the series moves its storage
  // and leaves the vector as it was.
  s->PrepareForWrite({1, 5000});
  // The old pointer may be stale after the growth, so it is read again before the write.
  d = s->RealData();
  d[3] = -1.0;
  EXPECT_DOUBLE_EQ(e[0], 4.5);
  // A series with no valid value has no range to copy and raises 510.
  EXPECT_EQ(RaisedNumber([] { NewSeries()->AsVector(); }), 510);
}

TEST_F(SeriesTableTest, TemporaryWriteTargetWithoutASeries) {
  // With no series the call supplies a zeroed block, still indexed by entry number from 5 to 8.
  double* d = PrepareForWriteOrTemp(nullptr, {5, 8});
  for (int t = 5; t <= 8; ++t) EXPECT_EQ(d[t], 0.0);
}

}  // namespace
