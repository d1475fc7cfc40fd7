// Cutting UTF-8 text without splitting a character, and making any bytes
// valid UTF-8 (bytes of no UTF-8 character read as Windows-1252).
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_encodings.h"

namespace {

TEST(TextEncodings, ACutFallsBeforeTheCharacterThatWouldNotFit) {
  struct Case {
    std::string text;
    std::size_t most;
    std::size_t kept;
    const char* what;
  };
  const std::string han = "\xE4\xB8\xAD";          // U+4E2D, 3 bytes
  const std::string emoji = "\xF0\x9F\x98\x80";    // U+1F600, 4 bytes
  const Case cases[] = {
      {"abcdef", 4, 4, "ASCII"},
      {"abc", 10, 3, "shorter than the limit"},
      {"a" + han + han, 3, 1, "inside the first of two"},
      {"a" + han + han, 4, 4, "right after a character"},
      {"a" + han + han, 6, 4, "one byte short of the second"},
      {emoji + emoji, 7, 4, "inside a four-byte character"},
      {"ab\xC3\xA9", 3, 2, "inside a two-byte character"},
      {"ab\xA9\xA9\xA9\xA9x", 4, 4, "stray continuation bytes are no character: cut where asked"},
      {"ab\xE4\xB8", 3, 3, "a character already broken: cut where asked"},
      {han, 0, 0, "nothing kept"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8CutLength(c.text, c.most), c.kept) << c.what;
}

TEST(TextEncodings, BytesOfNoUtf8CharacterAreReadAsWindows1252) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC", "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"},  // valid: kept
      {"caf\xE9", "caf\xC3\xA9"},                                                      // Latin-1 e-acute
      {"\x80 5", "\xE2\x82\xAC 5"},                                                    // the euro of the code page
      {"ab\xE4\xB8", "ab\xC3\xA4\xC2\xB8"},                                            // a cut-off character
      {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},                                            // an overlong NUL
  };
  for (const Case& c : cases) EXPECT_EQ(ValidUtf8(c.bytes), c.utf8);
}

}  // namespace
