// Names that stand for series in the wizards' list fields: the reserved
// CONSTANT holds its series number in place of an object, so it names
// series 0 ("Constant", which the regressor picker writes back into a
// field), and TO, which holds the list marker, names no series.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/values/series_value.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/framework/regress_items.h"
#include "wizards/framework/series_lists.h"

namespace {

class SeriesIdentifierTest : public WizardDriverTest {};

TEST_F(SeriesIdentifierTest, ConstantNamesSeriesZeroAndToNamesNone) {
  RunLines("ALLOCATE 10\nDECLARE SERIES X\n");
  std::vector<std::string> alerts = Run([] {
    SERIES* constant = CheckSeriesIdentifier("CONSTANT");
    ASSERT_NE(constant, nullptr);
    EXPECT_TRUE(constant->IsConstantSeries());
    EXPECT_EQ(CheckSeriesIdentifier("TO"), nullptr);
  });
  EXPECT_EQ(alerts, std::vector<std::string>{"TO is a(n) CONSTANT[INTEGER], not a SERIES"});

  // The text the regressor picker writes parses back.
  RegressItemList list;
  int error = 0;
  alerts = Run([&] { EXPECT_EQ(list.ParseText("Constant X{1} ", &error), 1); });
  EXPECT_TRUE(alerts.empty());
  StringArray texts;
  list.AppendTextsTo(texts);
  ASSERT_EQ(texts.Count(), 2);
  EXPECT_STREQ(texts.Get(0), "Constant");
  EXPECT_STREQ(texts.Get(1), "X{1}");
}

}  // namespace
