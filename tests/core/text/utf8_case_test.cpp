// Case of UTF-8 text by whole characters, beyond ASCII, and escapes put
// before whole characters.
#include <gtest/gtest.h>

#include <string>

#include "core/text/string_helpers.h"
#include "core/text/utf8_case.h"

namespace {

TEST(Utf8Case, EveryLetterWithACaseChangesAndOtherBytesStay) {
  struct Case {
    const char* text;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"Zürich", "ZÜRICH", "zürich"},
      {"àéîõü ÀÉÎÕÜ", "ÀÉÎÕÜ ÀÉÎÕÜ", "àéîõü àéîõü"},
      // Greek and Cyrillic; the final sigma has the capital of sigma.
      {"αβγς ΑΒΓ", "ΑΒΓΣ ΑΒΓ", "αβγς αβγ"},
      {"жя ДЖ", "ЖЯ ДЖ", "жя дж"},
      // ß has no single capital: it stays.
      {"straße", "STRAßE", "straße"},
      {"a1_b2 €", "A1_B2 €", "a1_b2 €"},
      // A byte of no well-formed character passes through untouched.
      {"a\xFF" "b\xC3", "A\xFF" "B\xC3", "a\xFF" "b\xC3"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf8UpperCopy(c.text), c.upper);
    EXPECT_EQ(Utf8LowerCopy(c.text), c.lower);
  }
}

TEST(Utf8Case, ComparisonWithoutCaseFoldsWholeCharacters) {
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"été", "ÉTÉ", 0}, {"zürich", "ZÜRICH", 0}, {"a", "B", -1}, {"B", "a", 1},
      // Upper case of ASCII first, as the names compare: _ (95) after A.
      {"_", "a", 1},      {"Ä", "b", 1},        {"ab", "AB", 0}, {"ab", "abc", -1},
      {"абв", "АБВ", 0},  {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    EXPECT_EQ(sign(CompareUtf8NoCase(c.a, c.b)), c.sign);
  }
}

TEST(Utf8Case, EscapesGoBeforeWholeCharacters) {
  EXPECT_EQ(EscapeChars("a€b€", "€", "/"), "a/€b/€");
  // A byte the set holds as part of a character matches no other one.
  EXPECT_EQ(EscapeChars("a€b", "\xE2", "/"), "a€b");
  EXPECT_EQ(EscapeChars("a_b€", "_€", "\\"), "a\\_b\\€");
  EXPECT_EQ(EscapeChars("a_b", "_", "€"), "a€_b");
  EXPECT_EQ(EscapeChars(nullptr, "_", "/"), "");
}

}  // namespace
