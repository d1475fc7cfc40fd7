/*
 * Generates the HTML reference of the built-in functions: one page for each group that holds
 * functions, and an index linking to them. ReadFunctionReturns loads the texts on what functions
 * return; WriteFunctionPages then walks the table of built-ins, sorts each form into a group and
 * writes the pages. Gaps between the texts, the groups and the table are collected as problems and
 * don't stop the writing.
 */
#include "help/generator/function_pages.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "help/generator/html_page.h"
#include "language/builtins/builtin_function_rows.h"
#include "language/builtins/builtin_table.h"
#include "language/values/type_table.h"

namespace {

// Used for both the link in the index and the file's name, so the two agree.
std::string GroupPage(const ProseEntry& group) { return "functions-" + group.key + ".html"; }

// One fitting word is enough. With the words "SIN* MATRIX", a function fits if its name starts
// with SIN or its signature contains MATRIX.
bool Matches(const ProseEntry& group, const std::string& name, const std::string& signature) {
  std::istringstream words(group.match);
  std::string word;
  bool any = false;
  while (words >> word) {
    any = true;
    // A word ending in "*" is a prefix of function names; others are
    // words of the signature.
    if (word.back() == '*') {
      // Searching backwards from position 0 can only match at the start, which makes this a prefix
      // test.
      if (name.rfind(word.substr(0, word.size() - 1), 0) == 0) return true;
    } else if (signature.find(word) != std::string::npos) {
      return true;
    }
  }
  return !any;  // a group with no words takes the rest
}

}  // namespace

// Takes lines of the form NAME: text and skips empty ones and those starting with #. A bad line
// ends the reading with a reason, and the entries read before it stay in the map.
bool ReadFunctionReturns(const std::string& path, std::map<std::string, std::string>& returns, std::string& reason) {
  std::ifstream in(path);
  if (!in) {
    reason = "cannot read " + path;
    return false;
  }
  std::string line;
  // Counted in the loop header, so skipped lines count too and the message gives the line's true
  // place in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos || colon == 0) {
      reason = path + " line " + std::to_string(number) + ": no NAME: before the text";
      return false;
    }
    // For "ABS: size" the colon is at 3, so the key is "ABS" and the text starts at 5. A name
    // given twice keeps its last text.
    returns[line.substr(0, colon)] = line.substr(colon + 2);
  }
  return true;
}

bool WriteFunctionPages(const std::string& folder, const std::vector<ProseEntry>& groups,
                        const std::map<std::string, std::string>& returns, std::vector<std::string>& problems) {
  std::map<std::string, std::string> rows;  // group -> table rows
  std::set<std::string> named;
  for (int i = 0; i < kBuiltinFunctionCount; ++i) {
    const BuiltinFunctionDef& f = kBuiltinFunctions[i];
    const std::string signature = CurrentTypeTable().TypeName(BuiltinSignature(f));
    // A name with two forms (SIN of a REAL and of a matrix) is told once.
    const bool first = named.insert(f.name).second;
    const auto text = returns.find(f.name);
    if (text == returns.end() && first) problems.push_back("function " + std::string(f.name) + " does not say what it returns");
    for (const ProseEntry& g : groups) {
      if (!Matches(g, f.name, signature)) continue;
      rows[g.key] += (first ? "<tr id=\"" + EscapeHtml(f.name) + "\">" : std::string("<tr>")) + "<td><code>" +
                     EscapeHtml(f.name) + "</code></td><td><code>" + EscapeHtml(signature) + "</code></td><td>" +
                     (text == returns.end() ? std::string() : ProseHtml(text->second)) + "</td></tr>\n";
      // The first group that fits takes the function, so the order of the groups matters: one
      // without words takes whatever reaches it and belongs last.
      break;
    }
  }
  // The check the other way round: a text whose name is not among the built-ins.
  for (const auto& [name, text] : returns)
    if (!named.count(name)) problems.push_back("what " + name + " returns is given, but no function has that name");
  std::string index = PageHead("Functions") + "<h1>Functions</h1>\n<p>Built-in functions are called in "
                      "expressions (COMPUTE, SET, IF ...) by name with their arguments in parentheses. "
                      "A name may have several forms; the argument types choose one.</p>\n<ul>\n";
  for (const ProseEntry& g : groups) {
    // An empty group gets neither a page nor a link.
    if (rows[g.key].empty()) {
      problems.push_back("function group " + g.key + " holds no function");
      continue;
    }
    if (g.example.empty()) problems.push_back("function group " + g.key + " has no example");
    index += "<li><a href=\"" + GroupPage(g) + "\">" + EscapeHtml(g.name) + "</a></li>\n";
    std::string html = PageHead(g.name) + "<h1>" + EscapeHtml(g.name) + "</h1>\n<p>" + ProseHtml(g.description) +
                       "</p>\n<table>\n<tr><th>Function</th><th>Arguments and result</th><th>Returns</th></tr>\n" +
                       rows[g.key] + "</table>\n";
    if (!g.example.empty()) {
      html += "<h2>Example</h2>\n<pre class=\"example\">";
      for (const std::string& line : g.example) html += EscapeHtml(line) + "\n";
      html += "</pre>\n";
    }
    // A failed write is noted and the remaining pages are still written.
    if (!WritePage(folder + "/" + GroupPage(g), html + PageFoot())) problems.push_back("cannot write " + GroupPage(g));
  }
  if (!WritePage(folder + "/functions.html", index + "</ul>\n" + PageFoot()))
    problems.push_back("cannot write functions.html");
  // False means that something was reported, not that no pages were written. Entries already in
  // the list on the way in count as well.
  return problems.empty();
}
