// File/New/Project... in the workbench: the header goes into a new program
// window that becomes the input window with the output beside it, the
// calendar is reset, and the chosen data source chains to the calendar
// wizard or the data wizards, whose lines follow the header as a second
// undo step; Cancel in the chained wizard leaves the header alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "gui/import/import_dialog_template.h"
#include "gui/window_dialogs/date_dialog.h"
#include "language/values/workspace_calendar.h"
#include "platform/common_dialogs.h"
#include "tests/app/interactive_session_fixture.h"
#include "tests/app/workbench_fixture.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "wizards/framework/paste_and_execute.h"
#include "wizards/pseudo_code/new_project_wizard.h"
#include "wizards/pseudo_code/pseudo_code_menu_commands.h"

namespace {

using ProjectW = NewProjectDialogClass;
using DateW = DateDialogClass;

struct ProjectFields {
  std::string title, authors, description;
  int source = ProjectW::kNoData;
  bool ok = true;
};

// What the dialog showed when it opened.
struct ProjectDialogSeen {
  std::string title;
  std::vector<std::string> sources;
  int selection = -1;
};

class NewProjectWizardTest : public InteractiveSessionFixture {
 protected:
  void SetUp() override {
    InteractiveSessionFixture::SetUp();
    PasteAndExecute() = 0;
    SetWorkspaceCalendar(calendartest::Quarterly(1970, 1));
    old_ = OpenWindow("DISPLAY 1\n");
    old_->Activate();
    ASSERT_EQ(app_->Roles().InputWindow(), old_);
  }
  void TearDown() override {
    PasteAndExecute() = 1;
    InteractiveSessionFixture::TearDown();
  }

  void NextProject(const ProjectFields& f) {
    system_.RecordedDialogs().ScriptModal([this, f](platform::RecordingDialogs& r, platform::WindowId w) {
      seen_.title = r.Get(w).title;
      seen_.sources = r.GetControl(w, platform::DialogControlId(ProjectW::kDataSource)).items;
      seen_.selection = r.GetControl(w, platform::DialogControlId(ProjectW::kDataSource)).selection;
      r.Type(w, platform::DialogControlId(ProjectW::kTitle), f.title);
      r.Type(w, platform::DialogControlId(ProjectW::kAuthors), f.authors);
      r.Type(w, platform::DialogControlId(ProjectW::kDescription), f.description);
      if (f.source != ProjectW::kNoData) r.Choose(w, platform::DialogControlId(ProjectW::kDataSource), f.source);
      r.Press(w, f.ok ? 1 : 2);
    });
  }
  // The calendar wizard's date dialog: quarterly from 1990:1, or Cancel.
  void NextQuarterlyCalendar(bool ok) {
    system_.RecordedDialogs().ScriptModal([this, ok](platform::RecordingDialogs& r, platform::WindowId w) {
      dateDialogText_ = r.GetControl(w, platform::DialogControlId(DateW::kTitleText)).text;
      if (ok) {
        r.Press(w, platform::DialogControlId(DateW::kFirstStandard + DateW::kQuarterly));
        r.Press(w, platform::DialogControlId(DateW::kFirstStructure + kPanelNone));
        r.Type(w, platform::DialogControlId(DateW::kYear), "1990");
        r.Type(w, platform::DialogControlId(DateW::kPeriod), "1");
      }
      r.Press(w, ok ? 1 : 2);
    });
  }
  // File/New/Project... from the menu; the alerts shown.
  std::vector<std::string> Choose() {
    testsupport::AlertCapture alerts;
    EXPECT_EQ(app_->DoCommand(command::kNewProject), 1);
    return testsupport::AlertCapture::Texts();
  }
  int WindowCount() const {
    int n = 0;
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) ++n;
    return n;
  }
  ProgramTextDocument* Input() const { return app_->Roles().InputWindow(); }
  std::string Tag(ProgramTextDocument* w) const { return w->ComposeTitle().substr(w->GetName().size()); }

  ProgramTextDocument* old_ = nullptr;
  ProjectDialogSeen seen_;
  std::string dateDialogText_;
};

TEST_F(NewProjectWizardTest, TheHeaderAndTheCalendarLineGoIntoANewInputWindowBesideTheOutput) {
  NextProject({"Growth and inflation", "A. Writer, B. Reader", "Quarterly model of output\r\nand prices.\n"});
  NextQuarterlyCalendar(true);
  EXPECT_TRUE(Choose().empty());

  EXPECT_EQ(seen_.title, "New Project");
  EXPECT_EQ(seen_.sources, (std::vector<std::string>{"Single Data File (not ZOLT format)", "Single ZOLT Format File",
                                                     "Non-File Data Source (such as FRED)", "Multiple Files",
                                                     "No data needed"}));
  EXPECT_EQ(seen_.selection, ProjectW::kNoData);
  EXPECT_EQ(dateDialogText_, "Workspace");

  ProgramTextDocument* project = Input();
  ASSERT_NE(project, nullptr);
  ASSERT_NE(project, old_);
  const std::string header =
      "* \n"
      "* Growth and inflation\n"
      "* A. Writer, B. Reader\n"
      "* Quarterly model of output and prices.\n"
      "* \n";
  EXPECT_EQ(Text(project), header + "CALENDAR(Q) 1990:1\n");
  EXPECT_EQ(Text(old_), "DISPLAY 1\n");
  EXPECT_EQ(app_->Documents().GetActiveDocument(), project);

  // The old "io" window keeps the output; the new input window sits left
  // of it.
  EXPECT_EQ(app_->Roles().OutputWindow(), old_);
  EXPECT_EQ(Tag(project), "{i}");
  EXPECT_EQ(Tag(old_), "{o}");
  const platform::Rect in = system_.Get(project->GetFrameWindow()).frameRect;
  const platform::Rect out = system_.Get(old_->GetFrameWindow()).frameRect;
  EXPECT_EQ(in.y, out.y);
  EXPECT_GT(out.x, in.x + in.width - 2);

  // The calendar line is an undo step of its own after the header's.
  project->Undo();
  EXPECT_EQ(Text(project), header);
  project->Undo();
  EXPECT_EQ(Text(project), "");

  // The new input window runs its lines into the output window.
  project->InsertText("DISPLAY 6*7\n");
  Run(project, 0);
  EXPECT_NE(Text(old_).find("42"), std::string::npos) << Text(old_);
}

TEST_F(NewProjectWizardTest, CancelInTheChainedCalendarWizardLeavesTheHeaderAndAnUndatedWorkspace) {
  for (const int source : {int(ProjectW::kNonFileSource), int(ProjectW::kMultipleFiles), int(ProjectW::kNoData)}) {
    SetWorkspaceCalendar(calendartest::Quarterly(1970, 1));
    dateDialogText_.clear();
    NextProject({"", "", "", source});
    NextQuarterlyCalendar(false);
    EXPECT_TRUE(Choose().empty());
    EXPECT_EQ(dateDialogText_, "Workspace") << source;
    ASSERT_NE(Input(), old_);
    // Blank fields write no paragraphs: the two bare comment marks.
    EXPECT_EQ(Text(Input()), "* \n* \n") << source;
    const CalendarScheme& workspace = WorkspaceCalendar();
    EXPECT_TRUE(workspace.IsUndated());
    EXPECT_EQ(workspace.scheme, kSchemeUndated);
    EXPECT_EQ(workspace.startYear, 2000);
  }
}

TEST_F(NewProjectWizardTest, CancelInTheProjectDialogChangesNothing) {
  const int windows = WindowCount();
  ProjectFields f{"Title", "", ""};
  f.ok = false;
  NextProject(f);
  EXPECT_TRUE(Choose().empty());
  EXPECT_EQ(WindowCount(), windows);
  EXPECT_EQ(Input(), old_);
  EXPECT_EQ(WorkspaceCalendar().scheme, kSchemePeriodsPerYear);
}

TEST_F(NewProjectWizardTest, TitleAndDescriptionAreCutAtTheirLimits) {
  std::string title, description;
  for (int i = 0; i < 60; ++i) title += "title ";
  for (int i = 0; i < 900; ++i) description += "lines\n";
  NextProject({title, "", description});
  NextQuarterlyCalendar(false);
  Choose();
  // The header's lines without their comment marks.
  std::vector<std::string> lines;
  const std::string text = Text(Input());
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ASSERT_EQ(line.rfind("* ", 0), 0u) << line;
    lines.push_back(line.substr(2));
  }
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "");
  EXPECT_EQ(lines.back(), "");
  std::string expectedTitle, expectedDescription;
  for (int i = 0; i < 42; ++i) expectedTitle += "title ";
  expectedTitle += "tit";
  for (int i = 0; i < 833; ++i) expectedDescription += "lines ";
  expectedDescription += "li";
  // Long paragraphs are cut at blanks: joined with blanks again, the lines
  // between the bare marks give the title and the description.
  std::string flowed;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) flowed += (flowed.empty() ? "" : " ") + lines[i];
  EXPECT_EQ(flowed, expectedTitle + " " + expectedDescription);
}

TEST_F(NewProjectWizardTest, TheDataWizardsAreChainedWithTheCheckDataLines) {
  // A foreign file cancelled in the file dialog; the native wizard with no
  // data-file window refuses: the header stays alone.
  system_.Dialogs().Script(platform::FileDialogAnswer{});
  NextProject({"Foreign", "", "", ProjectW::kSingleForeignFile});
  EXPECT_TRUE(Choose().empty());
  EXPECT_EQ(Text(Input()), "* \n* Foreign\n* \n");
  EXPECT_EQ(system_.Dialogs().FileRequests().back().title, "Select Data File");

  NextProject({"Native", "", "", ProjectW::kSingleZOLTFile});
  const auto alerts = Choose();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "Open the file with File-Open\nSelect the series you want to read\nThen choose this wizard");
  EXPECT_EQ(Text(Input()), "* \n* Native\n* \n");

  // A workbook read through the import dialog: the workspace was reset, so
  // it takes the file's dates, and the lines end with the check.
  if (!testsupport::PythonHas({"openpyxl"})) GTEST_SKIP() << "python3-openpyxl missing";
  testsupport::TempDir dir;
  const std::string path = dir.path() + "/project.xlsx";
  testsupport::RunPython(R"(
import datetime, sys
from openpyxl import Workbook
wb = Workbook()
ws = wb.active
ws.append(["Date", "GDP", "CPI"])
for i in range(26 * 12):
    ws.append([datetime.datetime(1990 + i // 12, i % 12 + 1, 1), 100.0 + i, 50.0 + 0.5 * i])
wb.save(sys.stdin.read().strip())
)",
                         path);
  platform::FileDialogAnswer file;
  file.cancelled = false;
  file.paths = {path};
  file.filterIndex = 2;  // Excel 2007
  system_.Dialogs().Script(file);
  NextProject({"Workbook", "", "", ProjectW::kSingleForeignFile});
  system_.RecordedDialogs().ScriptModal([](platform::RecordingDialogs& r, platform::WindowId w) {
    r.Press(w, platform::DialogControlId(kImportDetectFileDates));
    r.Press(w, 1);
  });
  EXPECT_TRUE(Choose().empty());
  EXPECT_EQ(Text(Input()), "* \n* Workbook\n* \n"
                           "OPEN DATA \"" + path + "\"\n"
                           "CALENDAR(M) 1990:1\n"
                           "DATA(FORMAT=XLSX,ORG=COLUMNS) 1990:01 2015:12 GDP CPI\n"
                           "* \n* Check data\n* \nTABLE\n");
}

TEST_F(NewProjectWizardTest, TheItemIsGreyWhileLinesRun) {
  app_->OnInitMenu();
  EXPECT_TRUE(MenuItemEnabled(system_, app_->Frame(), command::kNewProject));
  old_->SetSelection(0, 0);
  ASSERT_EQ(app_->ExecuteInputLines(*old_), 1);
  app_->OnInitMenu();
  EXPECT_FALSE(MenuItemEnabled(system_, app_->Frame(), command::kNewProject));
  Serve();
  app_->OnInitMenu();
  EXPECT_TRUE(MenuItemEnabled(system_, app_->Frame(), command::kNewProject));
}

}  // namespace
