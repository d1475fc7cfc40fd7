#pragma once
// What the editor's line commands make of the lines they work on, worked
// out on bytes before the window puts the result back. The copy of a
// range holds whole lines: LF ends a line, CR is dropped, and a last line
// without LF stays without one. An empty copy is one empty line. No line
// is cut, however long.
#include <string>
#include <string_view>
#include <vector>

// A star in front of every line (an empty line becomes a single star).
std::string CommentedOutText(std::string_view lines);
// The first character of every line when it is a star; a star after
// blanks stays.
std::string UncommentedText(std::string_view lines);
// indenting blanks in front of every line, empty lines included.
std::string IndentedText(std::string_view lines, int indenting);
// One indentation step off the start of every line: blanks while fewer
// than indenting have gone; a tab uses up the whole step and takes any
// tabs after it along.
std::string UnindentedText(std::string_view lines, int indenting);
// The comment lines reflowed into one paragraph: every line starts with
// the first line's indentation (its blanks and tabs before the star), a
// star and a blank; the text after that fills up to commentLength less the
// indentation and breaks at blanks. A word wider than that stands on a
// line of its own.
std::string ReflowedComments(std::string_view lines, int commentLength);
// The line with A to Z lowered and its trailing blanks dropped.
std::string LowerCasedLine(std::string_view line);

// One line Prettify re-indents: remove characters at lineStart, then put
// blanks there.
struct PrettifyEdit {
  long lineStart = 0;
  long remove = 0;
  long blanks = 0;
};
// The blocks of the selection [from, to) of text (DO or DOFOR lines open
// one, END lines close the last open one, END( closes nothing, any case):
// the lines inside a closed block move one step of indenting further in
// per enclosing block, their leading blanks, tabs and semicolons replaced.
// Last line first, so that applying them in order keeps the positions of
// the lines still to change.
std::vector<PrettifyEdit> PrettifyEdits(std::string_view text, long from, long to, int indenting);
