#include "help/generator/instruction_pages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "help/generator/html_page.h"
#include "language/statements/field_forms.h"
#include "language/statements/instruction_def.h"
#include "language/statements/option_vocabulary.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

std::string Token(int index) { return OptionTokenTable()[index].text; }

// What an option takes: the type's name, or for the forms that read the
// option's text their own way, what the text is.
std::string KindText(int id) {
  std::string name = CurrentTypeTable().TypeName(id);
  if (!name.empty() || !CurrentTypeTable().IsValid(id)) return name;
  const TypeKey& key = CurrentTypeTable().Key(id);
  if (key.kind != typekind::kReference) return name;
  switch (key.sub) {
    case kFormFormula:
    case kFormSecondFormula: return "formula";
    case kFormOptionList: return "list of choices";
    case kFormLabelText: return "text";
    case kFormListWithModifiers:
    case kFormList: return "list";
    case kFormCalendar: return "date";
    case kFormEqualsSign: return "= expression";
    case kFormRange: return "range";
    case kFormPairs: return "pairs";
    case kFormRestOfStatement: return "rest of the line";
    default: return "word";
  }
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// What an option takes, and its default, as a person reads them.
void DescribeOption(const std::int32_t* d, std::string& value, std::string& fallback) {
  const int kind = d[kDescKind], def = d[kDescDefault];
  if (kind == 0) {
    value = "switch";
    fallback = def ? "on" : "off";
  } else if (kind > 0) {
    value = KindText(kind);
    fallback = def ? std::to_string(def) : "none";
  } else {
    value = "one of";
    for (int i = 0; i < -kind; ++i) value += " " + Token(d[kDescChoices + i]);
    fallback = def > 0 && def <= -kind ? Token(d[kDescChoices + def - 1]) : "none";
  }
}

// Prose for an option the instruction does not declare is a slip.
void CheckOptionProse(const InstructionDef& row, const ProseEntry& entry, std::vector<std::string>& problems) {
  for (const auto& [token, text] : entry.options) {
    bool found = false;
    const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
    for (int i = 0; i < row.optionCount && !found; ++i, d += DescriptorLength(d)) found = Token(d[kDescToken]) == token;
    if (!found) problems.push_back(entry.key + ": prose for option " + token + ", which it does not declare");
  }
}

std::string OptionRows(const InstructionDef& row, const ProseEntry& entry) {
  std::string html =
      "<h2>Options</h2>\n<table>\n<tr><th>Option</th><th>Takes</th><th>Default</th><th>What it does</th></tr>\n";
  const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
  for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d)) {
    const std::string token = Token(d[kDescToken]);
    std::string value, fallback;
    DescribeOption(d, value, fallback);
    const auto prose = entry.options.find(token);
    std::string word = token, meaning;
    if (prose != entry.options.end()) {
      const std::size_t colon = prose->second.find(':');
      word = colon == std::string::npos ? prose->second : prose->second.substr(0, colon);
      if (colon != std::string::npos) meaning = Trimmed(prose->second.substr(colon + 1));
    }
    html += "<tr><td><code>" + EscapeHtml(token) + "</code>" +
            (word != token ? " (" + EscapeHtml(word) + ")" : std::string()) + "</td><td>" + EscapeHtml(value) +
            "</td><td>" + EscapeHtml(fallback) + "</td><td>" + EscapeHtml(meaning) + "</td></tr>\n";
  }
  return html + "</table>\n<p>Options are written in parentheses after the instruction, separated by commas; "
                "the first three letters of an option's word are enough.</p>\n";
}

// The parameters as a person writes them, in order, from the prose: the
// declared fields group them differently (a range is one field).
std::string ParameterRows(const ProseEntry& entry) {
  std::string html = "<h2>Parameters</h2>\n<ol>\n";
  for (const std::string& p : entry.parameters) html += "<li>" + EscapeHtml(p) + "</li>\n";
  return html + "</ol>\n";
}

std::string Page(const InstructionDef& row, const ProseEntry& entry) {
  std::string html = PageHead(entry.name) + "<h1>" + EscapeHtml(entry.name) + "</h1>\n<p class=\"family\">" +
                     EscapeHtml(entry.familyTitle) + " - recognised by its first letters <code>" + row.key +
                     "</code></p>\n<p>" + EscapeHtml(entry.description) + "</p>\n";
  if (!entry.parameters.empty()) html += ParameterRows(entry);
  if (row.optionCount > 0) html += OptionRows(row, entry);
  if (!entry.sets.empty()) html += "<h2>Reserved variables it sets</h2>\n<p><code>" + EscapeHtml(entry.sets) + "</code></p>\n";
  if (!entry.example.empty()) {
    html += "<h2>Example</h2>\n<pre class=\"example\">";
    for (const std::string& line : entry.example) html += EscapeHtml(line) + "\n";
    html += "</pre>\n";
  }
  return html + PageFoot();
}

std::string IndexPage(const std::vector<const ProseEntry*>& entries) {
  std::string html = PageHead("Instructions") + "<h1>Instructions</h1>\n"
                     "<p>Each instruction is recognised by the first three letters of its name. "
                     "The pages below list every option and parameter the program knows.</p>\n";
  std::string family;
  for (const ProseEntry* e : entries) {
    if (e->family != family) {
      html += std::string(family.empty() ? "" : "</ul>\n") + "<h2>" + EscapeHtml(e->familyTitle) + "</h2>\n<ul>\n";
      family = e->family;
    }
    html += "<li><a href=\"" + InstructionPageName(*e) + "\">" + EscapeHtml(e->name) + "</a>: " +
            EscapeHtml(e->description.substr(0, e->description.find(". ") + 1)) + "</li>\n";
  }
  return html + (family.empty() ? "" : "</ul>\n") + PageFoot();
}

}  // namespace

std::string InstructionPageName(const ProseEntry& entry) {
  std::string name = Lower(entry.name);
  std::replace(name.begin(), name.end(), '(', '-');
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }), name.end());
  // A key declared twice (END and END(SYSTEM)) names its second page by code.
  const std::size_t hash = entry.key.find('#');
  if (hash != std::string::npos) name += "-" + entry.key.substr(hash + 1);
  return name + ".html";
}

bool WriteInstructionPages(const std::string& folder, const std::vector<ProseEntry>& entries,
                           std::vector<std::string>& problems) {
  std::map<std::string, const ProseEntry*> byKey;
  for (const ProseEntry& e : entries) byKey[e.key] = &e;
  std::vector<const ProseEntry*> listed;
  std::map<std::string, bool> declared;
  for (int code = 1; code <= InstructionCount(); ++code) {
    const InstructionDef& row = InstructionTable()[code - 1];
    if (!row.key[0]) continue;
    // Two codes may share a key (RET, END): one page covers both.
    const std::string key = std::string(row.key) + (declared.count(row.key) ? "#" + std::to_string(code) : "");
    declared[row.key] = true;
    const auto found = byKey.find(key);
    if (found == byKey.end()) {
      problems.push_back("instruction " + std::to_string(code) + " (" + key + ") has no prose");
      continue;
    }
    listed.push_back(found->second);
    CheckOptionProse(row, *found->second, problems);
    if (!WritePage(folder + "/" + InstructionPageName(*found->second), Page(row, *found->second)))
      problems.push_back("cannot write the page of " + key);
  }
  for (const ProseEntry& e : entries) {
    const std::size_t hash = e.key.find('#');
    if (!declared.count(e.key.substr(0, hash))) problems.push_back("prose for " + e.key + ", which nothing declares");
  }
  std::stable_sort(listed.begin(), listed.end(), [&](const ProseEntry* a, const ProseEntry* b) {
    return a->family < b->family;
  });
  if (!WritePage(folder + "/instructions.html", IndexPage(listed))) problems.push_back("cannot write instructions.html");
  return problems.empty();
}
