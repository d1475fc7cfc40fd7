// Series tables in a session: made with the language state, rebuilt by
// every full reset.
#include <gtest/gtest.h>

#include "core/messages/errors.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"
#include "language/values/value_kinds.h"
#include "numerics/kernels/sample_range.h"
#include "tests/language/executor/control_fixture.h"

namespace {

class SeriesResetTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    InstallSeriesValueKind();
    ResetLanguageState();
  }
  void TearDown() override {
    ClearSeriesState();
    InstallValueKind(ValueKind::Series, ValueKindHooks{});
    ControlTest::TearDown();
  }
  static int ErrorOf(void (*action)()) {
    try {
      action();
    } catch (const InterruptException&) {
      return LastMessageNumber();
    }
    return 0;
  }
};

TEST_F(SeriesResetTest, ASessionHasTheKindAndATableHoldingOnlyConstant) {
  EXPECT_NE(InstalledValueKind(ValueKind::Series), nullptr);
  ASSERT_EQ(SeriesTableCount(), 1);
  ASSERT_NE(SeriesByNumber(0), nullptr);
  EXPECT_STREQ(SeriesByNumber(0)->Name(), "Constant");
  EXPECT_EQ(ErrorOf([] { SeriesByNumber(1); }), 503);
  // The reserved name of the residuals is the table's own series, outside
  // the numbering.
  ASSERT_NE(ResidualsSeries(), nullptr);
  SymbolEntry resids{};
  ASSERT_TRUE(LookupSymbol("%RESIDS", &resids, symbolscope::kGlobal));
  EXPECT_EQ(resids.object, static_cast<void*>(ResidualsSeries()));
}

// Each way into a full reset: the instruction in a program and the
// application's command; both must leave the tables of a new session.
struct ResetCase {
  const char* name;
  bool byInstruction;
};

TEST_F(SeriesResetTest, AFullResetForgetsNumberedSeriesAndTheDefaultLength) {
  const ResetCase cases[] = {{"END(RESET)", true}, {"Clear Memory", false}};
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CreateNumberedSeries(3, typeid_::kReal), 1);
    FixDefaultLength(40);
    // An SMPL with an exclusion keeps a permanent list, which the reset
    // releases with the rest of permanent memory exactly once.
    SampleRange smpl;
    smpl.first = 2;
    smpl.last = 30;
    smpl.CreateMask();
    smpl.Flag(7) = 0;
    SetSmpl(smpl);
    ASSERT_NE(Smpl().exclusions, nullptr);
    ASSERT_EQ(SeriesTableCount(), 4);
    if (c.byInstruction) {
      RunProgram("END(RESET)\n");
      EXPECT_FALSE(RunState().stoppedOnError);
    } else {
      ResetSession(0);
    }
    EXPECT_EQ(SeriesTableCount(), 1);
    EXPECT_STREQ(SeriesByNumber(0)->Name(), "Constant");
    EXPECT_EQ(Smpl().defaultLength, -32766);
    EXPECT_EQ(Smpl().start, -32766);
    EXPECT_EQ(Smpl().exclusions, nullptr);
    // The rebuilt table numbers from 1 again.
    EXPECT_EQ(CreateNumberedSeries(1, typeid_::kReal), 1);
    ResetLanguageState();
  }
}

}  // namespace
