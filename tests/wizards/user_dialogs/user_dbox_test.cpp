// DBO's dialogs as a person fills them: the program defines a dialog, the
// test acts in it, and the program's variables show what OK or Cancel
// left in them.
#include "wizards/user_dialogs/user_dbox.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/na_value.h"
#include "gui/framework/drag_drop.h"
#include "gui/table/cell_edit_box.h"
#include "platform/key_codes.h"
#include "language/dialogs/user_dialog_definition.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "instructions/control/control_instructions.h"
#include "tests/wizards/wizard_driver.h"

namespace {

class UserDBoxTest : public WizardDriverTest {
 protected:
  void SetUp() override {
    WizardDriverTest::SetUp();
    RegisterControlInstructions();
    host = workbench_.get();
    UserDialogHook() = [](UserDialogDefinition& d) { return RunUserDialog(*host, d); };
  }
  void TearDown() override {
    UserDialogHook() = nullptr;
    CurrentUserDialog().reset();
    WizardDriverTest::TearDown();
  }

  static void* Storage(const char* name) {
    SymbolEntry entry{};
    EXPECT_TRUE(LookupSymbol(name, &entry, symbolscope::kNormal)) << name;
    return entry.object;
  }
  static std::int32_t Integer(const char* name) {
    std::int32_t v = 0;
    std::memcpy(&v, Storage(name), sizeof v);
    return v;
  }
  static double Real(const char* name) {
    double v = 0;
    std::memcpy(&v, Storage(name), sizeof v);
    return v;
  }
  static std::vector<std::int32_t> Integers(const char* name) {
    auto* m = static_cast<MATRIX*>(Storage(name));
    const auto* data = static_cast<const std::int32_t*>(m->Data());
    return data ? std::vector<std::int32_t>(data, data + m->ElementCount()) : std::vector<std::int32_t>{};
  }
  static std::vector<double> Reals(const char* name) {
    auto* m = static_cast<MATRIX*>(Storage(name));
    const auto* data = static_cast<const double*>(m->Data());
    return data ? std::vector<double>(data, data + m->ElementCount()) : std::vector<double>{};
  }
  static UserDBoxClass& Box(WizardSteps& s) { return dynamic_cast<UserDBoxClass&>(s.Dialog()); }

  static WindowHost* host;
};
WindowHost* UserDBoxTest::host = nullptr;

TEST_F(UserDBoxTest, RadioGroupsStartAtTheirDefaultAndStoreTheChoiceFromOne) {
  RunLines("DECLARE INTEGER first second status\nCOMPUTE first = 0, second = 0\n");
  // Two groups: the first DEF=2 marks its second radio; the second group
  // has no DEF and starts at its first radio, then the person clicks its
  // third.
  bool startedRight = false;
  Next([&](WizardSteps& s) {
    startedRight = !s.Checked(3) && s.Checked(4) && s.Checked(5) && !s.Checked(6) && !s.Checked(7);
    s.Press(7);
    s.Press(1);
  });
  RunLines(
      "DBO(ACT=DEF,TIT=\"Radios\")\n"
      "DBO(RAD=\"a\",DEF=2) first\nDBO(RAD=\"b\")\n"
      "DBO(RAD=\"x\") second\nDBO(RAD=\"y\")\nDBO(RAD=\"z\")\n"
      "DBO(ACT=RUN,STA=status)\n");
  EXPECT_TRUE(startedRight);
  EXPECT_EQ(Integer("first"), 2);
  EXPECT_EQ(Integer("second"), 3);
  EXPECT_EQ(Integer("status"), 1);
  EXPECT_EQ(CurrentUserDialog(), nullptr);
}

TEST_F(UserDBoxTest, CheckBoxStartsFromDefAndADisableFormulaFollowsIt) {
  RunLines("DECLARE INTEGER flag status\nDECLARE REAL level\nCOMPUTE flag = 0, level = 1.5\n");
  // DEF=1 ticks the box although flag is 0; the text box is disabled while
  // flag is nonzero: at once, enabled after the click, and its INI shows
  // the value.
  std::vector<bool> enabled;
  std::string shown;
  Next([&](WizardSteps& s) {
    enabled.push_back(s.Enabled(4));
    shown = s.Text(4);
    s.Check(3, false);
    enabled.push_back(s.Enabled(4));
    s.SetText(4, "2*3");
    s.Press(1);
  });
  RunLines(
      "DBO(CHE=\"Fixed\",DEF=1) flag\nDBO(EDI,INI,DIS=flag) level\n"
      "DBO(ACT=RUN,STA=status)\n");
  EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
  EXPECT_EQ(shown, "1.5");
  EXPECT_EQ(Integer("flag"), 0);
  EXPECT_EQ(Real("level"), 6.0);
  EXPECT_EQ(Integer("status"), 1);
}

TEST_F(UserDBoxTest, AFailingDisableFormulaIsReportedOnceAndLeavesItsItemEnabled) {
  // %DET of a 2 x 3 array is error 603 each time the formula runs.
  RunLines("DECLARE INTEGER flag status\nDECLARE REAL level\nDECLARE RECTANGULAR m(2,3)\nCOMPUTE flag = 0, level = 1\n");
  bool enabled = false;
  Next([&](WizardSteps& s) {
    s.Check(3, true);
    s.Check(3, false);
    enabled = s.Enabled(4);
    s.Press(1);
  });
  const auto alerts = Run([&] {
    RunLines("DBO(CHE=\"x\") flag\nDBO(EDI,INI,DIS=%DET(m)) level\nDBO(ACT=RUN,STA=status)\n");
  });
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("603"), std::string::npos) << alerts[0];
  EXPECT_TRUE(enabled);
  EXPECT_EQ(Integer("status"), 1);
}

TEST_F(UserDBoxTest, TextBoxesRefuseEmptyOrUnverifiedValuesAndKeepTheDialogOpen) {
  RunLines("DECLARE REAL x y\nDECLARE INTEGER status\nCOMPUTE x = 5, y = 5\n");
  struct Case {
    const char* options;  // of the text box for x
    const char* text;
    std::vector<std::string> alerts;
    bool accepted;
    double x;  // after OK (NaN: the missing value)
  };
  const Case cases[] = {
      {"EDI,OPT", "", {}, true, NAN},
      {"EDI", "  ", {"Value must be provided"}, false, 5},
      {"EDI,VER=x>0,ERR=\"Positive please\"", "-1", {"Positive please"}, false, -1},
      {"EDI,VER=x>0", "-1", {"Illegal Value"}, false, -1},
      {"EDI,VER=x>0", "4", {}, true, 4},
      {"COM,LIS=||1,2||,OPT", "7", {}, true, 7},
  };
  for (const Case& c : cases) {
    RunLines("COMPUTE x = 5\n");
    bool ended = true;
    int focus = 0;
    Next([&](WizardSteps& s) {
      s.SetText(4, c.text);
      s.Press(1);
      ended = s.Ended();
      focus = s.Focus();
      if (!ended) s.Press(2);
    });
    const auto alerts = Run([&] {
      RunLines(std::string("DBO(STE=\"Value\")\nDBO(") + c.options + ") x\nDBO(ACT=RUN,STA=status)\n");
    });
    EXPECT_EQ(alerts, c.alerts) << c.options;
    EXPECT_EQ(ended, c.accepted) << c.options;
    if (!c.accepted) {
      EXPECT_EQ(focus, 4) << c.options;
    }
    EXPECT_EQ(Integer("status"), c.accepted ? 1 : 0) << c.options;
    if (std::isnan(c.x)) EXPECT_TRUE(IsNA(Real("x"))) << c.options;
    else EXPECT_EQ(Real("x"), c.x) << c.options;
  }
}

TEST_F(UserDBoxTest, SpinButtonsStepTheirTextBoxBetweenTheirBounds) {
  RunLines("CALENDAR(Q) 1990:1\nDECLARE INTEGER n d status\nCOMPUTE n = 0, d = 0\n");
  // An empty box steps onto LOW; the steps stop at UPP. A date box steps
  // by periods of the workspace calendar, from its INI value.
  std::vector<std::string> counts, dates;
  Next([&](WizardSteps& s) {
    for (const int step : {1, 1, 1, -1}) {
      s.Spin(4, step);
      counts.push_back(s.Text(3));
    }
    dates.push_back(s.Text(5));
    s.Spin(6, 1);
    dates.push_back(s.Text(5));
    s.Press(1);
  });
  RunLines(
      "COMPUTE d = 1990:4\nDBO(EDI) n\nDBO(SPI,LOW=2,UPP=3)\nDBO(EDI,DAT,INI) d\nDBO(SPI)\n"
      "DBO(ACT=RUN,STA=status)\n");
  EXPECT_EQ(counts, (std::vector<std::string>{"2", "3", "3", "2"}));
  EXPECT_EQ(dates, (std::vector<std::string>{"1990:04", "1991:01"}));
  EXPECT_EQ(Integer("n"), 2);
  EXPECT_EQ(Integer("d"), 5);
}

TEST_F(UserDBoxTest, ListsStoreTheValuesOfTheirChoices) {
  RunLines(
      "ALLOCATE 12\nDECLARE SERIES A B C\n"
      "DECLARE VECTOR[INTEGER] chosen\nDECLARE INTEGER one kept status\n"
      "DECLARE VECTOR[STRING] names(3)\nCOMPUTE names(1) = \"p\", names(2) = \"q\", names(3) = \"r\"\n"
      "COMPUTE kept = 77\n");
  std::vector<std::string> rows;
  std::vector<std::string> items;
  Next([&](WizardSteps& s) {
    rows = s.Rows(3);
    items = s.Items(4);
    s.SelectRows(3, {1, 2});
    s.Choose(4, 2);
    s.Press(1);
  });
  // A series list on a VECTOR[INTEGER] takes several series; a drop-down
  // list of strings stores the position; a list of numbers on an INTEGER
  // with nothing selected leaves it alone.
  RunLines(
      "DBO(SCR,SER) chosen\nDBO(POP,STR=names,DEF=1) one\nDBO(SCR,LIS=||5,6||) kept\n"
      "DBO(ACT=RUN,STA=status)\n");
  ASSERT_GE(rows.size(), 3u);
  const std::vector<std::string> firstThree(rows.begin(), rows.begin() + 3);
  EXPECT_EQ(firstThree, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(items, (std::vector<std::string>{"p", "q", "r"}));
  EXPECT_EQ(Integers("chosen"), (std::vector<std::int32_t>{SeriesNumber(static_cast<SERIES*>(Storage("B"))),
                                                            SeriesNumber(static_cast<SERIES*>(Storage("C")))}));
  EXPECT_EQ(Integer("one"), 3);
  EXPECT_EQ(Integer("kept"), 77);
}

TEST_F(UserDBoxTest, MatrixTablesShowNumberedTitlesAndTheirDefaultSize) {
  RunLines("DECLARE RECTANGULAR m(3,2)\nCOMPUTE m = ||1,2|3,4|5,6||\n");
  RunLines("DBO(ACT=DEF)\nDBO(MAT) m\n");
  ASSERT_NE(CurrentUserDialog(), nullptr);
  const UserDialogItem& item = CurrentUserDialog()->items.back();
  EXPECT_EQ(item.width, 35);
  EXPECT_EQ(item.height, 5);
  UserTableEditMatrix table(*item.table);
  std::vector<std::string> titles;
  int alignment = 0;
  std::string text;
  for (int c = 0; c < 2; ++c) {
    table.GetColumnTitle(c, text, &alignment);
    titles.push_back(text);
  }
  for (int r = 0; r < 3; ++r) {
    table.GetRowTitle(r, text, &alignment);
    titles.push_back(text);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"1", "2", "1", "2", "3"}));
  EXPECT_EQ(table.Value(2, 1), 6.0);
  EXPECT_EQ(table.Value(0, 1), 2.0);
  CellInfo info;
  table.GetCellText(1, 0, text, &info);
  EXPECT_EQ(text, "     3.0000000");  // "%14.7lf"
}

TEST_F(UserDBoxTest, AnEditTableWritesItsCellsBackAndRefusesLetters) {
  RunLines("DECLARE RECTANGULAR m(2,2)\nCOMPUTE m = ||1,2|3,4||\nDECLARE INTEGER status\n");
  std::vector<std::string> alerts;
  Next([&](WizardSteps& s) {
    UserTableEditMatrix* table = Box(s).Table(3);
    ASSERT_NE(table, nullptr);
    testsupport::AlertCapture capture;
    EXPECT_EQ(table->AcceptEditText("abc"), 0);
    alerts = testsupport::AlertCapture::Texts();
    ASSERT_EQ(table->BeginEditCell(1, 0, 1), 1);
    table->StoreEditText("9.5");
    ASSERT_EQ(table->BeginEditCell(0, 1, 1), 1);
    table->StoreEditText("NA");
    s.Press(1);
  });
  RunLines("DBO(MAT) m\nDBO(ACT=RUN,STA=status)\n");
  EXPECT_EQ(alerts, std::vector<std::string>{"Bad number"});
  const std::vector<double> m = Reals("m");
  ASSERT_EQ(m.size(), 4u);
  // Column by column: (1,1) (2,1) (1,2) (2,2).
  EXPECT_EQ(m[0], 1.0);
  EXPECT_EQ(m[1], 9.5);
  EXPECT_TRUE(IsNA(m[2]));
  EXPECT_EQ(m[3], 4.0);
}

// An edit table shows its cells with no edit line above them and edits
// its current cell on F2; a typed number is stored by Enter and written
// back at OK.
TEST_F(UserDBoxTest, AnEditTableEditsItsCurrentCellOnF2AndTakesATypedNumber) {
  RunLines("DECLARE RECTANGULAR m(3,2)\nCOMPUTE m = ||1.5,2|3,4|5,6||\nDECLARE INTEGER status\n");
  Next([&](WizardSteps& s) {
    UserTableEditMatrix* table = Box(s).Table(3);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetReservedHeight(), 0);
    ASSERT_EQ(table->SetCurrentCell(1, 1, 1), 1);
    // F2 edits the current cell (a key the table once left unused).
    table->SetHeldKeys(0);
    EXPECT_EQ(table->OnKey(EEventZone::kKeyDownMessage, platform::kVkF1 + 1, 1), 1);
    EXPECT_EQ(table->EditOpen(), 1);
    EXPECT_EQ(table->EditedRow(), 1);
    EXPECT_EQ(table->EditedColumn(), 1);
    auto* box = dynamic_cast<CellEditBox*>(table->Editor());
    ASSERT_NE(box, nullptr);
    system_.EditControls().Type(box->Box(), "9");
    system_.EditControls().PressKey(box->Box(), platform::kVkReturn);
    EXPECT_EQ(table->Value(1, 1), 9.0);
    s.Press(1);
  });
  RunLines("DBO(MAT) m\nDBO(ACT=RUN,STA=status)\n");
  EXPECT_EQ(Integer("status"), 1);
  // Column by column: 1.5 3 5 | 2 9 6.
  EXPECT_EQ(Reals("m"), (std::vector<double>{1.5, 3, 5, 2, 9, 6}));
}

TEST_F(UserDBoxTest, SelectionTablesWriteRowsOrCellsIntoTheirVector) {
  RunLines(
      "DECLARE RECTANGULAR m(3,4)\nDECLARE VECTOR[INTEGER] rows cell byrow\n"
      "DIM byrow(2)\nCOMPUTE byrow(1) = 2, byrow(2) = 1\nDECLARE INTEGER status\n");
  std::vector<bool> preselected;
  Next([&](WizardSteps& s) {
    auto* rowsTable = dynamic_cast<UserTableSelect*>(Box(s).Table(3));
    auto* cellTable = dynamic_cast<UserTableSelectScattered*>(Box(s).Table(4));
    auto* byRowTable = dynamic_cast<UserTableSelectScattered*>(Box(s).Table(5));
    ASSERT_TRUE(rowsTable && cellTable && byRowTable);
    rowsTable->SelectRange({0, 0}, {0, 0}, 1);
    rowsTable->SelectRange({2, 0}, {2, 0}, 1);
    cellTable->ToggleCell({1, 3});
    for (const auto& [r, c] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {0, 0}, {1, 1}})
      preselected.push_back(byRowTable->EScatteredSelect::IsSelected({r, c}) != 0);
    s.Press(1);
  });
  RunLines(
      "DBO(MAT,MSE=ROW,SEL=rows) m\nDBO(MAT,MSE=ONE,SEL=cell) m\nDBO(MAT,MSE=BYR,INI,SEL=byrow) m\n"
      "DBO(ACT=RUN,STA=status)\n");
  EXPECT_EQ(preselected, (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(Integers("rows"), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(Integers("cell"), (std::vector<std::int32_t>{2, 4}));
  EXPECT_EQ(Integers("byrow"), (std::vector<std::int32_t>{2, 1, 0}));
}

// Clicks on the rows or cells of MSE=ROW and MSE=ONE tables, plain, with
// Ctrl and with Shift: after each, the cells drawn selected are exactly
// those OK stores (a cell that lost the selection is not drawn blue, and
// ONE holds one cell whatever the keys).
TEST_F(UserDBoxTest, SelectionTablesDrawWhatTheyStore) {
  struct Click {
    int row, column, keys;
  };
  const std::vector<Click> clicks = {{0, 0, 0},
                                     {2, 1, 0},
                                     {1, 3, platform::kMkControl},
                                     {0, 2, platform::kMkShift},
                                     {1, 1, 0},
                                     {1, 1, platform::kMkControl},
                                     {2, 2, 0}};
  RunLines("DECLARE RECTANGULAR m(3,4)\nDECLARE VECTOR[INTEGER] rows cell\n");
  Next([&](WizardSteps& s) {
    for (const int n : {3, 4}) {
      auto* table = dynamic_cast<UserTableEditMatrix*>(Box(s).Table(n));
      auto* choice = dynamic_cast<EDragDrop*>(Box(s).Table(n));
      ASSERT_TRUE(table && choice) << n;
      for (std::size_t k = 0; k < clicks.size(); ++k) {
        const Click& c = clicks[k];
        table->SetCurrentCell(c.row, c.column, 1);
        choice->SelectAtPointer(c.keys, {c.row, c.column});
        const std::vector<std::int32_t> picks = table->Picks();
        for (int row = 0; row < 3; ++row)
          for (int column = 0; column < 4; ++column) {
            std::string text;
            CellInfo info;
            table->GetCellText(row, column, text, &info);
            // ROW stores row numbers; ONE stores the cell's row and column.
            const bool stored = n == 3 ? std::count(picks.begin(), picks.end(), row + 1) > 0
                                       : picks.size() == 2 && picks[0] == row + 1 && picks[1] == column + 1;
            EXPECT_EQ(info.selected != 0, stored)
                << "table " << n << " after click " << k << " at row " << row << ", column " << column;
          }
      }
    }
    s.Press(1);
  });
  RunLines("DBO(MAT,MSE=ROW,SEL=rows) m\nDBO(MAT,MSE=ONE,SEL=cell) m\nDBO(ACT=RUN)\n");
  EXPECT_EQ(Integers("rows"), (std::vector<std::int32_t>{3}));
  EXPECT_EQ(Integers("cell"), (std::vector<std::int32_t>{3, 3}));
}

TEST_F(UserDBoxTest, CancelGivesStatusZeroAndNoRunnerShowsNothing) {
  RunLines("DECLARE INTEGER flag status\nCOMPUTE flag = 0\n");
  Next([](WizardSteps& s) { s.Press(2); });
  RunLines("DBO(CHE=\"x\",DEF=1) flag\nDBO(ACT=RUN,STA=status)\n");
  EXPECT_EQ(Integer("status"), 0);
  // Cancel keeps what the live updates wrote: the tick of DEF=1.
  EXPECT_EQ(Integer("flag"), 1);
  UserDialogHook() = nullptr;
  RunLines("COMPUTE status = 5, flag = 3\nDBO(CHE=\"x\",DEF=1) flag\nDBO(ACT=RUN,STA=status)\n");
  EXPECT_EQ(Integer("status"), 0);
  EXPECT_EQ(Integer("flag"), 3);
  EXPECT_EQ(CurrentUserDialog(), nullptr);
}

}  // namespace
