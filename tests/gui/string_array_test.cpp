/*
 * Checks StringArray through its getters, string count and byte count: replacing, formatting and
 * clearing strings, null and out-of-range input, and the length limits.
 */
#include "gui/framework/string_array.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringArray, SettingAStringAppendsItsTextAndLeavesTheOthers) {
  StringArray a;
  a.Add("alpha");
  a.Add(nullptr);
  EXPECT_EQ(a.Count(), 2);
  EXPECT_STREQ(a.Get(1), "");
  // Taken once both strings are in, so the difference measures Set alone: "omega!" adds 6
  // characters and a NUL, while the 6 bytes of "alpha" stay counted.
  const std::size_t before = a.ByteCount();
  a.Set(0, "omega!");
  EXPECT_STREQ(a.Get(0), "omega!");
  EXPECT_STREQ(a.Get(1), "");
  EXPECT_EQ(a.ByteCount(), before + 7);  // the new text and its NUL
  EXPECT_EQ(a.Get(2), nullptr);
  EXPECT_EQ(a.CopyTo(5), "");
  a.AddFormat("%s=%d", "LAGS", 4);
  EXPECT_EQ(a.CopyTo(2), "LAGS=4");
  a.Clear();
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.ByteCount(), 0u);
}

TEST(StringArray, StaticCopyKeepsTheFirst250Characters) {
  StringArray a;
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += static_cast<char>('a' + i % 26);
  a.Add(long_text.c_str());
  EXPECT_EQ(std::string(a.CopyToStatic(0)), long_text.substr(0, 250));
  EXPECT_STREQ(a.CopyToStatic(3), "");
}

TEST(StringArray, AFormattedStringIsCutAt255Characters) {
  StringArray a;
  a.AddFormat("%s", std::string(400, 'x').c_str());
  EXPECT_EQ(a.CopyTo(0), std::string(255, 'x'));
}

}  // namespace
