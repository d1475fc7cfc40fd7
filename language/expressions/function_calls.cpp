// Calls of built-in functions and of function values: signatures are
// matched against the arguments, which are then converted.
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "language/builtins/builtin_table.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/expression_tokens.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/signature_match.h"
#include "language/expressions/type_conversion.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {

constexpr int kCodeFindSeries = 384;
constexpr int kCodePointerTo = 33, kCodeDereference = 34;

// Type names are joined by commas without spaces; an empty list gives an empty text, so a call
// without arguments is reported with bare parentheses.
std::string ArgumentTexts(const std::vector<int>& types) {
  std::string text;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i) text += ",";
    text += CurrentTypeTable().TypeName(types[i]);
  }
  return text;
}

// Lists the signatures in the order they were tried, after the types that were given. It never
// returns, which is what lets ReduceFunctionCall use the chosen signature without a further null
// test.
[[noreturn]] void RaiseNoMatch(const char* name, const std::vector<int>& given,
                               const std::vector<Signature>& signatures) {
  EndPartialLine();
  PrintOutput("Can't Find Match for %s(", name);
  PrintOutput("%s", ArgumentTexts(given));
  PrintOutput("). Possibilities are");
  for (const Signature& s : signatures)
    PrintOutput(" %s(%s)", name, ArgumentTexts(SignatureArguments(s.type)));
  PrintOutput("\n");
  RaiseInputError(127);
}

}  // namespace

// Turns the arguments, which are the operands from the operator's mark to the top, into one result
// operand. The order matters: a signature is chosen, the result type settled, the arguments
// converted, and only then is the call's opcode emitted, so that it follows the code of all its
// arguments.
void ExpressionCompiler::ReduceFunctionCall(const Operator& top) {
  const int first = top.operandMark;
  const bool builtin = top.token == tok::kBuiltinCall;
  char name[17];
  // A function value's name is on the operand just below its first argument; a built-in's is on
  // the operator itself.
  std::memcpy(name, builtin ? top.name : operands_[first - 1].name, sizeof name);
  // A built-in may offer several signatures. A function value has exactly one, its own type, and
  // the code 0 paired with it is never emitted.
  const std::vector<Signature> signatures =
      builtin ? SignaturesOf(top.info, static_cast<int>(reinterpret_cast<std::intptr_t>(top.object)))
              : std::vector<Signature>{{top.info, 0}};
  // The types are noted before any conversion, because the test for a vector view below needs the
  // type the last argument had at first.
  std::vector<ArgumentInfo> given;
  std::vector<int> givenTypes;
  for (std::size_t i = first; i < operands_.size(); ++i) {
    given.push_back({operands_[i].type, operands_[i].kind});
    givenTypes.push_back(operands_[i].type);
  }
  const Signature* chosen = nullptr;
  std::vector<int> wanted;
  // The first signature that matches wins, so their order decides between overlapping ones. The
  // match also fills in the parameter types used for the conversions.
  for (const Signature& s : signatures)
    if (MatchArguments(s.type, given, wanted)) {
      chosen = &s;
      break;
    }
  if (!chosen) RaiseNoMatch(name, givenTypes, signatures);
  // An undefined name may stand only where the parameter has reference form 3; anywhere else it is
  // reported.
  for (std::size_t i = 0; i < given.size(); ++i)
    if (operands_[first + i].kind == kOperandUndefined && ReferenceForm(wanted[i]) != 3)
      ReportUndefinedName(operands_[first + i].name);
  int result = CurrentTypeTable().Key(chosen->type).sub;
  // With three arguments the result has the common type of the last two. Both are given form 9, so
  // the conversion loop encloses their code, while the first is converted to REAL.
  if (builtin && chosen->code == op::kBuiltinIf && given.size() == 3) {
    const int common = CommonType(given[1].type, given[2].type);
    if (common < 0) RaiseTypeMismatch(given[1].type, given[2].type, true);
    wanted = {typeid_::kReal, CurrentTypeTable().FindOrAddKey(typekind::kReference, 9, common),
              CurrentTypeTable().FindOrAddKey(typekind::kReference, 9, common)};
    result = common;
  }
  if (builtin && chosen->code == kCodePointerTo) {
    // A procedure's locals and parameters go away when it returns, so a
    // pointer to one could outlive its target.
    const int opening = code_[operands_[first].start];
    if (opening == op::kPushLocal || opening == op::kPushParameter) RaiseInputError(1565, name);
    // A hash moves its entries as it grows.
    const Operand& target = operands_[first];
    if (target.element >= 0 && TypeKind(target.container) == typekind::kHash) RaiseInputError(1570, name);
    result = CurrentTypeTable().FindOrAdd(typekind::kPointer, DereferenceType(given[0].type));
  }
  if (builtin && chosen->code == kCodeDereference) {
    // The target's type comes from the pointer's type alone.
    result = TypeElement(given[0].type);
    if (result == typeid_::kAny || result == typeid_::kSecondAny) RaiseInputError(1566, name);
  }
  // Converting comes before enclosing, so that the conversion's code lies inside the enclosed
  // words.
  for (std::size_t i = 0; i < given.size(); ++i) {
    CoerceOperand(first + static_cast<int>(i), wanted[i]);
    if (ReferenceForm(wanted[i]) == 9) EncloseOperand(first + static_cast<int>(i));
  }
  if (builtin && !given.empty() && ReadsArraysOnly(chosen->code) &&
      ConversionCode(given.back().type, wanted.back()) == op::kSeriesToVector) {
    // The conversion ends the last argument's code.
    const Operand& last = operands_[first + given.size() - 1];
    // The opcode is exchanged in place and no word moves: for an argument at 40 with length 6 it
    // is word 45.
    code_[last.start + last.length - 1] = op::kSeriesToVectorView;
  }
  operators_.pop_back();
  const int position = static_cast<int>(code_.size());
  if (builtin) {
    Emit(chosen->code);
    // This opcode is followed by the argument count less one: three arguments give 2.
    if (chosen->code == op::kBuiltinLastOf) Emit(static_cast<std::int32_t>(given.size()) - 1);
  } else {
    Emit(op::kCallFunctionValue);
    Emit(static_cast<std::int32_t>(given.size()));
  }
  if (result == typeid_::kAny && !given.empty()) result = operands_[first].type;
  // An array of ANY takes the element type of the array it is made from, so
  // that a name first defined by the call gets a type its value can fill.
  if (builtin && IsArrayKind(TypeKind(result)) && TypeElement(result) == typeid_::kAny && !given.empty() &&
      IsArrayKind(TypeKind(given[0].type)) && TypeElement(given[0].type) != typeid_::kAny)
    result = CurrentTypeTable().FindOrAdd(TypeKind(result), TypeElement(given[0].type));
  // A function value's cell lies under its arguments and belongs to the call.
  const int from = builtin ? first : first - 1;
  // Only a built-in called without arguments gets here: there is no operand to merge, so one is
  // made at the call's opcode.
  if (from == static_cast<int>(operands_.size())) NewOperand(result, kOperandComputed, position);
  MergeOperands(from, result, kOperandComputed);
  TopOperand().lastOpcode = position;
  // These two results are addresses, so they are marked as references that later tokens can work
  // through; other results are plain computed values.
  if (builtin && (chosen->code == kCodeFindSeries || chosen->code == kCodeDereference)) {
    TopOperand().kind = kOperandAddress;
    PushPlain(tok::kReferenceThrough, result);
  } else {
    PushPlain(tok::kComputedValue, result);
  }
}

// Puts kEnclosed and a distance before the operand's code and kEnclosedEnd after it. The distance
// runs from the first opcode to the end mark: code of length 5 at 40 gets distance 7, lies at 42
// to 46 and has its end mark at 47.
void ExpressionCompiler::EncloseOperand(int index) {
  Operand& o = operands_[index];
  const std::int32_t head[2] = {op::kEnclosed, o.length + 2};
  InsertWords(o.start, head, 2);
  Operand& moved = operands_[index];
  // The insertion moved the operand's start past the new words; this takes it back so that they
  // belong to the operand.
  moved.start -= 2;
  moved.length += 2;
  const std::int32_t tail = op::kEnclosedEnd;
  InsertWords(moved.start + moved.length, &tail, 1);
  operands_[index].length += 1;
}
