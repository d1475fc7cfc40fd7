// The workbench's menu commands and menu states on the recording back end:
// the items without a window and while lines are fed, the way a command
// goes (user menus first, a document command to the active window, report
// history entries, unknown ids not handled), File/Open's "File to Open",
// the recent files, the Window menu's closing commands and new windows,
// and user menus kept across a refresh and a new menu bar.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "app/batch/batch_run.h"
#include "app/program_commands.h"
#include "app/interpreter_hooks.h"
#include "app/zolt_scratch_document.h"
#include "app/zolt_text_document.h"
#include "core/memory/ememory.h"
#include "core/report/report_history.h"
#include "core/report/spread_report.h"
#include "gui/framework/command_ids.h"
#include "gui/data_file/zolt_data_file_document.h"
#include "gui/framework/file_types.h"
#include "gui/graph/graph_document.h"
#include "gui/framework/menu_positions.h"
#include "gui/report/report_history_menu.h"
#include "gui/report/zolt_report.h"
#include "gui/series_edit/zolt_ts_edit_document.h"
#include "gui/variables/zolt_hash_list.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/run_state.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "platform/recording_editing_control.h"
#include "tests/app/menu_session_fixture.h"
#include "tests/app/workbench_fixture.h"
#include "wizards/cointegration/cointegration_menu_commands.h"
#include "wizards/correlation/correlation_menu_commands.h"
#include "wizards/data/data_menu_commands.h"
#include "wizards/framework/paste_and_execute.h"
#include "wizards/functions/functions_menu_commands.h"
#include "wizards/identifiers/identifiers_menu_commands.h"
#include "wizards/pseudo_code/pseudo_code_menu_commands.h"
#include "wizards/scatter/scatter_menu_commands.h"
#include "wizards/smoothing/smoothing_menu_commands.h"
#include "wizards/statistics/statistics_menu_commands.h"

namespace {

using platform::BoxAnswer;
using platform::FileDialogAnswer;
using platform::MenuEntry;

// An item of each menu that follows the windows.
constexpr int kMenuCommandsPopups[] = {command::kUndo,           command::kTileHorizontal,
                                       command::kChangeLayout,   command::kCalendarWizard,
                                       command::kUnivariateStatisticsWizard, command::kAutocorrelationsWizard};

// The items that write into the input window while it is ready.
std::vector<int> MenuCommandsWizardItems() {
  // Five single ids, then three runs of ids. The runs are inclusive at both ends and count on the
  // ids between their ends being menu items of this kind, so an id put inside a run is tested
  // without a change here.
  std::vector<int> ids = {command::kStandardFunctions, command::kStandardVariables, command::kUserVariables,
                          command::kMonteCarloLoop, command::kRollingAnalysis};
  for (int id = command::kCalendarWizard; id <= command::kScatterGraphWizard; ++id) ids.push_back(id);
  for (int id = command::kUnivariateStatisticsWizard; id <= command::kEquationDefinitionWizard; ++id) ids.push_back(id);
  for (int id = command::kAutocorrelationsWizard; id <= command::kCointegrationEstimationWizard; ++id)
    ids.push_back(id);
  return ids;
}

class MenuCommandsTest : public MenuSessionFixture {
 protected:
  template <class Kind>
  int Count() const {
    // The cast's result is added as 0 or 1. Classes derived from Kind count too, so
    // Count<EDocument>() gives the number of all open windows.
    int n = 0;
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
      n += dynamic_cast<Kind*>(d) != nullptr;
    return n;
  }
  EDocument* Active() const { return app_->Documents().GetActiveDocument(); }
  // The caller owns the report. The tests delete it as soon as it has gone into the history or a
  // report window, and go on using that entry or window afterwards.
  static SPREADREPORT* OneCellReport(const std::string& title, int value) {
    SPREADREPORT* report = CreateReport(kPoolPermanent, 1);
    report->SetTitle(title.c_str());
    report->AddInteger(0, 0, kCellRight, value);
    return report;
  }
  // Scripts the answer before the dialog is asked for, so it must come ahead of the command that
  // opens it. The filter index counts from zero in the order of the dialog's types: 0 is the
  // program files, 4 the data files.
  void ScriptFile(const std::string& path, int filterIndex) {
    FileDialogAnswer answer;
    answer.cancelled = false;
    answer.paths = {path};
    answer.filterIndex = filterIndex;
    system_.Dialogs().Script(answer);
  }
  // The bar is a flat list of entries in which submenus are popups as well, so a caption is found
  // at any depth.
  bool BarHasPopup(const std::string& caption) const {
    for (const MenuEntry& e : system_.Get(app_->Frame()).menu)
      if (e.kind == MenuEntry::kPopup && e.caption == caption) return true;
    return false;
  }
};

TEST_F(MenuCommandsTest, WithoutAWindowTheWindowMenusAreGreyAndNewAndOpenStay) {
  app_->OnInitMenu();
  const auto menu = ApplicationMenu();
  // One id stands for its whole popup: SiblingItemIds gives the items beside it, without
  // separators or the items of submenus.
  for (const int popup : kMenuCommandsPopups)
    for (const int id : SiblingItemIds(menu, popup)) EXPECT_FALSE(MenuEnabled(id)) << id;
  for (const int id : {command::kProperties, command::kClose, command::kSave, command::kSaveAs, command::kExport,
                       command::kMerge, command::kPrint, command::kFind, command::kReplace, command::kClearMemory})
    EXPECT_FALSE(MenuEnabled(id)) << id;
  for (const int id : {command::kNewTextWindow, command::kOpen, command::kNewDataWindow, command::kExit,
                       command::kPreferences, command::kBatchMode, command::kAbout})
    EXPECT_TRUE(MenuEnabled(id)) << id;
  // Every data browser is part of the program.
  for (int id = command::kFredOnline; id <= command::kOecdDownload; ++id) EXPECT_TRUE(MenuEnabled(id)) << id;
  // This item is compared with ProgramCommandAvailable and not with true, because a program may be
  // put together without that command.
  EXPECT_EQ(MenuEnabled(command::kNewProject), ProgramCommandAvailable(command::kNewProject));

  // A window enables the menus and makes itself the current text window;
  // closing the last one greys them again and leaves none current.
  ZOLTTextDocument* w = OpenText("a\n");
  // Menu states are worked out in OnInitMenu, so each change of windows needs a refresh before
  // MenuEnabled is read.
  app_->OnInitMenu();
  EXPECT_EQ(app_->Roles().CurrentTextWindow(), w);
  for (const int id : {command::kTileHorizontal, command::kCloseAllReports, command::kCreateScratchWindow,
                       command::kSeriesWindow, command::kAllSymbols, command::kCreateSeriesWizard, command::kClose,
                       command::kSelectAll, command::kClearMemory, command::kUseForInput})
    EXPECT_TRUE(MenuEnabled(id)) << id;
  // An open window is not enough for this item: it needs a report in the history, which SetUp has
  // cleared.
  EXPECT_FALSE(MenuEnabled(command::kRestoreReport));
  w->Close();
  app_->OnInitMenu();
  EXPECT_EQ(app_->Roles().CurrentTextWindow(), nullptr);
  for (const int id : {command::kTileHorizontal, command::kSelectAll, command::kClose, command::kClearMemory})
    EXPECT_FALSE(MenuEnabled(id)) << id;
}

TEST_F(MenuCommandsTest, WhileASelectionIsFedTheWizardItemsAreGreyAndPasteAndExecuteStays) {
  ZOLTTextDocument* w = OpenText("DISPLAY 1\nDISPLAY 2\n");
  // The wizard items write into the input window, so the first half of the test means nothing
  // unless this window has that role.
  ASSERT_EQ(app_->Roles().InputWindow(), w);
  app_->OnInitMenu();
  for (const int id : MenuCommandsWizardItems())
    EXPECT_EQ(MenuEnabled(id), id == command::kCreateSeriesWizard || ProgramCommandAvailable(id)) << id;
  EXPECT_TRUE(MenuEnabled(command::kPasteAndExecute));

  std::deque<InputLine> lines(2);
  lines[0].text = "DISPLAY 1";
  lines[1] = {"DISPLAY 2", 10, 1};
  // Nothing serves the queue in this test, so the lines stay waiting while the menu is checked.
  // TearDown drops them.
  ASSERT_TRUE(app_->HandOff().Queue(*w, lines, true));
  ASSERT_TRUE(app_->LinesQueued());
  app_->OnInitMenu();
  // The series wizard, which was enabled above whatever ProgramCommandAvailable said, is grey here
  // like the others.
  for (const int id : MenuCommandsWizardItems()) EXPECT_FALSE(MenuEnabled(id)) << id;
  EXPECT_TRUE(MenuEnabled(command::kPasteAndExecute));
  // The mark follows PasteAndExecute(), which SetUp sets to 1. Reading with at() also fails the
  // test if no refresh ever set a mark for this item.
  EXPECT_TRUE(system_.Get(app_->Frame()).checked.at(command::kPasteAndExecute));
  // The program window's own items are still its own.
  EXPECT_TRUE(MenuEnabled(command::kUseForInput));
  EXPECT_FALSE(MenuEnabled(command::kShowLastError));
}

// Clear Memory would release what a run still uses: grey while lines are
// fed, while a program runs and while one waits, as its toolbar button is.
TEST_F(MenuCommandsTest, ClearMemoryIsGreyWhileAProgramRunsOrWaits) {
  ZOLTTextDocument* w = OpenText("DISPLAY 1\n");
  // Refreshes before reading, so each check sees the state as it is now and not the one left by
  // the previous step.
  const auto enabledAfterRefresh = [&] {
    app_->OnInitMenu();
    return MenuEnabled(command::kClearMemory);
  };
  ASSERT_TRUE(enabledAfterRefresh());
  std::deque<InputLine> lines(1);
  lines[0].text = "DISPLAY 1";
  ASSERT_TRUE(app_->HandOff().Queue(*w, lines, true));
  EXPECT_FALSE(enabledAfterRefresh()) << "lines fed";
  // Each cause is taken away before the next is tried, and the item must come back in between;
  // otherwise a later grey could be due to the lines still queued.
  app_->HandOff().Drop();
  ASSERT_TRUE(enabledAfterRefresh());
  app_->BeginRun();
  EXPECT_FALSE(enabledAfterRefresh()) << "a program runs";
  app_->SetPaused(true);  // a paused program is not busy, yet still waits on the person
  // The count is set by hand to stand for a waiting program, and must go back to zero along with
  // the pause before EndRun. The checks in between are EXPECT and not ASSERT, so a failure does
  // not skip that cleanup.
  RunState().interactiveWaitCount.store(1);
  EXPECT_FALSE(enabledAfterRefresh()) << "a program waits";
  RunState().interactiveWaitCount.store(0);
  app_->SetPaused(false);
  app_->EndRun();
  EXPECT_TRUE(enabledAfterRefresh());
}

TEST_F(MenuCommandsTest, UserMenusGoFirstAndSurviveTheRefreshAndANewMenuBar) {
  // The items get command ids in the order they are added: "Eleven" becomes 30001 and "Twelve"
  // 30002. The numbers 11 and 12 are the program's own ids, used to modify an item and to report
  // the choice.
  UserMenuDefine("Pick", 4);
  UserMenuAddItem(11, "Eleven");
  UserMenuAddItem(12, "Twelve");
  ASSERT_TRUE(BarHasPopup("Pick"));
  OpenText("");
  app_->OnInitMenu();
  // The recent files set the bar again.
  app_->AddItem(dir_.path() + "/some.zpf", filetype::kTextFiles);
  app_->OnInitMenu();
  EXPECT_TRUE(BarHasPopup("Pick"));
  EXPECT_TRUE(MenuEnabled(30002));
  // A check mark, which the toolkit's new bar would not show, is shown
  // again by the refresh; a mark taken off stays off.
  UserMenuModifyItem(11, nullptr, -1, 1);
  // Marked and then unmarked, so the refresh has to show the latest state and not merely that a
  // mark was once set.
  UserMenuModifyItem(12, nullptr, -1, 1);
  UserMenuModifyItem(12, nullptr, -1, 0);
  // Takes the mark off in the toolkit only, behind the user menu's back. The menu's own record
  // still says marked, and the refresh must work from that record.
  system_.CheckMenuItem(app_->Frame(), 30001, false);
  app_->OnInitMenu();
  EXPECT_TRUE(system_.Get(app_->Frame()).checked.at(30001));
  EXPECT_FALSE(system_.Get(app_->Frame()).checked.at(30002));
  // The command id 30002 goes in, but %MENUCHOICE receives 12, the id the item was defined with.
  EXPECT_EQ(app_->DoCommand(30002), 1);
  SymbolEntry entry;
  ASSERT_TRUE(LookupSymbol("%MENUCHOICE", &entry, symbolscope::kGlobal));
  std::int32_t choice = 0;
  // The symbol's storage is untyped, so its four bytes are copied into an integer instead of being
  // read through a cast pointer.
  std::memcpy(&choice, entry.object, sizeof choice);
  EXPECT_EQ(choice, 12);
}

TEST_F(MenuCommandsTest, EveryRefreshPutsBackTheStatesABarSetAgainLoses) {
  // The history needs an entry before the first refresh, since "Report Windows" gets its popup
  // from the history.
  SPREADREPORT* report = OneCellReport("Kept", 1);
  TheReportHistory().Add(*report);
  delete report;
  app_->OnInitMenu();
  // The toolkit's bar made anew from the menu data: every item enabled and
  // unchecked, "Report Windows" the plain item again.
  const platform::WindowId frame = app_->Frame();
  // No window is open, so these three should be grey. Enabling them directly makes the toolkit
  // disagree with what the previous refresh set; a refresh that wrote only the states it believed
  // changed would leave them enabled.
  for (const int id : {command::kUndo, command::kCloseAllReports, command::kClose})
    system_.EnableMenuItem(frame, id, true);
  system_.CheckMenuItem(frame, command::kPasteAndExecute, false);
  system_.SetMenuItemPopup(frame, command::kRestoreReport, "Restore Report", {});
  app_->OnInitMenu();
  for (const int id : {command::kUndo, command::kCloseAllReports, command::kClose}) EXPECT_FALSE(MenuEnabled(id)) << id;
  EXPECT_TRUE(system_.Get(frame).checked.at(command::kPasteAndExecute));
  EXPECT_FALSE(system_.Get(frame).checked.at(command::kBatchMode));
  const auto& popup = system_.Get(frame).itemPopups.at(command::kRestoreReport);
  EXPECT_EQ(popup.caption, "Report Windows");
  ASSERT_EQ(popup.items.size(), 1u);
  // The caption is the entry's number, marked as the access key, followed by the report's title.
  EXPECT_EQ(popup.items.front().caption, "&1 Kept");
  EXPECT_TRUE(MenuEnabled(command::kRestoreReport));
}

TEST_F(MenuCommandsTest, CommandsReachTheActiveWindowTheReportHistoryAndNothingElse) {
  ZOLTTextDocument* w = OpenText("abc\ndef\n");
  // The command is handled by the active window: its selection must run from 0 to the text's full
  // length, 8 characters here.
  EXPECT_EQ(app_->DoCommand(command::kSelectAll), 1);
  EXPECT_EQ(w->SelectionStart(), 0);
  EXPECT_EQ(w->SelectionEnd(), w->TextLength());

  for (int k = 1; k <= 4; ++k) {
    SPREADREPORT* report = OneCellReport("R" + std::to_string(k), k);
    TheReportHistory().Add(*report);
    delete report;
  }
  // History commands count from zero with the oldest report first, so the offset 3 reopens the
  // fourth report, "R4". The offset 4, tried below, is one past the end.
  EXPECT_EQ(app_->DoCommand(command::kFirstReportWindow + 3), 1);
  auto* reopened = dynamic_cast<ZOLTReport*>(Active());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetName(), "R4");

  // No history entry, no command at all: not handled.
  const int before = Count<EDocument>();
  for (const int id : {command::kFirstReportWindow + 4, 10012, 12345})
    EXPECT_EQ(app_->DoCommand(id), 0) << id;
  EXPECT_EQ(Count<EDocument>(), before);
}

TEST_F(MenuCommandsTest, FileToOpenListsItsSixTypesAndOpensByTheTypeChosen) {
  const std::string program = dir_.Write("model.zpf", "DISPLAY 1\n");
  const std::string maker = dir_.Write("make.zpf", "ALLOCATE 3\nSET a = T\nOPEN COPY gdp.zol\nCOPY(FORMAT=ZOL) / a\n"
                                                   "CLOSE COPY\n");
  // The batch run writes gdp.zol, the data file opened further down, so it has to complete before
  // the dialog steps.
  ASSERT_EQ(RunBatchFile(maker), BatchResult::kCompleted);
  // The batch run and the workbench share one run state, so the session is marked interactive
  // again before any dialog is used.
  RunState().interactiveFlag = 1;
  const std::string data = dir_.path() + "/gdp.zol";

  // Cancel: nothing opens, nothing is remembered.
  system_.Dialogs().Script(FileDialogAnswer{});
  // Two dialogs are opened below, one by the command and one by the direct call, and each takes
  // one scripted answer. The command returns 1 because it was handled even though the person
  // cancelled; OpenFileWithDialog returns 0 because nothing was opened.
  system_.Dialogs().Script(FileDialogAnswer{});
  EXPECT_EQ(app_->DoCommand(command::kOpen), 1);
  EXPECT_EQ(app_->OpenFileWithDialog(), 0);
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
  EXPECT_EQ(app_->RecentFiles().Count(), 0);
  const auto& request = system_.Dialogs().FileRequests().front();
  EXPECT_EQ(request.title, "File to Open");
  std::vector<std::string> filters;
  for (const auto& f : request.filters) filters.push_back(f.description);
  // The order matters as much as the texts: the chosen index alone decides how the file is opened,
  // so moving a type would change what 0 and 4 mean below.
  EXPECT_EQ(filters, (std::vector<std::string>{"ZOLT Program Files(*.ZPF,*.PRG)", "Source Files(*.SRC)",
                                               "Program Files(*.PRG)", "Text Files (*.*)", "ZOLT Data Files(*.ZOL)",
                                               "ZOLT Graphics(*.ZGF)"}));

  ScriptFile(program, 0);
  EXPECT_EQ(app_->OpenFileWithDialog(), 1);
  auto* text = dynamic_cast<ZOLTTextDocument*>(Active());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->FilePath(), program);
  EXPECT_EQ(app_->RecentFiles().Entries().front(), (RecentEntry{program, filetype::kTextFiles}));

  ScriptFile(data, 4);
  EXPECT_EQ(app_->OpenFileWithDialog(), 1);
  ASSERT_NE(dynamic_cast<ZOLTDataFileDocument*>(Active()), nullptr);
  EXPECT_EQ(app_->RecentFiles().Entries().front(), (RecentEntry{data, filetype::kNativeDataFiles}));

  // The recent list's entry opens the file by its type again.
  Active()->Close();
  // The newest file is at the front, so opening the data file has pushed the program to index 1.
  // The command with offset 1 therefore opens the program, which then moves to the front again.
  ASSERT_EQ(app_->RecentFiles().Entries()[1].path, program);
  EXPECT_EQ(app_->DoCommand(command::kFirstRecentFile + 1), 1);
  EXPECT_EQ(dynamic_cast<ZOLTTextDocument*>(Active())->FilePath(), program);
  EXPECT_EQ(app_->RecentFiles().Entries().front(), (RecentEntry{program, filetype::kTextFiles}));
  EXPECT_TRUE(system_.Boxes().empty());
}

TEST_F(MenuCommandsTest, CloseAllGraphsAndCloseAllReportsCloseTheirWindowsOnly) {
  OpenText("kept\n");
  // A text window marked as a unit window, to be told apart from the ordinary one: it must outlive
  // Close All Graphs but go with Close All Reports.
  auto* unit = new ZOLTTextDocument(*app_);
  unit->SetUnitWindow(1);
  unit->InitNew();
  unit->Activate();
  SPREADREPORT* report = OneCellReport("R", 1);
  (new ZOLTReport(*app_, *report, "R"))->Activate();
  delete report;
  // The length 14 is given because the bytes contain zeros: built from the literal alone, the
  // string would end after its first four bytes.
  const std::string graph = dir_.Write("plot.zgf", std::string("\x56\x56\x12\x12\0\0\0\0\0\0\0\0\x19\x01", 14));
  ASSERT_EQ(app_->OpenDocumentFile(graph, filetype::kGraphFiles, 1), 1);
  // The ordinary text window, the unit window, the report and the graph.
  ASSERT_EQ(Count<EDocument>(), 4);

  EXPECT_EQ(app_->DoCommand(command::kCloseAllGraphs), 1);
  EXPECT_EQ(Count<EGraphWindow>(), 0);
  EXPECT_EQ(Count<ZOLTReport>(), 1);
  EXPECT_EQ(Count<ZOLTTextDocument>(), 2);

  EXPECT_EQ(app_->DoCommand(command::kCloseAllReports), 1);
  // Unit windows go once the notice has gone round.
  system_.Dispatch(false);
  EXPECT_EQ(Count<ZOLTReport>(), 0);
  // The one window left must be the ordinary text window, so its unit flag is checked and not only
  // the count.
  ASSERT_EQ(Count<EDocument>(), 1);
  EXPECT_EQ(dynamic_cast<ZOLTTextDocument*>(app_->Documents().FirstDocument())->UnitWindow(), 0);
}

TEST_F(MenuCommandsTest, TheWindowCommandsOpenTheirWindows) {
  struct Case {
    int id;
    bool (*opened)(EDocument*);
  };
  // The series editor has to stay the last row, because the lines after the loop take the active
  // window to be that editor.
  const Case cases[] = {
      {command::kNewTextWindow, [](EDocument* d) { return dynamic_cast<ZOLTTextDocument*>(d) != nullptr; }},
      {command::kCreateScratchWindow, [](EDocument* d) { return dynamic_cast<ZOLTScratchDocument*>(d) != nullptr; }},
      {command::kCreateNewView, [](EDocument* d) { return dynamic_cast<ZOLTTextDocument*>(d) != nullptr; }},
      {command::kNewDataWindow, [](EDocument* d) { return dynamic_cast<ZOLTDataFileDocument*>(d) != nullptr; }},
      {command::kAllSymbols, [](EDocument* d) { return dynamic_cast<ZOLTHashList*>(d) != nullptr; }},
      {command::kCreateSeriesWizard, [](EDocument* d) { return dynamic_cast<ZOLTTSEditDocument*>(d) != nullptr; }},
  };
  ZOLTTextDocument* shared = OpenText("shared text\n");
  for (const Case& c : cases) {
    // Each command leaves its own window active, so the shared one is activated again; otherwise
    // the next command would start from the previous row's window and the check that the active
    // window changed would prove nothing.
    shared->Activate();
    const int before = Count<EDocument>();
    EXPECT_EQ(app_->DoCommand(c.id), 1) << c.id;
    EXPECT_EQ(Count<EDocument>(), before + 1) << c.id;
    EXPECT_NE(Active(), shared) << c.id;
    EXPECT_TRUE(c.opened(Active())) << c.id;
  }
  auto* editor = dynamic_cast<ZOLTTSEditDocument*>(Active());
  EXPECT_EQ(editor->SeriesNumber(), ZOLTTSEditDocument::kNewSeries);
}

}  // namespace
