#include "gui/text/line_transforms.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <set>
#include <utility>

#include "gui/text/text_lines.h"

namespace {

struct CopiedLine {
  std::string text;
  bool ended = false;  // had its LF
};

// The copy split into lines, CR dropped; an empty copy is one empty line.
std::vector<CopiedLine> SplitCopy(std::string_view copy) {
  std::vector<CopiedLine> lines(1);
  for (char c : copy) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.back().ended = true;
      lines.emplace_back();
      continue;
    }
    lines.back().text += c;
  }
  if (lines.size() > 1 && lines.back().text.empty()) lines.pop_back();
  return lines;
}

// Each line through change, its line end kept.
template <class Change>
std::string EachLine(std::string_view copy, Change change) {
  std::string out;
  out.reserve(copy.size() + copy.size() / 8 + 8);
  for (const CopiedLine& line : SplitCopy(copy)) {
    change(line.text, out);
    if (line.ended) out += '\n';
  }
  return out;
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Only blanks and tabs end a line as trailing blanks here: bytes such as
// 0xA0 may be the tail of a UTF-8 character.
std::string_view WithoutTrailingBlanks(std::string_view s) {
  while (!s.empty() && IsBlankOrTab(s.back())) s.remove_suffix(1);
  return s;
}

char LowerAtoZ(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsNoCase(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (LowerAtoZ(s[i]) != LowerAtoZ(word[i])) return false;
  return true;
}

}  // namespace

std::string CommentedOutText(std::string_view lines) {
  return EachLine(lines, [](const std::string& line, std::string& out) {
    out += '*';
    out += line;
  });
}

std::string UncommentedText(std::string_view lines) {
  return EachLine(lines, [](const std::string& line, std::string& out) {
    out.append(line, !line.empty() && line[0] == '*' ? 1 : 0);
  });
}

std::string IndentedText(std::string_view lines, int indenting) {
  const std::string step(static_cast<std::size_t>(std::max(indenting, 0)), ' ');
  return EachLine(lines, [&](const std::string& line, std::string& out) {
    out += step;
    out += line;
  });
}

std::string UnindentedText(std::string_view lines, int indenting) {
  return EachLine(lines, [&](const std::string& line, std::string& out) {
    std::size_t i = 0;
    int removed = 0;
    while (i < line.size()) {
      if (line[i] == '\t') {
        removed = indenting;  // a tab is a whole step
      } else if (line[i] == ' ' && removed < indenting) {
        ++removed;
      } else {
        break;
      }
      ++i;
    }
    out.append(line, i);
  });
}

std::string ReflowedComments(std::string_view lines, int commentLength) {
  const std::vector<CopiedLine> input = SplitCopy(lines);
  // The paragraph as one text: each line from its first character after
  // the leading blanks, tabs and stars, joined by one blank, tabs as blanks.
  std::string paragraph;
  int indentation = 0;
  for (std::size_t n = 0; n < input.size(); ++n) {
    const std::string& line = input[n].text;
    std::size_t i = 0;
    while (i < line.size() && (IsBlankOrTab(line[i]) || line[i] == '*')) ++i;
    if (n == 0) {
      const std::size_t star = line.find('*');
      if (star < i) indentation = static_cast<int>(star);
    }
    if (!paragraph.empty()) paragraph += ' ';
    for (; i < line.size(); ++i) paragraph += line[i] == '\t' ? ' ' : line[i];
  }
  const bool endsWithLineEnd = input.back().ended;
  const std::string prefix = std::string(static_cast<std::size_t>(indentation), ' ') + "* ";
  const std::size_t width = static_cast<std::size_t>(std::max(commentLength - indentation, 0));

  std::string out;
  std::string_view rest = paragraph;
  while (rest.size() > width) {
    // The last blank that keeps the part within the width; without one the
    // word running past the width ends the part.
    std::size_t cut = width == 0 ? std::string_view::npos : rest.rfind(' ', width);
    if (cut == 0 || cut == std::string_view::npos) cut = rest.find(' ', 1);
    if (cut == std::string_view::npos) break;
    out += prefix;
    out += rest.substr(0, cut);
    out += '\n';
    rest.remove_prefix(cut + 1);
  }
  if (!rest.empty()) {
    out += prefix;
    out += rest;
    if (endsWithLineEnd) out += '\n';
  }
  return out;
}

std::string LowerCasedLine(std::string_view line) {
  std::string out(WithoutTrailingBlanks(line));
  for (char& c : out) c = LowerAtoZ(c);
  return out;
}

namespace {

struct PrettifyBlock {
  long start = 0;  // the line after the opening line
  long end = 0;    // before the closing line's start; 0 while open
  long depth = 0;  // its number while open, its nesting level once closed
};

bool IsRegexSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The line's text from its first character that is no space.
std::string_view Unindented(std::string_view text, const TextLineBounds& l, long* at) {
  long i = l.start;
  while (i < l.contentEnd && IsRegexSpace(text[i])) ++i;
  *at = i;
  return text.substr(i, l.contentEnd - i);
}

// Where the opening or closing word of a block line ends, or -1: the line
// starts (after blanks) with "DO " or "DOFOR", or with "END" not followed
// by "(" (a line end after END counts as closing).
long OpeningEnd(std::string_view text, const TextLineBounds& l) {
  long at = 0;
  const std::string_view word = Unindented(text, l, &at);
  if (StartsNoCase(word, "DO ")) return at + 3;
  if (StartsNoCase(word, "DOFOR")) return at + 5;
  return -1;
}

long ClosingEnd(std::string_view text, const TextLineBounds& l) {
  long at = 0;
  const std::string_view word = Unindented(text, l, &at);
  if (!StartsNoCase(word, "END")) return -1;
  if (word.size() == 3) return at + 3;
  return word[3] == '(' ? -1 : at + 4;
}

}  // namespace

std::vector<PrettifyEdit> PrettifyEdits(std::string_view text, long from, long to, int indenting) {
  std::vector<PrettifyEdit> edits;
  const long length = static_cast<long>(text.size());
  from = std::clamp(from, 0L, length);
  to = std::clamp(to, 0L, length);
  if (from >= to) return edits;

  // The lines whose start lies in the selection, first to last.
  std::vector<TextLineBounds> lines;
  TextLineBounds l = LineHolding(text, from);
  if (l.start < from) l = LineHolding(text, l.next);
  while (l.start <= to && l.start <= length) {
    lines.push_back(l);
    if (l.next > length) break;
    l = LineHolding(text, l.next);
  }

  std::vector<PrettifyBlock> blocks;
  for (const TextLineBounds& line : lines) {
    const long end = OpeningEnd(text, line);
    if (end >= 0 && end <= to) blocks.push_back({line.next, 0, static_cast<long>(blocks.size())});
  }
  for (const TextLineBounds& line : lines) {
    const long end = ClosingEnd(text, line);
    if (end < 0 || end > to) continue;
    long open = -1, openBefore = 0;
    for (long b = 0; b < static_cast<long>(blocks.size()) && blocks[b].start <= end; ++b)
      if (blocks[b].end == 0) open = b;
    if (open < 0) continue;
    for (long b = 0; b < open; ++b) openBefore += blocks[b].end == 0;
    blocks[open].end = line.start - 1;
    blocks[open].depth = openBefore;
  }

  // Each line's level: the deepest closed block around it. A sweep down
  // the lines keeps the blocks that hold the current line.
  std::vector<long> levels(lines.size(), 0);
  std::multiset<long> holding;  // depth + 1 of each block holding the line
  std::priority_queue<std::pair<long, long>, std::vector<std::pair<long, long>>, std::greater<>> byEnd;
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const long f = lines[i].start;
    for (; next < blocks.size() && blocks[next].start <= f; ++next) {
      if (blocks[next].end == 0) continue;  // never closed
      holding.insert(blocks[next].depth + 1);
      byEnd.push({blocks[next].end, blocks[next].depth + 1});
    }
    while (!byEnd.empty() && byEnd.top().first < f) {
      holding.erase(holding.find(byEnd.top().second));
      byEnd.pop();
    }
    if (!holding.empty()) levels[i] = *holding.rbegin();
  }

  // Last line first, from the line holding the selection end.
  const TextLineBounds last = LineHolding(text, to);
  for (std::size_t i = lines.size(); i-- > 0;) {
    const TextLineBounds& line = lines[i];
    if (line.start > last.start || levels[i] == 0) continue;
    const std::string_view content = WithoutTrailingBlanks(text.substr(line.start, line.contentEnd - line.start));
    long lead = 0;
    while (lead < static_cast<long>(content.size()) &&
           (IsBlankOrTab(content[lead]) || content[lead] == ';' || content[lead] == '\r'))
      ++lead;
    edits.push_back({line.start, lead, levels[i] * std::max(indenting, 0)});
  }
  return edits;
}
