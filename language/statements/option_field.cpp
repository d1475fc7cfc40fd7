#include "language/statements/option_field.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/memory/ehandle.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "core/text/string_helpers.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/expression_text.h"
#include "language/statements/field_forms.h"
#include "language/values/symbol_context.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/statements/instruction_def.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_vocabulary.h"
#include "language/statements/option_words.h"
#include "language/statements/typed_word.h"

namespace {

constexpr int kIntegerType = 1;
constexpr int kLabelTextForm = 6;

bool EndsField(int c) {
  return charclass::IsStatementSeparator(c) || c == TextSource::kEndOfInput || c == TextSource::kSourceEnd;
}

int NextSignificant(TextSource& source) { return source.PeekNonBlank(); }

// One option being read: its word, index and descriptor.
struct OptionRead {
  char word[4] = {};
  int index = -1;
  const std::int32_t* descriptor = nullptr;
  bool negated = false;
};

// Options written that their instruction keeps without applying, by
// instruction code and option index: those of the run that have warned
// already, and those of the field being read, which warn once its
// statement has been read.
struct UnappliedOptions {
  std::set<std::pair<int, int>> warned;
  std::vector<std::pair<int, int>> pending;
};

UnappliedOptions& Unapplied() {
  static UnappliedOptions options;
  return options;
}

// What 203 adds for a series written in the option field, as other
// languages call a function (print(x)): where the series go, after a
// blank and the range when the instruction's parameters begin with one.
std::string SeriesInOptionFieldHint(const std::string& typed) {
  const int code = Interpreter().currentInstructionCode;
  const InstructionDef& def = InstructionTable()[code - 1];
  const bool rangeFirst = def.paramCount > 0 && ReferenceForm(ParameterTypeTable()[def.firstParam]) == kFormRange;
  const char* word = InstructionWord(code);
  const std::string name = UpperCaseCopy(typed.c_str());
  return "; " + name + " is a series: the parentheses hold options, and the series follow a blank after them, as in " +
         (word ? word : "") + (rangeFirst ? " / " : " ") + name + (rangeFirst ? " (/ for the default range)" : "");
}

// Reads the option word (after NO), finds it, through an alias when the
// instruction has none of that name.
OptionRead ReadOptionWord(TextSource& source, int count, const std::int32_t* first) {
  OptionRead option;
  NextSignificant(source);
  char two[3] = {};
  source.PeekWord(2, two);
  if (std::strcmp(two, "NO") == 0) {
    source.GetChar();
    source.GetChar();
    option.negated = true;
  }
  const std::string typed = (option.negated ? "NO" : "") + ReadWordKeepingText(source, option.word);
  const std::int32_t* cursor = first;
  bool alreadyGiven = false;
  option.index = FindOption(option.word, count, cursor, alreadyGiven);
  if (option.index < 0) {
    char replaced[4];
    std::memcpy(replaced, option.word, 4);
    if (ApplyOptionAlias(replaced)) {
      cursor = first;
      option.index = FindOption(replaced, count, cursor, alreadyGiven);
    }
  }
  if (option.index < 0) {
    if (alreadyGiven) RaiseInputError(204, option.word);
    if (NamesSeries(typed)) RaiseInputError(203, typed, SeriesInOptionFieldHint(typed));
    RaiseInputError(203, typed, NearestOptionsHint(typed, Interpreter().currentInstructionCode,
                                                   static_cast<int>(first - OptionDescriptorStream()), count));
  }
  option.descriptor = cursor;
  if (const int code = OptionUnapplied(cursor)) Unapplied().pending.emplace_back(code, option.index);
  return option;
}

// Defaults stored by DEF.. that a descriptor's 32-bit default word cannot
// hold (a pointer to a cell, a text or an object), by descriptor position;
// type 0 where none was stored. Outside the pools, so the full reset
// leaves them alone. Empty until DEF.. stores one: most runs never do, and
// a table over every descriptor word is some 100 KB to clear at the first
// statement.
std::vector<OptionValue> storedDefaults;

// At namespace scope: every compiled instruction asks at each pass, and a
// local static would be guarded at each call.
std::vector<OptionValue>& StoredDefaults() { return storedDefaults; }

// The stored default's slot at a descriptor position, the table grown to
// every descriptor declared.
OptionValue& StoredDefaultSlot(std::ptrdiff_t position) {
  std::vector<OptionValue>& stored = StoredDefaults();
  if (stored.size() < static_cast<std::size_t>(OptionDescriptorWords()))
    stored.resize(OptionDescriptorWords(), OptionValue{});
  return stored[static_cast<std::size_t>(position)];
}

// The default stored at a descriptor position; null when there is none.
const OptionValue* StoredDefaultAt(std::ptrdiff_t position) {
  const std::vector<OptionValue>& stored = StoredDefaults();
  if (static_cast<std::size_t>(position) >= stored.size() || !stored[static_cast<std::size_t>(position)].type)
    return nullptr;
  return &stored[static_cast<std::size_t>(position)];
}

// The values an instruction's options start from: the descriptors'
// defaults, or what DEF.. stored where a default word cannot hold it.
void MakeOptionDefaults(int count, const std::int32_t* first, OptionValue* values) {
  const std::int32_t* const stream = OptionDescriptorStream();
  const std::int32_t* d = first;
  for (int i = 0; i < count; ++i, d += DescriptorLength(d)) {
    const OptionValue* kept = StoredDefaultAt(d - stream);
    values[i] = kept ? *kept : OptionValue{d[kDescDefault], 0, 0};
  }
}

// Option defaults made for the instruction whose descriptors begin at
// `first`, while the descriptors' generation is the one noted.
struct PreparedDefaults {
  const std::int32_t* first = nullptr;
  std::uint32_t generation = 0;
  std::vector<OptionValue> values;
};

constexpr std::size_t kPreparedDefaultSlots = 64;

PreparedDefaults& PreparedDefaultsSlot(const std::int32_t* first) {
  static PreparedDefaults slots[kPreparedDefaultSlots];
  const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(first));
  return slots[(key * 0x9E3779B97F4A7C15ull) >> 58];
}
static_assert(kPreparedDefaultSlots == 64, "a slot is the hash's top six bits");

// The descriptor's default word, any value stored for it before released.
std::int32_t& DefaultWord(const OptionRead& option) {
  NoteOptionDescriptorsChanged();
  std::int32_t* stream = OptionDescriptorStream();
  OptionValue& stored = StoredDefaultSlot(option.descriptor - stream);
  if (stored.type) MemFreePerm(reinterpret_cast<void*>(stored.value));
  stored = OptionValue{};
  return stream[(option.descriptor - stream) + kDescDefault];
}

// Set-defaults mode evaluates the value now and keeps it for the rest of
// the run, in memory the full reset leaves alone.
void StoreEvaluatedDefault(const OptionRead& option, int typeId, const std::string& text) {
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{CompileFieldExpression(typeId, text).data()});
  const ValueCell& result = EvaluationResult();
  const int r = result.typeId;
  if (r == typeid_::kInteger || r <= 0) {
    DefaultWord(option) = r > 0 ? result.value.integer : 0;
    return;
  }
  // A REAL is kept as the text of its exact value, the form of a value
  // written in the statement, so that every reader of the option sees it.
  // (A variable the instruction sets is no value: it keeps the form below.)
  if (typeId == typeid_::kReal && r == typeid_::kReal && std::isfinite(result.value.real)) {
    char exact[40];
    std::snprintf(exact, sizeof exact, "%.17g", result.value.real);
    ExpressionText* kept = MakeKeptExpressionText(typeId, kExprOption, exact);
    DefaultWord(option) = 0;
    StoredDefaultSlot(option.descriptor - OptionDescriptorStream()) =
        OptionValue{reinterpret_cast<std::intptr_t>(kept), -typeid_::kReal, kOptionDefaulted};
    return;
  }
  // A variable to set or an object would be held by an address that a
  // later redefinition or the full reset frees: only values are kept.
  if (r > typeid_::kString) RaiseInputError(211, option.word, text);
  void* value = nullptr;
  if (r == typeid_::kString) {
    const char* string = result.value.string ? result.value.string : "";
    value = MemAllocLocked(1, static_cast<long>(std::strlen(string) + 1));
    std::strcpy(static_cast<char*>(value), string);
  } else {
    const std::size_t bytes = r == typeid_::kReal ? sizeof(double) : 16;
    value = MemAllocLocked(1, static_cast<long>(bytes));
    std::memcpy(value, &result.value, bytes);
  }
  DefaultWord(option) = 0;
  StoredDefaultSlot(option.descriptor - OptionDescriptorStream()) =
      OptionValue{reinterpret_cast<std::intptr_t>(value), r, 0};
}

// A constant value: the choice number, a switch's 0 or 1.
void StoreConstant(const OptionRead& option, std::intptr_t value, int mode) {
  InterpreterState& state = Interpreter();
  if (mode == kOptionsCompile) {
    state.compiledCode->PushInts(option.index, value);
  } else if (mode == kOptionsSetDefaults) {
    DefaultWord(option) = static_cast<std::int32_t>(value);
  } else {
    state.optionValues[option.index].value = value;
    state.optionValues[option.index].type = 0;
  }
}

// The text is one name: a letter or %, then letters, digits, $ or _.
bool IsBareName(const std::string& text) {
  if (text.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if (!charclass::IsLetter(first) && first != '%') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!charclass::IsLetterOrDigit(c) && c != '$' && c != '_') return false;
  }
  return true;
}

// A choice written as a word that is neither one of its keywords nor a
// variable: a misspelt keyword, reported with the keywords accepted rather
// than as an undefined name.
void CheckChoiceWord(const OptionRead& option, std::string text) {
  while (!text.empty() && (charclass::IsBlank(static_cast<unsigned char>(text.back())) ||
                           static_cast<unsigned char>(text.back()) == 0xFE))
    text.pop_back();
  // Without a symbol table in force no name can be judged.
  if (!Symbols().global || !IsBareName(text)) return;
  if (LookupSymbol(text.c_str(), nullptr, symbolscope::kNormal)) return;
  std::string choices;
  const int n = -option.descriptor[kDescKind];
  for (int i = 0; i < n; ++i) {
    if (i > 0) choices += ',';
    choices += OptionTokenTable()[option.descriptor[kDescChoices + i]].text;
  }
  RaiseInputError(404, text.c_str(), choices.c_str());
}

// An expression value of type id t. Its text is kept until expressions
// are compiled: the entry's type is -t and its value the text record.
void StoreExpression(TextSource& source, const OptionRead& option, int typeId, int mode,
                     const char* valueWord, bool choice = false) {
  InterpreterState& state = Interpreter();
  const int base = DereferenceType(typeId);
  const std::string text =
      ReadExpressionText(source, {kExprOption, ReferenceForm(typeId) == kLabelTextForm, false});
  // A missing value is refused for every kind of option, not only for
  // switches and choices: nothing of the field is silently dropped.
  if (text.empty()) RaiseInputError(207, valueWord, option.word);
  if (choice) CheckChoiceWord(option, text);
  if (mode == kOptionsSetDefaults) {
    StoreEvaluatedDefault(option, typeId, text);
    return;
  }
  if (mode == kOptionsCompile) {
    state.compiledCode->PushInts(option.index, -base);
    AppendExpressionText(*state.compiledCode, typeId, kExprOption, text);
    return;
  }
  OptionValue& entry = state.optionValues[option.index];
  entry.value = reinterpret_cast<std::intptr_t>(MakeExpressionText(typeId, kExprOption, text));
  entry.type = -base;
}

// The value after the option word: "=value", or nothing for a switch.
void ReadOptionValue(TextSource& source, const OptionRead& option, int mode) {
  const int kind = option.descriptor[kDescKind];
  int c = NextSignificant(source);
  if (kind == 0) {
    if (c != '=') {
      StoreConstant(option, option.negated ? 0 : 1, mode);
      return;
    }
    source.GetChar();
    StoreExpression(source, option, kIntegerType, mode, "");
    return;
  }
  if (option.negated) RaiseInputError(205, option.word, option.word);
  if (c != '=') RaiseInputError(208, option.word);
  source.GetChar();
  if (kind > 0) {
    StoreExpression(source, option, kind, mode, "");
    return;
  }
  NextSignificant(source);
  char keyword[4] = {};
  source.PeekWord(3, keyword);
  const int choice = FindChoice(keyword, option.descriptor);
  if (choice > 0) {
    source.ReadWordPrefix(keyword);
    StoreConstant(option, choice, mode);
    return;
  }
  // Not a keyword: the choice's number as an INTEGER expression, for
  // which %CHOICE knows the option.
  Interpreter().currentOptionIndex = option.index;
  StoreExpression(source, option, kIntegerType, mode, keyword, true);
}

}  // namespace

void ForgetUnappliedOptionWarnings() { Unapplied() = UnappliedOptions{}; }

void ReportUnappliedOptions() {
  UnappliedOptions& u = Unapplied();
  const std::vector<std::pair<int, int>> written = std::move(u.pending);
  u.pending.clear();
  for (const auto& [code, index] : written) {
    if (!u.warned.insert({code, index}).second) continue;
    const InstructionDef& row = InstructionTable()[code - 1];
    const std::vector<std::string> words = OptionWordsAt(row.firstOption, row.optionCount);
    ReportWarning(3230, InstructionWord(code), words[static_cast<std::size_t>(index)].c_str());
  }
}

void SetOptionDefaults(int count, const std::int32_t* first) {
  InterpreterState& state = Interpreter();
  state.optionDescriptors = first;
  state.optionCount = count;
  // Every compiled instruction comes here at each pass: the values are
  // made once for the descriptors and stored defaults of the moment.
  PreparedDefaults& prepared = PreparedDefaultsSlot(first);
  const std::uint32_t generation = OptionDescriptorsGeneration();
  if (prepared.first != first || prepared.generation != generation ||
      prepared.values.size() != static_cast<std::size_t>(count)) {
    prepared.first = first;
    prepared.generation = generation;
    prepared.values.resize(static_cast<std::size_t>(count));
    MakeOptionDefaults(count, first, prepared.values.data());
  }
  if (count > 0) std::memcpy(static_cast<void*>(state.optionValues), prepared.values.data(), sizeof(OptionValue) * static_cast<std::size_t>(count));
}

int FindOption(const char* word, int count, const std::int32_t*& cursor, bool& alreadyGiven) {
  OptionValue* values = Interpreter().optionValues;
  for (int i = 0; i < count; ++i, cursor += DescriptorLength(cursor)) {
    if (std::memcmp(OptionTokenTable()[cursor[kDescToken]].text, word, 3) != 0) continue;
    if (values[i].given == kOptionWritten) {
      alreadyGiven = true;
      continue;
    }
    values[i].given = kOptionWritten;
    return i;
  }
  return -1;
}

int FindChoice(const char* word, const std::int32_t* descriptor) {
  const int n = -descriptor[kDescKind];
  for (int i = 0; i < n; ++i)
    if (std::memcmp(OptionTokenTable()[descriptor[kDescChoices + i]].text, word, 3) == 0) return i + 1;
  return -1;
}

int ApplyOptionAlias(char* word) {
  const int code = Interpreter().currentInstructionCode;
  const OptionAlias* aliases = OptionAliasTable();
  for (int i = 0; i < OptionAliasCount(); ++i) {
    if (aliases[i].code != code || std::memcmp(aliases[i].alias, word, 3) != 0) continue;
    // The option key may be shorter ("W", "7"): copied with its NULs.
    std::memcpy(word, aliases[i].option, 4);
    return 1;
  }
  return 0;
}

int FindChoiceOfCurrentOption(std::string_view text) {
  const InterpreterState& state = Interpreter();
  if (state.currentOptionIndex < 0 || state.currentOptionIndex >= state.optionCount) return -1;
  while (!text.empty()) {
    const int c = static_cast<unsigned char>(text.back());
    if (!charclass::IsBlank(c) && c != 0xFE) break;
    text.remove_suffix(1);
  }
  char word[4] = {};
  for (std::size_t i = 0; i < 3 && i < text.size(); ++i)
    word[i] = static_cast<char>(charclass::Upper(static_cast<unsigned char>(text[i])));
  const std::int32_t* d = state.optionDescriptors;
  for (int i = 0; i < state.currentOptionIndex; ++i) d += DescriptorLength(d);
  return d[kDescKind] < 0 ? FindChoice(word, d) : -1;
}

void ParseOptionField(int count, const std::int32_t* first, int mode) {
  InterpreterState& state = Interpreter();
  TextSource& source = *state.currentSource;
  // What a field given up by an error had written does not warn.
  Unapplied().pending.clear();
  long countWord = 0;
  if (mode == kOptionsCompile) {
    countWord = state.compiledCode->Count();
    state.compiledCode->PushInt(0);
  }
  SetOptionDefaults(count, first);
  const int c = source.SkipWord();
  if (EndsField(c)) return;
  if (c != '(') RaiseInputError(201);

  const int upperCase = source.UpperCase();
  int n = 0;
  do {
    const int separator = source.GetChar();
    if (n > 0 && separator != ',') RaiseInputError(202, OptionSeparatorHint(source, separator));
    source.SetUpperCase(1);
    const OptionRead option = ReadOptionWord(source, count, first);
    ReadOptionValue(source, option, mode);
    ++n;
  } while (NextSignificant(source) != ')');
  source.SetUpperCase(upperCase);
  source.GetChar();
  const int after = source.GetChar();
  source.UngetChar(after);
  if (!EndsField(after)) RaiseInputError(104);
  if (mode == kOptionsCompile) state.compiledCode->SetWord(countWord, n);
}
