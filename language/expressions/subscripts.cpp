// Subscripts of arrays, series, formulas, hashes and lists, and the lags
// of series in formulas.
#include <string>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/expression_tokens.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/type_conversion.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

struct SubscriptRule {
  int count;     // subscripts taken
  int needed;    // type each converts to
  int opcode;
  const char* what;  // for the message
};

// MATRIX shares the rule of RECTANGULAR, and PACKED that of SYMMETRIC. A kind without a case of
// its own is subscripted as a list, with one INTEGER.
SubscriptRule RuleOf(int kind) {
  switch (kind) {
    case typekind::kVector: return {1, typeid_::kInteger, op::kElementVector, "Array"};
    case typekind::kRectangular:
    case typekind::kMatrix: return {2, typeid_::kInteger, op::kElementRectangular, "Array"};
    case typekind::kSymmetric:
    case typekind::kPacked: return {2, typeid_::kInteger, op::kElementSymmetric, "Array"};
    case typekind::kSeries: return {1, typeid_::kInteger, op::kElementSeries, "Array"};
    case typekind::kFrml: return {1, typeid_::kInteger, op::kElementFrml, "Array"};
    case typekind::kHash: return {1, typeid_::kString, op::kElementHash, "Hash"};
    default: return {1, typeid_::kInteger, op::kElementList, "List"};
  }
}

}  // namespace

// Turns an array operand and the subscripts above it into one element operand. The array lies just
// below the operator's mark: with operandMark 4 and six operands, the array is operand 3 and the
// subscripts are 4 and 5.
void ExpressionCompiler::ReduceSubscript(Operator& top) {
  const int first = top.operandMark;
  const int arrayIndex = first - 1;
  const int arrayType = operands_[arrayIndex].type;
  const int kind = TypeKind(arrayType);
  const SubscriptRule rule = RuleOf(kind);
  const int given = static_cast<int>(operands_.size()) - first;
  bool fits = given == rule.count;
  for (int i = first; fits && i < static_cast<int>(operands_.size()); ++i)
    fits = operands_[i].kind != kOperandUndefined &&
           ConversionCode(operands_[i].type, rule.needed) != kConvertImpossible;
  if (!fits) {
    // Undefined names are reported before the type message, which could only show a type for them.
    for (int i = first; i < static_cast<int>(operands_.size()); ++i)
      if (operands_[i].kind == kOperandUndefined) ReportUndefinedName(operands_[i].name);
    TypeTable& types = CurrentTypeTable();
    std::string had;
    for (int i = first; i < static_cast<int>(operands_.size()); ++i) {
      if (i > first) had += ",";
      had += types.TypeName(operands_[i].type);
    }
    std::string needed = types.TypeName(rule.needed);
    // The right side is built before it is appended, so INTEGER becomes INTEGER,INTEGER.
    if (rule.count == 2) needed += "," + needed;
    PrintOutput("Subscripting Error. Had %s Reference with (%s). Needed (%s)\n", rule.what, had, needed);
    RaiseInputError(127);
  }
  for (int i = first; i < static_cast<int>(operands_.size()); ++i) CoerceOperand(i, rule.needed);
  // Taken after the coercions, which may add code of their own, so that it is the place of the
  // element opcode itself.
  const int position = static_cast<int>(code_.size());
  Emit(rule.opcode);
  const int element = TypeElement(arrayType);
  MergeOperands(arrayIndex, element, kOperandAddress);
  // The operand keeps the place of its element opcode and the type of its container, so that later
  // steps can find both.
  TopOperand().lastOpcode = position;
  TopOperand().container = arrayType;
  TopOperand().element = position;
  top.info = element;
  top.token = kind == typekind::kFrml ? tok::kComputedValue : tok::kVariableReference;
  // An element of a formula is a computed value, so the address kind given at the merge is
  // replaced.
  if (kind == typekind::kFrml) TopOperand().kind = kOperandComputed;
}
