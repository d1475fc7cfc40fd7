#include "help/generator/function_pages.h"

#include <map>
#include <sstream>

#include "help/generator/html_page.h"
#include "language/builtins/builtin_function_rows.h"
#include "language/builtins/builtin_table.h"
#include "language/values/type_table.h"

namespace {

std::string GroupPage(const ProseEntry& group) { return "functions-" + group.key + ".html"; }

bool Matches(const ProseEntry& group, const std::string& name, const std::string& signature) {
  std::istringstream words(group.match);
  std::string word;
  bool any = false;
  while (words >> word) {
    any = true;
    // A word ending in "*" is a prefix of function names; others are
    // words of the signature.
    if (word.back() == '*') {
      if (name.rfind(word.substr(0, word.size() - 1), 0) == 0) return true;
    } else if (signature.find(word) != std::string::npos) {
      return true;
    }
  }
  return !any;  // a group with no words takes the rest
}

}  // namespace

bool WriteFunctionPages(const std::string& folder, const std::vector<ProseEntry>& groups,
                        std::vector<std::string>& problems) {
  std::map<std::string, std::string> rows;  // group -> table rows
  for (int i = 0; i < kBuiltinFunctionCount; ++i) {
    const BuiltinFunctionDef& f = kBuiltinFunctions[i];
    const std::string signature = CurrentTypeTable().TypeName(BuiltinSignature(f));
    for (const ProseEntry& g : groups) {
      if (!Matches(g, f.name, signature)) continue;
      rows[g.key] += "<tr><td><code>" + EscapeHtml(f.name) + "</code></td><td><code>" + EscapeHtml(signature) +
                     "</code></td></tr>\n";
      break;
    }
  }
  std::string index = PageHead("Functions") + "<h1>Functions</h1>\n<p>Built-in functions are called in "
                      "expressions (COMPUTE, SET, IF ...) by name with their arguments in parentheses. "
                      "A name may have several forms; the argument types choose one.</p>\n<ul>\n";
  for (const ProseEntry& g : groups) {
    if (rows[g.key].empty()) {
      problems.push_back("function group " + g.key + " holds no function");
      continue;
    }
    index += "<li><a href=\"" + GroupPage(g) + "\">" + EscapeHtml(g.name) + "</a></li>\n";
    std::string html = PageHead(g.name) + "<h1>" + EscapeHtml(g.name) + "</h1>\n<p>" + EscapeHtml(g.description) +
                       "</p>\n<table>\n<tr><th>Function</th><th>Arguments and result</th></tr>\n" + rows[g.key] +
                       "</table>\n";
    if (!g.example.empty()) {
      html += "<h2>Example</h2>\n<pre class=\"example\">";
      for (const std::string& line : g.example) html += EscapeHtml(line) + "\n";
      html += "</pre>\n";
    }
    if (!WritePage(folder + "/" + GroupPage(g), html + PageFoot())) problems.push_back("cannot write " + GroupPage(g));
  }
  if (!WritePage(folder + "/functions.html", index + "</ul>\n" + PageFoot()))
    problems.push_back("cannot write functions.html");
  return problems.empty();
}
