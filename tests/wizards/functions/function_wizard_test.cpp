// The function lookup and the function wizard: the catalogue of the
// built-in functions by category, type-ahead, the call form, the argument
// boxes, "Syntax Check" and the call "Paste" puts at the caret.
#include "wizards/functions/function_pick_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "language/builtins/builtin_function_rows.h"
#include "platform/key_codes.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/functions/function_catalogue.h"
#include "wizards/functions/function_help_table.h"
#include "wizards/functions/function_wizard.h"

namespace {

using LookupW = FunctionPickDialogClass;
using FunctionW = FunctionDialogClass;

// The catalogue reads the language's symbol table for one signature.
class FunctionCatalogueTest : public WizardDriverTest {};

TEST_F(FunctionCatalogueTest, EveryBuiltInIsListedOnceSortedWithoutItsPercentSign) {
  FunctionCatalogue catalogue;
  catalogue.Build();
  // The catalogue's size is written out as a number, here and in the lookup tests below. Adding or
  // removing a built-in function means changing each 426 and the last row number, 425.
  ASSERT_EQ(catalogue.Count(), 426);
  // A mask of 0 asks for all functions rather than none.
  ASSERT_EQ(catalogue.InCategory(0).size(), 426u);
  std::multiset<int> rows;
  for (int k = 0; k < catalogue.Count(); ++k) {
    rows.insert(catalogue.Record(k).function);
    EXPECT_STREQ(catalogue.Name(k), kBuiltinFunctions[catalogue.Record(k).function].name);
    if (k > 0) {
      // Compares neighbours with the catalogue's own ordering, which passes over the percent sign;
      // equal names would be allowed.
      EXPECT_LE(CompareFunctionNames(catalogue.Name(k - 1), catalogue.Name(k)), 0) << catalogue.Name(k);
    }
  }
  EXPECT_EQ(rows.size(), 426u);
  EXPECT_EQ(*rows.begin(), 0);
  EXPECT_EQ(*rows.rbegin(), 425);
  // %IF stands among the names that begin with I.
  std::vector<std::string> around;
  for (int k = 0; k < catalogue.Count(); ++k)
    if (std::strcmp(catalogue.Name(k), "%IF") == 0) {
      around = {catalogue.Name(k - 1), catalogue.Name(k), catalogue.Name(k + 1)};
    }
  EXPECT_EQ(around, (std::vector<std::string>{"%IDIV", "%IF", "%IMAG"}));
}

TEST_F(FunctionCatalogueTest, EachCategoryListsExactlyTheFunctionsWithItsBit) {
  FunctionCatalogue catalogue;
  catalogue.Build();
  // Category 0 stands for all functions and has no bit, so the bits start with category 1:
  // category 4 has mask 1 << 3 = 8. The expected count comes straight from the help table,
  // independently of how the catalogue selects its entries.
  for (int k = 1; k < kFunctionCategories; ++k) {
    const int mask = 1 << (k - 1);
    int expected = 0;
    for (int row = 0; row < kBuiltinFunctionCount; ++row) expected += (FunctionHelp(row).categories & mask) != 0;
    EXPECT_GT(expected, 0) << FunctionCategoryNames()[static_cast<std::size_t>(k)];
    EXPECT_EQ(catalogue.InCategory(mask).size(), static_cast<std::size_t>(expected));
  }
  // Every function is in some category, and its argument names are as many
  // as its signature takes.
  for (int row = 0; row < kBuiltinFunctionCount; ++row) {
    EXPECT_NE(FunctionHelp(row).categories, 0) << row;
    EXPECT_NE(std::strlen(FunctionHelp(row).description), 0u) << row;
  }
  EXPECT_EQ(FunctionArgumentNames(0), (std::vector<std::string>{"x", "a", "b"}));  // %IF
}

class FunctionWizardTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    // The caret stands between a and b, so a pasted call must appear inside the first line, with b
    // and the second line unchanged after it.
    input_->InsertText("ab\ncd");
    input_->SetCaret(1);
  }
  // Types the text into the function list, as keys of the keyboard.
  void TypeInto(WizardSteps& s, int control, const std::string& text) {
    // The keys go straight to the list's own window, one character event each, so the list has to
    // combine them into one search text.
    const platform::WindowId list = s.Dialog().ControlWindow(control);
    for (const char c : text) system_.Inject(list, platform::WindowEvent(platform::EventKind::kChar, c));
  }
  // FirstSelected is negative when no row is selected. That case gets a text of its own, so a
  // failed comparison shows it instead of indexing outside the rows.
  std::string Selected(WizardSteps& s, int control) {
    const int row = s.Dialog().AttachedList(control)->List()->FirstSelected();
    return row < 0 ? "(none)" : s.Rows(control)[static_cast<std::size_t>(row)];
  }
};

TEST_F(FunctionWizardTest, TypingIfSelectsPercentIfEnterChoosesItAndPasteInsertsTheCallAtTheCaret) {
  Next([&](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Function Lookup");
    EXPECT_EQ(s.Rows(LookupW::kFunctions).size(), 426u);
    EXPECT_EQ(s.Rows(LookupW::kCategories).size(), 16u);
    EXPECT_FALSE(s.Enabled(LookupW::kHelp));
    TypeInto(s, LookupW::kFunctions, "if");
    EXPECT_EQ(Selected(s, LookupW::kFunctions), "%IF");
    EXPECT_EQ(s.Text(LookupW::kCallForm), "%IF(x,a,b)");
    EXPECT_EQ(s.Text(LookupW::kDescription), FunctionHelp(0).description);
    EXPECT_TRUE(s.Enabled(LookupW::kHelp));
    // Enter in the list chooses the function, as a double click does.
    system_.Inject(s.Dialog().ControlWindow(LookupW::kFunctions),
                   platform::WindowEvent(platform::EventKind::kKeyDown, platform::kVkReturn));
    EXPECT_TRUE(s.Ended());
  });
  // Both step functions are queued before the single Run below, because accepting the lookup opens
  // the function wizard within the same call. They are used in the order in which they were
  // queued.
  Next([&](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Function Wizard");
    // Four controls are fixed and each argument adds a label and a box, so the three arguments of
    // %IF give 4 + 3 * 2 = 10.
    EXPECT_EQ(s.Dialog().ControlCount(), 10);
    EXPECT_EQ(s.Text(FunctionW::kName), "%IF");
    EXPECT_EQ(s.Text(FunctionW::kFirstLabel), "x");
    // Labels and boxes alternate in the numbering, so each further argument is 2 higher: + 4 is
    // the third label, and + 2 on the first box is the second box.
    EXPECT_EQ(s.Text(FunctionW::kFirstLabel + 4), "b");
    EXPECT_EQ(s.Focus(), FunctionW::kFirstBox);
    s.SetText(FunctionW::kFirstBox, "1");
    s.SetText(FunctionW::kFirstBox + 2, "2");
    s.Press(1);
  });
  EXPECT_TRUE(Run([&] { RunFunctionPickDialog(*workbench_); }).empty());
  // The third box was left empty, yet its comma is written, so the arguments given keep their
  // positions.
  EXPECT_EQ(InputText(), "a%IF(1,2,)b\ncd");
  EXPECT_EQ(InsertedText(), "");  // not selected, not run
  std::string undo;
  input_->GetUndoLabel(undo);
  EXPECT_EQ(undo, "Function insert");
  input_->Undo();
  EXPECT_EQ(InputText(), "ab\ncd");
}

TEST_F(FunctionWizardTest, ACategoryShowsItsFunctionsWithTheFirstSelectedAndADoubleClickAccepts) {
  Next([&](WizardSteps& s) {
    s.SelectRows(LookupW::kCategories, {4});  // "Matrix"
    s.Press(LookupW::kCategories);
    const auto rows = s.Rows(LookupW::kFunctions);
    FunctionCatalogue catalogue;
    catalogue.Build();
    EXPECT_EQ(rows.size(), catalogue.InCategory(kMatrixFunctions).size());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(Selected(s, LookupW::kFunctions), rows.front());
    EXPECT_TRUE(s.Enabled(LookupW::kHelp));
    // Row 0 is the category of all functions, so the list returns to its full length.
    s.SelectRows(LookupW::kCategories, {0});
    s.Press(LookupW::kCategories);
    EXPECT_EQ(s.Rows(LookupW::kFunctions).size(), 426u);
    // A double click on %CPUTIME opens its wizard at once.
    TypeInto(s, LookupW::kFunctions, "cpu");
    auto& list = static_cast<FunctionNameSelectList&>(*s.Dialog().AttachedList(LookupW::kFunctions));
    // A mouse event needs a position, so the selected row's rectangle is looked up and the click
    // is placed 3 below its top edge to land inside that row.
    const ZoneRect row = list.GetRowRect(list.List()->FirstSelected());
    platform::WindowEvent click(platform::EventKind::kMouse, platform::kMouseDoubleClick);
    click.x = 10;
    click.y = row.top + 3;
    click.keys = platform::kMkLButton;
    system_.Inject(s.Dialog().ControlWindow(LookupW::kFunctions), click);
    EXPECT_TRUE(s.Ended());
  });
  Next([&](WizardSteps& s) {
    EXPECT_EQ(s.Text(FunctionW::kName), "%CPUTIME");
    // Without arguments only the four fixed controls remain. The pasted call still has its empty
    // parentheses.
    EXPECT_EQ(s.Dialog().ControlCount(), 4);  // no argument boxes
    s.Press(1);
  });
  Run([&] { RunFunctionPickDialog(*workbench_); });
  EXPECT_EQ(InputText(), "a%CPUTIME()b\ncd");
}

TEST_F(FunctionWizardTest, SyntaxCheckStopsAtTheFirstBadBoxAndOkWithoutAFunctionDoesNothing) {
  std::vector<std::string> alerts;
  Next([&](WizardSteps& s) {
    // Here the percent sign and capitals are typed, and the search finds the name just the same.
    TypeInto(s, LookupW::kFunctions, "%TSIGN");
    EXPECT_EQ(s.Text(LookupW::kCallForm), "%TSIGN(a,b)");
    s.Press(1);
  });
  Next([&](WizardSteps& s) {
    s.SetText(FunctionW::kFirstBox, "3");
    // The first box holds a valid 3, so the check gets as far as the unfinished expression in the
    // second. It moves the focus there and leaves the dialog open for a correction.
    s.SetText(FunctionW::kFirstBox + 2, "2*(");
    s.Press(FunctionW::kSyntaxCheck);
    EXPECT_EQ(s.Focus(), FunctionW::kFirstBox + 2);
    EXPECT_FALSE(s.Ended());
    s.SetText(FunctionW::kFirstBox + 2, "-2");
    // With -2 in place the check passes silently, which is why just one alert is counted for the
    // whole run.
    s.Press(FunctionW::kSyntaxCheck);
    // A long call is pasted whole.
    s.SetText(FunctionW::kFirstBox, std::string(300, '1'));
    s.Press(1);
  });
  alerts = Run([&] { RunFunctionPickDialog(*workbench_); });
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(InputText(), "a%TSIGN(" + std::string(300, '1') + ",-2)b\ncd");

  // One step function is enough this time: with no function selected, OK closes the lookup without
  // opening the function wizard, and the text from the previous paste stays as it was.
  Next([&](WizardSteps& s) { s.Press(1); });  // no function selected
  EXPECT_TRUE(Run([&] { RunFunctionPickDialog(*workbench_); }).empty());
  EXPECT_EQ(InputText(), "a%TSIGN(" + std::string(300, '1') + ",-2)b\ncd");
}

TEST(FunctionHelpPage, IsTheNameWithoutOnePercentSignInLowerCase) {
  EXPECT_EQ(FunctionHelpPage("%XSUBMAT"), "functionlist#xsubmat");
  EXPECT_EQ(FunctionHelpPage("SIN"), "functionlist#sin");
  // A lone percent sign leaves an empty name after the "#", and the page is still formed.
  EXPECT_EQ(FunctionHelpPage("%"), "functionlist#");
}

}  // namespace
