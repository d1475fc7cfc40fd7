// The lag lists, the regressor list and its text, and the two pickers
// with "Set Lags" as a person uses them from a wizard's "..." buttons.
#include "wizards/framework/pickers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/values/list_numbers.h"
#include "tests/wizards/framework/sample_wizard.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/framework/picker_templates.h"

namespace {

// The marker that stands between the bounds of a range in a lag list. Ranges stay unexpanded: "1
// TO 4 12" is the four entries 1, TO, 4, 12, not five lags.
constexpr std::int32_t TO = kNumberListTo;

TEST(ParseLagList, NumbersAndTriplesPassMisplacedToAndWordsStopAtTheirToken) {
  struct Case {
    const char* text;
    int ok;
    std::vector<std::int32_t> lags;
    const char* alert;
    int position;
  };
  // Positions count characters from 0. In "1 TO 3 TO 5" the second TO starts at 7, and it is at
  // fault because 3 already closes a range; in "1 2 X" the X is at 4. An unfinished "1 TO" reports
  // 0, not the end of the text. An empty text is valid and gives no lags.
  const Case cases[] = {
      {"1 TO 4 12", 1, {1, TO, 4, 12}, nullptr, 0},
      {" -1 +2\t3 to 5", 1, {-1, 2, 3, TO, 5}, nullptr, 0},
      {"1 TO 3 5 TO 7", 1, {1, TO, 3, 5, TO, 7}, nullptr, 0},
      {"", 1, {}, nullptr, 0},
      {"1 TO 3 TO 5", 0, {}, "Improperly positioned TO", 7},
      {"TO 3", 0, {}, "Improperly positioned TO", 0},
      {"1 2 X", 0, {},
       "Need numbers or 'TO' separated by spaces\nThis wizard will not accept variables or expressions", 4},
      {"1 TO", 0, {}, "TO triple not finished", 0},
  };
  for (const Case& c : cases) {
    testsupport::AlertCapture alerts;
    std::vector<std::int32_t> lags;
    // Only the failing cases look at the position, and -1 is none of the expected values, so a
    // parser that left it unset would be noticed.
    int position = -1;
    EXPECT_EQ(ParseLagList(c.text, lags, &position), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(lags, c.lags) << c.text;
      EXPECT_TRUE(testsupport::AlertCapture::Texts().empty()) << c.text;
    } else {
      EXPECT_EQ(testsupport::AlertCapture::Texts(), std::vector<std::string>{c.alert}) << c.text;
      EXPECT_EQ(position, c.position) << c.text;
    }
  }
}

class PickersTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    // X and Y are the series the pickers offer and the names CheckSeriesIdentifier finds, so they
    // must exist before a test starts. The base SetUp goes first because RunLines needs its
    // workbench.
    RunLines("ALLOCATE 12\nDECLARE SERIES X Y\n");
  }
  static std::vector<std::string> Texts(const RegressItemList& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Count(); ++i) texts.push_back(list.FormatItemText(i));
    return texts;
  }
  // Opens the sample wizard, types the field, presses its "..." and lets
  // the picker steps act; the field's text afterwards, and the wizard is
  // cancelled.
  std::string ThroughPicker(int field, int button, const std::string& typed,
                            std::function<void(WizardSteps&)> picker, std::vector<std::string>* alerts = nullptr) {
    std::string after;
    // Steps are used in the order they are given: this one meets the wizard, and the picker's
    // step, added after it, meets the dialog that the button opens. Press comes back when that
    // dialog has closed, so the field is read after the picker has written to it and before Cancel
    // takes the wizard away.
    Next([&](WizardSteps& s) {
      s.SetText(field, typed);
      s.Press(button);
      after = s.Text(field);
      caret_ = s.TextSelection(field);
      s.Press(platform::kCancelId);
    });
    // With no picker step the caller expects no dialog to open; a refused field then shows only in
    // the alerts and the caret.
    if (picker) Next(std::move(picker));
    const auto shown = Run([&] { RunSampleWizard(*workbench_); });
    if (alerts) *alerts = shown;
    return after;
  }
  std::pair<int, int> caret_;
};

TEST_F(PickersTest, RegressorTextsParseIntoItemsAndFaultsGiveTheirPosition) {
  RegressItemList list;
  testsupport::AlertCapture alerts;
  int position = -1;
  ASSERT_EQ(list.ParseText("X{1 TO 4} Y\n", &position), 1);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"X{1 to 4}", "Y"}));
  // Parsing replaces what the list held, so the items of the first text are gone. Names come out
  // in capitals, and a lone lag 0 is written without braces: y{0} becomes Y.
  ASSERT_EQ(list.ParseText("x{0 TO 4 6 7 9} y{0}", &position), 1);
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"X{0 to 4 6 7 9}", "Y"}));

  struct Case {
    const char* text;
    const char* alert;
    int position;
  };
  // Positions count from the start of the whole text, not from inside the braces. The unclosed
  // brace of "X{1" is at 1, the range "1 TO" in "X{1 TO}" starts at 2, and the second TO of the
  // last text is at 11.
  const Case faults[] = {
      {"X{1", "{ is Never Closed", 1},
      {"X{1 TO}", "TO triple not finished", 2},
      {"Y X{1 2 TO TO}", "Improperly positioned TO", 11},
  };
  for (const Case& c : faults) {
    // One capture serves the whole test, so the alerts of the case before have to be cleared by
    // hand.
    testsupport::AlertCapture::Texts().clear();
    EXPECT_EQ(list.ParseText(c.text, &position), 0) << c.text;
    EXPECT_EQ(testsupport::AlertCapture::Texts(), std::vector<std::string>{c.alert}) << c.text;
    EXPECT_EQ(position, c.position) << c.text;
  }

  // Lags 1 TO 3, then 0: one item in the order added; a lag again is no change.
  list.Clear();
  SERIES* x = CheckSeriesIdentifier("X");
  list.AddLagList(x, {1, TO, 3});
  list.AddLag(x, 0);
  list.AddLag(x, 2);
  EXPECT_EQ(Texts(list), std::vector<std::string>{"X{1 to 3 0}"});
  list.AddLag(CheckSeriesIdentifier("Y"), 0);
  // Removal works on the selection, so X at row 0 is selected first and Y is left.
  list.SelectRange(0, 0, 1);
  list.RemoveItems(0);
  EXPECT_EQ(Texts(list), std::vector<std::string>{"Y"});
  // Each run of pairs of one series is an item of its own.
  list.SetFromPairs({{x, 1}, {x, 3}, {CheckSeriesIdentifier("Y"), 1}, {CheckSeriesIdentifier("Y"), 2}});
  // The pairs are added behind the Y already there, and the new Y item is not merged with it. Lags
  // given singly stay single: 1 and 2 are written "1 2", not as a range.
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"Y", "X{1 3}", "Y{1 2}"}));
}

TEST_F(PickersTest, SelectVariablesAddsInListOrderOnceRemovesMovesAndWritesTheFieldBack) {
  std::vector<std::string> alerts;
  const std::string field = ThroughPicker(kSampleVariables, kSampleEditVariables, "Y", [](WizardSteps& p) {
    EXPECT_EQ(p.Title(), "Select Variables");
    EXPECT_EQ(p.Rows(kPickerAvailable), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(p.Rows(kPickerChosen), std::vector<std::string>{"Y"});
    // Add and Remove with nothing selected each raise an alert and leave the picker open; the two
    // texts are checked in this order after the wizard has closed.
    p.Press(kDepvarAdd);       // nothing selected
    p.Press(kDepvarRemove);    // nothing selected
    // Both rows are selected although Y is already chosen; only X is added, behind Y.
    p.SelectRows(kPickerAvailable, {0, 1});
    p.Press(kDepvarAdd);
    EXPECT_EQ(p.Rows(kPickerChosen), (std::vector<std::string>{"Y", "X"}));
    p.SelectRows(kPickerChosen, {0});
    p.Press(kDepvarMoveUp);  // the first stays
    // Y is still the selected row after the refused move up, so moving down puts it behind X.
    p.Press(kDepvarMoveDown);
    EXPECT_EQ(p.Rows(kPickerChosen), (std::vector<std::string>{"X", "Y"}));
    p.Press(platform::kOkId);
  }, &alerts);
  // The picker writes a space after each name, the last one included; the cancelled case below
  // keeps the typed text, without that space.
  EXPECT_EQ(field, "X Y ");
  EXPECT_EQ(alerts, (std::vector<std::string>{"Select a series first", "Select variable to drop"}));

  // Cancel leaves the field; a name that is no series opens no picker.
  EXPECT_EQ(ThroughPicker(kSampleVariables, kSampleEditVariables, "Y X", [](WizardSteps& p) {
              p.SelectRows(kPickerChosen, {0});
              p.Press(kDepvarRemove);
              p.Press(platform::kCancelId);
            }),
            "Y X");
  // Q was not declared as a series, so the button gives an alert in place of the picker and the
  // field keeps its text.
  EXPECT_EQ(ThroughPicker(kSampleVariables, kSampleEditVariables, "Y Q", nullptr, &alerts), "Y Q");
  EXPECT_EQ(alerts, std::vector<std::string>{"Identifier Q Isn't Recognizable"});
}

TEST_F(PickersTest, SelectRegressorsListsConstantFirstAndAddsLagsThroughSetLags) {
  const std::string field = ThroughPicker(kSampleRegressors, kSampleEditRegressors, "Y", [this](WizardSteps& p) {
    EXPECT_EQ(p.Title(), "Select Regressors");
    EXPECT_EQ(p.Rows(kPickerAvailable), (std::vector<std::string>{"Constant", "X", "Y"}));
    // Constant takes row 0, so row 1 is X.
    p.SelectRows(kPickerAvailable, {1});
    // The step for Set Lags has to be in place before the button that opens it is pressed, since
    // that press does not return until the dialog is closed.
    Next([](WizardSteps& lags) {
      EXPECT_EQ(lags.Title(), "Set Lags");
      EXPECT_EQ(lags.Text(kPickLagsCaption), "X");
      lags.SetText(kPickLagsLags, "1 TO 3 TO 5");
      lags.Press(platform::kOkId);  // refused: the caret at the second TO
      EXPECT_FALSE(lags.Ended());
      // The same offset 7 that ParseLagList reports for this text, as an empty selection, so that
      // typing goes on at the fault.
      EXPECT_EQ(lags.TextSelection(kPickLagsLags), std::make_pair(7, 7));
      lags.SetText(kPickLagsLags, "1 TO 3");
      lags.Press(platform::kOkId);
    });
    p.Press(kRegressorsAddLags);
    // X is still selected, so the plain Add puts lag 0 into the item that already has lags 1 to 3,
    // giving one X{1 to 3 0} and not a second X.
    p.Press(kRegressorsAdd);
    p.SelectRows(kPickerAvailable, {0});
    p.Press(kRegressorsAdd);
    EXPECT_EQ(p.Rows(kPickerChosen), (std::vector<std::string>{"Y", "X{1 to 3 0}", "Constant"}));
    p.SelectRows(kPickerChosen, {0});
    p.Press(kRegressorsRemove);
    p.Press(platform::kOkId);
  });
  EXPECT_EQ(field, "X{1 to 3 0} Constant ");

  // A field that does not parse opens no picker: the caret at the fault.
  std::vector<std::string> alerts;
  EXPECT_EQ(ThroughPicker(kSampleRegressors, kSampleEditRegressors, "X{1", nullptr, &alerts), "X{1");
  EXPECT_EQ(alerts, std::vector<std::string>{"{ is Never Closed"});
  // Offset 1 is the open brace in "X{1".
  EXPECT_EQ(caret_, std::make_pair(1, 1));
}

}  // namespace

namespace {

TEST_F(PickersTest, ARegressorFieldIsReadWholeHoweverLong) {
  Next([](WizardSteps& s) {
    s.Choose(kSampleSeries, 0);
    // Y{2} starts at offset 5002, so a read cut short at some fixed length would lose it. The line
    // written below has a single space between the items, which shows that it is built from the
    // parsed list and not copied from the field.
    s.SetText(kSampleRegressors, "X " + std::string(5000, ' ') + "Y{2}");
    s.Press(platform::kOkId);
  });
  EXPECT_TRUE(Run([&] { RunSampleWizard(*workbench_); }).empty());
  EXPECT_EQ(InsertedText(), "SAMPLE X\n# X Y{2}\n");
}

}  // namespace
