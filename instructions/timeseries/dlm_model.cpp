/*
 * Turns compiled expressions into arrays of doubles for one entry at a time. DlmPrepareItem and
 * DlmSizeItem come first, because the callbacks write into the buffer that DlmSizeItem allocates.
 * Each callback casts its context to a DlmItem and goes through EvaluateInto to DlmEvaluate, which
 * leaves the elements by columns in that buffer. A callback returns the item's own buffer, so the
 * next evaluation of the same item overwrites the earlier result.
 */
#include "instructions/timeseries/dlm_model.h"

#include <cstdio>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/opcodes.h"
#include "language/expressions/operand_view.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"

namespace {

bool AnyMissing(const double* x, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i)
    if (IsNA(x[i])) return true;
  return false;
}

[[noreturn]] void RaiseShapeAtEntry(const DlmItem& item, std::int32_t entry, std::int32_t rows, std::int32_t cols) {
  char where[64], shape[48];
  std::snprintf(where, sizeof where, "DLM-%s at time=%ld", item.name, static_cast<long>(entry));
  std::snprintf(shape, sizeof shape, "%d x %d", item.rows, item.cols);
  RaiseError(603, rows, cols, where, shape);
}

// Evaluates the item into its buffer; true when the value has a missing
// element. Raises 603 on a shape that does not fit, unless `free`.
bool EvaluateInto(DlmItem& item, std::int32_t entry, bool checkShape) {
  const std::int32_t capacity = item.rows * item.cols;
  std::int32_t rows = 0, cols = 0;
  const bool ok = DlmEvaluate(item.words, entry, item.buffer, capacity, rows, cols);
  const std::int32_t count = rows * cols;
  if (checkShape) {
    // A 1 x 3 value passes for a 3 x 1 item without rearranging, since both give the same three
    // elements in the same order.
    const bool fits = ok && ((rows == item.rows && cols == item.cols) ||
                             (rows == 1 && item.cols == 1 && cols == item.rows));
    if (!fits) RaiseShapeAtEntry(item, entry, rows, cols);
  } else {
    // Without the shape check, whatever the value did not fill becomes missing: a single number in
    // a 3 x 1 item leaves elements 1 and 2 as NA, and a failed evaluation leaves all three.
    for (std::int32_t i = ok ? count : 0; i < capacity; ++i) item.buffer[i] = NAValue;
  }
  return checkShape && AnyMissing(item.buffer, capacity);
}

}  // namespace

bool DlmEvaluate(const std::int32_t* words, std::int32_t entry, double* out, std::int32_t capacity,
                 std::int32_t& rows, std::int32_t& cols) {
  rows = cols = 0;
  // The expression reads the current entry from the evaluator, so it is set before evaluating; it
  // stays set after the return.
  Evaluator().entry = entry;
  const TempLevelScope level;
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{words});
  const ValueCell& cell = EvaluationResult();
  if (type == typeid_::kReal || type == typeid_::kInteger) {
    rows = cols = 1;
    if (capacity >= 1) out[0] = type == typeid_::kReal ? cell.value.real : cell.value.integer;
    return true;
  }
  if (type <= 0) return false;
  const int kind = CurrentTypeTable().Key(type).kind;
  if (kind < typekind::kVector || kind > typekind::kMatrix || !cell.value.object) return false;
  const OperandView view = MakeOperandView(static_cast<MATRIX*>(cell.value.object));
  // Returning before rows and cols are assigned leaves them 0 x 0, which is what error 603 then
  // reports.
  if (view.elementType != typeid_::kReal && view.elementType != typeid_::kInteger) return false;
  rows = view.rows;
  cols = view.cols;
  std::int32_t k = 0;
  // k counts past capacity without storing, so rows and cols still describe the full value. In a 2
  // x 3 value, element (1, 2) goes to out[5].
  for (std::int32_t j = 0; j < cols; ++j)
    for (std::int32_t i = 0; i < rows; ++i, ++k)
      if (k < capacity) out[k] = ViewReal(view, i, j);
  return true;
}

void DlmPrepareItem(DlmItem& item) {
  if (!item.words) return;
  // The first opcode follows the header and is changed in place; a second call finds nothing left
  // to change.
  std::int32_t& first = item.words[ExpressionBlock::kHeaderWords];
  if (first == op::kFormula) first = op::kFormulaRunning;
}

void DlmSizeItem(DlmItem& item, std::int32_t rows, std::int32_t cols) {
  item.rows = rows;
  item.cols = cols;
  // At least one element is allocated, so DlmScalarAtEntry can read buffer[0] even for an item
  // with a zero dimension.
  const std::int32_t count = rows * cols > 0 ? rows * cols : 1;
  item.buffer = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(count), sizeof(double)));
  for (std::int32_t i = 0; i < count; ++i) item.buffer[i] = NAValue;
}

double* DlmMatrixAtEntry(std::int32_t entry, void* context) {
  auto& item = *static_cast<DlmItem*>(context);
  return EvaluateInto(item, entry, true) ? nullptr : item.buffer;
}

double* DlmValueAtEntry(std::int32_t entry, void* context) {
  auto& item = *static_cast<DlmItem*>(context);
  EvaluateInto(item, entry, false);
  return item.buffer;
}

double* DlmScalarAtEntry(std::int32_t entry, void* context) {
  auto& item = *static_cast<DlmItem*>(context);
  EvaluateInto(item, entry, false);
  return IsNA(item.buffer[0]) ? nullptr : item.buffer;
}
