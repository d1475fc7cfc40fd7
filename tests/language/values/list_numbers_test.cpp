// Number lists with TO ranges.
#include <gtest/gtest.h>

#include <vector>

#include "language/values/list_numbers.h"
#include "tests/core/messages/message_fixture.h"

namespace {

using NumberListTest = MessageTest;
// The in-band mark for TO inside an item list. It is an ordinary 32-bit number, which is why the
// builders also offer a way to add a value and a TO separately.
constexpr std::int32_t TO = kNumberListTo;

TEST_F(NumberListTest, RangesExpandAndMisplacedTosAreErrors) {
  struct Case {
    std::vector<std::int32_t> items;
    std::vector<std::int32_t> want;
    int error;
  };
  const Case cases[] = {
      {{1, TO, 4}, {1, 2, 3, 4}, 0},
      {{0, 3, TO, 5, 9}, {0, 3, 4, 5, 9}, 0},
      {{2, TO, 2}, {2}, 0},
      {{-1, 1, TO, 2}, {-1, 1, 2}, 0},  // a plain -1 is a number
      {{}, {}, 0},
      {{3, TO, 1}, {}, 509},
      {{TO, 5}, {}, 508},
      {{2, TO}, {}, 508},
      {{2, TO, TO, 4}, {}, 508},
      {{1, TO, 3, TO, 5}, {}, 508},  // a range ends the run: TO needs a new start
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> got;
    // RaisedNumber gives the number of the error raised by the call, or 0 if there was none. After
    // an error got is never assigned, so want is compared only for the cases without one.
    const int error = RaisedNumber(
        [&] { got = ExpandNumberList(c.items.data(), static_cast<int>(c.items.size())); });
    EXPECT_EQ(error, c.error) << c.items.size();
    if (c.error == 0) {
      EXPECT_EQ(got, c.want);
    }
  }
}

TEST_F(NumberListTest, RunsKeepRangesWhole) {
  NumberRunBuilder b;
  // A range is kept as its two ends, so four billion numbers cost one run. The start is a run of
  // its own and the range begins one later: 8 TO 2147483647 gives 8 and then 9 to 2147483647. 7 TO
  // 7 adds nothing after its start.
  for (const std::int32_t item : {-2000000000, TO, 2000000000, 5, 7, TO, 7, 8, TO, 2147483647}) b.Add(item);
  const std::vector<NumberRun>& runs = b.Finish();
  // The loop below indexes want by the number of runs, so a wrong count has to stop the test here.
  ASSERT_EQ(runs.size(), 6u);
  const NumberRun want[] = {{-2000000000, -2000000000, false}, {-1999999999, 2000000000, true}, {5, 5, false},
                            {7, 7, false}, {8, 8, false}, {9, 2147483647, true}};
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].first, want[i].first) << i;
    EXPECT_EQ(runs[i].last, want[i].last) << i;
    EXPECT_EQ(runs[i].range, want[i].range) << i;
  }
  NumberRunBuilder open;
  open.Add(1);
  open.Add(TO);
  // A TO without an end shows only when the list is finished, while a backward range is raised as
  // soon as its end is added.
  EXPECT_EQ(RaisedNumber([&] { open.Finish(); }), 508);
  NumberRunBuilder backwards;
  backwards.Add(4);
  backwards.Add(TO);
  EXPECT_EQ(RaisedNumber([&] { backwards.Add(3); }), 509);
}

// Where TO is told apart, the number that stands for it in-band is a
// value like any other.
TEST_F(NumberListTest, RunsTakeTheNumberOfToAsAValueWhenTold) {
  NumberRunBuilder b;
  b.AddValue(1);
  b.AddValue(TO);
  b.AddTo();
  b.AddValue(TO + 2);
  const std::vector<NumberRun>& runs = b.Finish();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].first, 1);
  EXPECT_EQ(runs[1].first, TO);
  EXPECT_FALSE(runs[1].range);
  EXPECT_EQ(runs[2].first, TO + 1);
  EXPECT_EQ(runs[2].last, TO + 2);
  NumberRunBuilder first;
  EXPECT_EQ(RaisedNumber([&] { first.AddTo(); }), 508);
}

TEST_F(NumberListTest, TheBuilderAsksForTheEndItemAgainWhileExpanding) {
  NumberListBuilder b;
  EXPECT_FALSE(b.Add(5));
  EXPECT_FALSE(b.Add(TO));
  // Starts at 1 to count the last call, the one that returns false and so ends the loop. Three
  // calls return true.
  int feeds = 1;
  while (b.Add(7)) ++feeds;
  EXPECT_EQ(feeds, 4);  // to end the range, for 6, for 7, and to leave it
  EXPECT_EQ(b.Finish(), (std::vector<std::int32_t>{5, 6, 7}));
}

}  // namespace
