#pragma once
// Searching the bytes of a text window for a plain text or a regular
// expression, with or without regard to case (A to Z only: positions and
// matching go by bytes, whatever the text's encoding).
//
// A regular expression is POSIX extended syntax and matches within one
// line: ^ and $ are the line's start and end (before its CR LF or LF) and
// no match runs over a line end. Without kSearchPosix groups are written
// \( \) and parentheses stand for themselves; with it, the other way
// round. \< \> \b \w \s and their kin work in both.
#include <array>
#include <memory>
#include <string>
#include <string_view>

// The flags of a search, as the last search keeps them.
inline constexpr int kSearchMatchCase = 0x4;
inline constexpr int kSearchRegExp = 0x00200000;
inline constexpr int kSearchPosix = 0x00400000;

struct TextMatch {
  long start = -1;  // -1: none
  long length = 0;
  // A regular expression's groups 0 to 9 (start, length); start -1 unset.
  std::array<std::array<long, 2>, 10> groups{};
  bool Found() const { return start >= 0; }
};

class TextSearch {
 public:
  // An empty pattern finds nothing.
  TextSearch(std::string_view pattern, int flags);
  ~TextSearch();
  TextSearch(const TextSearch&) = delete;
  TextSearch& operator=(const TextSearch&) = delete;

  // False when the regular expression does not compile; Error says why.
  bool Valid() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // from <= to: the first match lying in [from, to] of text (a match of
  // no characters may sit at to). from > to: the last match lying in
  // [to, from].
  TextMatch Find(std::string_view text, long from, long to) const;
  // What replaces the match: the replacement as it stands, or for a
  // regular expression with \0 to \9 the match and its groups, \\ a
  // backslash, \n \r \t those characters.
  std::string Replacement(std::string_view text, const TextMatch& match, std::string_view replacement) const;
  // Over a block of lines that each end in a line feed (no carriage
  // returns), from the start of one of them: the start of the first match
  // lying within one line, where Find over that line alone finds it; -1
  // when none. Far fewer engine calls than Find line by line.
  long FindInLineBlock(std::string_view block, long from) const;

 private:
  struct Compiled;
  TextMatch FindPlain(std::string_view text, long from, long to) const;
  TextMatch FindPattern(std::string_view text, long from, long to) const;
  // The first match at or after from, ending by to, within the line
  // [lineStart, lineEnd) of text.
  TextMatch MatchInLine(std::string_view text, long lineStart, long lineEnd, long from, long to) const;
  long FindPlainInBlock(std::string_view block, long from) const;

  std::string pattern_;
  int flags_;
  std::string error_;
  std::unique_ptr<Compiled> compiled_;
};
