// In-line matrices: ||row|row||, elements separated by commas.
#include "language/expressions/inline_matrix.h"

#include "core/messages/errors.h"
#include "language/expressions/expression_compiler.h"
#include "language/expressions/expression_tokens.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/type_conversion.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"

namespace {
InlineMatrixMaker gMaker = nullptr;
}

void SetInlineMatrixMaker(InlineMatrixMaker maker) { gMaker = maker; }

void* MakeInlineMatrix(int rows, int columns, int elementType) {
  if (!gMaker) ProgramBug(__FILE__, __LINE__);
  return gMaker(rows, columns, elementType);
}

// Emits a push with a null pointer that CloseMatrix fills in, since the dimensions, and often the
// element type, are known only at the end.
void ExpressionCompiler::OpenMatrix() {
  if (static_cast<int>(matrices_.size()) >= kMaxMatrixNesting) RaiseInputError(126);
  Push(tok::kOpenMatrix);
  // The element type comes from the required type of the wrapper below.
  int required = 0;
  // The search starts below the kOpenMatrix just pushed and passes over wrappers of other forms.
  // If the type found is no array, required stays 0 and the elements decide.
  for (auto it = operators_.rbegin() + 1; it != operators_.rend(); ++it) {
    if (!IsWrapper(it->token) && it->token != tok::kCast) break;
    const int form = it->token - tok::kValueWrapper;
    if (it->token == tok::kTargetWrapper || it->token == tok::kCast || form == 0 || form == 2 ||
        form == 4 || form == 7) {
      if (IsArrayKind(TypeKind(it->info))) required = TypeElement(it->info);
      break;
    }
  }
  InlineMatrix m{};
  m.elementType = required;
  m.requiredElement = required;
  m.start = static_cast<int>(code_.size());
  matrices_.push_back(m);
  NewOperand(typeid_::kRectangularReal, kOperandConstant, m.start);
  Emit(op::kPushInlineMatrix);
  EmitPointer(nullptr);
  TopOperand().length = static_cast<int>(code_.size()) - m.start;
  AddSpan(m.start, TopOperand().length);
  Push(tok::kOpenRow);
}

// Converts the top operand and emits its store at the current 0-based row and column. Without a
// required type the first element sets the element type and later ones may change it to a common
// type; a required type stays fixed.
void ExpressionCompiler::AddMatrixElement() {
  InlineMatrix& m = matrices_.back();
  const int index = static_cast<int>(operands_.size()) - 1;
  Operand& e = operands_[index];
  if (e.kind == kOperandUndefined) ReportUndefinedName(e.name);
  if (m.elementType == 0) {
    m.elementType = e.type;
  } else {
    const int common = CommonType(m.elementType, e.type);
    if (common < 0) RaiseTypeMismatch(m.elementType, e.type, true);
    if (m.requiredElement == 0) m.elementType = common;
  }
  CoerceOperand(index, m.elementType);
  Emit(op::kStoreInlineElement);
  Emit(m.row);
  Emit(m.column);
  // The element's operand goes, but its code stays as part of the matrix operand, whose length is
  // extended over it.
  operands_.pop_back();
  Operand& matrix = TopOperand();
  matrix.length = static_cast<int>(code_.size()) - matrix.start;
  ++m.column;
}

void ExpressionCompiler::CloseMatrixRow() {
  // No comma follows a row's last element, so it is added here. The widest row sets the column
  // count: rows of 2 and 3 elements give 3.
  AddMatrixElement();
  InlineMatrix& m = matrices_.back();
  ++m.row;
  if (m.column > m.columns) m.columns = m.column;
  m.column = 0;
}

void ExpressionCompiler::CloseMatrix() {
  const InlineMatrix m = matrices_.back();
  matrices_.pop_back();
  // The last row must be closed by now, as m.row then holds the number of rows.
  void* object = MakeInlineMatrix(m.row, m.columns, m.elementType);
  StorePointer(&code_[m.start + 1], object);
  Operand& matrix = TopOperand();
  matrix.type = CurrentTypeTable().FindOrAdd(typekind::kRectangular, m.elementType);
  matrix.kind = kOperandConstant;
}
