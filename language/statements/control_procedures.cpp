// PROCEDURE, FUNCTION and OPTION statements, and the completion of a
// PROCEDURE or FUNCTION unit at its END.
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/compiler/code_words.h"
#include "language/compiler/compiler_status.h"
#include "language/compiler/data_cells.h"
#include "language/compiler/procedure_options.h"
#include "language/compiler/procedure_unit.h"
#include "language/compiler/unit_names.h"
#include "language/expressions/expression_compiler.h"
#include "language/statements/control_statements.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/statement_end.h"
#include "language/values/hash_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"

namespace {

// Declared types of the cells a header makes.
constexpr int kIntegerByValue = 59;
constexpr int kRealByValue = 58;
constexpr int kRealResult = 42;

TextSource& ControlProceduresSource() { return *Interpreter().currentSource; }
CompilerStatus& ControlProceduresCompiler() { return *CurrentCompiler(); }

// Local symbols keep a cell number in their object pointer; it must be cast back, never
// dereferenced.
void* SlotObject(std::int32_t slot) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)); }

// The next name, or "" when none.
std::string ReadNameOrNothing() {
  TextSource& source = ControlProceduresSource();
  source.PeekNonBlank();
  char buffer[TextSource::kNameLength + 1];
  if (!source.ReadName(buffer)) return {};
  return TrimmedName(buffer);
}

// Registers the unit's name, then makes a cell for each parameter and emits its slot number as a
// header word. A FUNCTION puts its result cell first and counts it: FUNCTION F X Y gives a count
// of 3, PROCEDURE P X Y a count of 2. FinishProcedureUnit relies on this order.
void CompileHeader(bool function) {
  CompilerStatus& status = ControlProceduresCompiler();
  // A header cannot stand inside a block that is already open.
  if (status.depth >= 0) RaiseInputError(1017);
  RequireOperands(function ? "FUNCTION funcname parameters" : "PROCEDURE procname parameters");
  --status.statementCount;
  const std::string name = ReadNameOrNothing();
  if (name.empty()) RaiseInputError(112);
  TypeTable& types = CurrentTypeTable();
  std::int32_t count = 0;
  if (function) {
    // The argument types are not known yet, so the name first stands for a REAL function without
    // arguments; FinishProcedureUnit defines it again with the full signature.
    const int provisional = types.FindOrAddKey(typekind::kFunction, typeid_::kReal, 0);
    status.unit = RegisterUnitName(status, name.c_str(), symbolcode::kUserFunction, provisional);
    const std::int32_t slot = status.AddDataCell(kRealResult);
    // Inside the unit the function's own name means its result cell, while the registered name
    // stands for the function.
    DefineSymbol(name.c_str(), SlotObject(slot), symbolcode::kByAddress, typeid_::kReal, symbolscope::kLocal);
    status.EmitWords({slot});
    ++count;
  } else {
    status.unit = RegisterUnitName(status, name.c_str(), symbolcode::kProcedure, 0);
  }
  // Set for a FUNCTION as well; the kind of block pushed below tells the two apart.
  status.Word(unitword::kIsProcedure) = 1;
  TextSource& source = ControlProceduresSource();
  for (;;) {
    int c = source.PeekNonBlank();
    // Commas are optional between parameters: "X,Y" and "X Y" read the same.
    if (c == ',') {
      source.GetChar();
      continue;
    }
    if (EndsStatement(c)) break;
    const std::string parameter = ReadNameOrNothing();
    if (parameter.empty()) RaiseInputError(112);
    // Parameters start out as REAL in a FUNCTION and INTEGER in a PROCEDURE.
    const std::int32_t slot = status.AddDataCell(function ? kRealByValue : kIntegerByValue);
    DefineSymbol(parameter.c_str(), SlotObject(slot), symbolcode::kByValue,
                 function ? typeid_::kReal : typeid_::kInteger, symbolscope::kLocal);
    status.EmitWords({slot});
    ++count;
  }
  status.Word(unitword::kParameterCount) = count;
  status.PushBlock(function ? block::kFunction : block::kProcedure, block::kNeedsEnd, 0, 0);
  status.firstStatement = status.Position();
}

// Packs at most three letters, ending at a blank, into one word whose last byte stays zero. Words
// that share their first three letters therefore compare equal: PRINT and PRIOR both give PRI.
std::int32_t LettersWord(const char* letters) {
  char text[4] = {};
  for (int i = 0; i < 3 && letters[i] && letters[i] != ' '; ++i) text[i] = letters[i];
  std::int32_t word = 0;
  std::memcpy(&word, text, sizeof word);
  return word;
}

std::string LettersText(std::int32_t word) {
  // The fifth byte keeps the text terminated whatever the four bytes of the word hold.
  char text[5] = {};
  std::memcpy(text, &word, sizeof word);
  return text;
}

// Makes a permanent value for a cell; an INTEGER is set to 0 explicitly.
void* NewOwnStorage(int typeId) {
  void* value = CreateValueOfType(kPoolPermanent, typeId);
  if (typeId == typeid_::kInteger) *static_cast<std::int32_t*>(value) = 0;
  return value;
}

}  // namespace

void CompileProcedureHeader() { CompileHeader(false); }
void CompileFunctionHeader() { CompileHeader(true); }

void CompileOptionStatement() {
  static const char kSyntax[] = "OPTION  type  name  default  (list of choices)";
  CompilerStatus& status = ControlProceduresCompiler();
  if (status.outerKind != block::kProcedure) RaiseInputError(1020, "OPTION");
  // The count includes this OPTION itself, while the header and earlier options have taken
  // themselves out, so more than 1 means another statement came first.
  if (status.statementCount > 1) RaiseInputError(1002);
  RequireOperands(kSyntax);
  --status.statementCount;
  TextSource& source = ControlProceduresSource();
  source.PeekNonBlank();
  char word[8] = {};
  source.PeekWord(3, word);
  const bool isSwitch = std::strcmp(word, "SWI") == 0;
  const bool isChoice = std::strcmp(word, "CHO") == 0;
  if (std::strcmp(word, "ALI") == 0) RaiseInputError(303, kSyntax);
  int base = typeid_::kInteger;
  if (isSwitch || isChoice) {
    // The word was only peeked at so far; this consumes it. Other types are left unread for
    // ParseTypeFrom.
    source.ReadWordPrefix(word);
  } else {
    base = CurrentTypeTable().ParseTypeFrom(source);
    if (base == 0) RaiseInputError(303, kSyntax);
  }
  bool byAddress = false;
  if (source.PeekNonBlank() == '*') {
    source.GetChar();
    byAddress = true;
  }
  const std::string name = ReadNameOrNothing();
  if (name.empty()) RaiseInputError(103);

  int kind = 0;
  int code = symbolcode::kOption;
  int declared = typeid_::kInteger;
  bool ownStorage = true;
  std::vector<std::int32_t> choices;
  std::vector<std::int32_t> defaultBlock;
  if (isSwitch || isChoice) {
    // An asterisk has no effect on a SWITCH or CHOICE, which keeps its own INTEGER, hence only a
    // warning.
    if (byAddress) ReportWarning(1013);
    if (isChoice) {
      if (EndsStatement(source.PeekNonBlank())) RaiseInputError(303, kSyntax);
      // The default must end at a blank here because the choice words follow it; for the other
      // options it may run to the end of the line.
      defaultBlock = CompileExpressionHere(typeid_::kInteger, kModeBlankEnds);
      for (;;) {
        const int c = source.PeekNonBlank();
        if (EndsStatement(c)) break;
        if (c == ',') {
          source.GetChar();
          continue;
        }
        char letters[8] = {};
        source.ReadWordPrefix(letters);
        if (!letters[0]) RaiseInputError(303, kSyntax);
        choices.push_back(LettersWord(letters));
      }
      if (choices.empty()) RaiseInputError(303, kSyntax);
      // The sign of kind tells the options apart: a CHOICE with three words gives -3, a SWITCH
      // stays 0, and other options hold their reference type.
      kind = -static_cast<int>(choices.size());
    } else if (!EndsStatement(source.PeekNonBlank())) {
      defaultBlock = CompileExpressionHere(typeid_::kInteger, kModeLineEnds);
    }
  } else {
    TypeTable& types = CurrentTypeTable();
    const bool functionType = types.Key(base).kind == typekind::kFunction;
    // Form 0 is by value, 1 a series by address and 3 anything else by address. A function type
    // gets form 0 even with an asterisk.
    const int form = byAddress && !functionType ? (base == typeid_::kSeriesReal ? 1 : 3) : 0;
    kind = types.FindOrAddKey(typekind::kReference, form, base);
    declared = kind;
    code = functionType ? symbolcode::kFunctionParameter
                        : byAddress ? symbolcode::kByAddress : symbolcode::kByValue;
    // Options by address and series get no storage of their own, so their cells are left without a
    // value here.
    ownStorage = form == 0 && base != typeid_::kSeriesReal;
    if (!EndsStatement(source.PeekNonBlank())) defaultBlock = CompileExpressionHere(ArgumentCompileType(kind), kModeLineEnds);
  }

  const std::int32_t slot = status.AddDataCell(declared);
  if (ownStorage) {
    void* value = NewOwnStorage(base);
    std::int32_t* cell = status.Cell(slot);
    SetCellPointer(cell, cellword::kValue, value);
    SetCellPointer(cell, cellword::kOwnStorage, value);
  }
  DefineSymbol(name.c_str(), reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)), code, base,
               symbolscope::kLocal);

  const std::int32_t letters = LettersWord(name.c_str());
  const std::int32_t record = status.Position();
  // The first word links to the next option and is 0 while this one is last. The final word tells
  // whether a default block was compiled.
  status.EmitWords({0, slot, 0, letters, kind, defaultBlock.empty() ? 0 : 1});
  status.EmitBlock(choices);
  status.EmitBlock(defaultBlock);

  // Linked at the end of the chain, in declaration order.
  std::int32_t* link = &status.Word(unitword::kFirstOption);
  // Walks to the 0 that ends the chain. An option with the same three letters draws a warning but
  // is linked all the same. No words are emitted while link points into the unit's code.
  while (*link != 0) {
    if (status.Word(*link + optionword::kLetters) == letters)
      ReportWarning(1023, LettersText(letters), TrimmedName(status.unitName));
    link = &status.Word(*link + optionword::kNext);
  }
  *link = record;
  // Moves the start of the statements past this record, so that it is not taken for code.
  status.firstStatement = status.Position();
}

// Completes the unit at its END: gives storage to the cells that need it, going by the types the
// cells have now, and for a FUNCTION builds and publishes its signature.
void FinishProcedureUnit() {
  CompilerStatus& status = ControlProceduresCompiler();
  status.EmitWords({codeword::kEndOfUnit});
  status.localSymbols->ListNeverUsed(status.unitName);
  const bool function = status.outerKind == block::kFunction;
  const std::int32_t count = status.Word(unitword::kParameterCount);
  std::vector<int> declared;
  for (std::int32_t k = 0; k < count; ++k) {
    std::int32_t* cell = status.Cell(status.Word(unitword::kHeaderWords + k));
    const int type = cell[cellword::kDeclaredType];
    declared.push_back(type);
    const int base = DereferenceType(type);
    const int form = ReferenceForm(type);
    const bool result = function && k == 0;
    const int kind = CurrentTypeTable().Key(base).kind;
    // An array result is made new at each call.
    if (result && kind >= typekind::kVector && kind <= typekind::kMatrix) continue;
    // A parameter by address gets no storage here; a function's result does, whatever its form.
    if (!result && (form == 1 || form == 3)) continue;
    if (base == typeid_::kSeriesReal) continue;
    void* value = NewOwnStorage(base);
    SetCellPointer(cell, cellword::kValue, value);
    SetCellPointer(cell, cellword::kOwnStorage, value);
  }
  if (!function) return;
  TypeTable& types = CurrentTypeTable();
  int arguments = 0;
  // Argument types are nested from the last one back: X, Y, Z become pair(X, pair(Y, Z)). A single
  // argument is its bare type, none is 0, and index 0 is skipped because it is the result.
  if (count > 1) {
    arguments = declared.back();
    for (std::int32_t k = count - 2; k >= 1; --k)
      arguments = types.FindOrAddKey(typekind::kArgumentPair, declared[static_cast<std::size_t>(k)], arguments);
  }
  const int signature = types.FindOrAddKey(typekind::kFunction, DereferenceType(declared.front()), arguments);
  status.Word(unitword::kSignature) = signature;
  // Replaces the provisional type from the header under the same slot, so that the global name
  // carries the final result and argument types.
  DefineSymbol(TrimmedName(status.unitName).c_str(), status.unit->slot, symbolcode::kUserFunction, signature,
               symbolscope::kGlobal);
}
