/*
 * Reads declaration lines from the interpreter's current source and creates variables, gives types
 * to parameters, names types and dimensions arrays. ExecuteDEC serves DECLARE, LOCAL and TYPE
 * through a variant number and hands a name with subscripts to DimensionItem, which ExecuteDIM
 * also uses. Outside compilation an item is evaluated and dimensioned at once; during compilation
 * its block is stored, and DimensionFromBlock does the same work from the stored words. Local
 * names and parameters are symbols that carry the number of a data cell in the compiled unit.
 */
#include "language/statements/declare_instructions.h"
#include "core/app/start_up_code.h"

#include <string>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "language/compiler/code_words.h"
#include "language/compiler/compiler_status.h"
#include "language/compiler/data_cells.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_compiler.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/hash_value.h"
#include "language/values/list_value.h"
#include "language/values/matrix_value.h"
#include "language/values/record_values.h"
#include "language/values/symbol_context.h"
#include "language/values/symbols.h"
#include "language/values/type_relations.h"
#include "language/values/value_factory.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

constexpr int kDeclareGlobal = 0, kDeclareType = 1, kDeclareLocal = 2;
// A reference to an element target of ANY: the array with its subscripts.
constexpr int kElementTargetOfAny = 56;

TextSource& DeclareSource() { return *Interpreter().currentSource; }

bool EndsLine(int c) { return c == '\n' || c < 0; }
// A semicolon only separates names here, so a declaration reads on to the end of the line.
bool SeparatesNames(int c) { return c == ' ' || c == '\t' || c == '\r' || c == ';'; }

// The array of an evaluated element target gets the subscripts as its
// dimensions; the subscripts stay in the cells above the result.
void DimensionEvaluated(int type) {
  ValueStack& stack = TheValueStack();
  const ValueCell& array = EvaluationResult();
  // These cells lie above the stack top, so read them before anything else is evaluated, which
  // could overwrite them.
  const ValueCell& first = stack.At(stack.TopIndex() + 2);
  const ValueCell& second = stack.At(stack.TopIndex() + 3);
  const int kind = type > 0 ? CurrentTypeTable().Key(type).kind : 0;
  if (kind == typekind::kSeries) {
    ReportWarning(611);
    return;
  }
  if (kind < typekind::kVector || kind > typekind::kMatrix || !array.value.object) {
    ReportWarning(618);
    return;
  }
  auto* m = static_cast<MATRIX*>(array.value.object);
  // A rectangular b(3,4) becomes Dimension(3, 4), while a vector a(5) uses only its first
  // subscript and becomes Dimension(5, 1).
  const bool two = kind == typekind::kRectangular || kind == typekind::kSymmetric || kind == typekind::kPacked;
  m->Dimension(first.value.integer, two ? second.value.integer : 1);
}

// name(subscripts): the array gets the dimensions. While compiling, the
// item is kept as [15][block] and runs each time the block runs.
void DimensionItem() {
  ExpressionCompiler& compiler = TheExpressionCompiler();
  // A blank ends the item, which leaves the next one on the line for the caller's loop.
  compiler.CompileExpression(kElementTargetOfAny, kModeBlankEnds, &DeclareSource());
  if (CompilerStatus* status = CurrentCompiler(); status && Symbols().mode == interpmode::kCompiling) {
    status->EmitWords({codeword::kDimension});
    status->EmitBlock(compiler.Words());
    // Each stored item counts as a statement of its own; ExecuteDIM takes one off beforehand to
    // balance this.
    ++status->statementCount;
    return;
  }
  int type = 0;
  EvaluateExpression(type, compiler.Block());
  DimensionEvaluated(type);
}

// Both tests are needed, since callers dereference CurrentCompiler() once this holds.
bool Compiling() { return Symbols().mode == interpmode::kCompiling && CurrentCompiler(); }

// The slot number itself is stored in the symbol's object field: slot 7 becomes the pointer value
// 7. It must never be dereferenced, only turned back by SlotOf.
void* DeclareSlotObject(std::int32_t slot) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)); }
std::int32_t SlotOf(const SymbolEntry& entry) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(entry.object));
}

// LOC..: a cell of the block's data area holding a value of its own.
void DeclareLocal(const char* name, int type) {
  SymbolEntry entry{};
  if (LookupSymbol(name, &entry, symbolscope::kLocal)) {
    // Declaring the same local again with the same type changes nothing; another type is an error.
    if (IsVariableOfType(entry.code, entry.typeId, type)) return;
    RaiseSymbolTypeError(name, entry.code, entry.typeId);
  }
  CompilerStatus& status = *CurrentCompiler();
  const std::int32_t slot = status.AddDataCell(type);
  void* value = CreateValueOfType(kPoolPermanent, type);
  if (type == typeid_::kInteger) *static_cast<std::int32_t*>(value) = 0;
  if (value && CarriesName(type)) NameValueObject(value, type, name);
  std::int32_t* cell = status.Cell(slot);
  // Both words start out pointing at the same new object, the value in use and the cell's own
  // storage.
  SetCellPointer(cell, cellword::kValue, value);
  SetCellPointer(cell, cellword::kOwnStorage, value);
  cell[cellword::kActualType] = type;
  DefineSymbol(name, DeclareSlotObject(slot), symbolcode::kLocal, type, symbolscope::kLocal);
}

// TYP..: the type of a parameter, or of a FUNCTION's own name (its result).
void DeclareParameterType(const char* name, int type, bool byAddress) {
  CompilerStatus& status = *CurrentCompiler();
  SymbolEntry entry{};
  // Only symbols already entered as by-address or by-value qualify, so a name that was given a
  // function type cannot be typed again.
  const bool found = LookupSymbol(name, &entry, symbolscope::kLocal) &&
                     (entry.code == symbolcode::kByAddress || entry.code == symbolcode::kByValue);
  bool parameter = false;
  const std::int32_t count = status.Word(unitword::kParameterCount);
  // The unit's header words are followed by one slot number for each parameter, and the name must
  // match one of them. A FUNCTION's own name goes through the same test, so its slot has to be in
  // that list too.
  for (std::int32_t k = 0; found && k < count; ++k)
    parameter = parameter || status.Word(unitword::kHeaderWords + k) == SlotOf(entry);
  if (!parameter) RaiseInputError(1019, name);
  TypeTable& types = CurrentTypeTable();
  const bool functionType = types.Key(type).kind == typekind::kFunction;
  const bool ownName = status.outerKind == block::kFunction && TrimmedName(status.unitName) == name;
  // A function type wins over a star, and a FUNCTION's own name goes by address even without one.
  // The symbol keeps its slot; only its code and type change.
  const int code = functionType ? symbolcode::kFunctionParameter
                   : (ownName || byAddress) ? symbolcode::kByAddress
                                            : symbolcode::kByValue;
  DefineSymbol(name, entry.object, code, type, symbolscope::kLocal);
  int form = 0;
  // Form 0 stands for by-value and function parameters. By address, a real series gets form 1 and
  // other types form 3; the cell's declared type is the reference key built from it.
  if (!functionType && (ownName || byAddress)) form = type == typeid_::kSeriesReal ? 1 : 3;
  status.Cell(SlotOf(entry))[cellword::kDeclaredType] = types.FindOrAddKey(typekind::kReference, form, type);
}

}  // namespace

// DECLARE, LOCAL and TYPE share their handler.
constexpr InstructionDeclaration kDeclareDeclaration{kCodeDeclare, "DECLARE", {typeid_::kRestOfStatement}, {}, {}};
constexpr InstructionDeclaration kLocalDeclaration{kCodeLocal, "LOCAL", {typeid_::kRestOfStatement}, {}, {}};
constexpr InstructionDeclaration kTypeDeclaration{kCodeType, "TYPE", {typeid_::kRestOfStatement}, {}, {}};

void ExecuteDEC(int variant) {
  TextSource& source = DeclareSource();
  const bool compiling = Compiling();
  // LOCAL and TYPE need an open compilation, because their helpers use the current compiler
  // without checking it. The test comes before the empty-line return, so a bare LOCAL outside a
  // block also raises the error.
  if (variant != kDeclareGlobal && !compiling) RaiseInputError(1003);
  if (EndsLine(source.PeekNonBlank())) return;
  const int type = CurrentTypeTable().ParseTypeFrom(source);
  if (type == 0) return;
  for (;;) {
    int c = source.PeekNonBlank();
    if (EndsLine(c)) return;
    if (SeparatesNames(c)) {
      source.GetChar();
      continue;
    }
    // The star is accepted in all three variants but has an effect only in TYPE.
    const bool byAddress = c == '*';
    if (byAddress) source.GetChar();
    char buffer[17];
    if (!source.ReadName(buffer)) RaiseInputError(103);
    const std::string name = TrimmedName(buffer);
    if (variant == kDeclareGlobal) {
      FindOrCreateVariable(name.c_str(), type);
    } else if (variant == kDeclareLocal) {
      DeclareLocal(name.c_str(), type);
    } else {
      DeclareParameterType(name.c_str(), type, byAddress);
    }
    // PeekChar does not skip blanks, so only a parenthesis directly after the name is taken as
    // subscripts.
    c = source.PeekChar();
    if (c == '(') {
      if (variant == kDeclareType) RaiseInputError(1014);
      // The name has been consumed, but DimensionItem compiles the whole name(subscripts) as one
      // expression, so the name goes back in front of the parenthesis. The variable was declared
      // above, before its subscripts are compiled.
      source.UngetString(name);
      DimensionItem();
    } else if (!EndsLine(c) && !SeparatesNames(c)) {
      RaiseInputError(119, std::string(1, static_cast<char>(c)));
    }
  }
}

// The extern declaration in the header gives this constant external linkage; constexpr alone would
// keep it local to this source file.
constexpr InstructionDeclaration kDimDeclaration{kCodeDimension, "DIMENSION", {typeid_::kRestOfStatement}, {}, {}};

void ExecuteDIM() {
  TextSource& source = DeclareSource();
  // One is taken off, then DimensionItem adds one per item, so a line with three arrays raises the
  // count by two in here.
  if (Compiling()) --CurrentCompiler()->statementCount;
  for (;;) {
    const int c = source.PeekNonBlank();
    if (EndsLine(c)) return;
    if (SeparatesNames(c)) {
      source.GetChar();
      continue;
    }
    DimensionItem();
  }
}

// The subscripts are evaluated anew on each call, so a stored a(n) follows the value n has at that
// moment.
void DimensionFromBlock(const std::int32_t* block) {
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{block});
  DimensionEvaluated(type);
}

constexpr InstructionDeclaration kNewDeclaration{kCodeNew, "NEW", {typeid_::kRestOfStatement}, {}, {}};

void ExecuteNEW() {
  TextSource& source = DeclareSource();
  char buffer[17];
  source.PeekNonBlank();
  if (!source.ReadName(buffer)) RaiseInputError(103);
  // A name without a type defines nothing and raises no error.
  if (EndsLine(source.PeekNonBlank())) return;
  TypeTable& types = CurrentTypeTable();
  const int type = types.ParseTypeFrom(source);
  types.AddAlias(TrimmedName(buffer).c_str(), type);
}

ZOLT_START_UP_CODE void RegisterDeclarationInstructions() {
  InstallMatrixValues();
  InstallListValues();
  InstallHashValues();
  InstallReportValues();
  InstallRegressionValues();
  RegisterInstruction(kNewDeclaration, ExecuteNEW);
  // Handlers are called without arguments, so each lambda fixes the variant for ExecuteDEC.
  RegisterInstruction(kDeclareDeclaration, [] { ExecuteDEC(kDeclareGlobal); });
  RegisterInstruction(kLocalDeclaration, [] { ExecuteDEC(kDeclareLocal); });
  RegisterInstruction(kTypeDeclaration, [] { ExecuteDEC(kDeclareType); });
  RegisterInstruction(kDimDeclaration, ExecuteDIM);
  RegisterInstruction(kOverlayDeclaration, ExecuteOVERLAY);
}
