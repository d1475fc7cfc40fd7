// Lines run from the input window on the interpreter's worker thread:
// output lands in the output target, an error throws away the rest of a
// selection and Show Last Error finds its line, a line of any length runs
// whole, Enter while a selection is fed beeps, a break stops a loop.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/program_commands.h"
#include "language/executor/reset_session.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "gui/series_edit/zolt_ts_edit_document.h"
#include "tests/app/interactive_session_fixture.h"

namespace {

using InteractiveExecutionTest = InteractiveSessionFixture;

TEST_F(InteractiveExecutionTest, EnterOnTheLastLineRunsItAndLeavesTheCaretOnANewEmptyLine) {
  ProgramTextDocument* w = OpenWindow("DISPLAY 1+2");
  ASSERT_EQ(app_->Roles().InputWindow(), w);
  ASSERT_EQ(app_->Roles().OutputWindow(), w);
  EXPECT_EQ(Run(w, 3), 1);
  const std::string text = Text(w);
  EXPECT_EQ(text.rfind("DISPLAY 1+2\n", 0), 0u) << text;
  EXPECT_NE(text.find("3"), std::string::npos) << text;
  // The output went below the line, the caret after it on an empty line.
  EXPECT_EQ(w->ColumnOfPosition(w->CaretPosition()), 0);
  EXPECT_FALSE(app_->HasLastError());
  EXPECT_EQ(w->CurrentRunState(), ProgramTextDocument::kIdle);
}

TEST_F(InteractiveExecutionTest, AnErrorInTheSecondOfThreeLinesStopsTheSelectionAndShowLastErrorFindsIt) {
  ProgramTextDocument* w = OpenWindow("COMPUTE a = 1\nDISPLAY nosuchname\nCOMPUTE a = 2\n");
  ProgramTextDocument* out = OpenWindow("");
  app_->Roles().SetCurrentTextWindow(out);
  app_->Roles().UseForOutput();
  ASSERT_EQ(app_->Roles().OutputWindow(), out);
  const TextPosition second = w->LineStartOf(w->NextLineStart(0));
  Run(w, 0, w->TextLength());
  EXPECT_TRUE(app_->HasLastError());
  EXPECT_NE(Text(out).find("##"), std::string::npos) << Text(out);
  // The third line did not run: a stays 1.
  w->SetCaret(w->TextLength());
  w->InsertText("DISPLAY a\n");
  Run(w, w->LineStartOf(w->TextLength() - 1));
  EXPECT_NE(Text(out).find("1\n"), std::string::npos) << Text(out);
  EXPECT_EQ(Text(out).find("2\n"), std::string::npos) << Text(out);
  EXPECT_FALSE(app_->HasLastError()) << "new lines clear the error";
  // Again, and Show Last Error goes to the failed line's start.
  Run(w, 0, w->TextLength());
  w->SetCaret(0);
  app_->DoCommand(command::kShowLastError);
  EXPECT_EQ(w->CaretPosition(), second);
}

TEST_F(InteractiveExecutionTest, ALineOfFourHundredAndEightyNineCharactersRunsWhole) {
  std::string line = "COMPUTE n = 1";
  while (line.size() + 2 <= 489) line += "+1";
  line.resize(489, ' ');
  ASSERT_EQ(line.size(), 489u);
  const int ones = static_cast<int>((line.find_last_not_of(' ') + 1 - 13) / 2) + 1;
  ProgramTextDocument* w = OpenWindow(line + "\nDISPLAY n\n");
  Run(w, 0, w->TextLength());
  EXPECT_NE(Text(w).find("\n" + std::to_string(ones) + "\n"), std::string::npos) << Text(w);
}

TEST_F(InteractiveExecutionTest, EnterWhileASelectionIsFedBeepsAndQueuesNothing) {
  ProgramTextDocument* w = OpenWindow("COMPUTE x = 1.5\nQUERY x\nDISPLAY x\n");
  int handledDuringQuery = -1;
  system_.RecordedDialogs().ScriptModal([&](platform::RecordingDialogs& r, platform::WindowId d) {
    system_.ClearCalls();
    handledDuringQuery = app_->ExecuteInputLines(*w);
    r.Type(d, 1004, "4.25");
    r.Press(d, platform::kOkId);
  });
  Run(w, 0, w->TextLength());
  EXPECT_EQ(handledDuringQuery, 1);
  bool beeped = false;
  for (const std::string& call : system_.Calls()) beeped = beeped || call == "Beep";
  EXPECT_TRUE(beeped);
  EXPECT_NE(Text(w).find("4.25"), std::string::npos) << Text(w);
}

// Every test starts a new worker, which the system may give the id of an
// ended one: the break must reach the new worker all the same.
TEST_F(InteractiveExecutionTest, ABreakStopsALongLoopAndTheNextLineStillRuns) {
  ProgramTextDocument* w = OpenWindow("COMPUTE j = 0\nDO i=1,100000000\nCOMPUTE j = i\nEND DO\n");
  // The worker is in its loop once a first line has run.
  Run(w, 0);
  w->SetSelection(w->NextLineStart(0), w->TextLength());
  ASSERT_EQ(app_->ExecuteInputLines(*w), 1);
  // The loop is running once the selection's lines are read.
  platform::GuiCalls::Instance().ServeUntil([&] { return true; });
  EXPECT_EQ(app_->RequestBreak(), 1);
  Serve();
  EXPECT_FALSE(app_->IsBusy());
  w->SetCaret(w->TextLength());
  w->InsertText("DISPLAY j<100000000");
  Run(w, w->TextLength());
  EXPECT_NE(Text(w).find("DISPLAY j<100000000\n1\n"), std::string::npos) << Text(w);
}

TEST_F(InteractiveExecutionTest, AScratchWindowsOutputLandsUnderItsLineDespiteAnOutputWindow) {
  ProgramTextDocument* input = OpenWindow("");
  ASSERT_EQ(app_->Roles().OutputWindow(), input);
  ProgramTextDocument* scratch = OpenWindow("DISPLAY 7*6\nDISPLAY 1\n", 1);
  EXPECT_EQ(app_->Roles().InputWindow(), input) << "a scratch window takes no role";
  Run(scratch, 0);
  EXPECT_EQ(Text(scratch).rfind("DISPLAY 7*6\n42\n", 0), 0u) << Text(scratch);
  EXPECT_EQ(Text(input).find("42"), std::string::npos);
}

// HALT quits from the worker: the windows are closed on the GUI thread
// once the line has run, never by the worker itself.
TEST_F(InteractiveExecutionTest, HaltQuitsOnTheGuiThreadAfterItsLineRan) {
  ProgramTextDocument* w = OpenWindow("HALT");
  system_.ScriptAnswer(platform::BoxAnswer::kNo);  // "Save Changes Before Close?"
  w->SetCaret(0);
  ASSERT_EQ(app_->ExecuteInputLines(*w), 1);
  platform::GuiCalls::Instance().ServeUntil([&] { return !app_->IsBusy(); });
  EXPECT_NE(Text(w).find("Normal Completion"), std::string::npos) << Text(w);
  EXPECT_FALSE(app_->QuitRequested()) << "nothing closes before the line has run";
  system_.Dispatch(false);
  EXPECT_TRUE(app_->QuitRequested());
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
}

// Clear Memory is carried out by the worker, which owns the sources: the
// reset runs on its thread while the GUI thread serves it, the names are
// gone when the command returns, and the next line runs as usual.
std::thread::id resetThread;
void RecordResetThread() { resetThread = std::this_thread::get_id(); }

TEST_F(InteractiveExecutionTest, ClearMemoryResetsOnTheWorkerAndTheNextLineRuns) {
  static const bool hooked = (AddSessionResetHook(RecordResetThread), true);
  (void)hooked;
  ProgramTextDocument* w = OpenWindow("COMPUTE q = 5\nDISPLAY q\n");
  Run(w, 0);
  Run(w, static_cast<TextPosition>(Text(w).find("DISPLAY q")));
  ASSERT_FALSE(app_->HasLastError()) << Text(w);
  resetThread = {};
  app_->ClearMemory();
  EXPECT_NE(resetThread, std::thread::id{});
  EXPECT_NE(resetThread, std::this_thread::get_id());
  SymbolEntry entry{};
  EXPECT_FALSE(LookupSymbol("Q", &entry, symbolscope::kGlobal));
  Run(w, static_cast<TextPosition>(Text(w).find("DISPLAY q")));
  EXPECT_TRUE(app_->HasLastError()) << "Q is no longer defined: " << Text(w);
}

// Clear Memory while INPUT waits for the keyboard, while a typed block
// waits for its END, or while an instruction waits for its supplementary
// card: the reset would free what the read works on, so the read ends
// first (quietly, as a break ends it) and the reset follows. The next line
// then runs as a statement of its own, not as the value or the line the
// read was waiting for.
TEST_F(InteractiveExecutionTest, ClearMemoryDuringAKeyboardReadEndsTheReadThenResets) {
  struct Case {
    std::vector<std::string> before;  // lines run first
    const char* waiting;              // the line that leaves the worker reading
    const char* name;                 // a name it would have defined
  };
  const Case cases[] = {{{"COMPUTE q = 5"}, "INPUT x", "X"},
                        {{"COMPUTE q = 5"}, "DO k=1,2", "K"},
                        {{"COMPUTE q = 5", "ALLOCATE 10", "SET y = t"}, "LINREG y", "Y"}};
  ProgramTextDocument* w = OpenWindow("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waiting);
    // The lines go at the end of the window, after what earlier cases ran.
    const auto at = [&](const std::string& line) {
      return static_cast<TextPosition>(Text(w).rfind(line + "\n"));
    };
    std::string lines;
    for (const std::string& line : c.before) lines += line + "\n";
    w->SetCaret(w->TextLength());
    w->InsertText(lines + c.waiting + "\nDISPLAY 6*7\n");
    for (const std::string& line : c.before) Run(w, at(line));
    Run(w, at(c.waiting));
    ASSERT_FALSE(app_->HasLastError()) << Text(w);
    ASSERT_TRUE(app_->MemoryClearable());
    app_->ClearMemory();
    SymbolEntry entry{};
    EXPECT_FALSE(LookupSymbol("Q", &entry, symbolscope::kGlobal));
    EXPECT_FALSE(LookupSymbol(c.name, &entry, symbolscope::kGlobal));
    Run(w, at("DISPLAY 6*7"));
    EXPECT_NE(Text(w).rfind("DISPLAY 6*7\n42\n"), std::string::npos) << Text(w);
    EXPECT_EQ(Text(w).find("##"), std::string::npos) << Text(w);
  }
}

// A HALT whose quit is answered Cancel at a series editor with an edit
// quits nothing: the windows, the edit and the session stay, and the next
// line runs. Answered No there, the quit goes through.
TEST_F(InteractiveExecutionTest, HaltAnsweredCancelKeepsTheWindowsTheirEditsAndTheSession) {
  NewSeriesCounter() = 0;  // whatever editors the tests before made
  app_->NewSeriesEditor();
  auto* editor = dynamic_cast<ZOLTTSEditDocument*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(editor, nullptr);
  system_.Dispatch(false);
  system_.Resize(editor->GetFrameWindow(), 700, 400);
  system_.Dispatch(false);
  system_.PaintPending(editor->GetFrameWindow());
  system_.EditControls().Type(editor->EditLine().Box(), "5.5");
  ProgramTextDocument* w = OpenWindow("HALT\nDISPLAY 6*7\n");
  w->SetTextFlag(0);
  const std::size_t asked = system_.Boxes().size();
  system_.ScriptAnswer(platform::BoxAnswer::kCancel);
  Run(w, 0);
  system_.Dispatch(false);
  ASSERT_EQ(system_.Boxes().size(), asked + 1);
  EXPECT_EQ(system_.Boxes().back().text, "Series Edit: NewSeries00\nSave Changes Before Close?");
  EXPECT_FALSE(app_->QuitRequested());
  EXPECT_FALSE(RunState().stopFlag.load());
  ASSERT_TRUE(app_->Documents().IsRegistered(editor));
  ASSERT_TRUE(app_->Documents().IsRegistered(w));
  EXPECT_EQ(editor->Value(0), 5.5);
  EXPECT_TRUE(editor->IsModified());
  const std::size_t display = Text(w).find("DISPLAY 6*7");
  ASSERT_NE(display, std::string::npos) << Text(w);
  Run(w, static_cast<TextPosition>(display));
  EXPECT_NE(Text(w).find("42"), std::string::npos) << Text(w);

  // The editor, then the window the HALT's output changed.
  system_.ScriptAnswer(platform::BoxAnswer::kNo);
  system_.ScriptAnswer(platform::BoxAnswer::kNo);
  Run(w, 0);
  system_.Dispatch(false);
  ASSERT_EQ(system_.Boxes().size(), asked + 3);
  EXPECT_EQ(system_.Boxes()[asked + 1].text, "Series Edit: NewSeries00\nSave Changes Before Close?");
  EXPECT_TRUE(app_->QuitRequested());
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
}

}  // namespace
