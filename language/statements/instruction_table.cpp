// The instruction table and its vocabulary, built from the instructions'
// declarations: each adds its row, parameter types, option descriptors and
// option aliases at the end of the streams, so the offsets follow from the
// order of declaration.
#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "language/statements/instruction_declaration.h"
#include "language/statements/instruction_def.h"
#include "language/statements/option_value.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/option_words.h"

namespace {

struct Vocabulary {
  std::vector<InstructionDef> rows;  // a code nothing declared has an empty key
  // By code, as programs write them; a deque keeps each where it is as
  // codes are added, so the words handed out stay valid.
  std::deque<std::string> words;
  std::vector<OptionToken> tokens;
  std::vector<std::int32_t> parameterTypes;
  std::vector<std::int32_t> descriptors;
  // By descriptor word: at an unapplied option's first word the code of its
  // instruction, else 0.
  std::vector<std::int32_t> unapplied;
  std::vector<OptionAlias> aliases;
  std::vector<std::string> optionWords;  // by option, in declaration order
  std::vector<std::int32_t> firstWord;    // by code: the row's first option word
};

Vocabulary& Table() {
  static Vocabulary vocabulary;
  return vocabulary;
}

[[noreturn]] void Refuse(const InstructionDeclaration& d, const std::string& why) {
  throw std::logic_error("instruction " + std::to_string(d.code) + " (" + (d.word ? d.word : "") + "): " + why);
}

// Copies a word of one to three characters, NUL-padded.
void CopyWord(char (&out)[4], std::string_view word, const InstructionDeclaration& d) {
  if (word.empty() || word.size() > 3) Refuse(d, "\"" + std::string(word) + "\" is not a word of 1 to 3 characters");
  std::memset(out, 0, sizeof out);
  std::memcpy(out, word.data(), word.size());
}

// Index of the token, added at the end when new.
std::int32_t TokenIndex(std::string_view word, const InstructionDeclaration& d) {
  OptionToken token;
  CopyWord(token.text, word, d);
  std::vector<OptionToken>& tokens = Table().tokens;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (std::memcmp(tokens[i].text, token.text, 4) == 0) return static_cast<std::int32_t>(i);
  tokens.push_back(token);
  return static_cast<std::int32_t>(tokens.size() - 1);
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const std::size_t end = text.find(' ');
    words.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  }
  return words;
}

// A word the option parser can read: it upper-cases the source and stops
// at the first character that is neither a letter nor a digit.
bool ReadableWord(std::string_view word) {
  for (char c : word)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Refuses an option the stream cannot hold, before anything is added.
void CheckOption(const OptionDeclaration& option, const InstructionDeclaration& d) {
  char word[4];
  CopyWord(word, option.token ? option.token : "", d);
  const std::string name = std::string("option ") + option.token;
  if (!ReadableWord(option.token)) Refuse(d, name + ": a token of upper-case letters and digits only");
  // The parser takes a leading NO for a negation, so the token is never read.
  if (std::string_view(option.token).starts_with("NO")) Refuse(d, name + ": no token begins with NO");
  const std::vector<std::string_view> choices = Words(option.choices ? option.choices : "");
  if ((option.kind == kChoiceOption) != !choices.empty())
    Refuse(d, name + ": a choice, and only a choice, lists keywords");
  if (option.kind < kSwitchOption && option.kind != kChoiceOption) Refuse(d, name + ": unknown kind");
  for (std::size_t i = 0; i < choices.size(); ++i) {
    CopyWord(word, choices[i], d);
    if (!ReadableWord(choices[i])) Refuse(d, name + ": keyword " + std::string(choices[i]) + " is not readable");
    for (std::size_t k = 0; k < i; ++k)
      if (choices[k] == choices[i]) Refuse(d, name + ": keyword " + std::string(choices[i]) + " given twice");
  }
}

// Refuses a token that keys two options unless the declaration says it
// does on purpose, and a listed repeat that does not repeat.
void CheckRepeats(const InstructionDeclaration& d) {
  std::vector<std::string_view> seen, repeated;
  for (const OptionDeclaration& option : d.options) {
    const std::string_view token = option.token;
    if (std::find(seen.begin(), seen.end(), token) == seen.end()) {
      seen.push_back(token);
      continue;
    }
    const bool listed = std::find_if(d.repeatedTokens.begin(), d.repeatedTokens.end(),
                                     [&](const char* r) { return r && token == r; }) != d.repeatedTokens.end();
    if (!listed) Refuse(d, "option " + std::string(token) + " declared twice");
    repeated.push_back(token);
  }
  for (const char* r : d.repeatedTokens)
    if (!r || std::find(repeated.begin(), repeated.end(), std::string_view(r)) == repeated.end())
      Refuse(d, std::string("repeated token ") + (r ? r : "") + " keys one option only");
}

// The option's word from the handler's name for it: the first part of the
// name, from a capital letter or digit on, that begins with the token
// (kOptRobust, ROB: ROBUST; kBoxAr, AR: AR), the name's own prefix (Opt,
// Box) tried last; the token when no part does.
std::string OptionWordFromName(const OptionDeclaration& option) {
  const std::string_view name = option.name ? option.name : "";
  const std::string_view token = option.token;
  std::vector<std::size_t> starts;
  for (std::size_t i = 1; i < name.size(); ++i) {
    const char c = name[i];
    const bool digitStart = c >= '0' && c <= '9' && !(name[i - 1] >= '0' && name[i - 1] <= '9');
    if ((c >= 'A' && c <= 'Z') || digitStart) starts.push_back(i);
  }
  if (!starts.empty()) std::rotate(starts.begin(), starts.begin() + 1, starts.end());
  for (std::size_t start : starts) {
    std::string word;
    for (char n : name.substr(start)) word += n >= 'a' && n <= 'z' ? static_cast<char>(n - 'a' + 'A') : n;
    if (word.starts_with(token) && ReadableWord(word)) return word;
  }
  return std::string(token);
}

std::uint32_t descriptorsGeneration = 0;

void AppendDescriptor(const OptionDeclaration& option, const InstructionDeclaration& d) {
  ++descriptorsGeneration;
  std::vector<std::int32_t>& words = Table().descriptors;
  const std::vector<std::string_view> choices = Words(option.choices ? option.choices : "");
  words.push_back(TokenIndex(option.token, d));
  words.push_back(choices.empty() ? option.kind : -static_cast<std::int32_t>(choices.size()));
  words.push_back(option.defaultValue);
  for (std::string_view choice : choices) words.push_back(TokenIndex(choice, d));
}

}  // namespace

void DeclareInstruction(const InstructionDeclaration& d) {
  Vocabulary& table = Table();
  if (d.code < 1 || d.code > kMaxInstructionCode) Refuse(d, "code outside 1.." + std::to_string(kMaxInstructionCode));
  if (static_cast<int>(d.options.size()) > kOptionValueCount) Refuse(d, "more options than an OptionValue array holds");
  const std::string_view word = d.word ? d.word : "";
  // The recognizer matches the key against the upper-cased letters and
  // digits a program wrote.
  if (!ReadableWord(word.substr(0, 3))) Refuse(d, "the word does not begin with upper-case letters or digits");
  InstructionDef row{};
  CopyWord(row.key, word.substr(0, 3), d);
  if (static_cast<std::size_t>(d.code) <= table.rows.size() && table.rows[d.code - 1].key[0]) {
    // Registering again keeps the row; another instruction under the code
    // would run a handler against rows not its own.
    const InstructionDef& held = table.rows[d.code - 1];
    if (table.words[d.code - 1] != word ||
        held.paramCount != static_cast<std::int32_t>(d.parameterTypes.size()) ||
        held.optionCount != static_cast<std::int32_t>(d.options.size()))
      Refuse(d, std::string("the code is declared already, as ") + held.key);
    return;
  }
  for (const OptionDeclaration& option : d.options) CheckOption(option, d);
  CheckRepeats(d);
  for (const char* token : d.unappliedTokens) {
    const std::string_view word = token ? token : "";
    if (std::none_of(d.options.begin(), d.options.end(), [&](const OptionDeclaration& o) { return word == o.token; }))
      Refuse(d, "unapplied token " + std::string(word) + " keys no option");
  }
  std::vector<OptionAlias> aliases;
  for (const OptionAliasDeclaration& alias : d.aliases) {
    OptionAlias a{d.code, {}, {}};
    CopyWord(a.alias, alias.alias ? alias.alias : "", d);
    CopyWord(a.option, alias.option ? alias.option : "", d);
    aliases.push_back(a);
  }
  // Nothing is added before the whole declaration was found sound.
  if (static_cast<std::size_t>(d.code) > table.rows.size()) {
    table.rows.resize(d.code, InstructionDef{});
    table.words.resize(d.code);
  }
  table.words[d.code - 1] = word;
  row.paramCount = static_cast<std::int32_t>(d.parameterTypes.size());
  row.firstParam = static_cast<std::int32_t>(table.parameterTypes.size());
  table.parameterTypes.insert(table.parameterTypes.end(), d.parameterTypes.begin(), d.parameterTypes.end());
  row.optionCount = static_cast<std::int32_t>(d.options.size());
  row.firstOption = static_cast<std::int32_t>(table.descriptors.size());
  for (const OptionDeclaration& option : d.options) {
    const std::size_t at = table.descriptors.size();
    AppendDescriptor(option, d);
    table.unapplied.resize(table.descriptors.size(), 0);
    const std::string_view token = option.token;
    if (std::any_of(d.unappliedTokens.begin(), d.unappliedTokens.end(), [&](const char* u) { return u && token == u; }))
      table.unapplied[at] = d.code;
  }
  if (table.firstWord.size() < table.rows.size()) table.firstWord.resize(table.rows.size(), 0);
  table.firstWord[d.code - 1] = static_cast<std::int32_t>(table.optionWords.size());
  for (const OptionDeclaration& option : d.options) table.optionWords.push_back(OptionWordFromName(option));
  table.aliases.insert(table.aliases.end(), aliases.begin(), aliases.end());
  table.rows[d.code - 1] = row;
}

const InstructionDef* InstructionTable() { return Table().rows.data(); }

int InstructionCount() { return static_cast<int>(Table().rows.size()); }

const char* InstructionWord(int code) {
  const std::deque<std::string>& words = Table().words;
  if (code < 1 || code > static_cast<int>(words.size()) || words[code - 1].empty()) return nullptr;
  return words[code - 1].c_str();
}

int FindInstructionKey(const char* word) {
  const std::vector<InstructionDef>& rows = Table().rows;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].key[0] && std::memcmp(rows[i].key, word, 3) == 0) return static_cast<int>(i);
  return -1;
}

const OptionToken* OptionTokenTable() { return Table().tokens.data(); }
int OptionTokenCount() { return static_cast<int>(Table().tokens.size()); }
const std::int32_t* ParameterTypeTable() { return Table().parameterTypes.data(); }
std::int32_t* OptionDescriptorStream() { return Table().descriptors.data(); }
void NoteOptionDescriptorsChanged() { ++descriptorsGeneration; }
std::uint32_t OptionDescriptorsGeneration() { return descriptorsGeneration; }
int OptionDescriptorWords() { return static_cast<int>(Table().descriptors.size()); }
int OptionUnapplied(const std::int32_t* descriptor) {
  const Vocabulary& table = Table();
  const std::ptrdiff_t at = descriptor - table.descriptors.data();
  return at >= 0 && static_cast<std::size_t>(at) < table.unapplied.size() ? table.unapplied[at] : 0;
}
const OptionAlias* OptionAliasTable() { return Table().aliases.data(); }
int OptionAliasCount() { return static_cast<int>(Table().aliases.size()); }

std::vector<std::string> OptionWordsAt(std::int32_t firstOption, int count) {
  const Vocabulary& table = Table();
  for (std::size_t i = 0; i < table.rows.size() && i < table.firstWord.size(); ++i) {
    const InstructionDef& row = table.rows[i];
    if (count <= 0 || row.firstOption != firstOption || row.optionCount != count) continue;
    const auto first = table.optionWords.begin() + table.firstWord[i];
    return {first, first + count};
  }
  return {};
}
