/*
 * Decides whether a series entry passes a layout's filters. CompileCommentFilter turns the comment
 * text into a small stack program, and FilterSeriesEntry runs the layout's compiled copy through
 * RunCommentProgram, so the program must be compiled anew when the text changes. The filters are
 * tried in turn, and the first that fails rejects the entry.
 */
#include "gui/data/series_filter.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/text/string_helpers.h"
#include "core/text/wildcard.h"

namespace {

// The frequency class of weekly calendars in the frequency table.
constexpr int kWeeklyClass = 8;

// Appends one word as an op and its text; false when it does not fit
// (with room kept for the program's end).
bool FilterAppendWord(const std::string& word, char* program, int size, int& used) {
  // Op byte, characters and NUL: "ab" needs 4 bytes, so an empty program takes it only if size is
  // at least 5.
  const int need = 1 + static_cast<int>(word.size()) + 1;
  if (used + need + 1 > size) return false;
  program[used++] = kWordContains;
  std::memcpy(program + used, word.c_str(), word.size() + 1);
  used += static_cast<int>(word.size()) + 1;
  return true;
}

int FilterEndYear(const CalendarScheme& dates, int observations) {
  // Without observations the year of entry 1 stands in for the end year.
  int index = 0;
  return dates.SplitPanelEntry(observations > 0 ? observations : 1, &index).year;
}

}  // namespace

void CompileCommentFilter(const char* text, char* program, int size) {
  enum { kNone, kPlain, kQuoted } state = kNone;
  char quote = 0;
  std::string word;
  int used = 0;
  // Once a word does not fit, room stays false and later words are dropped too, even shorter ones.
  bool room = size > 0;
  auto end = [&] {
    // An empty phrase holds no word.
    if (room && !word.empty()) room = FilterAppendWord(word, program, size, used);
    word.clear();
    state = kNone;
  };
  for (const char* p = text ? text : ""; *p; ++p) {
    const char c = *p;
    if (state == kPlain) {
      if (c == ' ') end();
      else word += c;
    } else if (state == kQuoted) {
      if (c == quote) end();
      else word += c;
    } else if (c == '"' || c == '\'') {
      state = kQuoted;
      quote = c;
    } else if (c != ' ') {
      state = kPlain;
      word += c;
    }
  }
  // Ends a last word that no blank or closing quote ended.
  end();
  if (size > 0) program[used] = kWordEnd;
}

int RunCommentProgram(const char* program, const char* comment) {
  std::vector<int> stack;
  for (const char* p = program; *p != kWordEnd;) {
    const char op = *p++;
    if (op == kWordContains) {
      stack.push_back(FindSubstring(comment, p, true) ? 1 : 0);
      // Steps over the word and its NUL, so that its characters are not read as ops.
      p += std::strlen(p) + 1;
    } else if (op == kWordNot) {
      // Operators follow their operands; one that finds too few values on the stack is ignored.
      if (!stack.empty()) stack.back() = !stack.back();
    } else if ((op == kWordAnd || op == kWordOr) && stack.size() >= 2) {
      const int b = stack.back();
      stack.pop_back();
      stack.back() = op == kWordAnd ? (stack.back() && b) : (stack.back() || b);
    }
  }
  // A comment filter that is on but holds no words therefore rejects every entry.
  if (stack.empty()) return 0;
  for (int v : stack)
    if (!v) return 0;
  return 1;
}

bool SameFrequency(const CalendarScheme& a, const CalendarScheme& b) {
  if (a.scheme == b.scheme && a.periods == b.periods) return true;
  return a.FrequencyClass() == kWeeklyClass && b.FrequencyClass() == kWeeklyClass;
}

int FilterSeriesEntry(const SeriesListLayout& layout, const SeriesListEntry& entry) {
  if (layout.nameFilterOn && !MatchWildcard(layout.namePattern, entry.name, 0)) return 0;
  if (layout.commentFilterOn &&
      !RunCommentProgram(layout.compiledWords, entry.commentCount >= 1 ? entry.comment1 : ""))
    return 0;
  if (layout.frequencyFilterOn && !SameFrequency(entry.dates, layout.frequency)) return 0;
  // Undated series pass both year filters. A dated one must start no later than the start bound
  // and end no earlier than the end bound: with a start bound of 1985, a series from 1990 is
  // rejected.
  const bool dated = entry.dates.scheme > kSchemeUndatedAlt;
  if (layout.startYearFilterOn && dated) {
    int index = 0;
    if (entry.dates.SplitPanelEntry(1, &index).year > layout.startYearBound) return 0;
  }
  if (layout.endYearFilterOn && dated && FilterEndYear(entry.dates, entry.observations) < layout.endYearBound)
    return 0;
  return 1;
}
