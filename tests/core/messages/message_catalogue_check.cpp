/*
 * Compares calls that raise numbered messages with the texts of the message file, working on
 * source text alone. FindRaiseSites blanks comments, splits each call's arguments and judges each
 * as text, number or unknown. ReadCatalogue turns the message file into a map from number to text
 * and reports malformed lines. CheckSite then looks up a site's number and holds its arguments
 * against what NeedsOf reads from the text's conversions. Problems are returned as strings and
 * nothing is kept between calls.
 */
#include "tests/core/messages/message_catalogue_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <regex>

namespace msgcheck {
namespace {

const char* const kRaisers[] = {"RaiseError", "ReportWarning", "RaiseInputError", "ReportInputMessage"};

// The source with comments blanked (newlines kept for line numbers) and
// string and character literals left intact.
std::string WithoutComments(const std::string& s) {
  std::string out = s;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Literals are skipped before comment marks are looked for, so a // inside a string is not
    // blanked. A backslash skips the next character, so an escaped quote does not end the literal.
    if (s[i] == '"' || s[i] == '\'') {
      const char quote = s[i];
      for (++i; i < s.size() && s[i] != quote; ++i)
        if (s[i] == '\\') ++i;
    } else if (s.compare(i, 2, "//") == 0) {
      for (; i < s.size() && s[i] != '\n'; ++i) out[i] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      const std::size_t end = s.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? s.size() : end + 2;
      for (; i < stop; ++i)
        if (s[i] != '\n') out[i] = ' ';
      // The loop stops just past the comment; stepping back lets the outer increment resume there
      // instead of missing a character.
      --i;
    }
  }
  return out;
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Splits the text between a call's parentheses at its top-level commas;
// false when the call is not closed.
bool SplitArguments(const std::string& s, std::size_t open, std::vector<std::string>& args) {
  // Counts brackets opened inside the call, so only commas at depth 0 separate: (7, f(a, b),
  // "x,y") gives the three arguments 7, f(a, b) and "x,y".
  int depth = 0;
  std::string current;
  for (std::size_t i = open + 1; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      const std::size_t start = i;
      for (++i; i < s.size() && s[i] != c; ++i)
        if (s[i] == '\\') ++i;
      // The literal is copied whole with its quotes, so commas and brackets in it do not count and
      // KindOfArgument can recognise it by its first character.
      current += s.substr(start, i - start + 1);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) {
        // The last argument has no comma after it and is added here, even when empty.
        args.push_back(Trim(current));
        return true;
      }
      --depth;
    }
    if (c == ',' && depth == 0) {
      args.push_back(Trim(current));
      current.clear();
    } else {
      current += c;
    }
  }
  return false;
}

bool IsIdentifier(const std::string& a) {
  if (a.empty() || std::isdigit(static_cast<unsigned char>(a[0]))) return false;
  return std::all_of(a.begin(), a.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Whether a plain name is declared in the source as a text or a number.
int KindOfDeclared(const std::string& name, const std::string& source) {
  // The name goes into the patterns unescaped, so it must be a plain identifier; KindOfArgument
  // makes sure of that.
  const std::regex text("(char\\s*\\*?|std::string&?|std::string_view|char\\s+)\\s*&?\\s*" + name + "\\s*(\\[|=|;|,|\\)|\\{)");
  const std::regex number("\\b(int|long|short|unsigned|double|float|std::int32_t|std::int64_t|std::size_t)\\s+" +
                          name + "\\s*(=|;|,|\\)|\\{)");
  // One of several arrays in a declaration: char a[17], b[17];
  const std::regex array("\\bchar\\s+[^;(){}]*\\b" + name + "\\s*\\[");
  const bool isText = std::regex_search(source, text) || std::regex_search(source, array);
  const bool isNumber = std::regex_search(source, number);
  // Neither pattern found, or both, as when two functions declare the same name differently,
  // leaves the kind unknown.
  if (isText == isNumber) return -1;
  return isText ? 1 : 0;
}

int KindOfArgument(const std::string& a, const std::string& source) {
  if (!a.empty() && a.front() == '"') return 1;
  if (a.size() > 8 && a.compare(a.size() - 8, 8, ".c_str()") == 0) return 1;
  char* end = nullptr;
  std::strtod(a.c_str(), &end);
  // The number must use up the whole argument: 12 is a number, while 12 + n stays unknown.
  if (!a.empty() && end == a.c_str() + a.size()) return 0;
  if (IsIdentifier(a)) return KindOfDeclared(a, source);
  return -1;
}

// What the conversions of a text take: for each argument whether it must
// be a text; `open` when a nested format (%Y) makes the count unknown and
// `complexParts` counts %Z conversions, which take one complex or two
// real arguments.
struct Needs {
  std::vector<bool> text;
  int complexParts = 0;
  bool open = false;
  std::string problem;
};

// Reads each conversion in the order flag, zero, width, precision, size letter, conversion letter,
// adding one entry per argument taken. For example %*.*lf needs three numbers, %5s one text and %%
// nothing.
Needs NeedsOf(const std::string& format) {
  Needs needs;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i < format.size() && format[i] == '%') continue;
    if (i < format.size() && std::strchr("+-^", format[i])) ++i;
    if (i < format.size() && format[i] == '0') ++i;
    if (i < format.size() && format[i] == '*') {
      // A star takes its number from the arguments ahead of the value itself, so its entry must
      // come first for positions to match.
      needs.text.push_back(false);
      ++i;
    }
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (i < format.size() && format[i] == '*') {
        needs.text.push_back(false);
        ++i;
      }
      while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
    }
    char size = 0;
    if (i < format.size() && std::strchr("FNhlLZ", format[i])) size = format[i++];
    if (i >= format.size()) {
      needs.problem = "a conversion is cut off at the end";
      return needs;
    }
    const char conversion = format[i];
    if (conversion == 'r' || conversion == 'R') {
      // Skipped so that a fill character of % is not read as the start of a new conversion.
      ++i;  // the fill character
    } else if (conversion == 't' || conversion == 'T') {
    } else if (conversion == 'Y') {
      needs.text.push_back(true);
      needs.open = true;
    } else if (size == 'Z') {
      needs.text.push_back(false);
      ++needs.complexParts;
    } else if (conversion == 's') {
      needs.text.push_back(true);
    } else if (std::strchr("diouxXcp", conversion)) {
      needs.text.push_back(false);
    } else if (std::strchr("feEgG", conversion)) {
      // The entry is still added and the scan goes on, so later conversions keep their positions;
      // an unknown letter ends the scan instead.
      if (size != 'l' && size != 'L') needs.problem = std::string("%") + conversion + " of a double needs the size letter l";
      needs.text.push_back(false);
    } else {
      needs.problem = std::string("unknown conversion %") + conversion;
      return needs;
    }
  }
  return needs;
}

}  // namespace

std::vector<RaiseSite> FindRaiseSites(const std::string& source, const std::string& file) {
  const std::string s = WithoutComments(source);
  std::vector<RaiseSite> sites;
  for (const char* raiser : kRaisers) {
    const std::size_t length = std::strlen(raiser);
    for (std::size_t at = s.find(raiser); at != std::string::npos; at = s.find(raiser, at + length)) {
      // A letter, digit or underscore in front means this is only the tail of a longer name.
      if (at > 0 && (std::isalnum(static_cast<unsigned char>(s[at - 1])) || s[at - 1] == '_')) continue;
      std::size_t open = at + length;
      while (open < s.size() && std::isspace(static_cast<unsigned char>(s[open]))) ++open;
      if (open >= s.size() || s[open] != '(') continue;
      std::vector<std::string> args;
      if (!SplitArguments(s, open, args) || args.empty()) continue;
      char* end = nullptr;
      const long number = std::strtol(args[0].c_str(), &end, 10);
      // This also drops declarations of the raisers, whose first argument is a parameter and not a
      // number.
      if (args[0].empty() || *end != '\0') continue;  // not a literal number
      RaiseSite site;
      // Blanking keeps length and newlines, so counting newlines before the match gives the line
      // in the original source.
      site.where = file + ":" + std::to_string(1 + std::count(s.begin(), s.begin() + static_cast<long>(at), '\n'));
      site.number = static_cast<int>(number);
      site.arguments.assign(args.begin() + 1, args.end());
      if (site.arguments.size() == 1 && site.arguments[0].empty()) site.arguments.clear();
      for (const std::string& a : site.arguments) site.textual.push_back(KindOfArgument(a, s));
      sites.push_back(site);
    }
  }
  return sites;
}

std::map<int, std::string> ReadCatalogue(const std::string& text, std::vector<std::string>& problems) {
  std::map<int, std::string> catalogue;
  // Starting from 0 makes any number below 1 count as out of order.
  int previous = 0;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    char* after = nullptr;
    const long number = std::strtol(line.c_str(), &after, 10);
    // A line looks like 12.12 Text: reading stops at the full stop, and what follows must again
    // begin with 12 and a space. An empty line has no number and is reported too.
    if (after == line.c_str() || *after != '.' || after[1] == '\0') {
      problems.push_back(where + "not a number, a full stop and a text: " + line);
      continue;
    }
    const std::string message = after + 1;
    if (message.rfind(std::to_string(number) + " ", 0) != 0)
      problems.push_back(where + "the text does not start with its own number " + std::to_string(number));
    if (number <= previous) problems.push_back(where + "numbers out of order or repeated at " + std::to_string(number));
    // Updated even after an order problem, so in 10, 30, 20, 25 only 20 is reported.
    previous = static_cast<int>(number);
    const Needs needs = NeedsOf(message);
    if (!needs.problem.empty()) problems.push_back(where + needs.problem);
    // Texts with problems are entered too, and a repeated number replaces the earlier text.
    catalogue[static_cast<int>(number)] = message;
  }
  return catalogue;
}

std::vector<std::string> CheckSite(const RaiseSite& site, const std::map<int, std::string>& catalogue) {
  std::vector<std::string> problems;
  const std::string where = site.where + ": message " + std::to_string(site.number) + ": ";
  const auto found = catalogue.find(site.number);
  if (found == catalogue.end()) {
    problems.push_back(where + "no text in the message file");
    return problems;
  }
  const Needs needs = NeedsOf(found->second);
  if (!needs.problem.empty()) {
    problems.push_back(where + needs.problem);
    return problems;
  }
  const std::size_t given = site.arguments.size();
  const std::size_t fewest = needs.text.size();
  // Each %Z may take one argument more, so a text with one %lf and one %Zf accepts two or three.
  const std::size_t most = fewest + static_cast<std::size_t>(needs.complexParts);
  if (!needs.open && (given < fewest || given > most)) {
    problems.push_back(where + "the text takes " + std::to_string(fewest) + " arguments, the call passes " +
                       std::to_string(given));
    return problems;
  }
  if (needs.complexParts > 0) return problems;  // positions shift with two-part complexes
  // Both bounds are needed, as an open format lets the call pass more or fewer arguments than the
  // text lists.
  for (std::size_t i = 0; i < given && i < needs.text.size(); ++i) {
    const int kind = site.textual[i];
    // Only a definite mismatch is reported; an argument of unknown kind fits either conversion.
    if (needs.text[i] && kind == 0)
      problems.push_back(where + "argument " + std::to_string(i + 1) + " is a number for %s");
    if (!needs.text[i] && kind == 1)
      problems.push_back(where + "argument " + std::to_string(i + 1) + " is a text for a numeric conversion");
  }
  return problems;
}

}  // namespace msgcheck
