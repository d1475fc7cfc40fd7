// String helpers: copying, comparing, trimming, searching and rewriting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/text/string_helpers.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(StringHelpers, LengthsCopiesAndComparisons) {
  EXPECT_EQ(StringLength(nullptr), 0u);
  EXPECT_EQ(StringLength("abc"), 3u);
  char dst[8];
  CopyAtMost(dst, 3, "abcdef");
  EXPECT_STREQ(dst, "abc");
  CopyAtMost(dst, 6, "ab");
  EXPECT_STREQ(dst, "ab");
  CopyAtMost(dst, 4, nullptr);
  EXPECT_STREQ(dst, "");
  char bytes[4] = {'w', 'x', 'y', 'z'};
  CopyBytes(bytes + 1, bytes, 3);  // overlapping copies are safe
  EXPECT_EQ(std::string(bytes, 4), "wwxy");

  struct Case {
    const char* a;
    const char* b;
    int withCase;
    int noCase;
  };
  const Case cases[] = {
      {"abc", "abc", 0, 0}, {"abc", "ABC", 1, 0}, {"abc", "abd", -1, -1},
      {"ab", "abc", -1, -1}, {nullptr, "", 0, 0}, {"b", "A", 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareStrings(c.a, c.b)), c.withCase);
    EXPECT_EQ(Sign(CompareNoCase(c.a, c.b)), c.noCase);
    // Texts equal without regard to case must hash alike.
    if (c.noCase == 0) {
      EXPECT_EQ(HashNoCase(c.a), HashNoCase(c.b));
    }
  }
  EXPECT_EQ(CompareStrings("abd", "abc"), 1);
  EXPECT_EQ(UpperCaseCopy("MiXed 1"), "MIXED 1");
  EXPECT_EQ(LowerCaseCopy("MiXed 1"), "mixed 1");
}

TEST(StringHelpers, BlanksAndTrimming) {
  struct Blank {
    const char* s;
    int blank;
  };
  for (const Blank& c : {Blank{nullptr, 1}, Blank{"", 1}, Blank{"   ", 1}, Blank{" \t ", 0}, Blank{" a ", 0}})
    EXPECT_EQ(IsBlankString(c.s), c.blank) << (c.s ? c.s : "(none)");

  struct Case {
    const char* src;
    std::size_t n;
    const char* both;
    const char* right;
  };
  const Case cases[] = {
      {"  ab c \t", 0, "ab c", "  ab c"},
      {"\xA0x\xFE", 0, "x", "\xA0x"},
      {"  abcdef  ", 5, "abc", "  abc"},
      {"   ", 0, "", ""},
      {nullptr, 0, "", ""},
      // In UTF-8 a byte 0xA0 may end a letter: voil\xC3\xA0 keeps its a-grave;
      // the no-break space C2 A0 is trimmed as the byte A0 is.
      {" voil\xC3\xA0 ", 0, "voil\xC3\xA0", " voil\xC3\xA0"},
      {"\xC2\xA0x\xC2\xA0\xC2\xA0", 0, "x", "\xC2\xA0x"},
      {"\xE4\xB8\xA0 \xFE", 0, "\xE4\xB8\xA0", "\xE4\xB8\xA0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimBoth(c.src, c.n), c.both);
    EXPECT_EQ(TrimRight(c.src, c.n), c.right);
  }
}

TEST(StringHelpers, StripQuotesInPlace) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"\"  hello world\"  ", "hello world"}, {"'abc'", "abc"},  {"^x^", "x"},
      {"plain", "plain"},                     {"\"\"", ""},      {"a \"b\"", "a \"b"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    StripQuotes(s.data());
    EXPECT_STREQ(s.c_str(), c.out) << c.in;
  }
}

TEST(StringHelpers, SearchingAndReplacing) {
  const char* s = "Hello World";
  EXPECT_EQ(FindSubstring(s, "World", false), s + 6);
  EXPECT_EQ(FindSubstring(s, "world", false), nullptr);
  EXPECT_EQ(FindSubstring(s, "WORLD", true), s + 6);
  EXPECT_EQ(FindSubstring(s, "", false), s);
  EXPECT_EQ(FindSubstring(s, "Worlds", true), nullptr);
  EXPECT_EQ(FindSubstring(nullptr, "a", true), nullptr);

  struct Case {
    const char* src;
    const char* part;
    const char* with;
    const char* expected;
  };
  const Case cases[] = {
      {"a.b.c", ".", "::", "a::b::c"}, {"Log LOG log", "log", "ln", "ln ln ln"},
      {"aaa", "aa", "b", "ba"},        {"abc", "", "x", "abc"},
      {"abc", "b", nullptr, "ac"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceSubstrings(c.src, c.part, c.with), c.expected) << c.src;

  const CharReplacement table[] = {{'&', "&amp;"}, {'<', "&lt;"}, {0, nullptr}};
  EXPECT_EQ(ReplaceChars("a<b & c", table), "a&lt;b &amp; c");
  EXPECT_EQ(EscapeChars("a_b%c", "_%", "\\"), "a\\_b\\%c");
  EXPECT_EQ(RepeatString("ab", 3), "ababab");
  EXPECT_EQ(RepeatString("ab", 0), "");
}

TEST(StringHelpers, SubstringCopy) {
  struct Case {
    int start;
    int length;
    const char* expected;
  };
  const Case cases[] = {
      {0, 3, "ABC"}, {-2, 5, "EF"}, {10, 2, ""}, {6, 1, ""}, {2, -1, "CDEF"},
      {4, 9, "EF"},  {-9, 2, "AB"}, {1, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SubstringCopy("ABCDEF", c.start, c.length), c.expected) << c.start << "," << c.length;
}

TEST(StringHelpers, SubstringCopyNeverSplitsAUtf8Character) {
  // e-acute (2 bytes), euro (3), a smiley (4), then a byte that is no part
  // of a UTF-8 character (kept as it stands).
  const std::string text = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xE9";
  struct Case {
    int start;
    int length;
    const char* expected;
  };
  const Case cases[] = {
      {0, 3, "\xC3\xA9"},                   // the euro does not fit whole
      {0, 5, "\xC3\xA9\xE2\x82\xAC"},         // it does
      {1, 4, "\xE2\x82\xAC"},               // a start inside e-acute moves past it
      {6, 4, "\xE9"},                       // inside the smiley: only the byte after it
      {-3, 3, "\xE9"},                      // the last two bytes ask for part of the smiley
      {-5, -1, "\xF0\x9F\x98\x80\xE9"},
      {2, 1, ""},                           // one byte of the euro: nothing
      {9, 1, "\xE9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SubstringCopy(text.c_str(), c.start, c.length), c.expected) << c.start << "," << c.length;
}

TEST(StringHelpers, AppendAfterTrim) {
  struct Case {
    const char* s;
    const char* tail;
    const char* expected;
  };
  const Case cases[] = {
      {"abc\t\t", "X", "abcX"},
      {"abc   ", "X", "abc X"},
      {"", "X", "X"},
  };
  for (const Case& c : cases) {
    std::string s = c.s;
    AppendAfterTrim(s, c.tail);
    EXPECT_EQ(s, c.expected);
  }
  std::string s(250, 'a');
  AppendAfterTrim(s, "0123456789");
  EXPECT_EQ(s, std::string(250, 'a') + "01234");
}

TEST(StringHelpers, BreakIntoLines) {
  std::string out;
  EXPECT_EQ(BreakIntoLines("First part\\\\second part with blanks", out, 5), 2);
  EXPECT_EQ(out, "First part\nsecond part with blanks");
  EXPECT_EQ(BreakIntoLines("a\\\\b\\\\c", out, 1), 3);
  EXPECT_EQ(out, "a\nb\nc");
  EXPECT_EQ(BreakIntoLines("short", out, 20), 1);
  EXPECT_EQ(out, "short");

  // 50 characters, blanks at 17, 22, 38 and 43: broken near 40 then 20,
  // looking after each position before looking before it.
  std::string caption(50, 'x');
  for (const int at : {17, 22, 38, 43}) caption[at] = ' ';
  EXPECT_EQ(BreakIntoLines(caption.c_str(), out, 20), 3);
  std::string expected = caption;
  expected[38] = '\n';  // distance 2 before 40 (42 is no blank)
  expected[22] = '\n';  // distance 2 after 20 comes before 18
  EXPECT_EQ(out, expected);

  // 30 characters: only the break near 20 applies.
  std::string shorter(30, 'y');
  shorter[21] = ' ';
  shorter[19] = ' ';
  EXPECT_EQ(BreakIntoLines(shorter.c_str(), out, 20), 2);
  EXPECT_EQ(out.find('\n'), 21u);
}

}  // namespace
