// A series named outside a formula stands for its number (series 2), so
// that DOFOR s = x y walks the series. Compared with a number, or in
// arithmetic with one, it is almost always its values that were meant
// (IF level > 200): said once an expression, with the forms that read them.
#include <string>

#include "core/messages/errors.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/expression_tokens.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/operator_rows.h"
#include "language/expressions/type_conversion.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"

namespace {

bool& CompilingCondition() {
  static bool condition = false;
  return condition;
}

bool IsComparisonToken(int token) { return token >= tok::kEqual && token <= tok::kLessEqual; }

bool IsArithmeticToken(int token) {
  return token == tok::kPlus || token == tok::kMinus || token == tok::kTimes || token == tok::kDivide ||
         token == tok::kPower;
}

}  // namespace

ConditionScope::ConditionScope() : outer_(CompilingCondition()) { CompilingCondition() = true; }
ConditionScope::~ConditionScope() { CompilingCondition() = outer_; }

void ExpressionCompiler::WarnSeriesNumberOperand(int token, int first, const OperatorRow& row, const int* types) {
  if (seriesNumberWarned_ || (!IsComparisonToken(token) && !IsArithmeticToken(token))) return;
  const int wanted[2] = {row.left, row.right};
  for (int i = 0; i < 2; ++i) {
    const Operand& series = operands_[first + i];
    const Operand& other = operands_[first + 1 - i];
    if (series.kind != kOperandAddress || TypeKind(series.type) != typekind::kSeries ||
        other.kind != kOperandConstant || code_[series.start] != op::kPushVariable)
      continue;
    if (ConversionCode(series.type, BoundOperandType(row, types, 2, wanted[i])) != op::kSeriesToInteger) continue;
    const auto* s = static_cast<const SERIES*>(LoadPointer(&code_[series.start + 1]));
    const std::string name = series.name;
    const char* use = IsComparisonToken(token) ? "compared with a number" : "in arithmetic with a number";
    const std::string forms = "an entry is " + name + "(t) or " + name + "(3), the mean %AVG(" + name +
                              "), the largest value %MAXVALUE(" + name + "), and SET computes with the value at each entry";
    const long number = static_cast<long>(SeriesNumber(s));
    if (CompilingCondition()) RaiseInputError(3430, name, use, number, forms);
    ReportWarning(3430, name, use, number, forms);
    seriesNumberWarned_ = true;
    return;
  }
}
