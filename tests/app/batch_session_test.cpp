// Program files run one after the other in this process, each with a
// fresh language state.
#include <gtest/gtest.h>

#include "app/batch_run.h"
#include "app/command_definitions.h"
#include "app/standard_units.h"
#include "core/io/unit_table.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_file.h"
#include "core/text/format.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/interpreter/source_stack.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

// Gives each test a process set up for batch runs and a temporary folder for its program files,
// where the outputs are written too.
class BatchSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    BuildUnitTable();
    InitInterpreter();
    // Running a program calls this hook to make the command-line variables, which is how N comes
    // back in the second session.
    RunState().applyDefinitions = ApplyCommandLineDefinitions;
  }
  // What is undone here is process-wide and would otherwise carry over into the next test.
  void TearDown() override {
    SetCommandLineDefinitions({});
    RunState().applyDefinitions = nullptr;
    EmptySourceStack();
    DeleteRetiredSources();
    // The first unit is fetched anew each time because the one just deleted can no longer be used.
    for (UNIT* unit = UnitTable::First(); unit; unit = UnitTable::First()) DeleteUnit(unit);
    SetOutputSink(nullptr);
    SetMessageInterpreterLink(nullptr);
    SetCurrentTypeTable(nullptr);
    CloseMessageFile();
  }
  static bool Defined(const char* name) {
    SymbolEntry entry{};
    return LookupSymbol(name, &entry, symbolscope::kGlobal);
  }
  testsupport::TempDir dir_;
};

TEST_F(BatchSessionTest, TheNextProgramSeesNoneOfThePreviousProgramsVariables) {
  SetCommandLineDefinitions({"N=5"});
  // STATUS= makes an INTEGER variable of the program.
  const std::string a = dir_.Write("a.zpf", "SOURCE(STATUS=SEEN) none.prg\n");
  // This program defines nothing itself, so SEEN could come only from the run before.
  const std::string b = dir_.Write("b.zpf", "HALT\n");
  EXPECT_EQ(RunBatchFile(a), BatchResult::kCompleted);
  // The lookup comes after the run has ended, so a program's variables are expected to last until
  // the next program starts.
  EXPECT_TRUE(Defined("SEEN"));
  EXPECT_TRUE(Defined("N"));
  EXPECT_EQ(RunBatchFile(b), BatchResult::kCompleted);
  EXPECT_FALSE(Defined("SEEN"));
  EXPECT_TRUE(Defined("N"));  // definitions are made again in every session
}

TEST_F(BatchSessionTest, ResultsTellHowEachProgramEnded) {
  EXPECT_EQ(RunBatchFile(dir_.Write("bad.zpf", "FROBNICATE\n")), BatchResult::kStoppedOnError);
  EXPECT_EQ(RunBatchFile(dir_.path() + "/missing.zpf"), BatchResult::kNotOpened);
  // The output of self.out would have the same name as the program and overwrite it, so the run is
  // refused.
  EXPECT_EQ(RunBatchFile(dir_.Write("self.out", "HALT\n")), BatchResult::kRefused);
  EXPECT_EQ(RunBatchFile(dir_.Write("good", "HALT\n")), BatchResult::kCompleted);
  // The program's name has no extension, so .out is simply added.
  EXPECT_EQ(testsupport::ReadFile(dir_.path() + "/good.out"), "HALT\n\n\nNormal Completion\n");
}

}  // namespace
