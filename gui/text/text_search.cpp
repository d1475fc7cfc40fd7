/*
 * Searches bytes for a plain text or a regular expression. The constructor compiles an expression
 * once; after that a null compiled_ in a valid search means plain text, and Find picks its path by
 * it. FindPattern walks the lines given by LineHolding and hands each to MatchInLine, so no match
 * can cross a line end. FindInLineBlock instead lets one engine call run over many lines and falls
 * back on MatchInLine where that call's answer crosses a line end. Replacement reads the groups a
 * match recorded, so it needs the text that was searched.
 */
#include "gui/text/text_search.h"

#include <locale.h>
#include <regex.h>

#include <algorithm>
#include <cstring>

#include "gui/text/text_lines.h"

namespace {

// Regular expressions compile and run in the C locale, byte by byte,
// whatever locale the program runs in.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

class InCLocale {
 public:
  // uselocale changes the locale of the calling thread alone and returns the one before, which the
  // destructor puts back on every way out of the scope.
  InCLocale() : previous_(uselocale(CLocale())) {}
  ~InCLocale() { uselocale(previous_); }
  InCLocale(const InCLocale&) = delete;
  InCLocale& operator=(const InCLocale&) = delete;

 private:
  locale_t previous_;
};

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The pattern must fit: at + pattern.size() may not pass the end of text, since the folding loop
// indexes without a check. The callers' loop bounds see to that.
bool EqualAt(std::string_view text, std::size_t at, std::string_view pattern, bool matchCase) {
  if (matchCase) return text.compare(at, pattern.size(), pattern) == 0;
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (Fold(text[at + i]) != Fold(pattern[i])) return false;
  return true;
}

// The extended syntax for a pattern written with \( \) groups: escaped and
// bare parentheses swap their meaning outside bracket expressions.
std::string GroupsFromBackslashed(std::string_view pattern) {
  std::string out;
  std::size_t i = 0;
  // For example \(a\)(b) comes out as (a)\(b\).
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '[') {
      // A bracket expression goes over as it stands: a ] right after [ or
      // [^ is a member, and [: :] [. .] [= =] hold their own brackets.
      std::size_t j = i + 1;
      if (j < pattern.size() && pattern[j] == '^') ++j;
      if (j < pattern.size() && pattern[j] == ']') ++j;
      while (j < pattern.size() && pattern[j] != ']') {
        if (pattern[j] == '[' && j + 1 < pattern.size() &&
            (pattern[j + 1] == ':' || pattern[j + 1] == '.' || pattern[j + 1] == '=')) {
          const char kind = pattern[j + 1];
          const std::size_t close = pattern.find(std::string{kind, ']'}, j + 2);
          // A class that is never closed takes j to the end, so the rest is copied unchanged and
          // regcomp judges it.
          j = close == std::string_view::npos ? pattern.size() : close + 2;
        } else {
          ++j;
        }
      }
      const std::size_t end = std::min(j + 1, pattern.size());
      out.append(pattern.substr(i, end - i));
      i = end;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      // An escape is taken as a pair, so the bracket in \[ opens no bracket expression, and in \\(
      // the parenthesis counts as bare.
      const char next = pattern[i + 1];
      if (next == '(' || next == ')') {
        out += next;
      } else {
        out += c;
        out += next;
      }
      i += 2;
    } else {
      if (c == '(' || c == ')') out += '\\';
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace

struct TextSearch::Compiled {
  regex_t regex;
  // The same pattern with line feeds ending lines, for blocks of lines.
  regex_t lines;
  // Whether lines holds a compiled expression, and so may be run and freed.
  bool hasLines = false;
};

TextSearch::TextSearch(std::string_view pattern, int flags) : pattern_(pattern), flags_(flags) {
  // Both cases leave error_ empty, so the search counts as valid; Find itself turns an empty
  // pattern away.
  if (!(flags_ & kSearchRegExp) || pattern_.empty()) return;
  const std::string source = (flags_ & kSearchPosix) ? pattern_ : GroupsFromBackslashed(pattern_);
  auto compiled = std::make_unique<Compiled>();
  int cflags = REG_EXTENDED;
  if (!(flags_ & kSearchMatchCase)) cflags |= REG_ICASE;
  InCLocale c;
  const int status = regcomp(&compiled->regex, source.c_str(), cflags);
  if (status != 0) {
    char reason[256];
    regerror(status, &compiled->regex, reason, sizeof reason);
    error_ = reason;
    // compiled_ stays null here, so the destructor frees nothing for an expression that did not
    // compile.
    return;
  }
  // REG_NEWLINE lets ^ and $ match at line feeds inside a block and keeps the dot from taking one.
  // Should this second compile fail, the search stays valid and FindInLineBlock goes line by line.
  compiled->hasLines = regcomp(&compiled->lines, source.c_str(), cflags | REG_NEWLINE) == 0;
  compiled_ = std::move(compiled);
}

TextSearch::~TextSearch() {
  if (!compiled_) return;
  // regfree has to come before the unique_ptr deletes the struct, which knows nothing of the
  // memory regcomp allocated.
  regfree(&compiled_->regex);
  if (compiled_->hasLines) regfree(&compiled_->lines);
}

TextMatch TextSearch::Find(std::string_view text, long from, long to) const {
  const long length = static_cast<long>(text.size());
  from = std::clamp(from, 0L, length);
  to = std::clamp(to, 0L, length);
  if (pattern_.empty() || !Valid()) return {};
  return compiled_ ? FindPattern(text, from, to) : FindPlain(text, from, to);
}

TextMatch TextSearch::FindPlain(std::string_view text, long from, long to) const {
  const bool matchCase = flags_ & kSearchMatchCase;
  const long n = static_cast<long>(pattern_.size());
  TextMatch m;
  if (from <= to) {
    // The whole match must lie in the range: with n = 2 and the range 0 to 4, the places tried are
    // 0, 1 and 2. Backwards the same places are tried from 2 down.
    for (long at = from; at + n <= to; ++at)
      if (EqualAt(text, at, pattern_, matchCase)) {
        m.start = at;
        break;
      }
  } else {
    for (long at = from - n; at >= to; --at)
      if (EqualAt(text, at, pattern_, matchCase)) {
        m.start = at;
        break;
      }
  }
  if (m.Found()) {
    m.length = n;
    m.groups[0] = {m.start, n};
  }
  return m;
}

TextMatch TextSearch::MatchInLine(std::string_view text, long lineStart, long lineEnd, long from, long to) const {
  regmatch_t found[10];
  // With REG_STARTEND the range goes in through found[0]. The string begins at lineStart and from
  // is only an offset into it, so ^ stays tied to the line's start when the search begins further
  // in.
  found[0].rm_so = from - lineStart;
  found[0].rm_eo = to - lineStart;
  int eflags = REG_STARTEND;
  // A range that stops inside the line does not end it, so $ must not match there.
  if (to < lineEnd) eflags |= REG_NOTEOL;
  TextMatch m;
  {
    InCLocale c;
    if (regexec(&compiled_->regex, text.data() + lineStart, 10, found, eflags) != 0) return m;
  }
  m.start = lineStart + found[0].rm_so;
  m.length = found[0].rm_eo - found[0].rm_so;
  for (int g = 0; g < 10; ++g) {
    if (found[g].rm_so < 0) m.groups[g] = {-1, 0};
    else m.groups[g] = {lineStart + found[g].rm_so, found[g].rm_eo - found[g].rm_so};
  }
  return m;
}

TextMatch TextSearch::FindPattern(std::string_view text, long from, long to) const {
  const long length = static_cast<long>(text.size());
  if (from <= to) {
    for (TextLineBounds l = LineHolding(text, from);; l = LineHolding(text, l.next)) {
      const long start = std::max(from, l.start), end = std::min(to, l.contentEnd);
      // The range can begin within a line end, leaving nothing to search: in "ab\r\n" with from =
      // 3, start is 3 and end is 2.
      if (start <= end) {
        TextMatch m = MatchInLine(text, l.start, l.contentEnd, start, end);
        if (m.Found()) return m;
      }
      // next may equal the length: after "ab\n" it is 3, and the empty last line is still
      // searched, so ^$ can match there.
      if (l.next > to || l.next > length) return {};
    }
  }
  // Backwards: the match starting last, line by line up to the range's start.
  for (TextLineBounds l = LineHolding(text, from);; l = LineHolding(text, l.start - 1)) {
    const long start = std::max(to, l.start), end = std::min(from, l.contentEnd);
    TextMatch last;
    for (long at = start; at <= end;) {
      TextMatch m = MatchInLine(text, l.start, l.contentEnd, at, end);
      if (!m.Found()) break;
      last = m;
      // Going on one byte after the match's start, not after its end, finds overlapping matches
      // too: aa in "aaa" is found at 0, then at 1, and 1 is returned.
      at = m.start + 1;
    }
    if (last.Found()) return last;
    if (l.start <= to || l.start == 0) return {};
  }
}

long TextSearch::FindInLineBlock(std::string_view block, long from) const {
  const long length = static_cast<long>(block.size());
  if (pattern_.empty() || !Valid() || from < 0 || from > length) return -1;
  if (!compiled_) return FindPlainInBlock(block, from);
  while (from < length) {
    const char* lineFeed = static_cast<const char*>(std::memchr(block.data() + from, '\n', length - from));
    long lineEnd = lineFeed ? lineFeed - block.data() : length;
    regmatch_t found[1];
    found[0].rm_so = from;
    found[0].rm_eo = length;
    if (compiled_->hasLines) {
      InCLocale c;
      // One call covers all the remaining lines, so a failure here settles the whole block.
      if (regexec(&compiled_->lines, block.data(), 1, found, REG_STARTEND) != 0) return -1;
    }
    if (compiled_->hasLines) {
      // A bracket expression such as [[:space:]] may take a line feed: a
      // match running over one is looked for again within its first line.
      const long start = found[0].rm_so;
      // The end of a block ending in a line feed starts no line.
      if (start == length) return -1;
      const char* startLineFeed =
          static_cast<const char*>(std::memchr(block.data() + start, '\n', length - start));
      lineEnd = startLineFeed ? startLineFeed - block.data() : length;
      if (found[0].rm_eo <= lineEnd) return start;
      const char* before = static_cast<const char*>(memrchr(block.data(), '\n', start));
      // Takes up the line holding the match's start from its beginning. With [[:space:]]+c in "a
      // \ncd\n" the match runs from 1 to 4 over the line feed at 2; MatchInLine then finds nothing
      // in 0 to 2, and the search goes on at 3.
      from = before ? before - block.data() + 1 : 0;
    }
    const TextMatch m = MatchInLine(block, from, lineEnd, from, lineEnd);
    if (m.Found()) return m.start;
    from = lineEnd + 1;
  }
  return -1;
}

long TextSearch::FindPlainInBlock(std::string_view block, long from) const {
  const std::size_t n = pattern_.size();
  // The block's lines hold no CR, and a match may not take a line feed, so such a pattern cannot
  // occur within a line.
  if (pattern_.find_first_of("\r\n") != std::string::npos) return -1;
  if (flags_ & kSearchMatchCase) {
    const void* at = memmem(block.data() + from, block.size() - from, pattern_.data(), n);
    return at ? static_cast<const char*>(at) - block.data() : -1;
  }
  // Without regard to case: each place holding the first letter in either
  // case is compared whole.
  const char lower = Fold(pattern_[0]);
  const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 'a' + 'A') : lower;
  for (std::size_t at = from; at + n <= block.size(); ++at) {
    const char c = block[at];
    if ((c == lower || c == upper) && EqualAt(block, at, pattern_, false)) return static_cast<long>(at);
  }
  return -1;
}

std::string TextSearch::Replacement(std::string_view text, const TextMatch& match,
                                    std::string_view replacement) const {
  if (!compiled_) return std::string(replacement);
  std::string out;
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    const char c = replacement[i];
    // A backslash at the very end has nothing to escape and is copied.
    if (c != '\\' || i + 1 == replacement.size()) {
      out += c;
      continue;
    }
    const char next = replacement[++i];
    if (next >= '0' && next <= '9') {
      const auto& g = match.groups[next - '0'];
      // A group that took no part in the match has start -1 and adds nothing.
      if (g[0] >= 0) out.append(text.substr(g[0], g[1]));
    } else if (next == 'n') {
      out += '\n';
    } else if (next == 'r') {
      out += '\r';
    } else if (next == 't') {
      out += '\t';
    } else if (next == '\\') {
      out += '\\';
    } else {
      // An unknown escape keeps its backslash: \q stays \q.
      out += c;
      out += next;
    }
  }
  return out;
}
