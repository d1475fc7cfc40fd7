// EXE.. and @name: calls a procedure with its options and arguments.
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/compiler/compiler_status.h"
#include "language/compiler/data_cells.h"
#include "language/compiler/procedure_options.h"
#include "language/compiler/procedure_unit.h"
#include "language/executor/entry_pins.h"
#include "language/executor/procedure_run.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/dispatch.h"
#include "language/interpreter/procedure_files.h"
#include "language/statements/interpreter_state.h"
#include "language/values/symbol_context.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"

namespace {

constexpr int kCodeExecute = 40;
constexpr char kSyntax[] = "EXECUTE procname/@procname  parameters ";

bool EndsStatement(int c) { return c == '\n' || c == ';' || c < 0; }

// Compiles and evaluates the expression at the source for the type.
int EvaluateArgument(TextSource& source, int typeId, int mode) {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  const int upperCase = source.UpperCase();
  source.SetUpperCase(0);
  compiler.CompileExpression(typeId, mode, &source);
  source.SetUpperCase(upperCase);
  int type = 0;
  return EvaluateExpression(type, compiler.Block());
}

std::int32_t LettersOf(const char* word) {
  char text[4] = {};
  for (int i = 0; i < 3 && word[i] && word[i] != ' '; ++i) text[i] = word[i];
  std::int32_t letters = 0;
  std::memcpy(&letters, text, sizeof letters);
  return letters;
}

// The record whose three letters begin the word, or 0.
std::int32_t FindRecord(const std::vector<std::int32_t>& code, const char* word) {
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

void StoreInteger(std::int32_t* cell, std::int32_t value, EntryPins& pins) {
  ValueCell c{};
  c.typeId = typeid_::kInteger;
  c.value.integer = value;
  StoreCellValue(cell, c, typeid_::kInteger, pins);
}

// One option of the call's option field: NAME, NONAME or NAME=value.
void ReadOneOption(TextSource& source, std::vector<std::int32_t>& code, std::int32_t* frame, EntryPins& pins) {
  char buffer[TextSource::kNameLength + 1];
  source.PeekNonBlank();
  if (!source.ReadName(buffer)) RaiseInputError(206);
  const std::string word = TrimmedName(buffer);
  bool negated = false;
  std::int32_t record = FindRecord(code, word.c_str());
  if (record == 0 && word.size() > 2 && word.compare(0, 2, "NO") == 0) {
    record = FindRecord(code, word.c_str() + 2);
    negated = record != 0;
  }
  if (record == 0) RaiseInputError(203, word);
  std::int32_t* p = code.data() + record;
  if (p[optionword::kGiven]) RaiseInputError(204, word);
  std::int32_t* cell = frame + p[optionword::kCell];
  const int kind = p[optionword::kKind];
  if (negated && kind != 0) RaiseInputError(205, word.substr(2), word.substr(2));
  if (source.PeekNonBlank() != '=') {
    if (kind != 0) RaiseInputError(208, word);
    StoreInteger(cell, negated ? 0 : 1, pins);
  } else {
    if (negated) RaiseInputError(205, word.substr(2), word.substr(2));
    source.GetChar();
    source.PeekNonBlank();
    int choice = -1;
    if (kind < 0) choice = FindProcedureChoice(source, p);
    if (choice > 0) {
      StoreInteger(cell, choice, pins);
    } else {
      const int wanted = kind <= 0 ? typeid_::kInteger : ArgumentCompileType(kind);
      const int type = EvaluateArgument(source, wanted, kModeOption);
      StoreCellValue(cell, EvaluationResult(), type, pins);
    }
  }
  p[optionword::kGiven] = 1;
}

// (option, option, ...) directly after the procedure's name.
void ReadProcedureOptions(TextSource& source, std::vector<std::int32_t>& code, std::int32_t* frame,
                          EntryPins& pins) {
  if (source.PeekChar() != '(') return;
  source.GetChar();
  if (source.PeekNonBlank() == ')') {
    source.GetChar();
  } else {
    for (;;) {
      ReadOneOption(source, code, frame, pins);
      const int c = source.PeekNonBlank();
      source.GetChar();
      if (c == ')') break;
      if (c != ',') RaiseInputError(202);
    }
  }
  const int after = source.PeekChar();
  if (!(after == ' ' || after == '\t' || EndsStatement(after))) RaiseInputError(104);
}

// One argument per formal parameter: an asterisk, or the end of the
// statement, leaves it omitted; a slash stands for two omitted ones.
void ReadProcedureArguments(TextSource& source, const std::vector<std::int32_t>& code, std::int32_t* frame,
                            EntryPins& pins) {
  const std::int32_t count = code[unitword::kParameterCount];
  int omittedAhead = 0;
  for (std::int32_t k = 0; k < count; ++k) {
    std::int32_t* cell = frame + code[unitword::kHeaderWords + k];
    const ValueCell none{};
    if (omittedAhead > 0) {
      --omittedAhead;
      StoreCellValue(cell, none, 0, pins);
      continue;
    }
    const int c = source.PeekNonBlank();
    if (EndsStatement(c) || c == '*' || c == '/') {
      if (c == '*') source.GetChar();
      if (c == '/') {
        source.GetChar();
        omittedAhead = 1;
      }
      StoreCellValue(cell, none, 0, pins);
      continue;
    }
    const int type = EvaluateArgument(source, ArgumentCompileType(cell[cellword::kDeclaredType]), kModeBlankEnds);
    StoreCellValue(cell, EvaluationResult(), type, pins);
  }
}

}  // namespace

void ExecuteEXECUTE() {
  TextSource& source = *Interpreter().currentSource;
  if (EndsStatement(source.PeekNonBlank())) RaiseInputError(303, kSyntax);
  const std::string written = ReadWrittenName(source, false);
  if (written.empty()) RaiseInputError(303, kSyntax);
  const std::string name = ProcedureSymbolName(written);
  if (Symbols().mode == interpmode::kExecuting) {
    // Compiled calls were resolved when they were compiled.
    SymbolEntry entry{};
    if (!LookupSymbol(name.c_str(), &entry, symbolscope::kGlobal) || entry.code != symbolcode::kProcedure)
      RaiseInputError(1018, name);
  } else if (!ResolveProcedureName(written)) {
    return;
  }
  SymbolEntry entry{};
  LookupSymbol(name.c_str(), &entry, symbolscope::kGlobal);
  const ProcedureUnit* unit = CompiledUnitOfSlot(entry.object);
  if (!unit) RaiseError(1024, name);
  std::vector<std::int32_t> code = CopyUnitWords(*unit);
  std::int32_t* frame = code.data() + code[unitword::kCodeEnd];
  EntryPins pins;
  ReadProcedureOptions(source, code, frame, pins);
  ReadProcedureArguments(source, code, frame, pins);
  source.SkipStatement();
  RunProcedureUnit(*unit, std::move(code), pins);
}

void RegisterProcedureInstructions() { SetInstructionHandler(kCodeExecute, ExecuteEXECUTE); }
