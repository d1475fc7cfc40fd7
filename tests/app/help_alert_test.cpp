// F1 and the Help buttons on a desktop without a browser, on the recording
// back end: every wizard the menus open, every kind of window and the
// dialogs of the windows end in one alert that names the page asked for,
// a page the build wrote. The test program has no help folder beside it,
// so the alert says the page is not installed; the alert when a browser
// refuses a page that is there is seen under Xvfb (help_under_xvfb.sh).
#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/interpreter_hooks.h"
#include "app/preferences_dialog.h"
#include "app/program_commands.h"
#include "app/zolt_text_document.h"
#include "core/report/spread_report.h"
#include "gui/framework/command_ids.h"
#include "language/executor/reset_session.h"
#include "platform/recording_editing_control.h"
#include "tests/app/workbench_fixture.h"
#include "tests/support/oracle.h"
#include "gui/framework/menu_commands.h"
#include "wizards/data/data_menu_commands.h"
#include "wizards/regression_tests/regression_tests_menu_commands.h"
#include "wizards/wizard_commands.h"

namespace {

using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;

// The page an alert names: "The help page NAME.html is not installed".
const std::regex kNotInstalled("The help page ([a-z0-9_-]+\\.html) is not installed");

class HelpAlertTest : public WorkbenchFixture {
 protected:
  void SetUp() override {
    WorkbenchFixture::SetUp();
    InstallInterpreterHooks(*app_);
    ResetSession(0);
    input_ = new ZOLTTextDocument(*app_);
    input_->InitNew();
    static_cast<platform::RecordingEditingControl*>(input_->Control())->InsertText(0, "* input\n");
    input_->SetTextFlag(0);
    input_->Activate();
  }
  void TearDown() override {
    app_->HandOff().Drop();
    WorkbenchFixture::TearDown();
  }
  RecordingDialogs& Dialogs() { return system_.RecordedDialogs(); }
  // The alerts shown since the last call.
  std::vector<std::string> NewAlerts() {
    std::vector<std::string> texts;
    for (std::size_t i = seen_; i < system_.Boxes().size(); ++i) texts.push_back(system_.Boxes()[i].text);
    seen_ = system_.Boxes().size();
    return texts;
  }
  // The one alert since the last call names a page the build wrote; the
  // page, or empty with a failure.
  std::string OnePageAlert(const std::string& where) {
    const std::vector<std::string> alerts = NewAlerts();
    std::smatch m;
    if (alerts.size() != 1 || !std::regex_match(alerts[0], m, kNotInstalled)) {
      ADD_FAILURE() << where << ": " << alerts.size() << " alerts, the first \""
                    << (alerts.empty() ? std::string() : alerts[0]) << "\"";
      return {};
    }
    const std::string page = m[1].str();
    EXPECT_TRUE(std::filesystem::is_regular_file(testsupport::BuildDir() + "/help/" + page))
        << where << " asks for " << page << ", which the build did not write";
    return page;
  }
  // F1 in the next modal dialog, which Escape then closes.
  void F1ThenEscape() {
    Dialogs().ScriptModal([this](RecordingDialogs& r, WindowId w) {
      system_.ScriptAnswer(BoxAnswer::kOk);
      r.PressF1(w);
      r.PressEscape(w);
    });
  }

  ZOLTTextDocument* input_ = nullptr;
  std::size_t seen_ = 0;
};

// Every menu item that opens a wizard: F1 in its first dialog opens the
// page its row names (a dialog of the windows' own when it names none).
// Three ask for something else first (a file, an open data window, a
// regression); their dialogs' F1 is the same call the others make.
TEST_F(HelpAlertTest, F1InEveryWizardAlertsNamingItsPage) {
  const std::set<int> askFirst = {command::kDataZoltFormatWizard, command::kDataOtherFormatsWizard,
                                  command::kRegressionTestsWizard};
  int opened = 0;
  int named = 0;
  for (const MenuCommand& row : WizardCommands().Rows()) {
    if (!row.run || !row.menu || askFirst.count(row.id)) continue;
    ++opened;
    input_->Activate();
    F1ThenEscape();
    try {
      app_->DoCommand(row.id);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "wizard " << row.label << ": " << e.what();
    }
    const std::string page = OnePageAlert(std::string("wizard ") + row.label);
    if (!row.help) continue;
    ++named;
    EXPECT_EQ(page, std::string(row.help) + ".html") << row.label;
  }
  EXPECT_GE(opened, 30) << "the wizards' rows were not found";
  EXPECT_GE(named, 30);
}

// F1 on the active window of each kind the menus and instructions open.
TEST_F(HelpAlertTest, F1InEveryKindOfWindowAlertsNamingItsPage) {
  struct Case {
    const char* what;
    int command;  // opens the window; 0: a report window
    const char* page;
  };
  const Case cases[] = {
      {"program window", command::kNewTextWindow, "textwindows.html"},
      {"scratch window", command::kCreateScratchWindow, "textwindows.html"},
      {"data-file window", command::kNewDataWindow, "serieslistwindows.html"},
      {"series window", command::kSeriesWindow, "serieslistwindows.html"},
      {"series editor", command::kCreateSeriesWizard, "serieseditingwindow.html"},
      {"report window", 0, "reportwindow.html"},
  };
  for (const Case& c : cases) {
    input_->Activate();
    if (c.command) {
      ASSERT_EQ(app_->DoCommand(c.command), 1) << c.what;
    } else {
      const std::unique_ptr<SPREADREPORT> report(CreateReport(kPoolPermanent, 1));
      report->SetTitle("Sales");
      report->AddInteger(0, 0, kCellRight, 7);
      ASSERT_TRUE(requests_->OpenReportWindow(*report, "Sales")) << c.what;
    }
    ASSERT_NE(app_->Documents().GetActiveDocument(), input_) << c.what << " did not open";
    NewAlerts();
    system_.ScriptAnswer(BoxAnswer::kOk);
    EXPECT_EQ(app_->DoCommand(command::kHelpOnWindow), 1) << c.what;
    EXPECT_EQ(OnePageAlert(c.what), c.page) << c.what;
  }
}

// The dialogs of the windows: F1 in Find, Replace, Find in Files and the
// preferences, and the preferences' Help button.
TEST_F(HelpAlertTest, F1AndHelpButtonsInTheWindowsDialogsAlertNamingTheirPage) {
  struct Case {
    const char* what;
    int command;
    const char* page;
  };
  const Case cases[] = {
      {"Find", command::kFind, "dialogtextfind.html"},
      {"Replace", command::kReplace, "dialogtextreplace.html"},
      {"Find in Files", command::kFindInFiles, "dialogfindinfiles.html"},
      {"Preferences", command::kPreferences, "preferences.html"},
  };
  for (const Case& c : cases) {
    input_->Activate();
    F1ThenEscape();
    app_->DoCommand(c.command);
    EXPECT_EQ(OnePageAlert(c.what), c.page) << c.what;
  }
  Dialogs().ScriptModal([this](RecordingDialogs& r, WindowId w) {
    system_.ScriptAnswer(BoxAnswer::kOk);
    r.Press(w, platform::DialogControlId(PreferencesClass::kHelpButton));
    r.PressEscape(w);
  });
  app_->DoCommand(command::kPreferences);
  EXPECT_EQ(OnePageAlert("the preferences' Help button"), "preferences.html");
}

}  // namespace
