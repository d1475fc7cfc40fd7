/*
 * Maps and compares the case of UTF-8 text by decoding it one character at a time and passing each
 * code point through the C library's wide-character functions. The two copying functions encode
 * the mapped characters again. Comparison and search work on vectors of case keys instead, so
 * neither depends on how many bytes a character takes. Bytes that do not decode advance the scan
 * by one and are kept.
 */
#include "core/text/utf8_case.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cstddef>

#include "core/text/text_encodings.h"

namespace {

// The C library's simple case mappings of the whole of Unicode, from the
// UTF-8 C locale glibc always has; without it only ASCII letters change.
locale_t Utf8CaseLocale() {
  // Made once, on the first call, and kept for the life of the process; a null result is kept too.
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return locale;
}

char32_t UpperOf(char32_t c) {
  if (const locale_t l = Utf8CaseLocale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l));
  return c >= U'a' && c <= U'z' ? c - 32 : c;
}

char32_t LowerOf(char32_t c) {
  if (const locale_t l = Utf8CaseLocale()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
  return c >= U'A' && c <= U'Z' ? c + 32 : c;
}

// Past the last code point, so that no character's key equals a byte's.
constexpr char32_t kMalformedByteKey = 0x110000;

template <typename Map>
std::string MapCase(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, i, c);
    if (length == 0) {
      out += text[i++];
      continue;
    }
    AppendUtf8(out, map(c));
    i += length;
  }
  return out;
}

}  // namespace

std::string Utf8UpperCopy(std::string_view text) { return MapCase(text, UpperOf); }

std::string Utf8LowerCopy(std::string_view text) { return MapCase(text, LowerOf); }

std::vector<char32_t> Utf8CaseKeys(std::string_view text, std::vector<std::size_t>* offsets) {
  std::vector<char32_t> keys;
  keys.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (offsets) offsets->push_back(i);
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, i, c);
    if (length == 0) {
      // Without the unsigned cast a byte such as 0xFF could be negative and its key would fall
      // among the code points; with it the key is 0x1100FF.
      keys.push_back(kMalformedByteKey + static_cast<unsigned char>(text[i++]));
      continue;
    }
    // Upper-casing alone would leave the Kelvin sign U+212A as it is; its lower case is k, whose
    // upper case is K.
    keys.push_back(UpperOf(LowerOf(UpperOf(c))));
    i += length;
  }
  return keys;
}

int CompareUtf8NoCase(std::string_view a, std::string_view b) {
  const std::vector<char32_t> x = Utf8CaseKeys(a), y = Utf8CaseKeys(b);
  const auto [p, q] = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
  // A text that runs out first sorts first, so "ab" against "ABC" gives -1.
  if (p == x.end()) return q == y.end() ? 0 : -1;
  if (q == y.end()) return 1;
  return *p < *q ? -1 : 1;
}

int FindUtf8NoCase(std::string_view text, std::string_view part) {
  if (part.empty()) return 1;
  std::vector<std::size_t> offsets;
  const std::vector<char32_t> x = Utf8CaseKeys(text, &offsets), y = Utf8CaseKeys(part);
  const auto at = std::search(x.begin(), x.end(), y.begin(), y.end());
  // Searching "Zürich" for "R" matches key 2, whose byte offset is 3 because ü takes two bytes, so
  // the result is 4.
  return at == x.end() ? 0 : static_cast<int>(offsets[static_cast<std::size_t>(at - x.begin())]) + 1;
}
