/*
 * Runs programs through the interpreter and checks what the executor does with loops, menus,
 * breaks and resets. Some tests look inside a run by putting their own handler on an instruction
 * code or their own object in place of the window requests; these are global, so the tests take
 * them out again. Others drive Dispatch or the reset functions directly and then read the
 * variables, the source stack and the memory counts.
 */
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/app/batch_requests.h"
#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/memory/ethread.h"
#include "core/messages/errors.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/interpreter_state.h"
#include "tests/language/executor/control_fixture.h"

namespace {

using ExecutorTest = ControlTest;

// An instruction of no fields whose handler the test supplies.
constexpr int kProbeCode = 80;

struct Probe {
  std::int64_t tempBytes = 0;
  long residentPages = 0;
};
// Filled by the handler, which takes no arguments and so can hand its readings back only through a
// global.
Probe probe;

long ResidentPages() {
  long size = 0;
  long resident = 0;
  // The second number in statm is the resident size in pages; if the file cannot be opened or
  // read, the result is 0.
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident;
}

void RecordMemory() {
  probe.tempBytes = MemTotalBytes();
  probe.residentPages = ResidentPages();
}


TEST_F(ExecutorTest, ALongLoopKeepsTemporaryAndResidentMemoryFlat) {
  SetInstructionHandler(kProbeCode, RecordMemory);
  const auto run = [&](long passes) {
    TearDown();
    SetUp();
    SetInstructionHandler(kProbeCode, RecordMemory);
    // SAVE runs on the last pass alone and reaches the probe's handler, so memory is measured
    // while the loop is still running, before its end could release anything.
    RunProgram("BEGIN\nDO i = 1," + std::to_string(passes) +
               "\n  COMPUTE word = \"abcdefgh\" + \"ijklmnop\"\n  IF i == " + std::to_string(passes) +
               "\n    SAVE\nEND\nEND\n");
    EXPECT_FALSE(RunState().stoppedOnError);
    return probe;
  };
  const Probe small = run(100000);
  const Probe large = run(1000000);
  SetInstructionHandler(kProbeCode, nullptr);
  // Ten times the passes: the memory in use stays within a few pages.
  EXPECT_LT(large.tempBytes - small.tempBytes, 64 * 1024);
  // The large run makes 900000 more passes, so a leak of even one byte a pass would exceed the 64
  // KB limit above. The resident limit of 2 MB is 512 pages of 4096 bytes.
  EXPECT_LT((large.residentPages - small.residentPages) * 4096L, 2L * 1024 * 1024);
  // Had the handler not run, the readings would be 0 and the two limits would hold without proving
  // anything.
  EXPECT_GT(small.tempBytes, 0);

}

int probeRuns = 0;
void CountRun() { ++probeRuns; }

// A break requested while an instruction's fields were read stops it before
// its handler runs, whatever the yield count stands at.
TEST_F(ExecutorTest, ABreakPendingAfterTheFieldsStopsTheInstructionBeforeItsHandler) {
  ASSERT_NE(EApplication::Instance(), nullptr);
  SetInstructionHandler(kProbeCode, CountRun);
  EThread* self = CurrentThreadRecord();
  // Each count is spent on YieldWord calls before the break is requested, so the request meets
  // Dispatch at different points of the yield count.
  for (int spent : {0, 1, 250, 498, 499, 600}) {
    SCOPED_TRACE(spent);
    for (int i = 0; i < spent; ++i) EApplication::Instance()->YieldWord();
    probeRuns = 0;
    Interpreter().currentInstructionCode = kProbeCode;
    // Set after the yields, so that Dispatch is the one to find the request.
    self->breakFlag.store(1, std::memory_order_release);
    bool interrupted = false;
    try {
      Dispatch();
    } catch (const InterruptException&) {
      interrupted = true;
    }
    EXPECT_TRUE(interrupted);
    EXPECT_EQ(probeRuns, 0);
    // The interrupt must use up the request, or the next Dispatch would stop as well.
    EXPECT_EQ(self->breakFlag.load(), 0);
    // Without a request the handler runs.
    Dispatch();
    EXPECT_EQ(probeRuns, 1);
  }
  SetInstructionHandler(kProbeCode, nullptr);
}

TEST_F(ExecutorTest, ABreakRequestFromAnotherThreadStopsARunningLoop) {
  // Taken before the thread starts, because CurrentThreadRecord called inside the lambda would
  // give the breaker's own record.
  EThread* interpreterThread = CurrentThreadRecord();
  std::thread breaker([interpreterThread] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    interpreterThread->breakFlag.store(1, std::memory_order_release);
  });
  // The LOOP has no exit of its own, so the break is what ends it; X above 0 shows that passes had
  // run by then.
  RunProgram("COMPUTE x = 0\nLOOP\n  COMPUTE x = x + 1\nEND\nCOMPUTE after = 1\n");
  breaker.join();
  EXPECT_TRUE(RunState().stoppedOnError);
  EXPECT_GT(Integer("X"), 0);
  EXPECT_FALSE(Defined("AFTER"));
  EXPECT_EQ(SourceStack()->depth, 1);  // the compiled unit was dropped
  EXPECT_EQ(interpreterThread->breakFlag.load(), 0);
}

// Answers the MENU choice as a person would, recording what was offered.
class MenuRequests : public BatchRequests {
 public:
  void BeginChoiceMenu(const char* text) override { title = text; }
  void AddChoiceMenuItem(const char* text) override { labels.push_back(text); }
  // Answers at once without waiting for a person; the argument plays no part.
  int RunChoiceMenu(int) override { return answer; }
  std::string title;
  std::vector<std::string> labels;
  int answer = 0;
};

TEST_F(ExecutorTest, AMenuOffersTwelveChoicesAndRunsTheChosenOne) {
  std::string program = "COMPUTE z = 0\nMENU \"Pick\"\n";
  for (int i = 1; i <= 13; ++i)
    program += "CHOICE \"c" + std::to_string(i) + "\"\n  COMPUTE z = " + std::to_string(i) + "\n";
  program += "END\nCOMPUTE after = z\n";
  struct Case {
    int answer;
    int z;
  };
  // 0 is no choice; the thirteenth choice is never offered.
  const Case cases[] = {{0, 0}, {1, 1}, {7, 7}, {12, 12}, {13, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    TearDown();
    SetUp();
    MenuRequests menu;
    menu.answer = c.answer;
    // The installed pointer refers to a local object, so it is removed again before the object
    // goes out of scope at the end of the pass.
    InstallWindowRequests(&menu);
    RunProgram(program);
    InstallWindowRequests(nullptr);
    EXPECT_FALSE(RunState().stoppedOnError);
    EXPECT_EQ(menu.title, "Pick");
    ASSERT_EQ(menu.labels.size(), 12U);
    EXPECT_EQ(menu.labels.front(), "c1");
    EXPECT_EQ(menu.labels.back(), "c12");
    EXPECT_EQ(Integer("Z"), c.z);
    EXPECT_EQ(Integer("AFTER"), c.z);
  }
}

TEST_F(ExecutorTest, AConditionThatIsNaTakesTheIfBranchEndsUntilAndRunsWhile) {
  // The NA condition counts as true: IF gives a = 1, and UNTIL stops after its first pass with u =
  // 1. WHILE would go on forever, so its body breaks out when w reaches 3.
  RunProgram(
      "COMPUTE na = 1.0/0\n"
      "COMPUTE a = 0\nBEGIN\nIF na\n  COMPUTE a = 1\nELSE\n  COMPUTE a = 2\nEND\n"
      "COMPUTE u = 0\nUNTIL na\n  COMPUTE u = u + 1\nEND\n"
      "COMPUTE w = 0\nBEGIN\nWHILE na\n{\n  COMPUTE w = w + 1\n  IF w == 3\n    __BREAK\n}\nEND\n");
  EXPECT_FALSE(RunState().stoppedOnError);
  EXPECT_EQ(Integer("A"), 1);
  EXPECT_EQ(Integer("U"), 1);
  EXPECT_EQ(Integer("W"), 3);
}

// The sum is 1.5 + 2.5 - 0.5 = 3.5 although the body sets v to 100 on each pass, since the next
// list value replaces it. After the loop v has its earlier 0.25 back.
TEST_F(ExecutorTest, DoForOverRealValuesWritesNothingBackOutsideItsList) {
  RunProgram(
      "COMPUTE v = 0.25\nCOMPUTE s = 0.0\n"
      "DOFOR[REAL] v = 1.5 2.5 -0.5\n  COMPUTE s = s + v\n  COMPUTE v = 100.0\nEND\n"
      "COMPUTE n = 0\nCOMPUTE k = 5\nDOFOR k = \n  COMPUTE n = n + 1\nEND\n");
  EXPECT_FALSE(RunState().stoppedOnError);
  EXPECT_EQ(Real("S"), 3.5);
  EXPECT_EQ(Real("V"), 0.25);
  EXPECT_EQ(Integer("N"), 0);  // an empty list runs no pass
  EXPECT_EQ(Integer("K"), 5);
}

// Keeps counting across tests, so a test compares it with the value it had at its own start.
int resetHookCalls = 0;

TEST_F(ExecutorTest, EndResetClearsTheNamesAndCallsTheResetHooks) {
  static bool added = false;
  if (!added) AddSessionResetHook([] { ++resetHookCalls; });
  added = true;
  const int before = resetHookCalls;
  // The reset does not end the program: the text after it still runs and defines r in the cleared
  // session.
  RunProgram("COMPUTE q = 5\nEND(RESET)\nCOMPUTE r = 6\n");
  EXPECT_FALSE(RunState().stoppedOnError);
  EXPECT_FALSE(Defined("Q"));
  EXPECT_EQ(Integer("R"), 6);
  EXPECT_EQ(resetHookCalls, before + 1);
}

TEST_F(ExecutorTest, EndResetInsideCompiledCodeReleasesNothing) {
  static bool added = false;
  if (!added) AddSessionResetHook([] { ++resetHookCalls; });
  added = true;
  const int before = resetHookCalls;
  // Inside the compiled DO the reset is an error. It stops the first pass after q went from 5 to
  // 6, with q still defined and no hook called.
  RunProgram("COMPUTE q = 5\nDO i = 1,3\n  COMPUTE q = q + 1\n  END(RESET)\nEND\n");
  EXPECT_EQ(LastMessageNumber(), 1026);
  EXPECT_EQ(Integer("Q"), 6);  // the first pass ran up to the reset
  EXPECT_EQ(resetHookCalls, before);
}

TEST_F(ExecutorTest, ClearMemoryPopsTheSourcesAndReleasesPermanentBlocks) {
  const int baseline = MemPermBlockCount();
  RunProgram("COMPUTE q = 5\nCOMPUTE s = \"text\"\n");
  // Shows that the program did take permanent blocks, without which the limit after the reset
  // would prove little. That limit allows 8 blocks over the baseline.
  EXPECT_GT(MemPermBlockCount(), baseline);
  ResetSession(0);
  EXPECT_FALSE(Defined("Q"));
  EXPECT_EQ(SourceStack()->depth, 1);
  EXPECT_LE(MemPermBlockCount(), baseline + 8);
}

}  // namespace

namespace {

// Reads what the source gives next, up to its end or n characters.
std::string ReadAhead(TextSource& source, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    // Reading uses up the characters, and a negative value marks the end of the source.
    const int c = source.GetChar();
    if (c < 0) break;
    out += static_cast<char>(c);
  }
  return out;
}

TEST_F(ExecutorTest, ClearMemoryDropsTheCharactersPushedBackOntoTheUnitSource) {
  RunProgram("COMPUTE q = 5\n");
  EUnitSource* entry = CurrentUnitEntry();
  ASSERT_NE(entry, nullptr);
  // The reset alone keeps them; Clear Memory's last step drops them.
  entry->UngetString("COMPUTE r = 1\n");
  ResetSession(0);
  EXPECT_EQ(ReadAhead(*entry, 7), "COMPUTE");
  // The read above took just the 7 letters of COMPUTE, so the rest of that line still waits
  // beneath this new text. The empty read at the end shows that both are dropped.
  entry->UngetString("COMPUTE r = 1\n");
  ClearMemoryOnReader();
  EXPECT_FALSE(Defined("Q"));
  // The same entry must still be current, which also means the pointer taken at the start can
  // still be read.
  EXPECT_EQ(CurrentUnitEntry(), entry);
  EXPECT_EQ(ReadAhead(*entry, 7), "");
}

}  // namespace
