// The global-variables window over a language session: the names of the
// global table sorted with their types and values, the rebuild that waits
// for notice 517 and the end of a run, Delete of the selected names, Edit
// of a REAL array through the matrix window's opener, the menus and the
// popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gui/framework/command_ids.h"
#include "gui/framework/document_manager.h"
#include "gui/variables/variables_window.h"
#include "gui/variables/zolt_hash_list.h"
#include "gui/matrix/matrix_spread.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"
#include "tests/gui/variables/language_session.h"

namespace {

class VariablesWindowTest : public LanguageSessionDocumentsTest {
 protected:
  // A variables window as View/All Symbols makes it, laid out on screen.
  ZOLTHashList* Open() {
    ZOLTHashList* list = OpenVariablesWindow(*workbench_);
    system_.Dispatch(false);
    system_.Resize(list->GetFrameWindow(), 600, 400);
    system_.PaintPending(list->GetFrameWindow());
    return list;
  }
  // The display row showing the name, -1 when none does.
  static int RowOf(ZOLTHashList* list, const std::string& name) {
    for (int row = 0; row < list->ItemCount(); ++row)
      if (Cell(list, row, 0) == name) return row;
    return -1;
  }
  static std::string Cell(ZOLTHashList* list, int row, int column) {
    std::string text;
    CellInfo info;
    list->GetCellText(row, column, text, &info);
    return text;
  }
  static std::vector<std::string> Row(ZOLTHashList* list, const std::string& name) {
    const int row = RowOf(list, name);
    if (row < 0) return {};
    return {Cell(list, row, 0), Cell(list, row, 1), Cell(list, row, 2)};
  }
  // The matrix windows open now, in the order they were made.
  std::vector<MatrixSpread*> MatrixWindows() {
    std::vector<MatrixSpread*> windows;
    for (EDocument* d = workbench_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (auto* m = dynamic_cast<MatrixSpread*>(d)) windows.push_back(m);
    return windows;
  }
  static std::string MatrixCell(MatrixSpread* m, int row, int column) {
    std::string text;
    CellInfo info;
    m->GetCellText(row, column, text, &info);
    return text;
  }
  bool Enabled(int id) {
    const auto& disabled = system_.Get(workbench_->OwnerFrame()).disabled;
    const auto it = disabled.find(id);
    return it == disabled.end() || !it->second;
  }
};

TEST_F(VariablesWindowTest, ListsEveryNameSortedWithTypesAndValues) {
  RunLines(
      "COMPUTE x = 2.5\n"
      "COMPUTE n = 7\n"
      "DECLARE RECTANGULAR r(3,4)\n"
      "DECLARE VECTOR v(5)\n"
      "COMPUTE abcdefghijklmnop = -1.25e-7\n"
      "DECLARE SERIES s\n");
  ZOLTHashList* list = Open();
  EXPECT_EQ(system_.Get(list->GetFrameWindow()).title, "List of Global Variables");
  EXPECT_FALSE(list->RebuildPending());

  struct Case {
    const char* name;
    std::vector<std::string> row;
  };
  const Case cases[] = {
      {"X", {"X", "REAL", "2.5"}},
      {"N", {"N", "INTEGER", "7"}},
      {"R", {"R", "RECTANGULAR[REAL]", "3 x 4"}},
      {"V", {"V", "VECTOR[REAL]", "5 x 1"}},
      // All sixteen characters of the name.
      {"ABCDEFGHIJKLMNOP", {"ABCDEFGHIJKLMNOP", "REAL", "-1.25e-07"}},
      // Another typed variable: no value.
      {"S", {"S", "SERIES[REAL]", ""}},
      // Built-in names are listed too.
      {"SQRT", {"SQRT", "FUNCTION", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Row(list, c.name), c.row) << c.name;

  // Every name of the table once, in byte order.
  std::vector<std::string> expected;
  BeginGlobalSymbols(0);
  char name[17];
  int code = 0, typeId = 0;
  void* object = nullptr;
  while (NextGlobalSymbol(name, code, typeId, object))
    if (code != symbolcode::kDeleted) expected.push_back(name);
  std::sort(expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
  ASSERT_GT(expected.size(), 100u);
  int rows = 0, columns = 0;
  list->GetTableSize(&rows, &columns);
  EXPECT_EQ(columns, 3);
  ASSERT_EQ(rows, static_cast<int>(expected.size()));
  for (int row = 0; row < rows; ++row) ASSERT_EQ(Cell(list, row, 0), expected[row]) << row;

  // Names and types left, values right; the titles above them.
  struct Title {
    const char* text;
    int alignment;
  };
  const Title titles[] = {{"Name", 0}, {"Type", 0}, {"Value", 1}};
  for (int column = 0; column < 3; ++column) {
    std::string text, cell;
    CellInfo info;
    int alignment = -1;
    EXPECT_EQ(list->GetColumnTitle(column, text, &alignment), list->GetColumnWidth(column));
    EXPECT_EQ(text, titles[column].text);
    EXPECT_EQ(alignment, titles[column].alignment);
    list->GetCellText(RowOf(list, "X"), column, cell, &info);
    EXPECT_EQ(info.alignment, titles[column].alignment);
  }
  // Widths of 16 "N", 20 "N" and 15 "0" with the cell margins.
  EXPECT_EQ(list->GetColumnWidth(0), list->RepeatedCharWidth(16, 'N') + list->CharWidth());
  EXPECT_EQ(list->GetColumnWidth(1), list->RepeatedCharWidth(20, 'N') + list->CharWidth());
  EXPECT_EQ(list->GetColumnWidth(2), list->RepeatedCharWidth(15, '0') + list->CharWidth());
}

TEST_F(VariablesWindowTest, RebuildsAfterTheCommandThatChangedTheNamesAndNeverDuringARun) {
  RunLines("COMPUTE x = 1.0\n");
  ZOLTHashList* list = Open();
  const int before = list->ItemCount();
  ASSERT_GE(RowOf(list, "X"), 0);

  // Defining a global name tells the windows (notice 517); the list
  // follows after the command.
  RunLines("COMPUTE y = 3.0\n");
  EXPECT_TRUE(list->RebuildPending());
  EXPECT_EQ(RowOf(list, "Y"), -1);

  // Instructions run: the table is not read.
  workbench_->busy = true;
  workbench_->RefreshAfterCommand();
  EXPECT_TRUE(list->RebuildPending());
  EXPECT_EQ(list->ItemCount(), before);
  workbench_->busy = false;
  workbench_->RefreshAfterCommand();
  EXPECT_FALSE(list->RebuildPending());
  EXPECT_EQ(list->ItemCount(), before + 1);
  EXPECT_EQ(Row(list, "Y"), (std::vector<std::string>{"Y", "REAL", "3"}));

  // A command that defined nothing leaves the list alone.
  RunLines("COMPUTE y = 4.0\n");
  workbench_->RefreshAfterCommand();
  EXPECT_EQ(Cell(list, RowOf(list, "Y"), 2), "3");

  // END clears the user's names: the list shows the new table.
  RunLines("END(RESET)\n");
  workbench_->RefreshAfterCommand();
  EXPECT_EQ(RowOf(list, "X"), -1);
  EXPECT_EQ(RowOf(list, "Y"), -1);
  EXPECT_GE(RowOf(list, "SQRT"), 0);
}

TEST_F(VariablesWindowTest, DeleteRemovesEverySelectedNameFromTheTable) {
  RunLines(
      "COMPUTE x = 2.5\n"
      "COMPUTE n = 7\n"
      "COMPUTE keep = 1\n");
  ZOLTHashList* list = Open();
  const int before = list->ItemCount();
  list->UpdateDocumentMenus();
  EXPECT_FALSE(Enabled(command::kDelete));

  list->Items().SelectRange(RowOf(list, "X"), RowOf(list, "X"), 1);
  list->Items().SelectRange(RowOf(list, "N"), RowOf(list, "N"), 1);
  list->UpdateDocumentMenus();
  EXPECT_TRUE(Enabled(command::kDelete));

  // While instructions run nothing is deleted.
  workbench_->busy = true;
  list->Delete();
  workbench_->busy = false;
  EXPECT_TRUE(LookupSymbol("X", nullptr, symbolscope::kGlobal));

  // The popup's Delete reaches the window as the menu command does.
  system_.ScriptPopup(command::kDelete);
  system_.ClearCalls();
  list->ShowContextMenu(10, 30);
  system_.Dispatch(false);
  // Shown at the pointer, in the list's frame.
  const std::string popup = "Popup " + std::to_string(list->GetFrameWindow()) + " ";
  ASSERT_FALSE(system_.Calls().empty());
  EXPECT_EQ(system_.Calls().front().rfind(popup, 0), 0u) << system_.Calls().front();
  ASSERT_EQ(system_.LastPopup().size(), 2u);
  EXPECT_EQ(system_.LastPopup()[0].caption, "Delete");
  EXPECT_EQ(system_.LastPopup()[0].id, command::kDelete);
  EXPECT_EQ(system_.LastPopup()[1].caption, "Edit");
  EXPECT_EQ(system_.LastPopup()[1].id, command::kEditItem);

  EXPECT_FALSE(LookupSymbol("X", nullptr, symbolscope::kGlobal));
  EXPECT_FALSE(LookupSymbol("N", nullptr, symbolscope::kGlobal));
  EXPECT_TRUE(LookupSymbol("KEEP", nullptr, symbolscope::kGlobal));
  EXPECT_EQ(list->ItemCount(), before - 2);
  EXPECT_EQ(RowOf(list, "X"), -1);
  EXPECT_EQ(RowOf(list, "N"), -1);
  EXPECT_EQ(list->Items().SelectedCount(), 0);
  // The language no longer knows them.
  EXPECT_NE(RunLines("COMPUTE z = x\n").find("## "), std::string::npos);
}

TEST_F(VariablesWindowTest, EditOpensOnlyRealArraysWithStorageLookingTheNameUpAgain) {
  RunLines(
      "DECLARE SYMMETRIC sy(3,3)\n"
      "COMPUTE sy(2,1) = 4.5\n"
      "DECLARE RECTANGULAR r(2,3)\n"
      "DECLARE VECTOR v(4)\n"
      "DECLARE RECTANGULAR nostore\n"
      "DECLARE SERIES s\n"
      "DECLARE VECTOR[INTEGER] iv(3)\n"
      "COMPUTE x = 1.5\n");
  ZOLTHashList* list = Open();
  struct Case {
    const char* name;
    bool opens;
    int rows, columns;
  };
  const Case cases[] = {{"SY", true, 3, 3},   {"R", true, 2, 3},   {"V", true, 4, 1},  {"NOSTORE", false, 0, 0},
                        {"S", false, 0, 0},   {"IV", false, 0, 0}, {"X", false, 0, 0}};
  for (const Case& c : cases) {
    const std::size_t before = MatrixWindows().size();
    const int row = RowOf(list, c.name);
    ASSERT_GE(row, 0) << c.name;
    list->SetCurrentCell(row, 0, ETable::kMoveByUser);
    list->EditItem();
    system_.Dispatch(false);
    if (!c.opens) {
      EXPECT_EQ(MatrixWindows().size(), before) << c.name;
      continue;
    }
    ASSERT_EQ(MatrixWindows().size(), before + 1) << c.name;
    MatrixSpread* m = MatrixWindows().back();
    EXPECT_EQ(m->GetName(), c.name);
    EXPECT_FALSE(m->IsReadOnly()) << c.name;
    int rows = 0, columns = 0;
    m->GetTableSize(&rows, &columns);
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_EQ(columns, c.columns) << c.name;
  }

  // The SYMMETRIC array: its lower triangle, the upper cells blank.
  MatrixSpread* symmetric = MatrixWindows().front();
  EXPECT_NE(MatrixCell(symmetric, 1, 0).find("4.5"), std::string::npos) << MatrixCell(symmetric, 1, 0);
  for (const auto& [row, column] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}})
    EXPECT_EQ(MatrixCell(symmetric, row, column), "") << row << "," << column;
  EXPECT_NE(MatrixCell(symmetric, 2, 2), "");

  // A double click on a row opens it too.
  const std::size_t opened = MatrixWindows().size();
  list->OpenItem(RowOf(list, "SY"), 1);
  EXPECT_EQ(MatrixWindows().size(), opened + 1);

  // The name went since the rebuild: nothing opens.
  DeleteGlobalSymbol("R");
  list->SetCurrentCell(RowOf(list, "R"), 0, ETable::kMoveByUser);
  list->EditItem();
  // Nor while instructions run.
  workbench_->busy = true;
  list->OpenItem(RowOf(list, "SY"), 0);
  workbench_->busy = false;
  EXPECT_EQ(MatrixWindows().size(), opened + 1);
}

TEST_F(VariablesWindowTest, MenusGreyWhatTheListCannotDoAndEveryRequestOpensAWindow) {
  ZOLTHashList* first = Open();
  ZOLTHashList* second = Open();
  EXPECT_NE(first, second);
  int lists = 0;
  for (EDocument* d = workbench_->Documents().FirstDocument(); d; d = d->NextDocument())
    lists += dynamic_cast<ZOLTHashList*>(d) ? 1 : 0;
  EXPECT_EQ(lists, 2);
  EXPECT_EQ(workbench_->Documents().GetActiveDocument(), second);

  second->UpdateDocumentMenus();
  for (int id : {command::kPrint, command::kSaveAs, command::kSave, command::kMerge, command::kUndo, command::kCopy,
                 command::kCut, command::kPaste, command::kSelectAll, command::kFind, command::kFindNext,
                 command::kReplace, command::kViewTimeSeriesGraph, command::kViewDataTable, command::kDelete})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(command::kExport));
}

}  // namespace
