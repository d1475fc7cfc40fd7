/*
 * Builds an HTML table in two passes: the first goes over the instructions and gathers, by
 * variable name, links to the instructions that set it and their notes; the second goes over the
 * reserved variables and writes a row for each. Inconsistencies are added to the problem list
 * without stopping the work, so one run reports them together and the page is still written. The
 * result is false whenever that list is non-empty, including when the caller passed it in with
 * entries.
 */
#include "help/generator/reserved_variable_page.h"

#include <map>
#include <sstream>

#include "help/generator/html_page.h"
#include "help/generator/instruction_pages.h"
#include "help/generator/plain_types.h"
#include "language/builtins/reserved_variable_list.h"
#include "wizards/identifiers/standard_variable_rows.h"

namespace {

struct ReservedVariable {
  const char* name;
  int type;
};

#define ZOLT_RESERVED_VARIABLE_ROW(name, type) {name, type},
constexpr ReservedVariable kReservedVariables[] = {ZOLT_RESERVED_VARIABLES(ZOLT_RESERVED_VARIABLE_ROW)};
#undef ZOLT_RESERVED_VARIABLE_ROW

const char* Description(const std::string& name) {
  for (const StandardVariableRow& row : kStandardVariableRows)
    if (name == row.name) return row.description;
  return nullptr;
}

}  // namespace

bool WriteReservedVariablePage(const std::string& folder, const std::vector<ProseEntry>& instructions,
                               std::vector<std::string>& problems) {
  std::map<std::string, std::string> setBy;  // variable -> links to the instructions that set it
  std::map<std::string, std::string> notes;  // variable -> the conventions the instructions' prose states
  for (const ProseEntry& e : instructions) {
    for (const auto& [name, note] : e.variableNotes) {
      // Both sides are padded with spaces so that whole names match: a note on %X is not accepted
      // because the instruction sets %XX.
      if ((" " + e.sets + " ").find(" " + name + " ") == std::string::npos) problems.push_back(e.key + ": a note on " + name + ", which it does not set");
      notes[name] += ". " + note;
    }
    std::istringstream words(e.sets);
    std::string name;
    while (words >> name) {
      bool known = false;
      for (const ReservedVariable& v : kReservedVariables) known = known || name == v.name;
      // An unknown name still gets an entry in setBy, but the table below walks the declared
      // variables, so it does not reach the page.
      if (!known) problems.push_back(e.key + ": sets " + name + ", which is no reserved variable");
      std::string& links = setBy[name];
      // These links are finished HTML, with the name escaped here, so the row below inserts them
      // unescaped; descriptions and notes are plain text and are escaped there.
      links += std::string(links.empty() ? "" : ", ") + "<a href=\"" + InstructionPageName(e) + "\">" +
               EscapeHtml(e.name) + "</a>";
    }
  }
  std::string html = PageHead("Reserved variables") +
                     "<h1>Reserved variables</h1>\n<p>The variables the language declares itself. Instructions "
                     "leave their results in them, each until the next instruction that sets it; see also "
                     "<a href=\"language.html\">The language in brief</a>.</p>\n<table>\n"
                     "<tr><th>Name</th><th>Type</th><th>What it holds</th><th>Set by</th></tr>\n";
  for (const ReservedVariable& v : kReservedVariables) {
    const char* description = Description(v.name);
    if (!description) problems.push_back(std::string(v.name) + ": no description among the standard variables");
    // Indexing the maps yields an empty string for a variable that no instruction sets or
    // annotates, which leaves its cell blank.
    html += "<tr><td><code>" + EscapeHtml(v.name) + "</code></td><td>" + EscapeHtml(PlainTypeText(v.type)) +
            "</td><td>" + EscapeHtml((description ? description : "") + notes[v.name]) + "</td><td>" + setBy[v.name] +
            "</td></tr>\n";
  }
  html += "</table>\n" + PageFoot();
  if (!WritePage(folder + "/reserved-variables.html", html)) problems.push_back("cannot write reserved-variables.html");
  return problems.empty();
}
