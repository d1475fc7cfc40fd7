#include "core/text/wildcard.h"

#include <cctype>
#include <cstring>

namespace {

constexpr std::size_t kMaxPattern = 255;

enum class Item : unsigned char { Literal, Digit, Any, Run, End };

struct PatternItem {
  Item kind;
  char character;
};

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Longest run first: the rest of the pattern is tried at the farthest
// position, then at each nearer one.
bool MatchFrom(const PatternItem* item, const char* text, std::size_t pos, std::size_t end) {
  for (;; ++item, ++pos) {
    if (item->kind == Item::Run) {
      for (std::size_t p = end + 1; p-- > pos;)
        if (MatchFrom(item + 1, text, p, end)) return true;
      return false;
    }
    if (pos == end) return item->kind == Item::End;
    const char c = text[pos];
    switch (item->kind) {
      case Item::End: return c == ' ';
      case Item::Literal:
        if (Upper(c) != Upper(item->character)) return false;
        break;
      case Item::Digit:
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        break;
      default: break;
    }
  }
}

}  // namespace

int MatchWildcard(const char* pattern, const char* text, int length) {
  if (!pattern || !text) return 0;
  const std::size_t patternLength = std::strlen(pattern);
  if (patternLength > kMaxPattern) return 0;
  PatternItem items[kMaxPattern + 1];
  std::size_t n = 0;
  for (const char* p = pattern; *p; ++p) {
    switch (*p) {
      case '?': items[n++] = {Item::Any, 0}; break;
      case '#': items[n++] = {Item::Digit, 0}; break;
      case '*': items[n++] = {Item::Run, 0}; break;
      default: items[n++] = {Item::Literal, *p}; break;
    }
  }
  items[n] = {Item::End, 0};
  std::size_t end = std::strlen(text);
  if (length >= 1 && static_cast<std::size_t>(length) < end) end = static_cast<std::size_t>(length);
  return MatchFrom(items, text, 0, end) ? 1 : 0;
}
