// A series entry, array element or list element passed by address to a
// procedure or function keeps its series or list from growing, or its
// array from being given a new size, for as long as the call runs, and no
// longer: each is free again after the call ends, normally or by an error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/messages/errors.h"
#include "language/interpreter/allocate_instruction.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/run_state.h"
#include "language/statements/declare_instructions.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/value_kinds.h"
#include "tests/language/executor/control_fixture.h"
#include "tests/support/data_families.h"
#include "tests/support/series_language_fixture.h"

namespace {

class EntryByAddressTest : public WithSeriesLanguage<ControlTest> {
 protected:
  void SetUp() override {
    WithSeriesLanguage::SetUp();
    RegisterDataFamilies();
    RegisterDeclarationInstructions();
    RegisterProcedureInstructions();
  }
  void TearDown() override {
    for (int code : {31, 32, 33, 34, 47, 49}) SetInstructionHandler(code, nullptr);
    WithSeriesLanguage::TearDown();
  }
  static const SERIES& X() { return *SeriesByNumber(1); }
  // A fresh state for the next case, run as if interactive so that an
  // error does not stop the statements after it.
  void RestartInteractive() {
    TearDown();
    SetUp();
    RunState().interactiveFlag = 1;
  }
};

constexpr char kSetup[] =
    "ALLOCATE 10\n"
    "SET x = t\n"
    "PROCEDURE grow r\nTYPE REAL *r\nSET x 1 20 = 1\nCOMPUTE r = 7\nEND\n"
    "FUNCTION growf r\nTYPE REAL *r\nSET x 1 30 = 2\nCOMPUTE growf = r\nEND\n"
    "PROCEDURE fill r\nTYPE REAL *r\nCOMPUTE r = 99\nEND\n";

// Each refused growth leaves x as it was; once the call is unwound the
// next call stores through its entry and the series grows again.
TEST_F(EntryByAddressTest, GrowthInsideTheCallIsRefusedAndThePinGoesWithTheCall) {
  struct Case {
    const char* what;
    const char* call;
  } cases[] = {
      {"a procedure", "@grow x(5)\n"},
      {"a function", "COMPUTE y = growf(x(5))\n"},
      {"an entry passed on to a nested call", "PROCEDURE outer r\nTYPE REAL *r\n@fill r\nSET x 1 40 = 3\nEND\n@outer x(5)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartInteractive();
    const std::string out = RunProgram(std::string(kSetup) + c.call +
                                       "COMPUTE probe = x(11)\n"
                                       "@fill x(3)\nSET x 1 50 = x\n");
    // The last message: the statements after the error ran without one.
    EXPECT_EQ(LastMessageNumber(), 1548) << out;
    EXPECT_TRUE(std::isnan(Real("PROBE")));  // the refused growth stored nothing
    ASSERT_EQ(X().storedLast, 50);
    EXPECT_DOUBLE_EQ(X().RealData()[3], 99.0);
    EXPECT_DOUBLE_EQ(X().RealData()[4], 4.0);
  }
}

// An element held by address inside an array's storage (directly, in an
// element array, in an element series): a new size of the outer array is
// refused while the call runs and allowed once it has been unwound.
TEST_F(EntryByAddressTest, AnArrayKeepsItsStorageUntilTheCallIsOver) {
  struct Case {
    const char* what;
    const char* declare;
    const char* element;
  } cases[] = {
      {"an element", "DECLARE VECTOR a(3)\nCOMPUTE a(2) = 2\n", "a(2)"},
      {"an element of an element array", "DECLARE VECTOR[VECTOR] a(3)\nDIMENSION a(1)(3)\nCOMPUTE a(1)(2) = 2\n",
       "a(1)(2)"},
      {"an entry of an element series", "ALLOCATE 5\nDECLARE VECTOR[SERIES] a(3)\nSET a(1) = t\n", "a(1)(2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartInteractive();
    const std::string element = c.element;
    const std::string out = RunProgram(std::string(c.declare) +
                                       "PROCEDURE grow r\nTYPE REAL *r\nDIMENSION a(5000)\nCOMPUTE r = 7\nEND\n"
                                       "@grow " + element + "\n"
                                       "COMPUTE kept = " + element + "\n"
                                       "DIMENSION a(50)\n");
    EXPECT_EQ(LastMessageNumber(), 3243) << out;
    EXPECT_DOUBLE_EQ(Real("KEPT"), 2.0);  // neither freed nor stored into
    SymbolEntry entry{};
    ASSERT_TRUE(LookupSymbol("A", &entry, symbolscope::kGlobal));
    EXPECT_EQ(static_cast<const MATRIX*>(entry.object)->Rows(), 50);
  }
}

// A list element held by address (directly, in a list of lists, in a list
// held by an array): growing or re-filling the list, or a new size of the
// array holding it, is refused while the call runs; once the call has been
// unwound the element is intact and the same growth works.
TEST_F(EntryByAddressTest, AListKeepsItsElementsUntilTheCallIsOver) {
  constexpr char kList[] = "DECLARE LIST[REAL] l\nCOMPUTE l(2) = 2\n";
  constexpr char kListGrowsAfter[] = "COMPUTE l(60) = 5\nCOMPUTE probe = l(60)\n";
  struct Case {
    const char* what;
    const char* declare;
    const char* element;
    const char* growth;  // inside the call
    const char* call;    // null: the procedure `grow`
    const char* after;   // grows the same storage and reads PROBE back
  } cases[] = {
      {"a position past the end", kList, "l(2)", "COMPUTE l(50) = 1", nullptr, kListGrowsAfter},
      {"a join stored back", kList, "l(2)", "COMPUTE l = l + 4.0", nullptr, kListGrowsAfter},
      {"a function", kList, "l(2)", "COMPUTE l(50) = 1", "COMPUTE y = growf(l(2))\n", kListGrowsAfter},
      {"an element of a list of lists", "DECLARE LIST[LIST[REAL]] l\nCOMPUTE l(1)(2) = 2\n", "l(1)(2)",
       "COMPUTE l(50)(1) = 1", nullptr, "COMPUTE l(60)(1) = 5\nCOMPUTE probe = l(60)(1)\n"},
      {"a list held by an array", "DECLARE VECTOR[LIST[REAL]] l(3)\nCOMPUTE l(1)(2) = 2\n", "l(1)(2)",
       "DIMENSION l(5000)", nullptr, "DIMENSION l(60)\nCOMPUTE l(60)(1) = 5\nCOMPUTE probe = l(60)(1)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartInteractive();
    const std::string element = c.element;
    const std::string call = c.call ? c.call : "@grow " + element + "\n";
    const std::string out =
        RunProgram(std::string(c.declare) + "PROCEDURE grow r\nTYPE REAL *r\n" + c.growth +
                   "\nCOMPUTE r = 7\nEND\n"
                   "FUNCTION growf r\nTYPE REAL *r\n" + c.growth + "\nCOMPUTE growf = r\nEND\n" + call +
                   "COMPUTE kept = " + element + "\n" + c.after);
    // The last message: the statements after the error ran without one.
    EXPECT_EQ(LastMessageNumber(), 3243) << out;
    EXPECT_DOUBLE_EQ(Real("KEPT"), 2.0) << out;  // neither freed nor stored into
    EXPECT_DOUBLE_EQ(Real("PROBE"), 5.0) << out;
  }
}

// Outside any call the same growth works: only the call pins.
TEST_F(EntryByAddressTest, AnEntryReadByValueDoesNotPin) {
  const std::string out = RunProgram(
      "ALLOCATE 10\nSET x = t\n"
      "PROCEDURE look v\nTYPE REAL v\nSET x 1 20 = v\nEND\n"
      "@look x(5)\n");
  EXPECT_FALSE(RunState().stoppedOnError) << out;
  ASSERT_EQ(X().storedLast, 20);
  EXPECT_DOUBLE_EQ(X().RealData()[20], 5.0);
}

}  // namespace
