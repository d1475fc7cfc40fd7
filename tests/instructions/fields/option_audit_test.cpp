// Every option an instruction declares is either read by its handler or
// listed among the declaration's unapplied tokens (which the option parser
// refuses with error 3150): none is accepted and then silently dropped.
// The check reads the instruction sources: each option list
//   #define NAME(X) X(kName, "TOK", ...) ...
// and every declaration built from it with ZOLT_OPTION_ROWS(NAME), or from
// a list that includes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

struct OptionList {
  std::string name;
  std::size_t begin = 0, end = 0;  // the #define's text
  std::vector<std::pair<std::string, std::string>> options;  // enum name, token
};

// The #define NAME(X) lists of a source file, each to the end of its
// continued lines.
std::vector<OptionList> OptionLists(const std::string& text) {
  std::vector<OptionList> lists;
  static const std::regex head(R"(#define (\w+)\(X\))");
  static const std::regex row(R"(X\((k\w+),\s*"(\w+)\")");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), head); it != std::sregex_iterator(); ++it) {
    OptionList list;
    list.name = (*it)[1];
    list.begin = static_cast<std::size_t>(it->position());
    std::size_t end = list.begin;
    for (;;) {
      const std::size_t eol = text.find('\n', end);
      if (eol == std::string::npos) {
        end = text.size();
        break;
      }
      const std::size_t last = text.find_last_not_of(" \t\r", eol - 1);
      end = eol + 1;
      if (last == std::string::npos || text[last] != '\\') break;
    }
    list.end = end;
    const std::string body = text.substr(list.begin, list.end - list.begin);
    for (auto r = std::sregex_iterator(body.begin(), body.end(), row); r != std::sregex_iterator(); ++r)
      list.options.emplace_back((*r)[1], (*r)[2]);
    if (!list.options.empty()) lists.push_back(list);
  }
  return lists;
}

// The brace groups after ZOLT_OPTION_ROWS(name), in each declaration made
// from the list: aliases, repeated tokens, unapplied tokens.
std::vector<std::vector<std::string>> DeclarationGroups(const std::string& text, const std::string& list) {
  std::vector<std::vector<std::string>> declarations;
  const std::string key = "ZOLT_OPTION_ROWS(" + list + ")";
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    std::vector<std::string> groups;
    std::size_t i = at + key.size();
    while (i < text.size() && text[i] != ';') {
      if (text[i] != '{') {
        ++i;
        continue;
      }
      int depth = 0;
      const std::size_t start = i;
      for (; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) break;
      }
      groups.push_back(text.substr(start, i - start + 1));
      ++i;
    }
    declarations.push_back(groups);
  }
  return declarations;
}

TEST(OptionAudit, EveryDeclaredOptionIsReadOrRefused) {
  const std::filesystem::path root = std::filesystem::path(testsupport::SourceDir()) / "instructions";
  ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
  int lists = 0, options = 0, refused = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string text = testsupport::ReadFile(entry.path().string());
    for (const OptionList& list : OptionLists(text)) {
      // The declarations made from this list, directly or through a list
      // that names it (NAME(X) used inside another #define).
      std::vector<std::vector<std::string>> declarations = DeclarationGroups(text, list.name);
      const std::regex user(R"(#define (\w+)\(X\)[^\n]*\b)" + list.name + R"(\(X\))");
      for (auto it = std::sregex_iterator(text.begin(), text.end(), user); it != std::sregex_iterator(); ++it)
        for (auto& groups : DeclarationGroups(text, (*it)[1])) declarations.push_back(groups);
      const std::string rest = text.substr(0, list.begin) + text.substr(list.end);
      ++lists;
      for (const auto& [name, token] : list.options) {
        ++options;
        if (std::regex_search(rest, std::regex("\\b" + name + "\\b"))) {
          // Read: no declaration may refuse it.
          for (const auto& groups : declarations)
            EXPECT_FALSE(groups.size() >= 3 && groups[2].find('"' + token + '"') != std::string::npos)
                << entry.path().filename().string() << ": option " << token << " is read but refused";
          continue;
        }
        // Not read: every declaration from the list must refuse it.
        bool everywhere = !declarations.empty();
        for (const auto& groups : declarations)
          everywhere = everywhere && groups.size() >= 3 && groups[2].find('"' + token + '"') != std::string::npos;
        EXPECT_TRUE(everywhere) << entry.path().filename().string() << ": option " << token << " (" << name
                                << ") of " << list.name << " is neither read nor refused";
        if (everywhere) ++refused;
      }
    }
  }
  // The scan found the lists it is meant to check.
  EXPECT_GT(lists, 100);
  EXPECT_GT(options, 1000);
  RecordProperty("refused", refused);
}

}  // namespace
