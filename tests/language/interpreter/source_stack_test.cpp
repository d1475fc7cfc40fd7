/*
 * Tests how stacked program sources decide what the interpreter reads, and what an error or a
 * reset takes away. A base program goes in through PushProgram, and further files are opened by
 * OpenSourceUnit and stacked by PushUnitSource. The current source, the unit behind INPUT and the
 * source directory must follow the top entry down again, whether PopSource takes off one entry or
 * RecoverFromError takes off several.
 */
#include "tests/language/interpreter/interpreter_fixture.h"

#include "graphics/window/graph_content.h"
#include "language/executor/reset_session.h"

namespace {

using SourceStackTest = InterpreterTest;

TEST_F(SourceStackTest, PushingAndPoppingRebindsInputAndTheCurrentSource) {
  EUnitSource* base = PushProgram("main.zpf", "HALT\n", sourceflag::kBatchFile);
  EXPECT_TRUE(base->IsBaseInput());
  EXPECT_EQ(Interpreter().currentSource, base);
  EXPECT_EQ(input->IoUnit(), input);

  Write("sub/part.prg", "* part\n");
  // The file lies in a subfolder so that the source directory visibly changes with the push and
  // changes back with the pop.
  UNIT* part = OpenSourceUnit("SOURCE(1)", "sub/part.prg", dir.path() + "/", unitmode::kNoEcho);
  ASSERT_GT(part->OpenResult(), 0);
  EUnitSource* entry = PushUnitSource(part, sourceflag::kSourceFile);
  EXPECT_FALSE(entry->IsBaseInput());
  EXPECT_EQ(SourceStack()->depth, 2);
  EXPECT_EQ(Interpreter().currentSource, entry);
  EXPECT_EQ(input->IoUnit(), part);  // INPUT reads the current file
  EXPECT_EQ(CurrentSourceDirectory(), dir.path() + "/sub/");

  PopSource();
  EXPECT_EQ(SourceStack()->depth, 1);
  EXPECT_EQ(SourceStack()->top, base);
  EXPECT_EQ(Interpreter().currentSource, base);
  EXPECT_EQ(input->IoUnit(), input);
  EXPECT_FALSE(part->Device()->HasHandle());  // the popped file is closed
  EXPECT_EQ(CurrentSourceDirectory(), dir.path() + "/");

  // The last entry stays; popping it ends the batch run instead.
  RunState().stopFlag = false;
  // The flag was cleared just before, so a true value afterwards comes from this pop.
  PopSource();
  EXPECT_EQ(SourceStack()->top, base);
  EXPECT_TRUE(RunState().stopFlag.load());
}

TEST_F(SourceStackTest, RecoveryPopsToTheBaseEntry) {
  EUnitSource* base = PushProgram("main.zpf", "HALT\n", sourceflag::kBatchFile);
  // Two files above the base make recovery pop more than one entry: depth 3 goes to 1.
  for (const char* name : {"SOURCE(1)", "SOURCE(2)"}) {
    Write(std::string(name) + ".prg", "* part\n");
    UNIT* unit = OpenSourceUnit(name, std::string(name) + ".prg", dir.path() + "/", unitmode::kNoEcho);
    PushUnitSource(unit, sourceflag::kSourceFile);
  }
  ASSERT_EQ(SourceStack()->depth, 3);
  RecoverFromError();
  EXPECT_EQ(SourceStack()->top, base);
  EXPECT_EQ(SourceStack()->depth, 1);
  EXPECT_EQ(input->IoUnit(), input);
  EXPECT_TRUE(RunState().afterError);
}

TEST_F(SourceStackTest, AFailedOpenTriesTheBareFileName) {
  Write("here.prg", "* here\n");
  CurrentUnitSettings().defaultFolder = dir.path();
  // The given folder does not exist, so the name is found through defaultFolder instead, and
  // FileName() reports that path.
  UNIT* unit = OpenSourceUnit("SOURCE(1)", "here.prg", "/no/such/folder/", unitmode::kNoEcho);
  EXPECT_GT(unit->OpenResult(), 0);
  EXPECT_EQ(unit->FileName(), dir.path() + "/here.prg");
}

}  // namespace

namespace {

// A graph that an error stopped half way is not finished later: recovery
// and a full reset drop the window being built.
TEST_F(SourceStackTest, RecoveryAndResetDropTheGraphBeingBuilt) {
  SetUnfinishedGraphHook(ReleaseCurrentGraphWindow);  // as the application does
  PushProgram("main.zpf", "HALT\n", sourceflag::kBatchFile);
  ASSERT_NE(OpenGraphWindow(0, "Half", 0, 0), nullptr);
  RecoverFromError();
  EXPECT_EQ(CurrentGraphWindow(), nullptr);
  // Recovery dropped the first window, so the reset needs a new one to drop.
  ASSERT_NE(OpenGraphWindow(0, "Half", 0, 0), nullptr);
  ResetSession(0);
  EXPECT_EQ(CurrentGraphWindow(), nullptr);
}

}  // namespace
