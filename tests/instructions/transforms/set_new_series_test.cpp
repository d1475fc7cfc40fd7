// A long SET into a new series that stops on an error at an entry: the
// entries before it keep their values and every other stored entry is NA,
// even where the new storage reuses memory that held other values (the
// released series of 7s before each run), on the path by blocks and on
// the path entry by entry alike.
#include <gtest/gtest.h>

#include <string>

#include "core/text/na_value.h"
#include "language/statements/declare_instructions.h"
#include "numerics/random/rng.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/data_families.h"
#include "tests/support/series_language_fixture.h"

namespace {

class SetNewSeriesTest : public WithSeriesLanguage<InterpreterTest> {
 protected:
  void SetUp() override {
    WithSeriesLanguage::SetUp();
    RegisterDataFamilies();
    RegisterDeclarationInstructions();
    // The program seeds the generator as it starts; a zero state draws no gamma.
    RngSeed(1);
  }
  // The series named `name` (written in capitals by the program).
  static SERIES* Named(const std::string& name) {
    for (std::int32_t n = 1; n < SeriesTableCount(); ++n) {
      SERIES* s = SeriesByNumber(n);
      if (s && !s->deleted && name == s->Name()) return s;
    }
    return nullptr;
  }
};

TEST_F(SetNewSeriesTest, AnErrorAtAnEntryLeavesTheEntriesAfterItMissing) {
  struct Case {
    const char* what;
    const char* formula;
    std::int32_t failsAt;
    double (*value)(std::int32_t t);  // null: any valid value
  } cases[] = {
      {"by blocks, far into the range", "%RANGAMMA(6000.5 - t)", 6001, nullptr},
      {"by blocks, in the first block", "%RANGAMMA(100.5 - t)", 101, nullptr},
      {"entry by entry", "(v(t)=1.0) + t", 6001, [](std::int32_t t) { return t + 1.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunProgram(std::string("ALLOCATE 10000\nDECLARE VECTOR v(6000)\nSET junk = 7.0\nRELEASE junk\nSET Z 5 10000 = ") +
               c.formula + "\n");
    ASSERT_TRUE(RunState().stoppedOnError) << sink.All();
    EXPECT_NE(sink.All().find("entry " + std::to_string(c.failsAt)), std::string::npos) << sink.All();
    SERIES* z = Named("Z");
    ASSERT_NE(z, nullptr);
    ASSERT_TRUE(z->HasStorage());
    ASSERT_LE(z->storedFirst, 5);
    ASSERT_EQ(z->storedLast, 10000);
    int wrong = 0;
    for (std::int32_t t = z->storedFirst; t <= z->storedLast; ++t) {
      const double v = z->RealData()[t];
      const bool written = t >= 5 && t < c.failsAt;
      const bool right = !written ? IsNA(v) : c.value ? v == c.value(t) : !IsNA(v) && v > 0;
      if (!right && ++wrong <= 5) ADD_FAILURE() << "entry " << t << ": " << v;
    }
    EXPECT_EQ(wrong, 0);
    TearDown();
    SetUp();
  }
}

}  // namespace
