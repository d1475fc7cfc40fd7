// "ZOLT Preferences" and "Procedure Search Directories" on the recording
// window system with scripted dialogs: the numbers refused, BATCH without
// its dot, procedure folders typed on lines, "Make Permanent?" writing the
// settings file beside its other lines (Yes) or nothing (No), the
// search-path dialog's alerts, Add and Cancel, and a new editor font
// reaching every open text window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/preferences_dialog.h"
#include "app/program_commands.h"
#include "app/search_path_dialog.h"
#include "app/batch/settings.h"
#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "graphics/settings/graph_settings.h"
#include "gui/framework/document_manager.h"
#include "gui/text/text_document.h"
#include "app/windowed_requests.h"
#include "platform/painter/recording_painter.h"
#include "platform/recording_editing_control.h"
#include "platform/recording_window_system.h"
#include "tests/support/temp_dir.h"
#include "tests/app/recording_workbench.h"

namespace {

using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;
using P = PreferencesClass;

// Only BATCH and INDENT here belong to fields the tests change. The comment, the [Other] section
// and the MRU1 line stand for content that a write must carry over unchanged.
const char* const kUserSettings =
    "; kept as written\n"
    "[Other]\nkeep=1\n"
    "[Software\\Quenmark\\ZOLT]\n"
    "BATCH=lst\n"
    "INDENT=3\n"
    "MRU1=2,/data/old.zpf\n";

// Each test gets its own settings file in a temporary folder and its own window system. The
// settings themselves are reached through global functions, so TearDown has to put them back for
// the next test.
class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied into a string before setenv, because the pointer getenv returned may not
    // stay valid once the variable is changed.
    savedConfig_ = old ? old : "";
    hadConfig_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
    // The path is asked for after the variable is set, so that it lies in the temporary folder and
    // not among the settings of the person running the tests.
    ini_ = SettingsFilePath();
    std::filesystem::create_directories(folder_.path() + "/Quenmark");
    folder_.Write("Quenmark/ZOLT.ini", kUserSettings);
    ReadSettings(ini_);
    // Copied before any dialog runs. TearDown assigns the copy back, so graph settings changed by
    // a test do not reach the next one.
    savedGraph_ = TheGraphSettings();
    OpenRecordingWorkbench(system_, app_, requests_);
  }
  void TearDown() override {
    CloseRecordingWorkbench(app_, requests_);
    // Back to the defaults, or the next test would start with this one's indent, search path or
    // font.
    Settings() = ProgramSettings{};
    SharedTextWindowSettings() = TextWindowSettings{};
    TheGraphSettings() = savedGraph_;
    // A variable that was unset is unset again; setting it to an empty string would leave a
    // different environment behind.
    if (hadConfig_) setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  // Scripts for the program's own modal dialogs go in here. Answers of the folder and font dialogs
  // are queued through system_.Dialogs() instead.
  RecordingDialogs& Dialogs() { return system_.RecordedDialogs(); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : system_.Boxes()) texts.push_back(box.text);
    return texts;
  }
  // A click on the tab whose page holds the control, as a person finds it
  // along the tab row (laid out by a paint).
  void ShowPageOf(RecordingDialogs& r, WindowId w, int control) {
    // The tab row has a window of its own, so the paint and the clicks are injected there with its
    // own coordinates.
    const WindowId strip = r.ControlWindow(w, platform::DialogControlId(P::kTabs));
    RecordingPainter painter;
    platform::WindowEvent paint(platform::EventKind::kPaint);
    paint.painter = &painter;
    system_.Inject(strip, paint);
    // Clicks every 4 units along the row and stops as soon as the control shows. A control already
    // on the visible page gets no click at all.
    for (int x = 2; x < 1000 && !r.GetControl(w, platform::DialogControlId(control)).shown; x += 4) {
      platform::WindowEvent click(platform::EventKind::kMouse, platform::kMouseDown);
      click.x = x;
      click.y = 6;
      system_.Inject(strip, click);
    }
    // A failed ASSERT leaves only this helper, not the dialog script that called it; the script
    // goes on with the page unchanged.
    ASSERT_TRUE(r.GetControl(w, platform::DialogControlId(control)).shown) << control;
  }
  // Runs File/Preferences... as the menu does.
  void RunPreferences() { app_->RunFrameCommand(command::kPreferences); }

  // Members are destroyed from the last to the first, so requests_ and app_ are gone before the
  // window system they were opened on, and the folder outlasts all three.
  testsupport::TempDir folder_;
  std::string ini_;
  platform::RecordingWindowSystem system_;
  std::unique_ptr<ZOLTAppl> app_;
  std::unique_ptr<WindowedRequests> requests_;

 private:
  std::string savedConfig_;
  // Needed because an empty savedConfig_ can mean either that the variable was unset or that it
  // was set to nothing.
  bool hadConfig_ = false;
  GraphSettings savedGraph_;
};

TEST_F(PreferencesTest, BadNumbersAreRefusedAndYesWritesTheSettingsBesideTheOtherLines) {
  // The script is only queued here. It runs inside RunPreferences, once the dialog is open, so it
  // must be set up before that call.
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "ZOLT Preferences");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(P::kBatchExtension)).text, "lst");
    // The settings file names no font and no comment width, so these two fields show the defaults;
    // the font reads as face, comma, size.
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(P::kEditorFontText)).text, "Courier New,10");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(P::kCommentLength)).text, "80");
    // The Editor page is the one shown.
    EXPECT_TRUE(r.GetControl(w, platform::DialogControlId(P::kIndenting)).shown);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(P::kBatchExtension)).shown);
    ShowPageOf(r, w, P::kBatchExtension);
    EXPECT_FALSE(r.GetControl(w, platform::DialogControlId(P::kIndenting)).shown);
    r.Type(w, platform::DialogControlId(P::kBatchExtension), ".txt");
    ShowPageOf(r, w, P::kIndenting);
    // One value below the range, one above it and one missing. The alerts they give are compared,
    // in this order, after the dialog has closed.
    const struct {
      int control;
      const char* text;
    } refused[] = {{P::kCommentLength, "10"}, {P::kCommentLength, "250"}, {P::kIndenting, ""}};
    for (const auto& c : refused) {
      r.Type(w, platform::DialogControlId(c.control), c.text);
      // The answer is queued before Enter, since the alert opens and closes within that key press.
      system_.ScriptAnswer(BoxAnswer::kOk);
      r.PressEnter(w);
      EXPECT_FALSE(r.Get(w).ended) << c.text;
      EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(c.control)) << c.text;
      // 72 is acceptable to both fields, so the next round is refused for its own value alone. It
      // also stays as the comment width checked at the end.
      r.Type(w, platform::DialogControlId(c.control), "72");
    }
    // Replaces the 72 that the last refused round left in this field.
    r.Type(w, platform::DialogControlId(P::kIndenting), "4");
    ShowPageOf(r, w, P::kProcedureDirectories);
    r.Type(w, platform::DialogControlId(P::kProcedureDirectories), "a; \r\nb\n\n");
    system_.ScriptAnswer(BoxAnswer::kYes);
    r.PressEnter(w);
  });
  RunPreferences();
  // Exactly four boxes: a refused Enter does not get as far as asking "Make Permanent?", which
  // comes once, after all the fields are accepted.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Value is too Small", "Value is too Large", "Value must be provided",
                                               "Make Permanent?"}));
  EXPECT_EQ(Settings().batch, "txt");
  EXPECT_EQ(Settings().indent, 4);
  EXPECT_EQ(Settings().commentWidth, 72);
  EXPECT_EQ(Settings().searchPath, (std::vector<std::string>{"a", "b"}));
  const std::string written = testsupport::ReadFile(ini_);
  // BATCH and INDENT are replaced in their old places. SEARCH holds just the first folder, while
  // 0_SEARCH and 1_SEARCH list both and n_SEARCH gives their count. The leading line breaks tie a
  // match to the start of a line, so "\nSEARCH=a" cannot match within 0_SEARCH.
  for (const char* line : {"; kept as written\n[Other]\nkeep=1\n[Software\\Quenmark\\ZOLT]\nBATCH=txt\nINDENT=4\n",
                           "\nMRU1=2,/data/old.zpf\n", "\nSEARCH=a\n", "\nCOMMENTWIDTH=72\n", "\nEDITFACE=Courier New\n",
                           "\n0_SEARCH=a\n1_SEARCH=b\nn_SEARCH=2\n"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
  // The next start reads what was written.
  ReadSettings(ini_);
  EXPECT_EQ(Settings().batch, "txt");
  EXPECT_EQ(Settings().searchPath, (std::vector<std::string>{"a", "b"}));
}

TEST_F(PreferencesTest, NoKeepsTheSettingsForThisRunOnlyAndCancelChangesNothing) {
  app_->OnInitMenu();
  const auto& disabled = system_.Get(app_->Frame()).disabled;
  // An item without an entry counts as enabled; count is asked first because at would throw for a
  // missing key.
  EXPECT_FALSE(disabled.count(command::kPreferences) && disabled.at(command::kPreferences));
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Type(w, platform::DialogControlId(P::kIndenting), "6");
    ShowPageOf(r, w, P::kOneGraphWindow);
    r.Press(w, platform::DialogControlId(P::kOneGraphWindow));
    system_.ScriptAnswer(BoxAnswer::kNo);
    r.PressEnter(w);
  });
  RunPreferences();
  EXPECT_EQ(Settings().indent, 6);
  EXPECT_EQ(Settings().oneGraph, 1);
  EXPECT_EQ(SharedTextWindowSettings().tabWidth, 6);
  // After No the file is the same byte for byte, although the settings in memory have changed.
  EXPECT_EQ(testsupport::ReadFile(ini_), kUserSettings);
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    r.Type(w, platform::DialogControlId(P::kIndenting), "9");
    r.PressEscape(w);
  });
  RunPreferences();
  // Still the 6 of the first dialog: Escape dropped the typed 9.
  EXPECT_EQ(Settings().indent, 6);
  // After a restart the old values are back.
  ReadSettings(ini_);
  EXPECT_EQ(Settings().indent, 3);
  // The file has no line for this setting, so reading it also puts settings the file leaves out
  // back to their defaults.
  EXPECT_EQ(Settings().oneGraph, 0);
}

TEST_F(PreferencesTest, TheSearchPathDialogAlertsWithoutASelectionAndItsCancelLeavesTheFieldAsItWas) {
  auto& folders = system_.Dialogs();
  const std::string procs = folder_.path();  // a folder that exists
  // The three scripts serve the dialogs in the order they open. The first drives the preferences;
  // each press of kChangeDirectories in it runs the next one to its end before Press returns.
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    ShowPageOf(r, w, P::kProcedureDirectories);
    r.Type(w, platform::DialogControlId(P::kProcedureDirectories), "x;\ny");
    r.Press(w, platform::DialogControlId(P::kChangeDirectories));  // cancelled below
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(P::kProcedureDirectories)).text, "x;\ny");
    r.Press(w, platform::DialogControlId(P::kChangeDirectories));  // a folder added, OK
    // OK writes the whole list back, one folder to a line with a closing line break, so the
    // semicolon after x is gone. Cancel had left even that in place.
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(P::kProcedureDirectories)).text, "x\ny\n" + procs + "\n");
    EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(P::kProcedureDirectories));
    system_.ScriptAnswer(BoxAnswer::kNo);
    r.PressEnter(w);
  });
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    EXPECT_EQ(r.Get(w).title, "Procedure Search Directories");
    // Nothing is selected in the list, so each button only alerts and moves the focus to the list.
    for (int button : {platform::DialogControlId(SearchPathClass::kRemove), platform::DialogControlId(SearchPathClass::kEdit)}) {
      system_.ScriptAnswer(BoxAnswer::kOk);
      r.Press(w, button);
      EXPECT_EQ(r.Get(w).focus, platform::DialogControlId(SearchPathClass::kList));
    }
    r.PressEscape(w);
  });
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    // The folder dialog opens within the press of Add, so its answer has to be waiting.
    folders.Script(platform::FolderDialogAnswer{false, procs});
    r.Press(w, platform::DialogControlId(SearchPathClass::kAdd));
    r.PressEnter(w);
  });
  RunPreferences();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Select path to drop", "Select path to edit", "Make Permanent?"}));
  // No was answered to "Make Permanent?", yet the new search path holds for this run.
  EXPECT_EQ(Settings().searchPath, (std::vector<std::string>{"x", "y", procs}));
}

TEST_F(PreferencesTest, ANewEditorFontReachesEveryOpenTextWindow) {
  // Both windows are open before the font changes, so they must be updated in place rather than
  // pick it up when created.
  app_->NewTextWindow();
  app_->NewTextWindow();
  Dialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) {
    system_.Dialogs().Script(platform::FontDialogAnswer{false, {"DejaVu Sans Mono", 12.0, 400, false}});
    r.Press(w, platform::DialogControlId(P::kEditorFont));
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(P::kEditorFontText)).text, "DejaVu Sans Mono,12");
    system_.ScriptAnswer(BoxAnswer::kNo);
    r.PressEnter(w);
  });
  RunPreferences();
  ASSERT_EQ(system_.Dialogs().FontRequests().size(), 1u);
  // The font dialog is offered fixed-pitch fonts only and starts from the font in use.
  EXPECT_TRUE(system_.Dialogs().FontRequests()[0].fixedPitchOnly);
  EXPECT_EQ(system_.Dialogs().FontRequests()[0].font.face, "Courier New");
  EXPECT_EQ(Settings().editFace, "DejaVu Sans Mono");
  EXPECT_EQ(Settings().editSize, 12);
  int windows = 0;
  for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) {
    auto* text = dynamic_cast<ETextDocument*>(d);
    ASSERT_NE(text, nullptr);
    const auto& look = static_cast<platform::RecordingEditingControl*>(text->Control())->Look();
    EXPECT_EQ(look.fontFace, "DejaVu Sans Mono");
    EXPECT_EQ(look.fontSize, 12);
    ++windows;
  }
  // The count shows that the loop really met both windows; with an empty list its checks would
  // pass unrun.
  EXPECT_EQ(windows, 2);
}

TEST(SearchPathFieldTest, LinesBecomeFoldersWithoutTheirTrailingBlanksAndSemicolons) {
  // "\n", "\r\n" and a lone "\r" each end a line. "/x y ;;\t" loses the tab, both semicolons and
  // the blank before them but keeps its inner blank, and leading blanks stay. A line with nothing
  // left gives no folder.
  const struct {
    const char* text;
    std::vector<std::string> folders;
  } cases[] = {
      {"a; \nb", {"a", "b"}},
      {"a\r\nb\rc\n", {"a", "b", "c"}},
      {"\n \n;\n/x y ;;\t\n", {"/x y"}},
      {"  lead", {"  lead"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSearchPathField(c.text), c.folders) << c.text;
}

}  // namespace
