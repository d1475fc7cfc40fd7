#include "core/text/utf8_case.h"

#include <locale.h>
#include <wctype.h>

#include <cstddef>

#include "core/text/text_encodings.h"

namespace {

// The C library's simple case mappings of the whole of Unicode, from the
// UTF-8 C locale glibc always has; without it only ASCII letters change.
locale_t Utf8CaseLocale() {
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

// The next character's upper case, or the malformed byte's value; -1 at
// the end.
long NextFolded(std::string_view text, std::size_t& i) {
  if (i >= text.size()) return -1;
  char32_t c = 0;
  const std::size_t length = DecodeUtf8(text, i, c);
  if (length == 0) return static_cast<unsigned char>(text[i++]);
  i += length;
  return static_cast<long>(UpperOf(c));
}

}  // namespace

std::string Utf8UpperCopy(std::string_view text) { return MapCase(text, UpperOf); }

std::string Utf8LowerCopy(std::string_view text) { return MapCase(text, LowerOf); }

int CompareUtf8NoCase(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    const long x = NextFolded(a, i), y = NextFolded(b, j);
    if (x != y) return x < y ? -1 : 1;
    if (x < 0) return 0;
  }
}
