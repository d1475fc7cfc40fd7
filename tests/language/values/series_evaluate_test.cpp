// A formula of the entry T evaluated over a range, with entries dropped
// from the mask by the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/messages/error_cleanup.h"
#include "core/text/na_value.h"
#include "language/values/series_evaluate.h"
#include "numerics/kernels/sample_range.h"
#include "tests/language/expressions/evaluator_fixture.h"

namespace {

class EvaluateOverRangeTest : public EvaluatorTest {
 protected:
  // T - k as a REAL.
  static void EntryMinus(BlockBuilder& b, double k) {
    b.Op(op::kPushEntry).Op(op::kIntegerToReal).Real(k).Op(op::kSubReal);
  }
  // (T-3)*(T-5)/(T-5): T-3 except at T=5, where 0/0 gives NA.
  static std::vector<std::int32_t> Formula() {
    BlockBuilder b;
    EntryMinus(b, 3);
    EntryMinus(b, 5);
    b.Op(op::kMulReal);
    EntryMinus(b, 5);
    b.Op(op::kDivReal);
    return b.Words();
  }
};

TEST_F(EvaluateOverRangeTest, ModesDropEntriesButKeepTheirValues) {
  struct Case {
    int mode;
    std::vector<int> dropped;  // entries 1..6 of T-3: -2 -1 0 1 2 3, with NA at T=5
  };
  const Case cases[] = {
      {evalmode::kKeepAll, {}},
      {evalmode::kDropMissing, {5}},
      {evalmode::kDropNegative, {1, 2, 5}},
      {evalmode::kDropNonPositive, {1, 2, 3, 5}},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> words = Formula();
    SampleRange range{1, 6};
    Evaluator().entry = 42;
    const double* v = EvaluateOverRange(range, words.data(), c.mode);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Evaluator().entry, 42);
    for (int t = 1; t <= 6; ++t) {
      if (t == 5) {
        EXPECT_TRUE(IsNA(v[t]));
      } else {
        EXPECT_DOUBLE_EQ(v[t], t - 3.0) << t;
      }
      const bool dropped = std::find(c.dropped.begin(), c.dropped.end(), t) != c.dropped.end();
      const int flag = range.mask ? range.Flag(t) : 1;
      EXPECT_EQ(flag, dropped ? 0 : 1) << "mode " << c.mode << " entry " << t;
    }
    EXPECT_EQ(range.mask == nullptr, c.dropped.empty());
  }
}

TEST_F(EvaluateOverRangeTest, IntegerValuesAndMaskedEntries) {
  // T*3 - 7, an INTEGER formula: read as its value, not as the bits of a
  // REAL; with admittedOnly an excluded entry is neither run nor written.
  std::vector<std::int32_t> words =
      BlockBuilder().Op(op::kPushEntry).Integer(3).Op(op::kMulInteger).Integer(7).Op(op::kSubInteger).Words();
  for (const bool admittedOnly : {false, true}) {
    SampleRange range{1, 5};
    range.CreateMask();
    range.Flag(4) = 0;
    const double* v = EvaluateOverRange(range, words.data(), evalmode::kDropNegative, admittedOnly);
    ASSERT_NE(v, nullptr);
    for (int t = 1; t <= 5; ++t) {
      const double want = t == 4 && admittedOnly ? 0.0 : 3.0 * t - 7.0;
      EXPECT_EQ(v[t], want) << "entry " << t << " admittedOnly " << admittedOnly;
      EXPECT_EQ(range.Flag(t), t >= 3 && t != 4 ? 1 : 0) << "entry " << t;
    }
  }
}

TEST_F(EvaluateOverRangeTest, NoBlockOrNoValueGivesNothing) {
  SampleRange range{1, 3};
  EXPECT_EQ(EvaluateOverRange(range, nullptr, evalmode::kKeepAll), nullptr);
  std::vector<std::int32_t> empty = BlockBuilder().Words();
  Evaluator().entry = 7;
  EXPECT_EQ(EvaluateOverRange(range, empty.data(), evalmode::kKeepAll), nullptr);
  EXPECT_EQ(Evaluator().entry, 7);
}

TEST_F(EvaluateOverRangeTest, AnErrorNamesTheEntryBeingEvaluated) {
  AddErrorCleanup(ReportEvaluationEntry, 0);
  // A missing object checked for existence: error 615 at the first entry.
  std::vector<std::int32_t> failing =
      BlockBuilder().Variable(nullptr, typeid_::kVectorReal).Op(op::kCheckExists).Op(op::kPop).Words();
  SampleRange range{17, 20};
  EXPECT_NE(RaisedNumber([&] { EvaluateOverRange(range, failing.data(), evalmode::kKeepAll); }), 0);
  FlushOutputLine();
  EXPECT_NE(sink.All().find("Error was evaluating entry 17"), std::string::npos) << sink.All();
  EXPECT_EQ(ErrorCleanupCount(), 0);
}

}  // namespace
