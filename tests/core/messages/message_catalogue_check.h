#pragma once
// Checks of the message file against the code that raises numbered
// messages: every literal number raised has a text, and each text's
// conversions take exactly the arguments the raising call passes.
#include <map>
#include <string>
#include <vector>

namespace msgcheck {

// One call RaiseError(n, ...), ReportWarning(n, ...), RaiseInputError(n, ...)
// or ReportInputMessage(n, ...) with a literal number.
struct RaiseSite {
  std::string where;  // file:line
  int number = 0;
  std::vector<std::string> arguments;  // source text of each argument after the number
  // For each argument: 1 a text, 0 a number, -1 unknown, judged from
  // literals, c_str() and declarations of plain names in the same file.
  std::vector<int> textual;
};

// The raising calls in a C++ source text (comments ignored).
std::vector<RaiseSite> FindRaiseSites(const std::string& source, const std::string& file);

// Parses a message file; malformed lines, texts not starting with their
// own number, duplicates and numbers out of order are problems.
std::map<int, std::string> ReadCatalogue(const std::string& text, std::vector<std::string>& problems);

// Problems of one site against the catalogue (empty when it fits).
std::vector<std::string> CheckSite(const RaiseSite& site, const std::map<int, std::string>& catalogue);

}  // namespace msgcheck
