/*
 * Compiles the pattern into a list of items closed by an End item, then walks that list and the
 * text together. Both sides pass through Utf8CaseKeys, so a literal is a plain comparison of keys
 * and one item consumes one character, not one byte. MatchFrom recurses only at a Run, once for
 * each position tried.
 */
#include "core/text/wildcard.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "core/text/utf8_case.h"

namespace {

constexpr std::size_t kMaxPattern = 255;

enum class Item : unsigned char { Literal, Digit, Any, Run, End };

struct PatternItem {
  Item kind;
  char32_t key;
};

// Longest run first: the rest of the pattern is tried at the farthest
// position, then at each nearer one.
bool MatchFrom(const PatternItem* item, const std::vector<char32_t>& text, std::size_t pos) {
  const std::size_t end = text.size();
  for (;; ++item, ++pos) {
    if (item->kind == Item::Run) {
      // Runs from end, where nothing is left for the rest, down to pos, where the run is empty.
      for (std::size_t p = end + 1; p-- > pos;)
        if (MatchFrom(item + 1, text, p)) return true;
      return false;
    }
    // Must follow the Run test, so that a closing * still matches when no text is left.
    if (pos == end) return item->kind == Item::End;
    const char32_t c = text[pos];
    switch (item->kind) {
      // Pattern "AB" thus matches "ab cd" but not "abc".
      case Item::End: return c == U' ';
      case Item::Literal:
        if (c != item->key) return false;
        break;
      case Item::Digit:
        if (c < U'0' || c > U'9') return false;
        break;
      default: break;
    }
  }
}

}  // namespace

int MatchWildcard(const char* pattern, const char* text, int length) {
  if (!pattern || !text) return 0;
  if (std::strlen(pattern) > kMaxPattern) return 0;
  std::vector<PatternItem> items;
  for (const char32_t key : Utf8CaseKeys(pattern)) {
    switch (key) {
      case U'?': items.push_back({Item::Any, 0}); break;
      case U'#': items.push_back({Item::Digit, 0}); break;
      case U'*': items.push_back({Item::Run, 0}); break;
      default: items.push_back({Item::Literal, key}); break;
    }
  }
  items.push_back({Item::End, 0});
  std::string_view characters(text);
  if (length >= 1 && static_cast<std::size_t>(length) < characters.size()) {
    // A character cut by the limit is left out whole.
    std::size_t end = static_cast<std::size_t>(length);
    while (end > 0 && (static_cast<unsigned char>(characters[end]) & 0xC0) == 0x80) --end;
    // For "Zü" and length 2, byte 2 continues ü, so end drops to 1 and only Z remains.
    characters = characters.substr(0, end);
  }
  return MatchFrom(items.data(), Utf8CaseKeys(characters), 0) ? 1 : 0;
}
