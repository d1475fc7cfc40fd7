// Program files run one after the other in this process, each with a
// fresh language state.
#include <gtest/gtest.h>

#include "app/batch/batch_run.h"
#include "core/io/unit_table.h"
#include "core/memory/ememory.h"
#include "core/memory/system_memory.h"
#include "core/text/format.h"
#include "graphics/window/graph_content.h"
#include "language/interpreter/interpreter_loop.h"
#include "language/interpreter/run_state.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "tests/app/batch_session_fixture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

class BatchSessionTest : public BatchSessionFixture {
 protected:
  static bool Defined(const char* name) {
    SymbolEntry entry{};
    return LookupSymbol(name, &entry, symbolscope::kGlobal);
  }
};

TEST_F(BatchSessionTest, TheNextProgramSeesNoneOfThePreviousProgramsVariables) {
  SetCommandLineDefinitions({"N=5"});
  // STATUS= makes an INTEGER variable of the program.
  const std::string a = dir_.Write("a.zpf", "SOURCE(STATUS=SEEN) none.prg\n");
  const std::string b = dir_.Write("b.zpf", "HALT\n");
  EXPECT_EQ(RunBatchFile(a), BatchResult::kCompleted);
  EXPECT_TRUE(Defined("SEEN"));
  EXPECT_TRUE(Defined("N"));
  EXPECT_EQ(RunBatchFile(b), BatchResult::kCompleted);
  EXPECT_FALSE(Defined("SEEN"));
  EXPECT_TRUE(Defined("N"));  // definitions are made again in every session
}

// The interpreter drops a graph an error left half way through the hook the
// start-up installs.
TEST_F(BatchSessionTest, AnErrorDropsTheGraphBeingBuilt) {
  ASSERT_NE(OpenGraphWindow(0, "Half", 0, 0), nullptr);
  RecoverFromError();
  EXPECT_EQ(CurrentGraphWindow(), nullptr);
}

TEST_F(BatchSessionTest, ResultsTellHowEachProgramEnded) {
  EXPECT_EQ(RunBatchFile(dir_.Write("bad.zpf", "FROBNICATE\n")), BatchResult::kStoppedOnError);
  EXPECT_EQ(RunBatchFile(dir_.path() + "/missing.zpf"), BatchResult::kNotOpened);
  EXPECT_EQ(RunBatchFile(dir_.Write("self.out", "HALT\n")), BatchResult::kRefused);
  EXPECT_EQ(RunBatchFile(dir_.Write("good", "HALT\n")), BatchResult::kCompleted);
  EXPECT_EQ(testsupport::ReadFile(dir_.path() + "/good.out"), "HALT\n\n\nNormal Completion\n");
  // A folder is no program.
  EXPECT_EQ(RunBatchFile(dir_.path()), BatchResult::kNotOpened);
}

// Each request is refused at once, with its size, when it is larger than
// the machine's memory (set low here): none of them touches a page.
TEST_F(BatchSessionTest, RequestsLargerThanTheMachineAreRefusedWithTheirSize) {
  struct Case {
    const char* program;
    const char* bytes;
  };
  const Case cases[] = {
      {"DECLARE VECTOR v(2147483647)\n", "17179869"},
      {"DECLARE SYMMETRIC s(60000,70000)\n", "14400240"},
      {"DECLARE LIST[REAL] L\nCOMPUTE L(2000000000) = 1.0\n", "16000000"},
      {"ALLOCATE 2147483647\nSET x = 1.0\n", "17179869"},
      {"COMPUTE z = %SEQA(0.0,1.0,200000000)\n", "1600000000"},
      {"DECLARE VECTOR v(20000)\nCOMPUTE z = %OUTERXX(v)\n", "3200000000"},
  };
  InstallInterpreter();
  MemSetRequestLimit(std::size_t{1} << 30);
  for (const Case& c : cases) {
    const std::int64_t before = MemTotalBytes();
    EXPECT_EQ(RunBatchFile(dir_.Write("big.zpf", c.program)), BatchResult::kStoppedOnError) << c.program;
    const std::string out = testsupport::ReadFile(dir_.path() + "/big.out");
    EXPECT_NE(out.find(std::string("## 1504 Out of memory: a request for ") + c.bytes), std::string::npos) << out;
    EXPECT_LT(MemTotalBytes() - before, std::int64_t{1} << 26) << c.program;
  }
  MemSetRequestLimit(0);
}

TEST(SystemMemory, IsReadFromTheSystem) {
  const std::size_t bytes = SystemMemoryBytes();
  EXPECT_GT(bytes, std::size_t{1} << 26);
  // Below what 64-bit addresses reach: a number the system gave.
  EXPECT_LT(bytes, std::size_t{1} << 50);
}

}  // namespace
