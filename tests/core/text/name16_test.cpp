// 16-character names: validation, storing, comparing and building.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/text/name16.h"

namespace {

// These tests drive fixed 16-byte name fields, which are blank-padded and need no terminator, so
// this helper reads a field by its length to make the padding visible to a comparison. Most tests
// walk a table of cases. They cover checks that upper-case the caller's buffer in place,
// conversions into and out of a field, comparison and pattern matching, and names built by
// appending text or a number.
std::string Raw(const Name16& name) { return std::string(name.text, kNameLength); }

TEST(Name16, ValidateNameChecksAndUpperCases) {
  struct Case {
    const char* text;
    int valid;
    const char* after;  // the text once checked
  };
  const Case cases[] = {
      {"%nobs", 1, "%NOBS"},
      {"x_1$", 1, "X_1$"},
      {"Abc  ", 1, "ABC  "},  // trailing blanks may follow
      {"1x", 0, "1x"},        // a digit first
      {"a-b", 0, "A-b"},      // upper-cased as far as it went
      {"ab cd", 0, "AB cd"},  // an inner blank
      {"", 0, ""},
      {"_a", 0, "_a"},
  };
  for (const Case& c : cases) {
    // Each case gets its own writable copy, because the check changes the text it is given and a
    // literal must not be written to.
    std::string text = c.text;
    EXPECT_EQ(ValidateName(text.data()), c.valid) << c.text;
    EXPECT_EQ(text, c.after) << c.text;
  }
  EXPECT_EQ(ValidateName(nullptr), 0);
}

TEST(Name16, IdentifierTexts) {
  struct Case {
    const char* text;
    int ok;
    const char* after;
  };
  const Case cases[] = {
      {"gdp  ", 1, "GDP  "}, {"%x_1$", 1, "%X_1$"}, {"two words", 0, nullptr},
      {"9lives", 0, nullptr}, {"", 0, nullptr},
  };
  for (const Case& c : cases) {
    // Rejected texts carry a null after, since only the result is checked for them and not what is
    // left in the buffer.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s", c.text);
    EXPECT_EQ(CheckIdentifierText(buffer), c.ok) << c.text;
    if (c.after) {
      EXPECT_STREQ(buffer, c.after);
    }
  }
}

TEST(Name16, StoringPadsCutsAndConverts) {
  Name16 name;
  NameFromString(name, "abc");
  EXPECT_EQ(Raw(name), "ABC             ");
  NameFromString(name, "abcdefghijklmnopqrst");
  EXPECT_EQ(Raw(name), "ABCDEFGHIJKLMNOP");
  NameFromString(name, nullptr);
  EXPECT_EQ(Raw(name), std::string(16, ' '));
  PadName(name, "MiXed");
  EXPECT_EQ(Raw(name), "MiXed           ");
  NameFromNumber(name, -42);
  EXPECT_EQ(Raw(name), "-42             ");

  // One byte more than the field, for the terminator a full 16-character name needs in its string
  // form.
  char text[kNameLength + 1];
  NameToString(text, name);
  EXPECT_STREQ(text, "-42");
  Name16 full;
  // Seventeen letters are cut to 16, which leaves no blank or NUL in the field: the conversion has
  // to stop by count.
  PadName(full, "ABCDEFGHIJKLMNOPQ");
  NameToString(text, full);
  EXPECT_STREQ(text, "ABCDEFGHIJKLMNOP");

  Name16 withNul;
  PadName(withNul, "AB  ");
  withNul.text[5] = '\0';
  char buffer[kNameLength + 1];
  // The fill shows any byte the copy leaves unwritten. The field holds AB and three blanks before
  // the NUL at index 5, so 5 characters are kept and the other 12 of the 17 bytes must be NUL.
  std::memset(buffer, 'x', sizeof buffer);
  CopyNameZ(buffer, withNul);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("AB   ") + std::string(12, '\0'));
}

TEST(Name16, ComparisonsEndAtBlankOrNul) {
  struct Case {
    const char* a;
    const char* b;
    int equal;
  };
  const Case cases[] = {
      {"ABC", "abc             ", 1},
      {"AB", "ab  ", 1},
      {"AB", "ABC", 0},
      {"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopZ", 1},  // only 16 characters count
      {"", "   ", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
    // Swapping the arguments must not change the answer, also where one text is a prefix of the
    // other.
    EXPECT_EQ(NamesEqual(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
}

TEST(Name16, NameMatchesPatterns) {
  struct Case {
    const char* name;
    const char* pattern;
    int matches;
  };
  // A star may stand for no characters, but ? takes exactly one: A?D accepts ABD and rejects both
  // AD and ABDE.
  const Case cases[] = {
      {"ALPHA", "A*", 1}, {"A", "A*", 1},     {"BETA", "A*", 0},   {"ABD", "A?D", 1},
      {"abd", "A?D", 1},  {"ABDE", "A?D", 0}, {"AD", "A?D", 0},    {"XYZ   ", "xyz", 1},
      {"X", "*", 1},      {"ABC", "ABC ", 1}, {"ABC", "AB", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NameMatches(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(Name16, CompareName16IsByteOrderWithCase) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"ABC", "ABC", 0}, {"ABC", "ABD", -1}, {"abc", "ABC", 1},
      {"AB", "ABC", -1}, {"ABCDEFGHIJKLMNOPX", "ABCDEFGHIJKLMNOPY", 0},
  };
  for (const Case& c : cases) {
    const int r = CompareName16(c.a, c.b);
    // The result is reduced to its sign, so the table fixes only the order: abc follows ABC
    // because 'a' is 97 and 'A' is 65.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
  EXPECT_EQ(CompareName16("ABD", "ABC"), 1);
}

TEST(Name16, AppendingAndNumberedNames) {
  Name16 name;
  PadName(name, "ab");
  AppendToName(name, "cd", 1);
  EXPECT_EQ(Raw(name), "ABCD            ");
  PadName(name, "ab");
  AppendToName(name, "cd", 0);
  EXPECT_EQ(std::string(name.text), "abcd");  // terminated, case kept
  // Fourteen letters leave two places, so 12 is stored and the 3 is dropped.
  PadName(name, "ABCDEFGHIJKLMN");
  AppendToName(name, "123", 1);
  EXPECT_EQ(Raw(name), "ABCDEFGHIJKLMN12");

  struct Case {
    const char* prefix;
    int n;
    const char* expected;
  };
  // The same limit holds for numbers: a 14-letter prefix keeps only the first two digits of 12345.
  const Case cases[] = {{"X", 12, "X12"}, {"res", 7, "RES7"}, {"LONGPREFIXNAME", 12345, "LONGPREFIXNAME12"}};
  for (const Case& c : cases) {
    char text[kNameLength + 1];
    MakeNumberedName(text, c.prefix, c.n);
    EXPECT_STREQ(text, c.expected);
  }
}

}  // namespace
