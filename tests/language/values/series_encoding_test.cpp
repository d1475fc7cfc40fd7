// The combination kept with an encoded series: its own copies of the terms
// and weights, replaced by a new encoding and dropped with the series.
#include <gtest/gtest.h>

#include "core/memory/ememory.h"
#include "language/values/series_encoding.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"
#include "language/values/value_factory.h"
#include "tests/language/values/series_fixture.h"

namespace {

class SeriesEncodingTest : public SeriesTest {
 protected:
  static SERIES* Series() {
    return static_cast<SERIES*>(CreateValueOfType(kPoolPermanent, typeid_::kSeriesReal));
  }
};

TEST_F(SeriesEncodingTest, RecordsHoldCopiesAndAreReplacedAndDropped) {
  SERIES* a = Series();
  SERIES* b = Series();
  SERIES* target = Series();
  RegressorTerm terms[] = {{a, 0}, {b, 2}};
  double weights[] = {1.5, -0.25};
  SetSeriesEncoding(target, terms, weights, 2, true);
  // The caller's arrays may change or go: the record keeps its own.
  terms[1] = {a, 7};
  weights[0] = 99.0;
  const SeriesEncoding* record = target->encoding;
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->count, 2);
  EXPECT_EQ(record->createdHere, 1);
  EXPECT_TRUE(SameTerm(record->terms[1], {b, 2}));
  EXPECT_EQ(record->weights[0], 1.5);
  EXPECT_EQ(record->weights[1], -0.25);

  const RegressorTerm other[] = {{b, 0}};
  const double half[] = {0.5};
  SetSeriesEncoding(target, other, half, 1, false);
  ASSERT_NE(target->encoding, nullptr);
  EXPECT_EQ(target->encoding->count, 1);
  EXPECT_EQ(target->encoding->createdHere, 0);
  EXPECT_EQ(target->encoding->weights[0], 0.5);

  DropSeriesEncoding(a);  // a series without a record is left as it is
  EXPECT_EQ(a->encoding, nullptr);
  target->Release();
  EXPECT_EQ(target->encoding, nullptr);
}

}  // namespace
