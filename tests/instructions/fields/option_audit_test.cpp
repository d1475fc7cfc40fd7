// Every option an instruction declares is either read by its handler or
// listed among the declaration's unapplied tokens (which the option parser
// accepts with a warning that the option has no effect): none is accepted
// and then silently dropped, and none said to have no effect is read.
// The check reads the sources: each declaration
//   InstructionDeclaration kName{code, "WORD", {...}, ZOLT_OPTION_ROWS(LIST), aliases, repeats, unapplied}
// has its LIST expanded as the preprocessor would: rows X(kName, "TOK", ...)
// and the lists and shared groups it names (GROUP(X, kName, ...), whose
// parameters stand for the names the instruction gives). An option is read
// when its name appears outside the lists in the declaring file or in the
// files of instructions/ it includes (a header and its source).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A macro that builds option rows: its parameters and its body.
struct RowMacro {
  std::vector<std::string> parameters;
  std::string body;
  std::string file;  // where it is defined
};

struct Source {
  std::string text;      // continued lines joined
  std::string unlisted;  // the text without its row macros
};

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  for (char c : text) {
    if (c == ',') {
      out.push_back(current);
      current.clear();
    } else if (c != ' ' && c != '\t' && c != '\n') {
      current += c;
    }
  }
  out.push_back(current);
  return out;
}

class Sources {
 public:
  explicit Sources(const fs::path& root) : root_(root) {
    for (const char* folder : {"instructions", "language"})
      for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        Source& s = files_[fs::relative(entry.path(), root).string()];
        s.text = std::regex_replace(testsupport::ReadFile(entry.path().string()), std::regex("\\\\\\n"), " ");
        ReadMacros(fs::relative(entry.path(), root).string(), s);
      }
  }

  const std::map<std::string, Source>& Files() const { return files_; }
  // Row macros defined in more than one place: their expansion would be a guess.
  const std::set<std::string>& Redefined() const { return redefined_; }

  // The (name, token) rows a list or group gives, its parameters bound.
  bool Expand(const std::string& macro, const std::map<std::string, std::string>& bound,
              std::vector<std::pair<std::string, std::string>>& rows) const {
    const auto found = macros_.find(macro);
    if (found == macros_.end()) return false;
    const RowMacro& m = found->second;
    std::map<std::string, std::string> mine;
    static const std::regex call(R"(\b(X|[A-Z_][A-Z0-9_]*)\(([^()]*)\))");
    // A row's name may paste a prefix parameter to its own part (P##Max).
    const auto name = [&](const std::string& word) {
      std::string pasted;
      std::size_t from = 0;
      for (std::size_t cut = word.find("##"); from <= word.size(); cut = word.find("##", from)) {
        const std::string part = word.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
        const auto b = mine.find(part);
        pasted += b == mine.end() ? part : b->second;
        if (cut == std::string::npos) break;
        from = cut + 2;
      }
      return pasted;
    };
    for (std::size_t i = 0; i < m.parameters.size(); ++i) {
      const auto b = bound.find(std::to_string(i));
      if (b != bound.end()) mine[m.parameters[i]] = b->second;
    }
    for (auto it = std::sregex_iterator(m.body.begin(), m.body.end(), call); it != std::sregex_iterator(); ++it) {
      const std::vector<std::string> args = SplitArguments((*it)[2]);
      if ((*it)[1] == "X") {
        if (args.size() < 2 || args[1].size() < 2 || args[1].front() != '"') return false;
        rows.emplace_back(name(args[0]), args[1].substr(1, args[1].size() - 2));
        continue;
      }
      std::map<std::string, std::string> inner;
      for (std::size_t i = 0; i < args.size(); ++i) inner[std::to_string(i)] = name(args[i]);
      if (!Expand((*it)[1], inner, rows)) return false;
    }
    return true;
  }

  // Where the handler of a declaration in `file` whose rows are `list` may
  // read its options: the file, the files of instructions/ it includes (a
  // header and its source) and, for a list declared in a header, every
  // file that includes that header.
  std::string ReadingText(const std::string& file, const std::string& list) const {
    std::string text = files_.at(file).unlisted;
    const std::string& header = macros_.at(list).file;
    if (header != file)
      for (const auto& [name, other] : files_)
        if (name != file && other.text.find("#include \"" + header + "\"") != std::string::npos) text += other.unlisted;
    static const std::regex include(R"(#include "(instructions/[^"]+)\.h")");
    const std::string& source = files_.at(file).text;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), include); it != std::sregex_iterator(); ++it)
      for (const char* ext : {".h", ".cpp"}) {
        const auto f = files_.find((*it)[1].str() + ext);
        if (f != files_.end() && f->first != file) text += f->second.unlisted;
      }
    return text;
  }

 private:
  void ReadMacros(const std::string& name, Source& s) {
    static const std::regex head(R"(#define (\w+)\(([^)]*)\)([^\n]*))");
    s.unlisted = s.text;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (auto it = std::sregex_iterator(s.text.begin(), s.text.end(), head); it != std::sregex_iterator(); ++it) {
      const std::string body = (*it)[3];
      if (body.find("X(") == std::string::npos && !std::regex_search(body, std::regex(R"(\b[A-Z_][A-Z0-9_]*\(X\b)")))
        continue;
      if (macros_.count((*it)[1])) redefined_.insert((*it)[1]);
      macros_[(*it)[1]] = RowMacro{SplitArguments((*it)[2]), body, name};
      spans.emplace_back(static_cast<std::size_t>(it->position()), static_cast<std::size_t>(it->length()));
    }
    for (auto span = spans.rbegin(); span != spans.rend(); ++span) s.unlisted.erase(span->first, span->second);
  }

  fs::path root_;
  std::map<std::string, Source> files_;
  std::map<std::string, RowMacro> macros_;
  std::set<std::string> redefined_;
};

// The list a declaration's rows come from and its brace groups after it
// (aliases, repeated tokens, unapplied tokens).
struct Declaration {
  std::string file, word, list;
  std::vector<std::string> groups;
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether `word` (a C++ name) stands in `text` as a whole word: what
// \bword\b finds, without a regular expression per option over every
// reading text.
bool HasWord(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    if ((at == 0 || !IsWordChar(text[at - 1])) &&
        (at + word.size() == text.size() || !IsWordChar(text[at + word.size()])))
      return true;
  return false;
}

std::vector<Declaration> Declarations(const Sources& sources) {
  std::vector<Declaration> out;
  static const std::regex head(R"re(InstructionDeclaration \w+\s*\{\s*\w+,\s*"([^"]+)")re");
  for (const auto& [file, source] : sources.Files()) {
    const std::string& text = source.text;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), head); it != std::sregex_iterator(); ++it) {
      const std::size_t start = static_cast<std::size_t>(it->position() + it->length());
      const std::string body = text.substr(start, text.find("};", start) - start);
      std::smatch rows;
      if (!std::regex_search(body, rows, std::regex(R"(ZOLT_OPTION_ROWS\((\w+)\))"))) continue;
      Declaration d{file, (*it)[1], rows[1], {}};
      for (std::size_t i = static_cast<std::size_t>(rows.position() + rows.length()); i < body.size(); ++i) {
        if (body[i] != '{') continue;
        int depth = 0;
        const std::size_t open = i;
        for (; i < body.size(); ++i) {
          if (body[i] == '{') ++depth;
          if (body[i] == '}' && --depth == 0) break;
        }
        d.groups.push_back(body.substr(open, i - open + 1));
      }
      out.push_back(d);
    }
  }
  return out;
}

TEST(OptionAudit, EveryDeclaredOptionIsReadOrDeclaredUnapplied) {
  const Sources sources(testsupport::SourceDir());
  const std::vector<Declaration> declarations = Declarations(sources);
  EXPECT_TRUE(sources.Redefined().empty()) << *sources.Redefined().begin() << " is defined twice";
  int options = 0, unapplied = 0;
  std::set<std::string> lists;
  for (const Declaration& d : declarations) {
    std::vector<std::pair<std::string, std::string>> rows;
    ASSERT_TRUE(sources.Expand(d.list, {}, rows)) << d.file << ": " << d.word << "'s rows " << d.list;
    lists.insert(d.list);
    const std::string reading = sources.ReadingText(d.file, d.list);
    const std::string listed = d.groups.size() >= 3 ? d.groups[2] : "";
    for (const auto& [name, token] : rows) {
      ++options;
      const bool read = HasWord(reading, name);
      const bool declared = listed.find('"' + token + '"') != std::string::npos;
      if (declared) ++unapplied;
      EXPECT_FALSE(read && declared) << d.file << ": " << d.word << " reads " << token << " (" << name
                                     << ") but declares it unapplied";
      EXPECT_TRUE(read || declared) << d.file << ": " << d.word << " neither reads " << token << " (" << name
                                    << ") nor declares it unapplied";
    }
  }
  // The scan found what it is meant to check: the lists, the options read
  // through shared groups and the unapplied ones.
  EXPECT_GT(declarations.size(), 140u);
  EXPECT_GT(lists.size(), 130u);
  EXPECT_GT(options, 1800);
  EXPECT_GT(unapplied, 90);
  RecordProperty("unapplied", unapplied);
}

}  // namespace
