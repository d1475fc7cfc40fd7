// EXE.. and @name: calls a procedure with its options and arguments.
#include <cstring>
#include <string>
#include <vector>

#include "core/app/start_up_code.h"
#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_classes.h"
#include "language/compiler/unit_layout.h"
#include "language/compiler/compiler_status.h"
#include "language/compiler/data_cells.h"
#include "language/compiler/procedure_options.h"
#include "language/compiler/procedure_unit.h"
#include "language/executor/entry_pins.h"
#include "language/executor/procedure_run.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/handlers.h"
#include "language/interpreter/procedure_files.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/statement_end.h"
#include "language/statements/typed_word.h"
#include "language/values/symbol_context.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"

namespace {

constexpr char kSyntax[] = "EXECUTE procname/@procname  parameters ";

// Appends the block of the expression at the source, compiled for the type.
void AppendExpression(TextSource& source, int typeId, int mode, std::vector<std::int32_t>& words) {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  const int upperCase = source.UpperCase();
  source.SetUpperCase(0);
  compiler.CompileExpression(typeId, mode, &source);
  source.SetUpperCase(upperCase);
  words.insert(words.end(), compiler.Words().begin(), compiler.Words().end());
}

// Runs the block at p, steps over it and returns the result's type.
int EvaluateBlock(const std::int32_t*& p) {
  const ExpressionBlock block{p};
  p += block.TotalLength();
  int type = 0;
  return EvaluateExpression(type, block);
}

std::int32_t LettersOf(const char* word) {
  char text[4] = {};
  for (int i = 0; i < 3 && word[i] && word[i] != ' '; ++i) text[i] = word[i];
  std::int32_t letters = 0;
  std::memcpy(&letters, text, sizeof letters);
  return letters;
}

// The record whose three letters begin the word, or 0.
std::int32_t FindRecord(const std::int32_t* code, const char* word) {
  const std::int32_t letters = LettersOf(word);
  for (std::int32_t record = code[unitword::kFirstOption]; record != 0; record = code[record + optionword::kNext])
    if (code[record + optionword::kLetters] == letters) return record;
  return 0;
}

// The 1-based number of the keyword at the source among the record's
// choices, or -1 (the word then stays unread).
int FindProcedureChoice(TextSource& source, const std::int32_t* record) {
  char word[8] = {};
  source.PeekWord(3, word);
  const std::int32_t letters = LettersOf(word);
  const int n = -record[optionword::kKind];
  for (int i = 0; i < n; ++i) {
    if (record[optionword::kChoices + i] != letters) continue;
    source.ReadWordPrefix(word);
    return i + 1;
  }
  return -1;
}

// A choice written as a lone word that is neither one of the record's
// keywords nor a variable: a misspelt keyword, reported with the keywords
// accepted rather than as an undefined name. The word stays unread.
void CheckProcedureChoiceWord(TextSource& source, const std::int32_t* record) {
  char word[TextSource::kNameLength + 1] = {};
  source.PeekWord(TextSource::kNameLength, word);
  if (!charclass::IsLetter(static_cast<unsigned char>(word[0]))) return;
  const std::size_t length = std::strlen(word);
  for (std::size_t i = 0; i < length; ++i) source.GetChar();
  const int after = source.PeekChar();
  source.UngetString(std::string_view(word, length));
  if (!(after == ',' || after == ')' || charclass::IsBlank(after))) return;
  if (LookupSymbol(word, nullptr, symbolscope::kNormal)) return;
  std::string choices;
  const int n = -record[optionword::kKind];
  for (int i = 0; i < n; ++i) {
    char letters[5] = {};
    std::memcpy(letters, &record[optionword::kChoices + i], 4);
    if (i > 0) choices += ',';
    choices += letters;
  }
  RaiseInputError(404, word, choices.c_str());
}

// The words of one call, compiled against the procedure's unit: the number
// of options written, each as [record][0][constant] or [record][1][block];
// then per formal parameter [0] when omitted, else its block.
class CallCompiler {
 public:
  CallCompiler(TextSource& source, const std::int32_t* code, std::vector<std::int32_t>& words)
      : source_(source), code_(code), words_(words) {}

  void Compile() {
    const std::size_t countWord = words_.size();
    words_.push_back(0);
    if (source_.PeekChar() == '(') ReadOptions();
    words_[countWord] = static_cast<std::int32_t>(given_.size());
    ReadArguments();
  }

 private:
  // (option, option, ...) directly after the procedure's name.
  void ReadOptions() {
    source_.GetChar();
    if (source_.PeekNonBlank() == ')') {
      source_.GetChar();
    } else {
      for (;;) {
        ReadOneOption();
        const int c = source_.PeekNonBlank();
        source_.GetChar();
        if (c == ')') break;
        if (c != ',') RaiseInputError(202, OptionSeparatorHint(source_, c));
      }
    }
    const int after = source_.PeekChar();
    if (!(after == ' ' || after == '\t' || EndsStatement(after))) RaiseInputError(104);
  }

  // NAME, NONAME or NAME=value.
  void ReadOneOption() {
    char buffer[TextSource::kNameLength + 1];
    source_.PeekNonBlank();
    if (!source_.ReadName(buffer)) RaiseInputError(206);
    const std::string word = TrimmedName(buffer);
    bool negated = false;
    std::int32_t record = FindRecord(code_, word.c_str());
    if (record == 0 && word.size() > 2 && word.compare(0, 2, "NO") == 0) {
      record = FindRecord(code_, word.c_str() + 2);
      negated = record != 0;
    }
    if (record == 0) RaiseInputError(203, word, "");
    for (const std::int32_t r : given_)
      if (r == record) RaiseInputError(204, word);
    given_.push_back(record);
    const std::int32_t* p = code_ + record;
    const int kind = p[optionword::kKind];
    if (negated && kind != 0) RaiseInputError(205, word.substr(2), word.substr(2));
    if (source_.PeekNonBlank() != '=') {
      if (kind != 0) RaiseInputError(208, word);
      words_.insert(words_.end(), {record, 0, negated ? 0 : 1});
      return;
    }
    if (negated) RaiseInputError(205, word.substr(2), word.substr(2));
    source_.GetChar();
    source_.PeekNonBlank();
    const int choice = kind < 0 ? FindProcedureChoice(source_, p) : -1;
    if (choice > 0) {
      words_.insert(words_.end(), {record, 0, choice});
      return;
    }
    if (kind < 0) CheckProcedureChoiceWord(source_, p);
    words_.insert(words_.end(), {record, 1});
    AppendExpression(source_, kind <= 0 ? typeid_::kInteger : ArgumentCompileType(kind), kModeOption, words_);
  }

  // One argument per formal parameter: an asterisk, or the end of the
  // statement, leaves it omitted; a slash stands for two omitted ones.
  void ReadArguments() {
    const std::int32_t count = code_[unitword::kParameterCount];
    const std::int32_t* frame = code_ + code_[unitword::kCodeEnd];
    int omittedAhead = 0;
    for (std::int32_t k = 0; k < count; ++k) {
      if (omittedAhead > 0) {
        --omittedAhead;
        words_.push_back(0);
        continue;
      }
      const int c = source_.PeekNonBlank();
      if (EndsStatement(c) || c == '*' || c == '/') {
        if (c == '*') source_.GetChar();
        if (c == '/') {
          source_.GetChar();
          omittedAhead = 1;
        }
        words_.push_back(0);
        continue;
      }
      const std::int32_t* cell = frame + code_[unitword::kHeaderWords + k];
      AppendExpression(source_, ArgumentCompileType(cell[cellword::kDeclaredType]), kModeBlankEnds, words_);
    }
  }

  TextSource& source_;
  const std::int32_t* code_;
  std::vector<std::int32_t>& words_;
  std::vector<std::int32_t> given_;
};

void StoreInteger(std::int32_t* cell, std::int32_t value, EntryPins& pins) {
  ValueCell c{};
  c.typeId = typeid_::kInteger;
  c.value.integer = value;
  StoreCellValue(cell, c, typeid_::kInteger, pins);
}

// Evaluates a call's words into the data cells of a copy of the unit's
// words and runs it.
void RunCall(const ProcedureUnit& unit, const std::int32_t* p) {
  std::vector<std::int32_t> code = CopyUnitWords(unit);
  std::int32_t* frame = code.data() + code[unitword::kCodeEnd];
  EntryPins pins;
  const std::int32_t options = *p++;
  for (std::int32_t i = 0; i < options; ++i) {
    const std::int32_t record = *p++;
    std::int32_t* cell = frame + code[record + optionword::kCell];
    if (*p++ == 0) {
      StoreInteger(cell, *p++, pins);
    } else {
      const int type = EvaluateBlock(p);
      StoreCellValue(cell, EvaluationResult(), type, pins);
    }
    code[record + optionword::kGiven] = 1;
  }
  const std::int32_t count = code[unitword::kParameterCount];
  for (std::int32_t k = 0; k < count; ++k) {
    std::int32_t* cell = frame + code[unitword::kHeaderWords + k];
    if (*p == 0) {
      ++p;
      StoreCellValue(cell, ValueCell{}, 0, pins);
      continue;
    }
    const int type = EvaluateBlock(p);
    StoreCellValue(cell, EvaluationResult(), type, pins);
  }
  RunProcedureUnit(unit, std::move(code), pins);
}

// A call read at the source: the procedure's name, then its options and
// arguments compiled and run. A procedure still to be read from its file
// returns at once: the call is read again after the file.
void CallFromSource(TextSource& source) {
  if (EndsStatement(source.PeekNonBlank())) RaiseInputError(303, kSyntax);
  const std::string written = ReadWrittenName(source, false);
  if (written.empty()) RaiseInputError(303, kSyntax);
  const std::string name = ProcedureSymbolName(written);
  if (Symbols().mode == interpmode::kExecuting) {
    // Compiled calls were resolved when they were compiled.
    SymbolEntry entry{};
    if (!LookupSymbol(name.c_str(), &entry, symbolscope::kGlobal) || entry.code != symbolcode::kProcedure)
      RaiseInputError(1018, name, kNoProcedureFile);
  } else if (!ResolveProcedureName(written)) {
    return;
  }
  SymbolEntry entry{};
  LookupSymbol(name.c_str(), &entry, symbolscope::kGlobal);
  const ProcedureUnit* unit = CompiledUnitOfSlot(entry.object);
  if (!unit) RaiseError(1024, name);
  std::vector<std::int32_t> words;
  CallCompiler(source, unit->code.WordAddress(0), words).Compile();
  source.SkipStatement();
  RunCall(*unit, words.data());
}

// Words of a call inside compiled code: [the statement's text][slot]
// [generation][the call's words], or only the text with a slot of none
// when the procedure had no complete unit yet (a call inside its own
// definition). A procedure defined anew since reads the text again.
constexpr int kPointerWords = ExpressionBlock::kPointerWords;

}  // namespace

void CompileEXECUTE(std::vector<std::int32_t>& words) {
  const std::string text = TakeRestOfStatement(*Interpreter().currentSource);
  AppendRestText(words, text);

  StringSource source(text + "\n");
  const std::string name = ProcedureSymbolName(ReadWrittenName(source, false));
  SymbolEntry entry{};
  ProcedureSlot* slot = nullptr;
  if (LookupSymbol(name.c_str(), &entry, symbolscope::kGlobal) && entry.code == symbolcode::kProcedure)
    slot = static_cast<ProcedureSlot*>(entry.object);
  const ProcedureUnit* unit = slot ? slot->compiled : nullptr;
  const std::size_t at = words.size();
  words.resize(at + kPointerWords + 2, 0);
  if (!unit) return;
  StorePointer(words.data() + at, slot);
  std::memcpy(words.data() + at + kPointerWords, &unit->generation, sizeof unit->generation);
  CallCompiler(source, unit->code.WordAddress(0), words).Compile();
}

constexpr InstructionDeclaration kExecuteDeclaration{kCodeExecute, "EXECUTE", {typeid_::kRestOfStatement}, {}, {}};

void ExecuteEXECUTE() {
  const std::int32_t* p = CompiledRestWords();
  if (!p) {
    CallFromSource(*Interpreter().currentSource);
    return;
  }
  const std::string text = ReadRestText(p);
  const auto* slot = static_cast<const ProcedureSlot*>(LoadPointer(p));
  std::int64_t generation = 0;
  std::memcpy(&generation, p + kPointerWords, sizeof generation);
  const ProcedureUnit* unit = slot ? slot->compiled : nullptr;
  if (unit && unit->generation == generation) {
    RunCall(*unit, p + kPointerWords + 2);
    return;
  }
  StringSource source(text + "\n");
  InterpreterState& state = Interpreter();
  TextSource* savedSource = state.currentSource;
  state.currentSource = &source;
  try {
    CallFromSource(source);
  } catch (...) {
    state.currentSource = savedSource;
    throw;
  }
  state.currentSource = savedSource;
}

ZOLT_START_UP_CODE void RegisterProcedureInstructions() {
  RegisterInstruction(kExecuteDeclaration, ExecuteEXECUTE);
  SetRestCompiler(kExecuteDeclaration.code, CompileEXECUTE);
}
