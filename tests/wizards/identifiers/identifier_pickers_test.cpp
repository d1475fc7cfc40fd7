// The standard and user variable pickers: the names sorted without their
// per cent signs, the categories and types, the description of the chosen
// name, type-ahead, and "Paste" at the caret as one undo step.
#include "wizards/identifiers/identifier_pick_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "language/values/symbol_entry.h"
#include "language/values/type_key.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/identifiers/standard_variable_rows.h"

namespace {

using IdentifierLookupDialogW = IdentifierLookupDialog;

// The tests open the standard or user variable picker over an input line that holds "PRINT ONE
// TWO" with "ONE" selected, so the line read back afterwards shows what a paste inserted and what
// it replaced. Next takes the steps before Run opens the dialog, and the checks on the input line
// come after Run. The last test opens no dialog and calls UserNameCategories directly.
class IdentifierPickersTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    // "PRINT " takes positions 0 to 5, so 6 to 9 covers "ONE" with the end position left out. The
    // pasted results below depend on these numbers.
    input_->InsertText("PRINT ONE TWO");
    input_->SetSelection(6, 9);  // "ONE"
  }
  // Selects the row and then presses the same control. Callers read the name list, the selected
  // name and the description after both steps.
  static void ChooseCategory(WizardSteps& s, int row) {
    s.SelectRows(IdentifierLookupDialogW::kCategories, {row});
    s.Press(IdentifierLookupDialogW::kCategories);
  }
  std::string UndoLabel() {
    std::string label;
    input_->GetUndoLabel(label);
    return label;
  }
};

TEST_F(IdentifierPickersTest, StandardNamesSortWithoutPercentAndCategoriesFilterThem) {
  Next([&](WizardSteps& s) {
    EXPECT_EQ(s.Title(), "Identifier Lookup");
    const auto all = s.Rows(IdentifierLookupDialogW::kNames);
    ASSERT_EQ(all.size(), 122u);
    // CONSTANT stands between %COEFF and %CONVCRIT because the comparison is on COEFF, CONSTANT,
    // CONVCRIT. A plain character sort would put the per cent sign before letters and move
    // CONSTANT behind all three of its neighbours here that carry one.
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 7),
              (std::vector<std::string>{"%BETA", "%BETASYS", "%CDSTAT", "%CMOM", "%COEFF", "CONSTANT", "%CONVCRIT"}));
    EXPECT_EQ(s.Rows(IdentifierLookupDialogW::kCategories).size(), 14u);
    // No name is selected at opening. Choosing a category selects its first name, as the %BETA
    // check below shows.
    EXPECT_EQ(s.Text(IdentifierLookupDialogW::kSelectedName), "");

    ChooseCategory(s, 2);  // "Regression"
    const auto regression = s.Rows(IdentifierLookupDialogW::kNames);
    EXPECT_EQ(regression.size(), 27u);
    EXPECT_EQ(s.Text(IdentifierLookupDialogW::kSelectedName), "%BETA");
    EXPECT_EQ(s.Text(IdentifierLookupDialogW::kDescription), "Coefficient Vector");
    ChooseCategory(s, 5);  // "Nonlinear Estimation" holds every regression name
    const auto nonlinear = s.Rows(IdentifierLookupDialogW::kNames);
    // Tests containment one name at a time, so the nonlinear list may hold further names in any
    // order.
    for (const std::string& name : regression)
      EXPECT_NE(std::find(nonlinear.begin(), nonlinear.end(), name), nonlinear.end()) << name;
    ChooseCategory(s, 12);  // "Forecast"
    EXPECT_EQ(s.Rows(IdentifierLookupDialogW::kNames), std::vector<std::string>{"%THEIL"});
    EXPECT_EQ(s.Text(IdentifierLookupDialogW::kDescription), "Information from THEIL");
    s.Press(2);
  });
  Run([&] { RunIdentifierPickDialog(*workbench_); });
  EXPECT_EQ(InputText(), "PRINT ONE TWO");
}

TEST_F(IdentifierPickersTest, PasteReplacesTheSelectionWithTheBareNameAsOneUndoStep) {
  Next([&](WizardSteps& s) {
    // The characters go to the list's own window one by one. "n", "o" and "b" add up to one
    // lower-case prefix that finds %NOBS, with the per cent sign skipped.
    const platform::WindowId list = s.Dialog().ControlWindow(IdentifierLookupDialogW::kNames);
    for (const char c : std::string("nob")) system_.Inject(list, platform::WindowEvent(platform::EventKind::kChar, c));
    EXPECT_EQ(s.Text(IdentifierLookupDialogW::kSelectedName), "%NOBS");
    s.Press(1);
  });
  Run([&] { RunIdentifierPickDialog(*workbench_); });
  EXPECT_EQ(InputText(), "PRINT %NOBS TWO");
  EXPECT_EQ(UndoLabel(), "Insert Identifier");
  // A single Undo has to take out "%NOBS" and bring back "ONE". If the deletion and the insertion
  // were two steps, the line would stop halfway between the two texts.
  input_->Undo();
  EXPECT_EQ(InputText(), "PRINT ONE TWO");

  // Paste with no name selected writes nothing.
  Next([&](WizardSteps& s) { s.Press(1); });
  Run([&] { RunIdentifierPickDialog(*workbench_); });
  EXPECT_EQ(InputText(), "PRINT ONE TWO");
}

TEST_F(IdentifierPickersTest, UserNamesShowUnderTheirTypesWithDimensionsOrValues) {
  const std::string out = RunLines(
      "ALLOCATE 10\n"
      "DECLARE SERIES S\n"
      "DECLARE VECTOR V(2)\n"
      "DECLARE VECTOR[INTEGER] IV(2)\n"
      "DECLARE RECTANGULAR R(3,4)\n"
      "COMPUTE N = 5\n"
      "COMPUTE %HALF = 0.25\n");
  // Stops here when the setup lines report a fault, since each list checked below depends on these
  // declarations.
  ASSERT_EQ(out.find("##"), std::string::npos) << out;
  // Rows of the type list and the names each shows.
  const struct {
    // The rows match the bits tested in the last test: bit n stands for row n+1. R has 2 + 256,
    // bits 1 and 8, and so shows in rows 2 and 9, while IV has 256 alone and shows in row 9. Row 4
    // belongs to procedures and functions, and none is declared here.
    int type;
    std::vector<std::string> names;
  } cases[] = {
      {1, {"S"}}, {2, {"R", "V"}}, {3, {"%HALF", "N"}}, {4, {}}, {9, {"IV", "R", "V"}}, {10, {"S"}},
  };
  std::vector<std::string> all;
  std::vector<std::string> descriptions;
  Next([&](WizardSteps& s) {
    all = s.Rows(IdentifierLookupDialogW::kNames);
    for (const auto& c : cases) {
      ChooseCategory(s, c.type);
      EXPECT_EQ(s.Rows(IdentifierLookupDialogW::kNames), c.names) << c.type;
    }
    ChooseCategory(s, 0);
    for (const char* name : {"r", "n", "h", "s"}) {
      // Without the reset the letters would join into one prefix, "r" and then "rn", as "nob" does
      // in the paste test, and "n" would no longer find N.
      s.Dialog().AttachedList(IdentifierLookupDialogW::kNames)->ResetKeyBuffer();
      system_.Inject(s.Dialog().ControlWindow(IdentifierLookupDialogW::kNames), platform::WindowEvent(platform::EventKind::kChar, *name));
      descriptions.push_back(s.Text(IdentifierLookupDialogW::kSelectedName) + "=" + s.Text(IdentifierLookupDialogW::kDescription));
    }
    // The last letter typed was "s", so S is the name pasted over "ONE".
    s.Press(1);
  });
  Run([&] { RunUserVariablePickDialog(*workbench_); });
  for (const char* name : {"S", "V", "IV", "R", "N", "%HALF"})
    EXPECT_NE(std::find(all.begin(), all.end(), name), all.end()) << name;
  // Six distinct names were found and the size is six, so the list holds exactly these and no
  // duplicate.
  EXPECT_EQ(all.size(), 6u);
  EXPECT_EQ(descriptions, (std::vector<std::string>{"R=3 x 4", "N=5", "%HALF=0.25", "S="}));
  EXPECT_EQ(InputText(), "PRINT S TWO");
  EXPECT_EQ(UndoLabel(), "Variable Insert");
}

// The result is a sum of bits, so one name can belong to several types: a real series gives 1 +
// 512, a symmetric array 2 + 256. Zero, as for a complex series, sets no type bit at all.
TEST_F(IdentifierPickersTest, UserNameBitsFollowTheKindAndType) {
  EXPECT_EQ(UserNameCategories(symbolcode::kProcedure, 0), 8);
  EXPECT_EQ(UserNameCategories(symbolcode::kUserFunction, typeid_::kReal), 8);
  EXPECT_EQ(UserNameCategories(symbolcode::kVariable, typeid_::kSeriesReal), 1 + 512);
  EXPECT_EQ(UserNameCategories(symbolcode::kVariable, typeid_::kSeriesComplex), 0);
  EXPECT_EQ(UserNameCategories(symbolcode::kVariable, typeid_::kVectorInteger), 256);
  EXPECT_EQ(UserNameCategories(symbolcode::kVariable, typeid_::kSymmetricReal), 2 + 256);
  EXPECT_EQ(UserNameCategories(symbolcode::kVariable, typeid_::kLabel), 4);
  EXPECT_EQ(UserNameCategories(symbolcode::kVariable, typeid_::kEquation), 16);
  EXPECT_EQ(UserNameCategories(symbolcode::kVariable, typeid_::kFrmlReal), 32);
  EXPECT_EQ(UserNameCategories(symbolcode::kVariable, typeid_::kModel), 64);
  EXPECT_EQ(UserNameCategories(symbolcode::kVariable, typeid_::kParmset), 128);
}

}  // namespace
