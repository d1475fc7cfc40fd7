/*
 * Converts text between UTF-8, UTF-16 and Windows-1252. DecodeUtf8 and AppendUtf8 are the two
 * primitives: the first reads and checks one character, the second writes one, and the
 * whole-string functions loop over them. A DecodeUtf8 result of 0 marks a byte that starts no
 * valid character, and the callers choose their own fallback. Nothing is remembered between calls.
 */
#include "core/text/text_encodings.h"

namespace {

// 0x80-0x9F of Windows-1252; 0 where the code page has no character (those
// bytes are read as the C1 control of the same number).
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// i must lie within text. cp may hold a partial value when 0 is returned, so test the result
// first. E2 82 AC builds 2, 0x82, then 0x20AC.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  std::size_t n;
  char32_t least;
  if (b < 0x80) {
    cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    n = 2, cp = b & 0x1F, least = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, cp = b & 0x0F, least = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, cp = b & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (byte(i + k) & 0x3F);
  }
  // least rejects overlong forms: C0 80 yields 0, below 0x80. Surrogates and values past 0x10FFFF
  // are refused as well.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::size_t Utf8CutLength(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text.size();
  // The character the cut falls in starts at most three bytes before it.
  for (std::size_t back = 1; back <= 3 && back <= most; ++back) {
    // If this is no continuation byte, no character spans the cut, which stays where it is.
    if ((static_cast<unsigned char>(text[most - back + 1]) & 0xC0) != 0x80) break;
    char32_t cp = 0;
    const std::size_t n = DecodeUtf8(text, most - back, cp);
    // For 61 C3 A9 cut at 2, the character at 1 is 2 bytes long, more than back = 1, so 1 is
    // returned.
    if (n > back) return most - back;
    if (n) break;
  }
  return most;
}

// Encodes the value without checking it, so surrogates must be replaced beforehand, as Utf16ToUtf8
// does.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

char32_t Windows1252ToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0) return kHighControls[byte - 0x80];
  return byte;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char b : bytes) AppendUtf8(out, Windows1252ToCodePoint(static_cast<unsigned char>(b)));
  return out;
}

std::string ValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    char32_t cp = 0;
    const std::size_t n = c < 0x80 ? 1 : DecodeUtf8(text, i, cp);
    if (n) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      // Only this one byte is reinterpreted, then decoding resumes behind it: a lone E9 becomes C3
      // A9.
      AppendUtf8(out, Windows1252ToCodePoint(c));
      ++i;
    }
  }
  return out;
}

std::string Utf8ToWindows1252(std::string_view text, std::size_t* unheld) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const std::size_t n = DecodeUtf8(text, i, cp);
    if (n == 0) {
      // A byte that does not decode passes through unchanged: a lone E9 stays E9.
      out.push_back(text[i++]);
      continue;
    }
    i += n;
    char mapped = '?';
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      mapped = static_cast<char>(cp);
    } else {
      // The zero entries cannot match, because cp is at least 0x80 here.
      for (int k = 0; k < 32; ++k)
        if (kHighControls[k] == cp) mapped = static_cast<char>(0x80 + k);
    }
    if (mapped == '?' && unheld) ++*unheld;
    out.push_back(mapped);
  }
  return out;
}
