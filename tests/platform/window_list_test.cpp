// The captions of the Window menu's list of open windows: numbered access
// keys for the first nine, and windows of one title told apart by ":n".
#include "platform/window_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::WindowListCaptions;
using Titles = std::vector<std::string>;

TEST(WindowList, WindowsOfOneTitleAreNumberedInTheOrderTheyOpened) {
  const struct {
    Titles titles;
    Titles captions;
  } cases[] = {
      {{}, {}},
      {{"noname00.txt{io}"}, {"&1 noname00.txt{io}"}},
      {{"noname00.txt{io}", "Panel Regression - Random Effects", "Graph: X", "Panel Regression - Random Effects",
        "Panel Regression - Random Effects"},
       {"&1 noname00.txt{io}", "&2 Panel Regression - Random Effects", "&3 Graph: X",
        "&4 Panel Regression - Random Effects:2", "&5 Panel Regression - Random Effects:3"}},
      // Each title counts on its own.
      {{"A", "B", "A", "B"}, {"&1 A", "&2 B", "&3 A:2", "&4 B:2"}},
      // An ampersand shows as itself.
      {{"R&D", "R&D"}, {"&1 R&&D", "&2 R&&D:2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowListCaptions(c.titles), c.captions);
}

TEST(WindowList, OnlyTheFirstNineCarryAnAccessKey) {
  const Titles captions = WindowListCaptions(Titles(11, "Report"));
  ASSERT_EQ(captions.size(), 11u);
  EXPECT_EQ(captions[0], "&1 Report");
  EXPECT_EQ(captions[8], "&9 Report:9");
  EXPECT_EQ(captions[9], "Report:10");
  EXPECT_EQ(captions[10], "Report:11");
}

}  // namespace
