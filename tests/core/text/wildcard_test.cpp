// Wildcard matching of names and texts.
#include <gtest/gtest.h>

#include <string>

#include "core/text/wildcard.h"

namespace {

TEST(MatchWildcard, PatternsAgainstTexts) {
  struct Case {
    const char* pattern;
    const char* text;
    int length;
    int matches;
  };
  const Case cases[] = {
      {"X#", "X5", 0, 1},      {"X#", "XA", 0, 0},      {"X#", "x7", 0, 1},
      {"A*", "A", 0, 1},       {"A*", "ABCD", 0, 1},    {"AB", "AB  ", 0, 1},
      {"AB", "ABC", 0, 0},     {"AB", "A", 0, 0},       {"a?c", "ABC", 0, 1},
      {"*B", "AAB", 0, 1},     {"*B*B", "ABXB", 0, 1},  {"*B*B", "ABX", 0, 0},
      {"*.ZGF", "g1.zgf", 0, 1}, {"*", "", 0, 1},       {"", "", 0, 1},
      {"", "A", 0, 0},         {"A#?", "A1", 0, 0},
      // Only the first length characters are looked at.
      {"ABC", "ABCDEF", 3, 1}, {"AB", "ABCDEF", 3, 0}, {"A*F", "ABCDEF", 4, 0},
      // The longest run is tried first, but a shorter one is found too.
      {"*AB", "ABAB", 0, 1},   {"A*A*A", "AAA", 0, 1},
      // Whole characters without case; a character cut by the length is
      // left out.
      {"?", "é", 0, 1},        {"??", "é", 0, 0},       {"été", "ÉTÉ", 0, 1},
      {"*ÜR*", "zürich", 0, 1}, {"AB?", "ABé", 3, 0},   {"AB", "ABé", 3, 1},
      {"#", "٣", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchWildcard(c.pattern, c.text, c.length), c.matches) << c.pattern << " ~ " << c.text;
}

TEST(MatchWildcard, OverlongPatternsMatchNothing) {
  const std::string longest(255, '?');
  const std::string text(255, 'z');
  EXPECT_EQ(MatchWildcard(longest.c_str(), text.c_str(), 0), 1);
  const std::string tooLong(256, '?');
  EXPECT_EQ(MatchWildcard(tooLong.c_str(), (text + "z").c_str(), 0), 0);
  EXPECT_EQ(MatchWildcard(nullptr, "a", 0), 0);
}

}  // namespace
