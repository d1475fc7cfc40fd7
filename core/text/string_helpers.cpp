/*
 * Copies, compares, trims, searches and rewrites C strings, with View turning a null pointer into
 * empty text. Many functions work on that view byte by byte and return a new string, while
 * StripQuotes and AppendAfterTrim change their argument in place. Trimming, escaping and substring
 * cutting consult the UTF-8 decoder where a byte could belong to a longer character. Case folding
 * handles one byte at a time.
 */
#include "core/text/string_helpers.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "core/text/text_encodings.h"

namespace {

constexpr std::size_t kAppendLimit = 255;

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF.
char StringHelpersUpper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string_view View(const char* s) { return s ? std::string_view(s) : std::string_view(); }

std::string_view Prefix(const char* src, std::size_t n) {
  std::string_view v = View(src);
  return n == 0 || n >= v.size() ? v : v.substr(0, n);
}

// The bytes C2 A0: the no-break space in UTF-8.
bool StartsWithNoBreakSpace(std::string_view v) {
  return v.size() >= 2 && v[0] == '\xC2' && v[1] == '\xA0';
}

// A blank byte 0xA0 or 0xFE (of an 8-bit text) is no blank where it ends
// a UTF-8 character (U+00E0 is C3 A0); the UTF-8 no-break space is one.
std::string_view WithoutTrailingBlanks(std::string_view v) {
  while (!v.empty() && IsBlankChar(v.back())) {
    if (v.back() == ' ' || v.back() == '\t') {
      v.remove_suffix(1);
      continue;
    }
    // The cut just before the last byte tells whether that byte stands alone (start is size - 1)
    // or closes a longer character. "x" followed by C2 A0 has size 3 and start 1, so both bytes
    // go; with C3 A0 the loop stops.
    const std::size_t start = Utf8CutLength(v, v.size() - 1);
    if (start == v.size() - 1) v.remove_suffix(1);
    else if (start == v.size() - 2 && StartsWithNoBreakSpace(v.substr(start))) v.remove_suffix(2);
    else break;
  }
  return v;
}

bool IsQuote(char c) { return c == '"' || c == '\'' || c == '^'; }

}  // namespace

bool IsBlankChar(char c) {
  return c == '\t' || c == ' ' || c == '\xA0' || c == '\xFE';
}

std::size_t StringLength(const char* s) { return View(s).size(); }

void CopyAtMost(char* dst, std::size_t n, const char* src) {
  const std::string_view v = Prefix(src, n);
  // Prefix takes n = 0 as the whole string, which would overrun dst, so zero is handled here.
  const std::size_t k = n == 0 ? 0 : v.size();
  if (k > 0) std::memcpy(dst, v.data(), k);
  dst[k] = '\0';
}

void CopyBytes(void* dst, const void* src, std::size_t n) {
  // memmove allows overlapping blocks; the guard keeps null pointers away from it when n is 0.
  if (n > 0) std::memmove(dst, src, n);
}

// Bytes compare as unsigned, so those from 0x80 up sort after ASCII; a string that is a prefix of
// the other sorts first.
int CompareStrings(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const auto* q = reinterpret_cast<const unsigned char*>(b ? b : "");
  while (*p && *p == *q) ++p, ++q;
  return *p - *q;
}

// Folding to upper case also fixes the order: '_' (95) sorts after 'B' (66), where lower case
// would put it before 'b' (98).
int CompareNoCase(const char* a, const char* b) {
  const char* p = a ? a : "";
  const char* q = b ? b : "";
  while (*p && StringHelpersUpper(*p) == StringHelpersUpper(*q)) ++p, ++q;
  return static_cast<unsigned char>(StringHelpersUpper(*p)) - static_cast<unsigned char>(StringHelpersUpper(*q));
}

std::uint32_t HashNoCase(const char* s) {
  // FNV-1a over the upper-cased bytes.
  std::uint32_t h = 2166136261u;
  for (const char* p = s ? s : ""; *p; ++p) {
    h ^= static_cast<unsigned char>(StringHelpersUpper(*p));
    h *= 16777619u;
  }
  return h;
}

std::string UpperCaseCopy(const char* src) {
  std::string s(View(src));
  for (char& c : s) c = StringHelpersUpper(c);
  return s;
}

std::string LowerCaseCopy(const char* src) {
  std::string s(View(src));
  for (char& c : s) c = Lower(c);
  return s;
}

int IsBlankString(const char* s) {
  for (const char c : View(s))
    if (c != ' ') return 0;
  return 1;
}

std::string TrimBoth(const char* src, std::size_t n) {
  std::string_view v = WithoutTrailingBlanks(Prefix(src, n));
  // No decoding is needed at the front: a valid UTF-8 character never starts with A0 or FE.
  while (!v.empty() && (IsBlankChar(v.front()) || StartsWithNoBreakSpace(v)))
    v.remove_prefix(StartsWithNoBreakSpace(v) ? 2 : 1);
  return std::string(v);
}

std::string TrimRight(const char* src, std::size_t n) {
  return std::string(WithoutTrailingBlanks(Prefix(src, n)));
}

void StripQuotes(char* s) {
  if (!s) return;
  const char* p = s;
  if (IsQuote(*p)) ++p;
  while (IsBlankChar(*p)) ++p;
  std::size_t n = std::strlen(p);
  while (n > 0 && (p[n - 1] == ' ' || IsQuote(p[n - 1]))) --n;
  std::memmove(s, p, n);
  s[n] = '\0';
}

const char* FindSubstring(const char* s, const char* part, bool ignoreCase) {
  if (!s) return nullptr;
  const std::string_view w = View(part);
  for (const char* p = s;; ++p) {
    std::size_t i = 0;
    while (i < w.size() && p[i] != '\0' && (ignoreCase ? StringHelpersUpper(p[i]) == StringHelpersUpper(w[i]) : p[i] == w[i])) ++i;
    // Tested before the end of s, so an empty part matches at once, even in an empty s.
    if (i == w.size()) return p;
    if (*p == '\0') return nullptr;
  }
}

std::string ReplaceSubstrings(const char* src, const char* part, const char* replacement) {
  const std::size_t partLength = StringLength(part);
  std::string out;
  const char* p = src ? src : "";
  // An empty part would match without advancing p, and the loop would never end. Inserted
  // replacements are not searched again, since p only walks through src.
  while (partLength > 0) {
    const char* hit = FindSubstring(p, part, true);
    if (!hit) break;
    out.append(p, hit);
    out += View(replacement);
    p = hit + partLength;
  }
  out += p;
  return out;
}

std::string ReplaceChars(const char* src, const CharReplacement* table) {
  std::string out;
  for (const char c : View(src)) {
    // The first matching entry wins; a null string in it deletes the character, and a null table
    // changes nothing.
    const CharReplacement* r = table;
    while (r && r->character != '\0' && r->character != c) ++r;
    if (r && r->character != '\0') out += View(r->with);
    else out += c;
  }
  return out;
}

std::string EscapeChars(const char* src, const char* set, std::string_view escape) {
  // Whole characters: one of several bytes is escaped when the set holds
  // it whole, and is never split by an escape.
  const auto characterAt = [](std::string_view text, std::size_t i) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, i, c);
    // A byte that does not decode counts as a character of its own, so both loops below keep
    // advancing.
    return text.substr(i, length == 0 ? 1 : length);
  };
  const std::string_view text = View(src), escaped = View(set);
  std::vector<std::string_view> members;
  for (std::size_t i = 0; i < escaped.size(); i += members.back().size()) members.push_back(characterAt(escaped, i));
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::string_view c = characterAt(text, i);
    for (const std::string_view member : members)
      if (member == c) {
        out += escape;
        break;
      }
    out += c;
    i += c.size();
  }
  return out;
}

std::string RepeatString(const char* src, int n, std::size_t limit) {
  const std::string_view piece = View(src);
  std::string out;
  for (int i = 0; i < n && !piece.empty() && out.size() < limit; ++i) out += piece;
  if (out.size() > limit) out.resize(limit);
  return out;
}

std::string SubstringCopy(const char* src, int start, int length) {
  const std::string_view v = View(src);
  const long size = static_cast<long>(v.size());
  long from = start;
  if (from < 0) from += size;
  if (from < 0) from = 0;
  if (from >= size) return {};
  long count = length;
  if (count < 0 || count > size - from) count = size - from;
  // Only the characters that lie whole within the bytes asked for: a start
  // inside a UTF-8 character moves past it, an end inside one before it.
  std::size_t first = static_cast<std::size_t>(from);
  // In 61 C3 A9 62, start 2 falls inside C3 A9: inside is 1 and first becomes 1 + 2 = 3. An end at
  // 2 would be drawn back to 1.
  const std::size_t inside = Utf8CutLength(v, first);
  if (inside != first) {
    char32_t cp = 0;
    first = inside + DecodeUtf8(v, inside, cp);
  }
  const std::size_t last = Utf8CutLength(v, static_cast<std::size_t>(from + count));
  // last can fall before first when the range lies within a single character.
  return last > first ? std::string(v.substr(first, last - first)) : std::string();
}

void AppendAfterTrim(std::string& s, const char* tail) {
  // Noted before trimming, and only for a space: "a" with a trailing tab plus "b" gives "ab", but
  // "a" with two trailing spaces plus "b" gives "a b".
  const bool endedInSpace = !s.empty() && s.back() == ' ';
  s.resize(WithoutTrailingBlanks(s).size());
  if (endedInSpace) s += ' ';
  s += View(tail);
  if (s.size() > kAppendLimit) s.resize(kAppendLimit);
}

int BreakIntoLines(const char* src, std::string& dst, int step) {
  dst.clear();
  int lines = 1;
  const std::string_view v = View(src);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size() && v[i + 1] == '\\') {
      dst += '\n';
      ++lines;
      ++i;
    } else {
      dst += v[i];
    }
  }
  // Explicit breaks in the source switch automatic breaking off.
  if (lines > 1) return lines;
  const long size = static_cast<long>(dst.size());
  // With step 10, a 25-character text is broken near 20 and then near 10, a 15-character one only
  // near 10. A space already turned into a newline cannot be used twice.
  for (const long position : {2L * step, static_cast<long>(step)}) {
    if (step <= 0 || size <= position) continue;
    // Nearest space, looking after the position before looking before it.
    for (long distance = 0; position + distance < size || position - distance >= 0; ++distance) {
      const long after = position + distance;
      const long before = position - distance;
      if (after < size && dst[static_cast<std::size_t>(after)] == ' ') {
        dst[static_cast<std::size_t>(after)] = '\n';
        ++lines;
        break;
      }
      if (before >= 0 && dst[static_cast<std::size_t>(before)] == ' ') {
        dst[static_cast<std::size_t>(before)] = '\n';
        ++lines;
        break;
      }
    }
  }
  return lines;
}
