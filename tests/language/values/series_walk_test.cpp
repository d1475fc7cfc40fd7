// Walks over the series table and pattern look-ups.
#include <gtest/gtest.h>

#include <string>

#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/symbols.h"
#include "language/values/value_kinds.h"
#include "tests/language/values/series_fixture.h"

namespace {

// Checks the look-up of user series by position, the iteration over the table, and the matching of
// names against patterns. Each test fills the fresh table by name, so numbers follow the order of
// creation after the constant at 0.
class SeriesWalkTest : public SeriesTest {};

TEST_F(SeriesWalkTest, WalksSkipReleasedAndHiddenSeries) {
  SERIES* gdp = SeriesVariableByName("gdp");
  SERIES* cpi = SeriesVariableByName("CPI");
  SERIES* gone = SeriesVariableByName("gone");
  SERIES* hid = SeriesVariableByName("hid");
  SERIES* m1 = SeriesVariableByName("m1");
  gone->Release();
  hid->hidden = 1;
  EXPECT_EQ(SeriesVariableByName("GDP"), gdp);
  EXPECT_EQ(FirstUserSeries(0), gdp);
  EXPECT_EQ(FirstUserSeries(1), cpi);
  // The argument counts visible user series from zero and is not a table number. M1 is number 5
  // but third in this count, since GONE and HID are passed over. The iteration below skips just
  // the released one.
  EXPECT_EQ(FirstUserSeries(2), m1);
  EXPECT_EQ(FirstUserSeries(3), nullptr);
  std::string walked;
  for (SERIES* s = StartSeriesIteration(0); s; s = NextSeries()) walked += std::string(s->Name()) + " ";
  EXPECT_EQ(walked, "Constant GDP CPI HID M1 ");
}

TEST_F(SeriesWalkTest, PatternsMatchDisplayNames) {
  for (const char* name : {"gdp", "gnp", "g7", "cpi", "x10"}) SeriesVariableByName(name);
  struct Case {
    const char* pattern;
    std::vector<std::int32_t> numbers;
  };
  // Case is ignored, ? stands for one character and # for one digit, so G# finds G7 but not GDP.
  const Case cases[] = {
      {"G*", {1, 2, 3}}, {"g?p", {1, 2}}, {"G#", {3}}, {"x##", {5}}, {"*", {0, 1, 2, 3, 4, 5}}, {"Z*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SeriesNumbersMatching(c.pattern), c.numbers) << c.pattern;
}

TEST_F(SeriesWalkTest, ANameBoundToAnotherTypeIsRefused) {
  FindOrCreateVariable("RATE", 2);
  EXPECT_EQ(RaisedNumber([] { SeriesVariableByName("rate"); }), 101);
}

TEST_F(SeriesWalkTest, WalksWithoutATableWarn) {
  ClearSeriesState();
  // Starting a walk without a table returns null and leaves message 501, where SeriesByNumber
  // raises it.
  EXPECT_EQ(StartSeriesIteration(0), nullptr);
  EXPECT_EQ(LastMessageNumber(), 501);
}

}  // namespace
