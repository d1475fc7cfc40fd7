/*
 * Parses the prose text files of the help into entries, line by line, with the current section
 * deciding where a line goes. A "== " line starts an entry and returns to the description; heading
 * words switch the section. Entries are appended, so several files can fill one vector, and after
 * a failure those already read stay in it.
 */
#include "help/generator/prose_file.h"

#include <filesystem>
#include <fstream>

namespace {

enum class Section { kDescription, kParameters, kOptions, kErrors, kVariables, kExample, kShows };

std::string Trimmed(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

// The first colon ends the head, so a meaning may hold colons but a default may not. "COLUMNS
// [none]: sums" has a head of 14 characters with the bracket at 8, so the default is the 14 - 8 -
// 2 = 4 characters "none".
OptionProse ParseOptionProse(const std::string& text) {
  OptionProse option;
  const std::size_t colon = text.find(':');
  std::string head = Trimmed(text.substr(0, colon));
  if (colon != std::string::npos) option.meaning = Trimmed(text.substr(colon + 1));
  const std::size_t open = head.find('[');
  if (open != std::string::npos && head.back() == ']') {
    option.fallback = Trimmed(head.substr(open + 1, head.size() - open - 2));
    head = Trimmed(head.substr(0, open));
  }
  option.word = head;
  return option;
}

bool ReadProseFile(const std::string& path, std::vector<ProseEntry>& entries, std::string& reason) {
  std::ifstream in(path);
  if (!in) {
    reason = "cannot read " + path;
    return false;
  }
  const std::string family = std::filesystem::path(path).stem().string();
  std::string title = family;
  ProseEntry* entry = nullptr;
  Section section = Section::kDescription;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.rfind("== ", 0) == 0) {
      const std::string head = Trimmed(line.substr(3));
      const std::size_t blank = head.find(' ');
      if (blank == std::string::npos) {
        reason = path + ":" + std::to_string(number) + ": an entry needs a key and a name";
        return false;
      }
      ProseEntry fresh;
      fresh.key = head.substr(0, blank);
      fresh.name = Trimmed(head.substr(blank + 1));
      fresh.family = family;
      fresh.familyTitle = title;
      entries.push_back(fresh);
      // Adding an entry can move the whole vector, so the pointer is taken anew after each one.
      entry = &entries.back();
      section = Section::kDescription;
      continue;
    }
    // In an example or its output, a line starting with "#" is content and is kept.
    if (section != Section::kExample && section != Section::kShows && line.rfind("#", 0) == 0) continue;
    if (line.rfind("title:", 0) == 0) {
      // A title applies to entries started after it; until one is given, the file's stem serves.
      title = Trimmed(line.substr(6));
      continue;
    }
    if (!entry) {
      if (!Trimmed(line).empty()) {
        reason = path + ":" + std::to_string(number) + ": text before the first entry";
        return false;
      }
      continue;
    }
    // Headings are matched on the trimmed text, so an indented one counts, even inside an example.
    const std::string text = Trimmed(line);
    if (text == "parameters:") section = Section::kParameters;
    else if (text == "options:") section = Section::kOptions;
    else if (text == "example:") section = Section::kExample;
    else if (text == "shows:" && section == Section::kExample) section = Section::kShows;
    else if (section == Section::kShows) {
      // This comes before the headings below, so an output line reading "errors:" is kept as text.
      // The untrimmed line is stored to keep its indentation.
      if (!text.empty()) entry->shows.push_back(line);
    }
    else if (text == "errors:") section = Section::kErrors;
    else if (text == "variables:") section = Section::kVariables;
    else if (text.rfind("sets:", 0) == 0) entry->sets = Trimmed(text.substr(5));
    else if (text.rfind("match:", 0) == 0) entry->match = Trimmed(text.substr(6));
    else if (section == Section::kExample) entry->example.push_back(line);
    else if (text.empty()) continue;
    else if (section == Section::kParameters) entry->parameters.push_back(text);
    else if (section == Section::kErrors) entry->errors += (entry->errors.empty() ? "" : " ") + text;
    else if (section == Section::kVariables) {
      // Blank lines were skipped above, so the text has a first character to test. The stored name
      // keeps its "%".
      const std::size_t colon = text.find(':');
      if (colon == std::string::npos || text[0] != '%') {
        reason = path + ":" + std::to_string(number) + ": a variable's note is written %NAME: text";
        return false;
      }
      entry->variableNotes[text.substr(0, colon)] = Trimmed(text.substr(colon + 1));
    }
    else if (section == Section::kOptions) {
      const std::size_t blank = text.find(' ');
      // A line with only a token gives an empty option, which ProseOf then fills from the shared
      // blocks.
      entry->options[text.substr(0, blank)] = ParseOptionProse(blank == std::string::npos ? "" : text.substr(blank + 1));
    } else {
      entry->description += (entry->description.empty() ? "" : " ") + text;
    }
  }
  // An example's trailing blank lines are not part of it.
  for (ProseEntry& e : entries)
    while (!e.example.empty() && Trimmed(e.example.back()).empty()) e.example.pop_back();
  return true;
}
