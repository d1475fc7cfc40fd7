// Numbered messages: look-up in the message file, expansion with the
// caller's arguments, the message modes and the road of an error.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/messages/message_fixture.h"
#include "core/memory/ethread.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_application.h"
#include "tests/support/scripted_requests.h"

namespace {

using Messages = MessageTest;

// The texts hold what a look-up has to cope with: a leading empty line, a line ending in CR LF,
// runs of blanks. Neither the CR nor the extra blanks may show up in the printed lines expected
// below.
const char* const kTestMessages =
    "\n"
    "7.7 Unit %s is not open for %s\r\n"
    "8.8 Two  spaces   collapse, %d of them\n"
    "9.9 Value %.2lf out of range %d..%d\n"
    "10.10 No arguments at all\n"
    "11.\n"  // an empty text ends the search
    "12.12 Never reached\n";

TEST_F(Messages, WithoutAFileEveryNumberIsUnassigned) {
  const int numbers[] = {1, 114, 1802, 99999};
  for (int n : numbers) {
    sink.lines.clear();
    EXPECT_TRUE(Unwinds([n] { RaiseError(n, "unused", 3); }));
    EXPECT_EQ(sink.All(), "## Unassigned " + std::to_string(n) + "\n");
    EXPECT_EQ(LastMessageNumber(), n);
  }
}

TEST_F(Messages, TextsAreExpandedWithTheirArguments) {
  testsupport::TempDir dir;
  ASSERT_TRUE(OpenMessageFileAt(dir.Write("zolterrs.msg", kTestMessages)));
  struct Case {
    int number;
    std::function<void()> raise;
    std::string printed;
  };
  // The value 2.345678 prints through %.2lf as 2.35. Numbers 11 and 12 give the same kind of line
  // for different reasons: 11 has an empty text, and 12 has one that the search does not get to.
  const std::vector<Case> cases = {
      {7, [] { ReportWarning(7, "OUTPUT", "Writing"); }, "## 7 Unit OUTPUT is not open for Writing\n"},
      {8, [] { ReportWarning(8, 4); }, "## 8 Two spaces collapse, 4 of them\n"},
      {9, [] { ReportWarning(9, 2.345678, 1, 5); }, "## 9 Value 2.35 out of range 1..5\n"},
      {10, [] { ReportWarning(10); }, "## 10 No arguments at all\n"},
      {11, [] { ReportWarning(11); }, "## Unassigned 11\n"},
      {12, [] { ReportWarning(12); }, "## Unassigned 12\n"},
  };
  for (const Case& c : cases) {
    sink.lines.clear();
    c.raise();
    EXPECT_EQ(sink.All(), c.printed) << c.number;
    EXPECT_EQ(LastMessageNumber(), c.number);
  }
}

TEST_F(Messages, LongTextsAreNotCut) {
  testsupport::TempDir dir;
  ASSERT_TRUE(OpenMessageFileAt(dir.Write("zolterrs.msg", "1803.1803 File %s could not be opened\n")));
  // The path has 1 + 600 + 9 = 610 characters, so an expansion into a buffer of a few hundred
  // bytes would show here as a cut text.
  const std::string path = "/" + std::string(600, 'p') + "/data.csv";
  ReportWarning(1803, path);
  EXPECT_EQ(sink.All(), "## 1803 File " + path + " could not be opened\n");
}

TEST_F(Messages, TheFileIsFoundBesideTheProgramThenInShareZolt) {
  testsupport::TempDir dir;
  for (const char* sub : {"/bin", "/share/zolt", "/other/bin", "/other/share/zolt", "/none/bin"})
    std::filesystem::create_directories(dir.path() + sub);
  dir.Write("bin/zolterrs.msg", "5.5 from the program folder\n");
  dir.Write("share/zolt/zolterrs.msg", "5.5 from share\n");
  dir.Write("other/share/zolt/zolterrs.msg", "5.5 from other share\n");
  struct Case {
    std::string folder;
    bool found;
    std::string printed;
  };
  // The first folder has a file in both places and the one beside the program wins; the second has
  // only the shared one. The third has neither, and the number is unassigned again, so a failed
  // opening does not leave the texts of the file before in use.
  const Case cases[] = {
      {dir.path() + "/bin/", true, "## 5 from the program folder\n"},
      {dir.path() + "/other/bin/", true, "## 5 from other share\n"},
      {dir.path() + "/none/bin/", false, "## Unassigned 5\n"},
  };
  for (const Case& c : cases) {
    sink.lines.clear();
    EXPECT_EQ(OpenMessageFileBeside(c.folder), c.found) << c.folder;
    ReportWarning(5);
    EXPECT_EQ(sink.All(), c.printed) << c.folder;
  }
}

TEST_F(Messages, Error1506PrintsNothingRunsNoCleanUpsAndStillUnwinds) {
  // Static, so the lambda can count without capturing anything. It is set to 0 by hand because a
  // static keeps its value if the test is run again in the same process.
  static int calls;
  calls = 0;
  AddErrorCleanup([](std::int32_t) { ++calls; }, 1);
  EXPECT_TRUE(Unwinds([] { RaiseError(1506); }));
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(ErrorCleanupCount(), 1);
  EXPECT_EQ(LastMessageNumber(), 1506);
}

TEST_F(Messages, SilentModeShowsNothingButErrorsStillUnwind) {
  SetMessageMode(kMessageSilent);
  ReportWarning(40);
  ReportInputMessage(41);
  EXPECT_TRUE(Unwinds([] { RaiseError(42); }));
  EXPECT_TRUE(Unwinds([] { RaiseInputError(43); }));
  EXPECT_TRUE(sink.lines.empty());
  // The number is recorded in silent mode too, and the last of the four calls wins.
  EXPECT_EQ(LastMessageNumber(), 43);
}

// Records what the message system asks of the interpreter.
struct RecordingLink : MessageInterpreterLink {
  bool compiled = false;
  bool marker = false;
  std::vector<std::string> calls;
  bool RunningCompiledCode() override { return compiled; }
  // Prints a line besides recording the call, so the captured output shows whether the traceback
  // came before or after the message text.
  void PrintSourceTraceback(bool warning) override {
    calls.push_back(warning ? "warning traceback" : "traceback");
    PrintOutput("in procedure P line 3\n");
  }
  void RecoverFromError() override { calls.push_back("recover"); }
  bool InputMarkerWanted() override { return marker; }
  void EchoRecentInput() override {
    calls.push_back("echo");
    PrintOutput(">>>>\n");
  }
};

// At namespace scope, so that clean-ups without captures can reach it; the test clears it before
// use.
std::vector<std::string> cleanupOrder;

TEST_F(Messages, AnErrorRunsCleanUpsTracesBackRecoversThenUnwinds) {
  RecordingLink link;
  link.compiled = true;
  SetMessageInterpreterLink(&link);
  cleanupOrder.clear();
  AddErrorCleanup([](std::int32_t v) { cleanupOrder.push_back("first " + std::to_string(v)); }, 1);
  AddErrorCleanup([](std::int32_t v) { cleanupOrder.push_back("second " + std::to_string(v)); }, 2);
  EXPECT_TRUE(Unwinds([] { RaiseError(77); }));
  // Clean-ups run last in, first out, each with the value it was registered with.
  EXPECT_EQ(cleanupOrder, (std::vector<std::string>{"second 2", "first 1"}));
  EXPECT_EQ(ErrorCleanupCount(), 0);
  EXPECT_EQ(link.calls, (std::vector<std::string>{"traceback", "recover"}));
  EXPECT_EQ(sink.All(), "## Unassigned 77\nin procedure P line 3\n");
}

// A warning in compiled code says what, then where, as an error does,
// and goes on: no recovery.
TEST_F(Messages, AWarningInCompiledCodeIsToldBeforeWhereItAroseAndGoesOn) {
  RecordingLink link;
  link.compiled = true;
  SetMessageInterpreterLink(&link);
  ReportWarning(78);
  EXPECT_EQ(link.calls, (std::vector<std::string>{"warning traceback"}));
  EXPECT_EQ(sink.All(), "## Unassigned 78\nin procedure P line 3\n");
}

TEST_F(Messages, AnInputErrorPutsTheMarkerUnderTheInputLine) {
  RecordingLink link;
  link.marker = true;
  SetMessageInterpreterLink(&link);
  PrintOutput("SET X = 1.E\n");  // the echoed input
  EXPECT_TRUE(Unwinds([] { RaiseInputError(114); }));
  // The marker line comes before the message text, directly under the echoed input, and the recent
  // input comes after it.
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"SET X = 1.E\n", "<<<<\n", "## Unassigned 114\n",
                                                  ">>>>\n"}));
  EXPECT_EQ(link.calls, (std::vector<std::string>{"echo", "recover"}));

  // Without input echo there is no marker line, only the recent input.
  sink.lines.clear();
  link.marker = false;
  ReportInputMessage(115);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"## Unassigned 115\n", ">>>>\n"}));
}

std::vector<std::string> alerts;

TEST_F(Messages, AlertModeShowsTheMessageInABoxAndThrowsWithoutCleanUpsOrRecovery) {
  RecordingLink link;
  SetMessageInterpreterLink(&link);
  testsupport::ScriptedRequests requests;
  alerts.clear();
  requests.alert = [](const char* text) {
    alerts.emplace_back(text);
    return 1;
  };
  static int calls;
  calls = 0;
  AddErrorCleanup([](std::int32_t) { ++calls; }, 0);
  // The saver brings back the hook and the mode that were in force before, here those set by
  // Fresh.
  MessageModeSaver saver;
  saver.UseAlertBox();
  EXPECT_EQ(MessageMode(), kMessageAlert);
  EXPECT_TRUE(Unwinds([] { RaiseError(88); }));
  saver.Restore();
  // The box gets the bare text, with no "## " in front and no line end.
  EXPECT_EQ(alerts, (std::vector<std::string>{"Unassigned 88"}));
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(link.calls.empty());
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(CurrentMessageHook(), DefaultMessageHook);
  EXPECT_EQ(MessageMode(), kMessageNormal);
}

// A window's alert scope on one thread leaves where another thread's
// messages go: a worker started under the scope reports as its starter
// does, until it takes a channel of its own, as the interpreter's worker
// does for the program it runs; then it prints while the scope holds.
int workerMode = -1;
// Set as the worker's last step. workerMode is a plain int, and this atomic store together with
// the starter's load of it is what makes reading workerMode from the other thread well defined.
std::atomic<bool> workerDone{false};
void AlertInheritingWorker() {
  workerMode = MessageMode();
  ReportWarning(10);
  workerDone = true;
}
void OwnChannelWorker() {
  SetMessageChannel({});
  workerMode = MessageMode();
  ReportWarning(11);
  // Caught here because an exception leaving the routine would skip the store to workerDone, and
  // the starter would wait forever.
  try {
    RaiseError(12);
  } catch (const InterruptException&) {
  }
  workerDone = true;
}

TEST_F(Messages, AnAlertScopeBelongsToTheThreadThatOpenedIt) {
  testsupport::ScriptedRequests requests;
  alerts.clear();
  requests.alert = [](const char* text) {
    alerts.emplace_back(text);
    return 1;
  };
  MessageModeSaver saver;
  saver.UseAlertBox();
  for (ThreadRoutine routine : {AlertInheritingWorker, OwnChannelWorker}) {
    EThread* worker = TheTestApplication().StartThread(routine);
    ASSERT_NE(worker, nullptr);
    // Cleared before Resume: still true from the first worker, it would end the wait for the
    // second at once.
    workerDone = false;
    worker->Resume();
    while (!workerDone) std::this_thread::yield();
    worker->Terminate();
    EXPECT_EQ(workerMode, routine == AlertInheritingWorker ? kMessageAlert : kMessageNormal);
  }
  EXPECT_EQ(MessageMode(), kMessageAlert);
  ReportWarning(13);
  saver.Restore();
  // Only the worker with its own channel printed. Number 10 came from the worker that inherited
  // the scope and 13 from the thread that opened it, so both went to the box.
  EXPECT_EQ(sink.All(), "## Unassigned 11\n## Unassigned 12\n");
  EXPECT_EQ(alerts, (std::vector<std::string>{"Unassigned 10", "Unassigned 13"}));
  EXPECT_EQ(LastMessageNumber(), 13);
}

TEST_F(Messages, CleanUpStackHoldsTwentyEntriesThenRaises1522) {
  // The call returns the number of entries after adding, so the first one gives 1.
  for (int i = 0; i < kMaxErrorCleanups; ++i) EXPECT_EQ(AddErrorCleanup([](std::int32_t) {}, i), i + 1);
  // One more than the stack holds. The refusal is itself an error, so it runs the clean-ups and
  // leaves the stack ready for new entries.
  EXPECT_TRUE(Unwinds([] { AddErrorCleanup([](std::int32_t) {}, 99); }));
  EXPECT_EQ(LastMessageNumber(), 1522);
  EXPECT_EQ(ErrorCleanupCount(), 0);  // the error ran and emptied the stack
  AddErrorCleanup([](std::int32_t) {}, 1);
  AddErrorCleanup([](std::int32_t) {}, 2);
  PopErrorCleanup();
  EXPECT_EQ(ErrorCleanupCount(), 1);
}

TEST_F(Messages, AbortInstructionThrowsZeroWhateverTheMode) {
  const int modes[] = {kMessageNormal, kMessageAlert, kMessageSilent};
  for (int mode : modes) {
    SetMessageMode(mode);
    EXPECT_TRUE(Unwinds([] { AbortInstruction(); })) << mode;
    EXPECT_TRUE(Unwinds([] { AbortAfterError(); })) << mode;
    EXPECT_TRUE(Unwinds([] { AbortWithRecovery(); })) << mode;
  }
}

TEST(ProgramBugDeathTest, ShowsTheSourceAndLineAndEndsTheProgram) {
  // The call runs in a child process, so its exit does not end the test run. The expected text is
  // a regular expression: four backslashes in the source make two in the string, which match a
  // single printed one.
  EXPECT_EXIT(ProgramBug("formatio", 431), testing::ExitedWithCode(3),
              "Program Bug:\\\\formatio Line 431");
}

}  // namespace
