/*
 * Joins the instruction table with the prose entries into a page per declared instruction and an
 * index of them by family. WriteInstructionPages matches the two by key; for each match it checks
 * the option prose, builds the page and writes it. The option table comes from walking the
 * descriptor stream, with DescribeOption turning each descriptor into a row and taking missing
 * prose from the shared blocks. Mismatches and failed writes are gathered in the problems list
 * instead of ending the run, so one run reports them together.
 */
#include "help/generator/instruction_pages.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "help/generator/html_page.h"
#include "help/generator/plain_types.h"
#include "language/statements/instruction_def.h"
#include "language/statements/option_vocabulary.h"
#include "language/values/series_value.h"

namespace {

std::string Token(int index) { return OptionTokenTable()[index].text; }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The word of the meaning that spells out a choice keyword: the keyword
// itself when the meaning has it as a word in capitals, else the first
// such word that starts with it ("COLUMNS" for COL), else the keyword.
std::string ChoiceWord(const std::string& keyword, const std::string& meaning) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < meaning.size();) {
    std::size_t end = at;
    while (end < meaning.size() && (std::isupper(static_cast<unsigned char>(meaning[end])) ||
                                    std::isdigit(static_cast<unsigned char>(meaning[end]))))
      ++end;
    // A run of capitals or digits touching another letter or digit is no word of its own: the C of
    // "Columns" is dropped because a small letter follows it.
    const bool wordStart = at == 0 || !std::isalnum(static_cast<unsigned char>(meaning[at - 1]));
    const bool wordEnd = end == meaning.size() || !std::isalnum(static_cast<unsigned char>(meaning[end]));
    if (end > at && wordStart && wordEnd) words.push_back(meaning.substr(at, end - at));
    // Without a run here the scan still moves on by one character, or it would never end.
    at = end > at ? end : at + 1;
  }
  // The exact word is looked for in the whole meaning first, so COL wins even when COLUMNS stands
  // before it.
  for (const std::string& word : words)
    if (word == keyword) return word;
  for (const std::string& word : words)
    if (word.rfind(keyword, 0) == 0) return word;
  return keyword;
}

// The prose of an option: the instruction's own, with what it leaves out
// taken from the options shared by many instructions.
OptionProse ProseOf(const std::string& token, const ProseEntry& entry, const SharedOptionProse& shared) {
  OptionProse own;
  const auto found = entry.options.find(token);
  if (found != entry.options.end()) own = found->second;
  // Each part is filled separately: an entry that gives only a meaning still takes its word and
  // default from the shared block.
  const OptionProse* common = shared.Find(entry, token);
  if (common) {
    if (own.word.empty()) own.word = common->word;
    if (own.meaning.empty()) own.meaning = common->meaning;
    if (own.fallback.empty()) own.fallback = common->fallback;
  }
  if (own.word.empty()) own.word = token;
  return own;
}

}  // namespace

// Returns the first block's prose for the token as a whole; parts that block leaves empty are not
// looked for in later blocks. The pointer leads into byBlock, so it holds only as long as that map
// keeps the entry.
const OptionProse* SharedOptionProse::Find(const ProseEntry& entry, const std::string& token) const {
  // An entry keyed END#9 is looked up as END; a key without "#" is kept whole.
  const std::string instruction = entry.key.substr(0, entry.key.find('#'));
  auto lookIn = [&](const OptionProseTable& table) -> const OptionProse* {
    const auto found = table.find(token);
    return found == table.end() ? nullptr : &found->second;
  };
  for (const auto& [key, table] : byBlock) {
    // The "+" added at both ends makes only whole keys match: "+FOR+STE+" holds "+STE+" but not
    // "+ST+". Blocks without a "+" are left to the family and ALL lookup below.
    if (key.find('+') == std::string::npos || ("+" + key + "+").find("+" + instruction + "+") == std::string::npos)
      continue;
    if (const OptionProse* found = lookIn(table)) return found;
  }
  for (const std::string& key : {entry.family, std::string("ALL")}) {
    const auto table = byBlock.find(key);
    if (table == byBlock.end()) continue;
    if (const OptionProse* found = lookIn(table->second)) return found;
  }
  return nullptr;
}

SharedOptionProse MakeSharedOptionProse(const std::vector<ProseEntry>& entries) {
  SharedOptionProse shared;
  // Of two blocks with the same key, the later replaces the earlier; their options are not merged.
  for (const ProseEntry& e : entries) shared.byBlock[e.key] = e.options;
  return shared;
}

OptionRow DescribeOption(const std::int32_t* d, const ProseEntry& entry, const SharedOptionProse& shared) {
  const std::string token = Token(d[kDescToken]);
  const OptionProse prose = ProseOf(token, entry, shared);
  OptionRow row;
  row.token = token;
  row.word = prose.word;
  row.meaning = prose.meaning;
  // The sign of the kind selects the reading: 0 is a switch, a positive kind is a type id, and a
  // negative one is minus the number of choices, whose default counts from 1. With kind -2,
  // choices COL and ROW, default 1 and a meaning that names COLUMNS and ROWS, the row takes "one
  // of COLUMNS, ROWS" and defaults to "COLUMNS"; default 0 would read "none".
  const int kind = d[kDescKind], def = d[kDescDefault];
  if (kind == 0) {
    row.takes = "a switch";
    row.fallback = def ? "on" : "off";
  } else if (kind > 0) {
    // The test below compares these words exactly, so rewording the number types in
    // plain_types.cpp would turn their defaults into "none".
    row.takes = PlainTypeText(kind);
    // The integer the descriptor holds is a default only for numbers; a
    // value no entry can hold means none was given.
    const bool number = row.takes == "a number" || row.takes == "a whole number";
    row.fallback = number && def != kEntryNotGiven ? std::to_string(def) : "none";
  } else {
    row.takes = "one of";
    for (int i = 0; i < -kind; ++i)
      row.takes += std::string(i ? ", " : " ") + ChoiceWord(Token(d[kDescChoices + i]), prose.meaning);
    row.fallback = def > 0 && def <= -kind ? ChoiceWord(Token(d[kDescChoices + def - 1]), prose.meaning) : "none";
  }
  // A default written in the prose wins over the one worked out from the descriptor.
  if (!prose.fallback.empty()) row.fallback = prose.fallback;
  return row;
}

namespace {

// Prose for an option the instruction does not declare is a slip.
void CheckOptionProse(const InstructionDef& row, const ProseEntry& entry, std::vector<std::string>& problems) {
  for (const auto& [token, text] : entry.options) {
    bool found = false;
    const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
    // Descriptors differ in length with their choices, so the next one is reached by stepping over
    // the current one; firstOption is an offset into the stream, not a count of options.
    for (int i = 0; i < row.optionCount && !found; ++i, d += DescriptorLength(d)) found = Token(d[kDescToken]) == token;
    if (!found) problems.push_back(entry.key + ": prose for option " + token + ", which it does not declare");
  }
}

std::string OptionRows(const InstructionDef& row, const ProseEntry& entry, const SharedOptionProse& shared) {
  std::string html =
      "<h2>Options</h2>\n<table>\n<tr><th>Option</th><th>Takes</th><th>Default</th><th>What it does</th></tr>\n";
  const std::int32_t* d = OptionDescriptorStream() + row.firstOption;
  for (int i = 0; i < row.optionCount; ++i, d += DescriptorLength(d)) {
    const OptionRow option = DescribeOption(d, entry, shared);
    html += "<tr><td><code>" + EscapeHtml(option.word) + "</code></td><td>" + EscapeHtml(option.takes) + "</td><td>" +
            EscapeHtml(option.fallback) + "</td><td>" + ProseHtml(option.meaning) + "</td></tr>\n";
  }
  return html + "</table>\n<p>Options are written in parentheses after the instruction, separated by commas; "
                "the first three letters of an option's word are enough. A switch is turned on by its word "
                "(or WORD=YES) and off by NO before it (NOPRINT) or WORD=NO.</p>\n";
}

// The parameters as a person writes them, in order, from the prose: the
// declared fields group them differently (a range is one field).
std::string ParameterRows(const ProseEntry& entry) {
  std::string html = "<h2>Parameters</h2>\n<ol>\n";
  for (const std::string& p : entry.parameters) html += "<li>" + EscapeHtml(p) + "</li>\n";
  return html + "</ol>\n";
}

// The options table depends on the declared count, so it appears even when the entry has no option
// prose. The other optional sections appear only when the prose fills them.
std::string Page(const InstructionDef& row, const ProseEntry& entry, const SharedOptionProse& shared) {
  std::string html = PageHead(entry.name) + "<h1>" + EscapeHtml(entry.name) + "</h1>\n<p class=\"family\">" +
                     EscapeHtml(entry.familyTitle) + " - recognised by its first letters <code>" + row.key +
                     "</code></p>\n<p>" + ProseHtml(entry.description) + "</p>\n";
  if (!entry.errors.empty()) html += "<h2>Standard errors</h2>\n<p>" + EscapeHtml(entry.errors) + "</p>\n";
  if (!entry.parameters.empty()) html += ParameterRows(entry);
  if (row.optionCount > 0) html += OptionRows(row, entry, shared);
  if (!entry.sets.empty()) html += "<h2>Reserved variables it sets</h2>\n<p><code>" + EscapeHtml(entry.sets) + "</code></p>\n";
  if (!entry.example.empty()) {
    html += "<h2>Example</h2>\n<pre class=\"example\">";
    for (const std::string& line : entry.example) html += EscapeHtml(line) + "\n";
    html += "</pre>\n";
  }
  if (!entry.shows.empty()) {
    html += "<p>Among what it prints:</p>\n<pre class=\"result\">";
    for (const std::string& line : entry.shows) html += EscapeHtml(line) + "\n";
    html += "</pre>\n";
  }
  return html + PageFoot();
}

// The index's line of an instruction: its description's first sentence.
std::string FirstSentence(const std::string& text) {
  // The cut keeps the full stop: "Sorts data. Uses keys." gives "Sorts data.", and a text without
  // a stop and blank is returned whole.
  const std::size_t end = text.find(". ");
  return end == std::string::npos ? text : text.substr(0, end + 1);
}

std::string IndexPage(const std::vector<const ProseEntry*>& entries) {
  std::string html = PageHead("Instructions") + "<h1>Instructions</h1>\n"
                     "<p>Each instruction is recognised by the first three letters of its name. "
                     "The pages below list every option and parameter the program knows.</p>\n";
  std::string family;
  for (const ProseEntry* e : entries) {
    // A heading opens whenever the family changes, so the entries must arrive grouped by family or
    // one would get several headings. An empty family means no list is open yet and none has to be
    // closed.
    if (e->family != family) {
      html += std::string(family.empty() ? "" : "</ul>\n") + "<h2>" + EscapeHtml(e->familyTitle) + "</h2>\n<ul>\n";
      family = e->family;
    }
    html += "<li><a href=\"" + InstructionPageName(*e) + "\">" + EscapeHtml(e->name) + "</a>: " +
            EscapeHtml(FirstSentence(e->description)) + "</li>\n";
  }
  return html + (family.empty() ? "" : "</ul>\n") + PageFoot();
}

}  // namespace

std::string InstructionPageName(const ProseEntry& entry) {
  // The opening parenthesis becomes a hyphen before other signs are removed, which keeps the two
  // words apart: END(SYSTEM) under the key END#9 gives end-system-9.html.
  std::string name = Lower(entry.name);
  std::replace(name.begin(), name.end(), '(', '-');
  name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; }), name.end());
  // A key declared twice (END and END(SYSTEM)) names its second page by code.
  const std::size_t hash = entry.key.find('#');
  if (hash != std::string::npos) name += "-" + entry.key.substr(hash + 1);
  return name + ".html";
}

bool WriteInstructionPages(const std::string& folder, const std::vector<ProseEntry>& entries,
                           const SharedOptionProse& shared, std::vector<std::string>& problems) {
  std::map<std::string, const ProseEntry*> byKey;
  // The map and the index list point into entries, which must stay unchanged until the index is
  // written. Of two entries with one key the later is used.
  for (const ProseEntry& e : entries) byKey[e.key] = &e;
  std::vector<const ProseEntry*> listed;
  std::map<std::string, bool> declared;
  for (int code = 1; code <= InstructionCount(); ++code) {
    const InstructionDef& row = InstructionTable()[code - 1];
    if (!row.key[0]) continue;
    // Two codes may share a key (RET, END): one page covers both.
    const std::string key = std::string(row.key) + (declared.count(row.key) ? "#" + std::to_string(code) : "");
    // Marked only after the key is built, so the first code keeps the plain key and a later one
    // asks for its own prose: if codes 4 and 9 shared END, they would look for END and END#9.
    declared[row.key] = true;
    const auto found = byKey.find(key);
    if (found == byKey.end()) {
      problems.push_back("instruction " + std::to_string(code) + " (" + key + ") has no prose");
      continue;
    }
    listed.push_back(found->second);
    CheckOptionProse(row, *found->second, problems);
    if (!WritePage(folder + "/" + InstructionPageName(*found->second), Page(row, *found->second, shared)))
      problems.push_back("cannot write the page of " + key);
  }
  for (const ProseEntry& e : entries) {
    const std::size_t hash = e.key.find('#');
    // The declared map holds plain keys, so only the part before "#" is looked up.
    if (!declared.count(e.key.substr(0, hash))) problems.push_back("prose for " + e.key + ", which nothing declares");
  }
  // A stable sort groups the families for IndexPage and keeps the order of the instruction codes
  // within each.
  std::stable_sort(listed.begin(), listed.end(), [&](const ProseEntry* a, const ProseEntry* b) {
    return a->family < b->family;
  });
  if (!WritePage(folder + "/instructions.html", IndexPage(listed))) problems.push_back("cannot write instructions.html");
  // The list belongs to the caller, so problems already in it on entry also make the result false.
  return problems.empty();
}
