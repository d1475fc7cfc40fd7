// The instruction table and its vocabulary, built from the instructions'
// declarations: each adds its row, parameter types, option descriptors and
// option aliases at the end of the streams, so the offsets follow from the
// order of declaration.
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/start_up_code.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/instruction_def.h"
#include "language/statements/option_value.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/option_words.h"

namespace {

// A word of one to three characters, NUL-padded, as one number: two words
// are equal when their numbers are.
std::uint32_t PackedWord(const char (&text)[4]) {
  std::uint32_t packed;
  std::memcpy(&packed, text, sizeof packed);
  return packed;
}

// The tokens' indexes by their packed words, open addressing over a power
// of two of slots kept at most three quarters full: every start looks up
// each of the thousands of option and keyword tokens the declarations
// name.
class TokenLookup {
 public:
  std::int32_t Find(std::uint32_t packed, const std::vector<OptionToken>& tokens) const {
    if (slots_.empty()) return -1;
    for (std::size_t at = Home(packed);; at = (at + 1) & (slots_.size() - 1)) {
      const std::int32_t index = slots_[at];
      if (index < 0 || PackedWord(tokens[static_cast<std::size_t>(index)].text) == packed) return index;
    }
  }
  void Add(std::uint32_t packed, std::int32_t index, const std::vector<OptionToken>& tokens) {
    if (4 * (tokens.size() + 1) > 3 * slots_.size()) Grow(tokens);
    Place(packed, index);
  }

 private:
  static constexpr std::size_t kFirstSlots = 1024;  // room for the program's own tokens

  std::size_t Home(std::uint32_t packed) const {
    return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
  }
  void Place(std::uint32_t packed, std::int32_t index) {
    std::size_t at = Home(packed);
    while (slots_[at] >= 0) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = index;
  }
  void Grow(const std::vector<OptionToken>& tokens) {
    slots_.assign(slots_.empty() ? kFirstSlots : 2 * slots_.size(), -1);
    for (std::size_t i = 0; i < tokens.size(); ++i) Place(PackedWord(tokens[i].text), static_cast<std::int32_t>(i));
  }

  std::vector<std::int32_t> slots_;  // a token's index, -1 when free
};

// Room the program's own declarations take (a little more than they need
// today), made once so the streams do not grow and copy themselves at
// every start; more still fits.
constexpr std::size_t kRoomForDescriptorWords = 8192;
constexpr std::size_t kRoomForTokens = 1024;
constexpr std::size_t kRoomForParameterTypes = 1024;

struct Vocabulary {
  Vocabulary() {
    rows.reserve(kMaxInstructionCode);
    words.reserve(kMaxInstructionCode);
    declarations.reserve(kMaxInstructionCode);
    tokens.reserve(kRoomForTokens);
    parameterTypes.reserve(kRoomForParameterTypes);
    descriptors.reserve(kRoomForDescriptorWords);
  }

  std::vector<InstructionDef> rows;  // a code nothing declared has an empty key
  // By code, as programs write them (the declarations' static texts);
  // null for a code nothing declared.
  std::vector<const char*> words;
  // By code, the declaration each row was made from (its options' names
  // give their words for messages); null where none was.
  std::vector<const InstructionDeclaration*> declarations;
  std::vector<OptionToken> tokens;
  TokenLookup tokenLookup;
  std::vector<std::int32_t> parameterTypes;
  std::vector<std::int32_t> descriptors;
  // The unapplied options, by the place of their descriptor in the stream
  // (ascending, as declared), with the code of their instruction: a few
  // among thousands of options.
  struct Unapplied {
    std::int32_t at;
    std::int32_t code;
  };
  std::vector<Unapplied> unapplied;
  std::vector<OptionAlias> aliases;
};

Vocabulary& Table() {
  static Vocabulary vocabulary;
  return vocabulary;
}

// The rows' count, looked at for every instruction a program runs: set
// where the rows grow (they never shrink), read with no first-use check.
int declaredRows = 0;

[[noreturn]] void Refuse(const InstructionDeclaration& d, const std::string& why) {
  throw std::logic_error("instruction " + std::to_string(d.code) + " (" + (d.word ? d.word : "") + "): " + why);
}

// Copies a word of one to three characters, NUL-padded.
void CopyWord(char (&out)[4], std::string_view word, const InstructionDeclaration& d) {
  if (word.empty() || word.size() > 3) Refuse(d, "\"" + std::string(word) + "\" is not a word of 1 to 3 characters");
  for (std::size_t i = 0; i < sizeof out; ++i) out[i] = i < word.size() ? word[i] : '\0';
}

// Index of the token, added at the end when new.
ZOLT_START_UP_CODE std::int32_t TokenIndex(Vocabulary& table, const OptionToken& token) {
  const std::uint32_t packed = PackedWord(token.text);
  const std::int32_t found = table.tokenLookup.Find(packed, table.tokens);
  if (found >= 0) return found;
  const auto index = static_cast<std::int32_t>(table.tokens.size());
  table.tokenLookup.Add(packed, index, table.tokens);
  table.tokens.push_back(token);
  return index;
}

// The token of a word the declaration checks found to be of one to three
// characters, NUL-padded (cut at three all the same).
OptionToken PackedText(std::string_view word) {
  OptionToken token{};
  std::memcpy(token.text, word.data(), std::min<std::size_t>(word.size(), 3));
  return token;
}
OptionToken PackedText(const char* word) {
  OptionToken token{};
  for (std::size_t i = 0; word && i < 3 && word[i] != '\0'; ++i) token.text[i] = word[i];
  return token;
}

// The blank-separated words of a text, one at a time.
class WordReader {
 public:
  explicit WordReader(const char* text) : rest_(text ? text : "") {}
  bool Next(std::string_view& word) {
    while (*rest_ == ' ') ++rest_;
    if (*rest_ == '\0') return false;
    const char* start = rest_;
    while (*rest_ != ' ' && *rest_ != '\0') ++rest_;
    word = std::string_view(start, static_cast<std::size_t>(rest_ - start));
    return true;
  }

 private:
  const char* rest_;
};

int WordCount(const char* text) {
  WordReader reader(text);
  int count = 0;
  for (std::string_view word; reader.Next(word);) ++count;
  return count;
}

// A word the option parser can read: it upper-cases the source and stops
// at the first character that is neither a letter nor a digit.
bool ReadableCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool ReadableWord(std::string_view word) {
  for (char c : word)
    if (!ReadableCharacter(c)) return false;
  return true;
}

// Refuses an option the stream cannot hold, before anything is added.
void CheckOption(const OptionDeclaration& option, const InstructionDeclaration& d) {
  const std::string_view token = option.token ? option.token : "";
  char word[4];
  CopyWord(word, token, d);
  const auto name = [&] { return "option " + std::string(token); };
  if (!ReadableWord(token)) Refuse(d, name() + ": a token of upper-case letters and digits only");
  // The parser takes a leading NO for a negation, so the token is never read.
  if (token.starts_with("NO")) Refuse(d, name() + ": no token begins with NO");
  const bool listsKeywords = WordCount(option.choices) > 0;
  if ((option.kind == kChoiceOption) != listsKeywords) Refuse(d, name() + ": a choice, and only a choice, lists keywords");
  if (option.kind < kSwitchOption && option.kind != kChoiceOption) Refuse(d, name() + ": unknown kind");
  if (!listsKeywords) return;
  WordReader keywords(option.choices);
  for (std::string_view keyword; keywords.Next(keyword);) {
    CopyWord(word, keyword, d);
    if (!ReadableWord(keyword)) Refuse(d, name() + ": keyword " + std::string(keyword) + " is not readable");
    WordReader earlier(option.choices);
    for (std::string_view before; earlier.Next(before) && before.data() != keyword.data();)
      if (before == keyword) Refuse(d, name() + ": keyword " + std::string(keyword) + " given twice");
  }
}

// Refuses a token that keys two options unless the declaration says it
// does on purpose, and a listed repeat that does not repeat. The tokens
// were found to be words of one to three characters.
void CheckRepeats(const InstructionDeclaration& d) {
  const auto listed = [&](std::string_view token) {
    return std::any_of(d.repeatedTokens.begin(), d.repeatedTokens.end(),
                       [&](const char* r) { return r && token == r; });
  };
  std::uint32_t packed[kOptionValueCount];
  std::size_t count = 0;
  for (const OptionDeclaration& option : d.options) {
    char word[4] = {};
    std::memcpy(word, option.token, std::strlen(option.token));
    const std::uint32_t token = PackedWord(word);
    const bool seen = std::find(packed, packed + count, token) != packed + count;
    packed[count++] = token;
    if (seen && !listed(option.token)) Refuse(d, "option " + std::string(option.token) + " declared twice");
  }
  for (const char* r : d.repeatedTokens) {
    const auto keys = [&](const OptionDeclaration& o) { return r && std::string_view(o.token) == r; };
    if (std::count_if(d.options.begin(), d.options.end(), keys) < 2)
      Refuse(d, std::string("repeated token ") + (r ? r : "") + " keys one option only");
  }
}

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether the part of a name, upper-cased, begins with the token and is a
// word the parser can read.
bool NamePartFits(std::string_view part, std::string_view token) {
  if (part.size() < token.size()) return false;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = UpperCase(part[i]);
    if (!ReadableCharacter(c) || (i < token.size() && c != token[i])) return false;
  }
  return true;
}

// The option's word from the handler's name for it: the first part of the
// name, from a capital letter or digit on, that begins with the token
// (kOptRobust, ROB: ROBUST; kBoxAr, AR: AR), the name's own prefix (Opt,
// Box) tried last; the token when no part does.
std::string OptionWordFromName(const char* handlerName, std::string_view token) {
  const std::string_view name = handlerName ? handlerName : "";
  const auto upperCased = [&](std::size_t start) {
    std::string word(name.substr(start));
    for (char& c : word) c = UpperCase(c);
    return word;
  };
  std::size_t prefixPart = 0;
  for (std::size_t i = 1; i < name.size(); ++i) {
    const char c = name[i];
    const bool digitStart = c >= '0' && c <= '9' && !(name[i - 1] >= '0' && name[i - 1] <= '9');
    if (!((c >= 'A' && c <= 'Z') || digitStart)) continue;
    if (prefixPart == 0) prefixPart = i;
    else if (NamePartFits(name.substr(i), token)) return upperCased(i);
  }
  if (prefixPart != 0 && NamePartFits(name.substr(prefixPart), token)) return upperCased(prefixPart);
  return std::string(token);
}

std::uint32_t descriptorsGeneration = 0;

ZOLT_START_UP_CODE void AppendDescriptor(Vocabulary& table, const OptionDeclaration& option,
                                         const OptionToken& token) {
  ++descriptorsGeneration;
  std::vector<std::int32_t>& words = table.descriptors;
  words.push_back(TokenIndex(table, token));
  const std::size_t kindAt = words.size();
  words.push_back(option.kind);
  words.push_back(option.defaultValue);
  int choices = 0;
  WordReader keywords(option.choices);
  for (std::string_view keyword; keywords.Next(keyword); ++choices) words.push_back(TokenIndex(table, PackedText(keyword)));
  if (choices > 0) words[kindAt] = -choices;
}

// What the table's own memory depends on: checked at every start.
void CheckTableRoom(const InstructionDeclaration& d) {
  if (d.code < 1 || d.code > kMaxInstructionCode) Refuse(d, "code outside 1.." + std::to_string(kMaxInstructionCode));
  if (static_cast<int>(d.options.size()) > kOptionValueCount) Refuse(d, "more options than an OptionValue array holds");
}

}  // namespace

void CheckInstructionDeclaration(const InstructionDeclaration& d) {
  CheckTableRoom(d);
  const std::string_view word = d.word ? d.word : "";
  // The recognizer matches the key against the upper-cased letters and
  // digits a program wrote.
  if (!ReadableWord(word.substr(0, 3))) Refuse(d, "the word does not begin with upper-case letters or digits");
  char key[4];
  CopyWord(key, word.substr(0, 3), d);
  for (const OptionDeclaration& option : d.options) CheckOption(option, d);
  CheckRepeats(d);
  for (const char* token : d.unappliedTokens) {
    const std::string_view unapplied = token ? token : "";
    if (std::none_of(d.options.begin(), d.options.end(),
                     [&](const OptionDeclaration& o) { return unapplied == o.token; }))
      Refuse(d, "unapplied token " + std::string(unapplied) + " keys no option");
  }
  for (const OptionAliasDeclaration& alias : d.aliases) {
    CopyWord(key, alias.alias ? alias.alias : "", d);
    CopyWord(key, alias.option ? alias.option : "", d);
  }
}

void DeclareInstruction(const InstructionDeclaration& d) {
  CheckInstructionDeclaration(d);
  DeclareProgramInstruction(d);
}

ZOLT_START_UP_CODE void DeclareProgramInstruction(const InstructionDeclaration& d) {
  Vocabulary& table = Table();
  CheckTableRoom(d);
  const char* word = d.word ? d.word : "";
  if (static_cast<std::size_t>(d.code) <= table.rows.size() && table.rows[d.code - 1].key[0]) {
    // Registering again keeps the row; another instruction under the code
    // would run a handler against rows not its own.
    const InstructionDef& held = table.rows[d.code - 1];
    if (std::strcmp(table.words[d.code - 1], word) != 0 ||
        held.paramCount != static_cast<std::int32_t>(d.parameterTypes.size()) ||
        held.optionCount != static_cast<std::int32_t>(d.options.size()))
      Refuse(d, std::string("the code is declared already, as ") + held.key);
    return;
  }
  if (static_cast<std::size_t>(d.code) > table.rows.size()) {
    table.rows.resize(d.code, InstructionDef{});
    table.words.resize(d.code, nullptr);
    table.declarations.resize(d.code, nullptr);
    declaredRows = d.code;
  }
  InstructionDef row{};
  std::memcpy(row.key, PackedText(word).text, sizeof row.key);
  table.words[d.code - 1] = word;
  table.declarations[d.code - 1] = &d;
  row.paramCount = static_cast<std::int32_t>(d.parameterTypes.size());
  row.firstParam = static_cast<std::int32_t>(table.parameterTypes.size());
  table.parameterTypes.insert(table.parameterTypes.end(), d.parameterTypes.begin(), d.parameterTypes.end());
  row.optionCount = static_cast<std::int32_t>(d.options.size());
  row.firstOption = static_cast<std::int32_t>(table.descriptors.size());
  // Tokens are words of one to three characters: equal when packed alike.
  std::uint32_t unapplied[kOptionValueCount];
  std::size_t unappliedCount = 0;
  for (const char* u : d.unappliedTokens)
    if (unappliedCount < kOptionValueCount) unapplied[unappliedCount++] = PackedWord(PackedText(u).text);
  for (const OptionDeclaration& option : d.options) {
    const std::size_t at = table.descriptors.size();
    const OptionToken token = PackedText(option.token);
    AppendDescriptor(table, option, token);
    const std::uint32_t packed = PackedWord(token.text);
    if (std::find(unapplied, unapplied + unappliedCount, packed) != unapplied + unappliedCount)
      table.unapplied.push_back({static_cast<std::int32_t>(at), d.code});
  }
  for (const OptionAliasDeclaration& alias : d.aliases) {
    OptionAlias a{d.code, {}, {}};
    std::memcpy(a.alias, PackedText(alias.alias).text, sizeof a.alias);
    std::memcpy(a.option, PackedText(alias.option).text, sizeof a.option);
    table.aliases.push_back(a);
  }
  table.rows[d.code - 1] = row;
}

const InstructionDeclaration* InstructionDeclarationOf(int code) {
  const std::vector<const InstructionDeclaration*>& declarations = Table().declarations;
  if (code < 1 || code > static_cast<int>(declarations.size())) return nullptr;
  return declarations[code - 1];
}

const InstructionDef* InstructionTable() { return Table().rows.data(); }

int InstructionCount() { return declaredRows; }

const char* InstructionWord(int code) {
  const std::vector<const char*>& words = Table().words;
  if (code < 1 || code > static_cast<int>(words.size())) return nullptr;
  return words[code - 1];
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
  const auto found = std::lower_bound(table.unapplied.begin(), table.unapplied.end(), at,
                                     [](const Vocabulary::Unapplied& u, std::ptrdiff_t place) { return u.at < place; });
  return found != table.unapplied.end() && found->at == at ? found->code : 0;
}
const OptionAlias* OptionAliasTable() { return Table().aliases.data(); }
int OptionAliasCount() { return static_cast<int>(Table().aliases.size()); }

std::vector<std::string> OptionWordsAt(std::int32_t firstOption, int count) {
  const Vocabulary& table = Table();
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const InstructionDef& row = table.rows[i];
    if (count <= 0 || row.firstOption != firstOption || row.optionCount != count) continue;
    const InstructionDeclaration* declaration = table.declarations[i];
    std::vector<std::string> words;
    const std::int32_t* descriptor = table.descriptors.data() + firstOption;
    for (int k = 0; k < count; ++k, descriptor += DescriptorLength(descriptor)) {
      const char* name = declaration ? declaration->options.begin()[k].name : nullptr;
      words.push_back(OptionWordFromName(name, table.tokens[static_cast<std::size_t>(descriptor[kDescToken])].text));
    }
    return words;
  }
  return {};
}
