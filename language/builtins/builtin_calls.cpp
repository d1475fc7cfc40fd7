#include "language/builtins/builtin_calls.h"

#include <cstdint>

#include "core/messages/errors.h"
#include "language/builtins/builtin_table.h"
#include "language/expressions/signature_match.h"

namespace {

// Arguments the body takes from the stack.
int ArgumentCount(const BuiltinFunctionDef& row) {
  return static_cast<int>(SignatureArguments(BuiltinSignature(row)).size());
}

}  // namespace

int CallBuiltin(int code, ValueCell* cells, int top) {
  const BuiltinFunctionDef* row = BuiltinRowOfCode(code);
  if (!row) ProgramBug(__FILE__, __LINE__);
  const int first = top - ArgumentCount(*row) + 1;
  ValueCell* a = &cells[first];
  if (builtin::CallArithmetic(code, a) || builtin::CallDistribution(code, a) || builtin::CallComplex(code, a) ||
      builtin::CallText(code, a) || builtin::CallNameFunction(code, a))
    return first;
  RaiseError(1545, row->name);
}
