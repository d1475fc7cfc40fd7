// Searching a window's bytes: plain and regular-expression matching, case,
// direction, range bounds, lines and replacement texts.
#include "gui/text/text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SearchCase {
  const char* pattern;
  int flags;
  const char* text;
  long from, to;
  long start, length;  // start -1: none
};

TEST(TextSearch, FindsTheFirstOrLastMatchWithinTheRange) {
  constexpr int kCase = kSearchMatchCase, kRe = kSearchRegExp, kPosix = kSearchRegExp | kSearchPosix;
  const SearchCase cases[] = {
      // Plain text, forward and backward, with and without case.
      {"abc", 0, "Abc abc ABC", 0, 11, 0, 3},
      {"abc", kCase, "Abc abc ABC", 0, 11, 4, 3},
      {"abc", 0, "Abc abc ABC", 11, 0, 8, 3},
      {"abc", kCase, "Abc abc ABC", 11, 0, 4, 3},
      {"ABC", kCase, "Abc abc ABC", 7, 0, -1, 0},
      // The match must lie wholly in the range.
      {"abc", 0, "Abc abc ABC", 1, 6, -1, 0},
      {"abc", 0, "Abc abc ABC", 1, 7, 4, 3},
      {"abc", 0, "Abc abc ABC", 10, 4, 4, 3},
      // Overlapping matches: one position on finds the next.
      {"aa", 0, "aaa", 1, 3, 1, 2},
      {"aa", 0, "aaa", 3, 0, 1, 2},
      // Positions count bytes.
      {"b", 0, "\xC3\xA9 b", 0, 4, 3, 1},
      {"", 0, "abc", 0, 3, -1, 0},
      // Regular expressions: POSIX groups, the default's backslashed groups
      // with parentheses standing for themselves.
      {"(ab)+c", kPosix, "xababc", 0, 6, 1, 5},
      {"\\(ab\\)c", kRe, "xababc", 0, 6, 3, 3},
      {"f(x)", kRe, "g(x) f(x)", 0, 9, 5, 4},
      {"ABC", kRe, "x abc", 0, 5, 2, 3},
      {"ABC", kRe | kCase, "x abc", 0, 5, -1, 0},
      {"[(]x[)]", kRe, "a(x)", 0, 4, 1, 3},
      // Line by line: ^ and $ at line starts and ends (before CR LF), no
      // match over a line end, ^ not where the range starts inside a line.
      {"^b", kPosix, "ab\nb", 0, 4, 3, 1},
      {"a$", kPosix, "xa\r\nya", 0, 6, 1, 1},
      {"b.*", kPosix, "ab\ncd", 0, 5, 1, 1},
      {"c\\s*d", kPosix, "c\nd cd", 0, 6, 4, 2},
      {"^a", kPosix, "aa\na", 1, 4, 3, 1},
      {"a$", kPosix, "aab", 0, 2, -1, 0},
      {"\\<an\\>", kPosix, "band an", 0, 7, 5, 2},
      // Backwards: the last match starting in the range.
      {"a.", kPosix, "a1 a2\na3", 8, 0, 6, 2},
      {"a.", kPosix, "a1 a2\na3", 5, 0, 3, 2},
      {"a.", kPosix, "a1 a2\na3", 5, 1, 3, 2},
      {"aa", kPosix, "aaa", 3, 0, 1, 2},
      // A match of no characters, also at the range's end.
      {"x*", kPosix, "ab", 0, 2, 0, 0},
      {"x*", kPosix, "ab", 2, 2, 2, 0},
      {"x*", kPosix, "axxb", 1, 4, 1, 2},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pattern << " in \"" << c.text << "\" " << c.from << ".." << c.to);
    TextSearch search(c.pattern, c.flags);
    ASSERT_TRUE(search.Valid()) << search.Error();
    const TextMatch m = search.Find(c.text, c.from, c.to);
    EXPECT_EQ(m.start, c.start);
    if (c.start >= 0) {
      EXPECT_EQ(m.length, c.length);
    }
  }
}

TEST(TextSearch, ARegularExpressionThatDoesNotCompileSaysWhy) {
  TextSearch bad("a(b", kSearchRegExp | kSearchPosix);
  EXPECT_FALSE(bad.Valid());
  EXPECT_FALSE(bad.Error().empty());
  EXPECT_FALSE(bad.Find("a(b", 0, 3).Found());
  // The same text is fine in the default syntax, where ( is a character.
  TextSearch fine("a(b", kSearchRegExp);
  EXPECT_TRUE(fine.Valid());
  EXPECT_EQ(fine.Find("xa(b", 0, 4).start, 1);
}

TEST(TextSearch, ReplacementsTakeGroupsAndEscapes) {
  TextSearch re("\\(a\\)\\(b*\\)", kSearchRegExp);
  const std::string text = "xabb";
  const TextMatch m = re.Find(text, 0, 4);
  ASSERT_TRUE(m.Found());
  EXPECT_EQ(re.Replacement(text, m, "[\\2\\1\\0]\\\\\\t\\n\\q"), "[bbaabb]\\\t\n\\q");
  // An unset group gives nothing; a plain search takes the text as it is.
  TextSearch optional("(x)?a", kSearchRegExp | kSearchPosix);
  const TextMatch o = optional.Find("a", 0, 1);
  EXPECT_EQ(optional.Replacement("a", o, "<\\1>"), "<>");
  TextSearch plain("a", 0);
  EXPECT_EQ(plain.Replacement("a", plain.Find("a", 0, 1), "\\1"), "\\1");
}

TEST(TextSearch, LongLinesAndManyLinesAreSearchedWhole) {
  std::string text(200000, 'a');
  text += "needle";
  TextSearch re("ne+dle$", kSearchRegExp | kSearchPosix);
  EXPECT_EQ(re.Find(text, 0, static_cast<long>(text.size())).start, 200000);
  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "line of text\n";
  lines += "last";
  EXPECT_EQ(re.Find(lines, 0, static_cast<long>(lines.size())).start, -1);
  TextSearch last("^last", kSearchRegExp | kSearchPosix);
  EXPECT_EQ(last.Find(lines, 0, static_cast<long>(lines.size())).start, 1300000);
  EXPECT_EQ(last.Find(lines, static_cast<long>(lines.size()), 0).start, 1300000);
}

// A block of lines gives, for each line, the match Find gives on that
// line alone: patterns that could run over a line end (a class holding
// the line feed, a $ before it) stay within one line.
TEST(TextSearch, ABlockOfLinesMatchesAsEachLineAlone) {
  const std::string block = "alpha beta\n\nGamma  delta\nbeta\t \nlinreg(robust) y\nend beta\n";
  struct Case {
    const char* pattern;
    int flags;
  };
  const Case cases[] = {{"beta", 0},
                        {"BETA", 0},
                        {"BETA", kSearchMatchCase},
                        {"a[[:space:]]*$", kSearchRegExp},
                        {"a[[:space:]]+d", kSearchRegExp},
                        {"^$", kSearchRegExp},
                        {"\\(lin\\)reg(", kSearchRegExp},
                        {"[^x]*beta", kSearchRegExp},
                        {"beta[[:space:]]*linreg", kSearchRegExp},
                        {"t$", kSearchRegExp | kSearchMatchCase}};
  for (const Case& c : cases) {
    const TextSearch search(c.pattern, c.flags);
    std::vector<long> expected, found;
    for (std::size_t start = 0; start < block.size();) {
      const std::size_t end = block.find('\n', start);
      const std::string line = block.substr(start, end - start);
      const TextMatch m = search.Find(line, 0, static_cast<long>(line.size()));
      if (m.Found()) expected.push_back(static_cast<long>(start) + m.start);
      start = end + 1;
    }
    for (long from = 0; from < static_cast<long>(block.size());) {
      const long at = search.FindInLineBlock(block, from);
      if (at < 0) break;
      found.push_back(at);
      from = static_cast<long>(block.find('\n', static_cast<std::size_t>(at))) + 1;
    }
    EXPECT_EQ(found, expected) << c.pattern;
  }
}

}  // namespace
