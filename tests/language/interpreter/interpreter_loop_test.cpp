/*
 * Runs short programs through the interpreter loop and checks what they leave behind: variables,
 * run flags, the last message number and the captured output. The dispatch tests bypass the loop:
 * they set the current instruction code and call Dispatch themselves, while the wait test uses a
 * second thread. Runs within one test add to the same captured output, so a later run is judged
 * from the length reached before it. Handlers put into the instruction table outlive a run and
 * have to be taken out again.
 */
#include <new>
#include <thread>
#include <vector>

#include "core/app/eapplication.h"
#include "core/memory/ethread.h"
#include "core/memory/refused_request.h"

#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_def.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "tests/language/interpreter/interpreter_fixture.h"

namespace {

using InterpreterLoopTest = InterpreterTest;

// Reads an integer variable by its upper-case name. The EXPECTs record a failure without
// returning, so an entry that holds no object gives -1, which cannot be mistaken for the 0 or 1 of
// a STATUS variable.
std::int32_t IntegerVariable(const char* name) {
  SymbolEntry entry{};
  EXPECT_TRUE(LookupSymbol(name, &entry, 0)) << name;
  EXPECT_EQ(entry.typeId, typeid_::kInteger);
  return entry.object ? *static_cast<std::int32_t*>(entry.object) : -1;
}

TEST_F(InterpreterLoopTest, SourceStatusTellsWhetherTheFileOpened) {
  Write("sub/one.prg", "* one\n");
  RunProgram("SOURCE(STATUS=GOT) sub/one.prg\nSOURCE(STATUS=LOST) sub/none.prg\nHALT\n");
  EXPECT_EQ(IntegerVariable("GOT"), 1);
  EXPECT_EQ(IntegerVariable("LOST"), 0);
  EXPECT_FALSE(RunState().stoppedOnError);
  EXPECT_NE(sink.All().find("Normal Completion"), std::string::npos);
}

// Here two.prg is named without its folder and exists only in sub, so S2 becomes 1 only if the
// name is resolved from the folder of one.prg, not from that of the main program.
TEST_F(InterpreterLoopTest, RelativeNamesFollowTheFileThatHoldsTheStatement) {
  Write("sub/one.prg", "SOURCE(ECHO, STATUS=S2) two.prg\n");
  Write("sub/two.prg", "* in two\n");
  const std::string out = RunProgram("SOURCE(STATUS=S1) sub/one.prg\nHALT\n");
  EXPECT_EQ(IntegerVariable("S1"), 1);
  EXPECT_EQ(IntegerVariable("S2"), 1);
  EXPECT_NE(out.find("* in two\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("SOURCE(ECHO"), std::string::npos) << out;  // one.prg is not echoed
}

TEST_F(InterpreterLoopTest, AnErrorInASourcedFileReturnsToTheBaseAndEndsABatchRun) {
  Write("bad.prg", "FROBNICATE\n");
  const std::string out = RunProgram("SOURCE bad.prg\n* never read\n");
  EXPECT_TRUE(RunState().stoppedOnError);
  // Only the base entry is left: the one for bad.prg was taken off the stack when the error
  // unwound.
  EXPECT_EQ(SourceStack()->depth, 1);
  EXPECT_EQ(input->IoUnit(), input);
  EXPECT_EQ(LastMessageNumber(), 301);
  EXPECT_EQ(out.find("never read"), std::string::npos) << out;
}

TEST_F(InterpreterLoopTest, InteractivelyTheNextLineRunsAfterAnError) {
  RunState().interactiveFlag = 1;
  const std::string out = RunProgram("FROBNICATE\n* still read\n");
  RunState().interactiveFlag = 0;
  EXPECT_FALSE(RunState().stoppedOnError);
  EXPECT_NE(out.find("## 301"), std::string::npos) << out;
  EXPECT_NE(out.find("* still read\n"), std::string::npos) << out;
}

TEST_F(InterpreterLoopTest, WithoutEchoTheErrorShowsTheLineRead) {
  // The kBase flag runs the program without echoing its lines, so the error is the whole output.
  // The echo stops after the blank because the instruction word was rejected before x was read.
  const std::string out = RunProgram("* quiet\nFROBNICATE x\n", sourceflag::kBase);
  EXPECT_EQ(out, "## 301 Unknown instruction FROBNICATE\n>>>>FROBNICATE <<<<\n");
  // A line longer than twenty characters is shown whole (its first letters
  // were once lost).
  const std::string blanks(30, ' ');
  const std::string longer = RunProgram("* quiet\n" + blanks + "FROBNICATE x\n", sourceflag::kBase);
  ASSERT_GE(longer.size(), out.size());  // the output goes on from the first run's
  EXPECT_EQ(longer.substr(out.size()), "## 301 Unknown instruction FROBNICATE\n>>>>" + blanks + "FROBNICATE <<<<\n");
}

// The line an error echo shows, from CR LF program files and from lines
// of any length: at most the last kEchoedLineLimit characters read, the
// line in progress or, for an error at its end, the line just finished.
TEST_F(InterpreterLoopTest, TheErrorEchoShowsTheLineReadAndNoMoreThanItsEnd) {
  // Longer than the echo limit, so the start of the line has to be dropped.
  const std::string blanks(100000, ' ');
  struct Case {
    const char* name;
    std::string program;
    std::string echoed;
  };
  // FROBNICATE has 10 letters. With the blank read after it the word takes 11 characters, leaving
  // kEchoedLineLimit - 11 blanks in front; at a line end no blank follows, so one more blank fits.
  const Case cases[] = {
      {"CR LF", "* quiet\r\nFROBNICATE x\r\n", "FROBNICATE "},
      {"CR LF, error at the line end", "* quiet\r\nFROBNICATE\r\n* after\r\n", "FROBNICATE"},
      {"long line", "* quiet\n" + blanks + "FROBNICATE x\n", std::string(kEchoedLineLimit - 11, ' ') + "FROBNICATE "},
      {"long line, error at the line end", "* quiet\n" + blanks + "FROBNICATE\n* after\n",
       std::string(kEchoedLineLimit - 10, ' ') + "FROBNICATE"},
  };
  // Length of the output already checked. Each case compares only what its own run added.
  std::size_t before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = RunProgram(c.program, sourceflag::kBase);
    ASSERT_GE(out.size(), before);
    EXPECT_EQ(out.substr(before), "## 301 Unknown instruction FROBNICATE\n>>>>" + c.echoed + "<<<<\n");
    before = out.size();
  }
}

TEST_F(InterpreterLoopTest, TheSessionStartReadsTheStartUpFileAndAppliesDefinitions) {
  // Static so that the lambda can count without a capture, and set to 0 by hand because a static
  // keeps its value if the test is repeated in one process.
  static int applied = 0;
  applied = 0;
  RunState().applyDefinitions = [] { ++applied; };
  RunState().startupFile = Write("start.prg", "HALT start\n");
  // The HALT in the start-up file ends the session before the main program's line is reached, so
  // no error 301 appears.
  const std::string out = RunProgram("FROBNICATE\n");
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(out, "\n\nNormal Completion. Halt at START\n");
  EXPECT_FALSE(RunState().resetPending);
}

TEST_F(InterpreterLoopTest, ANewSessionForgetsTheVariablesOfTheLast) {
  FindOrCreateVariable("X", typeid_::kInteger);
  SymbolEntry entry{};
  ASSERT_TRUE(LookupSymbol("X", &entry, 0));
  ResetLanguageState();
  EXPECT_FALSE(LookupSymbol("X", &entry, 0));
  EXPECT_TRUE(RunState().resetPending);
}

// A person's Stop inside a loop (pressed while the loop's first
// instruction runs): the stop is told first, then where it stopped.
TEST_F(InterpreterLoopTest, AStopInCompiledCodeIsToldBeforeWhereItStopped) {
  EApplication application;
  constexpr int kUnbuiltCode = 31;  // EWI
  // Stands in for the keypress: the handler raises both the user's break flag and the thread's
  // while the first pass of the loop is running, and compiled code has to notice them afterwards.
  SetInstructionHandler(kUnbuiltCode, [] {
    RunState().userBreak.store(true);
    CurrentThreadRecord()->breakFlag.store(1);
  });
  const std::string out = RunProgram("DO I=1,3\nEWI\nEND DO\n");
  // Taken out before the ASSERTs below, since a failed ASSERT leaves the test at once and the
  // handler would stay in the table for later tests.
  SetInstructionHandler(kUnbuiltCode, nullptr);
  const std::size_t stop = out.find("## 3120 Interrupted by the user\n");
  const std::size_t where = out.find("The Error Occurred At Location ");
  ASSERT_NE(stop, std::string::npos) << out;
  ASSERT_NE(where, std::string::npos) << out;
  EXPECT_LT(stop, where) << out;
  // Reporting the stop also clears the flag; left set, it could interrupt the next run.
  EXPECT_FALSE(RunState().userBreak.load());
}

TEST_F(InterpreterLoopTest, DispatchRunsHandlersOrSaysTheyAreNotBuilt) {
  struct Case {
    int code;
    int error;  // 0: returns quietly
  };
  // Codes past the table's last row run nothing; so do DDD and VIEW.
  const Case cases[] = {{0, 0},    {22, 0},    {45, 0},     {93, 0}, {InstructionCount() + 1, 0},
                        {31, 1030}, {232, 1030}};
  for (const Case& c : cases) {
    Interpreter().currentInstructionCode = c.code;
    int raised = 0;
    try {
      Dispatch();
    } catch (const InterruptException&) {
      raised = LastMessageNumber();
    }
    EXPECT_EQ(raised, c.error) << c.code;
    // HandlerAvailable is also true for codes that run nothing, such as 0 or one past the last
    // row. It tells whether Dispatch would raise 1030, not whether a handler is set.
    EXPECT_EQ(HandlerAvailable(c.code), c.error == 0) << c.code;
  }
  EXPECT_NE(sink.All().find("## 1030 Instruction EWI is not available yet\n"), std::string::npos);
}

// A container that cannot grow ends the instruction with 1504 and the size
// asked for (the largest size_t when no size is known), not the process.
TEST_F(InterpreterLoopTest, AContainerThatCannotGrowEndsTheInstructionWith1504) {
  struct Case {
    InstructionHandler handler;
    const char* message;
  };
  // The two handlers fail with different exceptions: the first throws bad_alloc, the second
  // length_error because it reserves more than max_size. The second message shows 2^64, the value
  // 2^64 - 1 rounds to as a double, and not the 3200000000 noted by the case before it.
  const Case cases[] = {
      {[] {
         // The size has to be noted before the throw, because bad_alloc carries none.
         NoteRefusedRequest(3200000000u);
         throw std::bad_alloc();
       },
       "## 1504 Out of memory: a request for 3200000000 bytes could not be met\n"},
      {[] {
         std::vector<double> v;
         v.reserve(v.max_size() + 1);
       },
       "## 1504 Out of memory: a request for 18446744073709551616 bytes could not be met\n"},
  };
  constexpr int kUnbuiltCode = 31;
  for (const Case& c : cases) {
    sink.lines.clear();
    SetInstructionHandler(kUnbuiltCode, c.handler);
    Interpreter().currentInstructionCode = kUnbuiltCode;
    int raised = 0;
    try {
      Dispatch();
    } catch (const InterruptException&) {
      raised = LastMessageNumber();
    }
    EXPECT_EQ(raised, 1504);
    EXPECT_NE(sink.All().find(c.message), std::string::npos) << sink.All();
  }
  SetInstructionHandler(kUnbuiltCode, nullptr);
}

// The waiter may begin before or after the main thread acts; either way it has to return, or the
// join hangs.
TEST(InterpreterWait, AWaitEndsWhenItsCountFallsOrTheLoopStops) {
  for (const bool byStop : {false, true}) {
    RunState().stopFlag = false;
    ChangeInteractiveWait(1);
    std::thread waiter([] { WaitWhileInteractiveWait(); });
    if (byStop) {
      StopInterpreter();
    } else {
      ChangeInteractiveWait(-1);
    }
    waiter.join();
    // A stop leaves the count at 1, so it is lowered here. Doing this before the join would let
    // the falling count end the wait and leave the stop untested.
    if (byStop) ChangeInteractiveWait(-1);
    EXPECT_EQ(RunState().interactiveWaitCount.load(), 0);
  }
  RunState().stopFlag = false;
}

}  // namespace
