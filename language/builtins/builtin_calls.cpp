/*
 * Runs a built-in function on arguments that already lie on the value stack. The argument count
 * from the function's signature locates the first argument below the top index, and the families
 * of functions are then asked in turn until one accepts the code. Matrix families go first,
 * through a MatrixCall that may carry an assignment target. The result takes the first argument's
 * cell, or the assigned variable's cell just below it when the matrix was stored there directly. A
 * code that every family refuses goes to the hooks added by SetLateBuiltins, and error 1545
 * follows if they refuse it too.
 */
#include "language/builtins/builtin_calls.h"
#include "core/app/start_up_code.h"

#include <array>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/matrix_functions.h"
#include "language/builtins/matrix_transpose.h"
#include "language/builtins/unit_vector_functions.h"
#include "language/expressions/matrix_ops_builtins.h"
#include "language/expressions/matrix_ops_opcodes.h"
#include "language/expressions/series_array_builtins.h"
#include "language/expressions/text_number_builtins.h"
#include "language/values/predefined_types.h"
#include "language/values/type_key.h"

namespace {

constexpr int kMatrixOfAny = 230;
constexpr int kInverse = 184, kDecomp = 191;  // the argument of the signature made at a reset

// Unrolls the nested pairs of a signature. Three arguments A, B, C are held as pair(A, pair(B,
// C)): the loop takes A and B, and the line after it takes C, which is no pair. A void argument
// leaves count at 0.
builtin::ArgumentList ListOf(const BuiltinFunctionDef& row) {
  builtin::ArgumentList list{};
  // This marker is -1 and must be caught before it is used as an index into kPredefinedTypes.
  if (row.signature == kSignatureMadeAtReset) {
    list.types[list.count++] = kMatrixOfAny;
    return list;
  }
  int rest = kPredefinedTypes[row.signature].sub2;
  while (rest != typeid_::kVoid && kPredefinedTypes[rest].kind == typekind::kArgumentPair) {
    list.types[list.count++] = kPredefinedTypes[rest].sub;
    rest = kPredefinedTypes[rest].sub2;
  }
  if (rest != typeid_::kVoid) list.types[list.count++] = rest;
  return list;
}

}  // namespace

const builtin::ArgumentList& builtin::ArgumentsOf(int code) {
  // Built once, on the first call, and indexed by row, so code 27 reads entry 0. There is no range
  // check: the code must belong to the table, which CallBuiltin settles first through
  // BuiltinRowOfCode.
  static const std::array<ArgumentList, kBuiltinFunctionCount> lists = [] {
    std::array<ArgumentList, kBuiltinFunctionCount> all{};
    for (int i = 0; i < kBuiltinFunctionCount; ++i) all[i] = ListOf(kBuiltinFunctions[i]);
    return all;
  }();
  return lists[code - kFirstBuiltinCode];
}

namespace {
// Each later layer adds its own.
std::vector<LateBuiltinFn>& LateBuiltins() {
  static std::vector<LateBuiltinFn> hooks;
  return hooks;
}

// Nested evaluations by a late built-in start above its arguments.
class StackAboveArguments {
 public:
  explicit StackAboveArguments(int top) : saved_(TheValueStack().TopIndex()) { TheValueStack().SetTopIndex(top); }
  ~StackAboveArguments() { TheValueStack().SetTopIndex(saved_); }
  StackAboveArguments(const StackAboveArguments&) = delete;
  StackAboveArguments& operator=(const StackAboveArguments&) = delete;

 private:
  int saved_;
};
}  // namespace

ZOLT_START_UP_CODE void SetLateBuiltins(LateBuiltinFn fn) {
  // Adding a hook twice has no effect; hooks are asked in the order they were added.
  for (LateBuiltinFn known : LateBuiltins())
    if (known == fn) return;
  LateBuiltins().push_back(fn);
}

int CallBuiltin(int code, ValueCell* cells, int top) {
  // One zero word gives the matrix code something to read after the call; being different from
  // kInverse, it never makes %DECOMP take over an inverse.
  static const std::int32_t kNothing[] = {0};
  const std::int32_t* pc = kNothing;
  return CallBuiltin(code, cells, top, pc);
}

int CallBuiltin(int code, ValueCell* cells, int top, const std::int32_t*& pc) {
  const BuiltinFunctionDef* row = BuiltinRowOfCode(code);
  if (!row) ProgramBug(__FILE__, __LINE__);
  const int count = builtin::ArgumentsOf(code).count;
  // With top at 7 and two arguments, first is 6. With no arguments first is top + 1, so the result
  // grows the stack by one cell.
  const int first = top - count + 1;
  ValueCell* a = &cells[first];
  MatrixCall call;
  call.a = a;
  call.count = count;
  // The inverse opcode is consumed here, before AssignmentTarget looks at pc, so that an
  // assignment following the inverse can still be found.
  call.takesInverse = code == kDecomp && pc[0] == kInverse;
  if (call.takesInverse) ++pc;
  int words = 0;
  call.target = AssignmentTarget(cells, top, count, pc, &words);
  if (CallMatrixFactorFunction(code, call) || CallMatrixDecomposition(code, call) ||
      CallMatrixElementwise(code, call) || CallMatrixBuildFunction(code, call) || CallMatrixOrderFunction(code, call) ||
      CallMatrixProductFunction(code, call) || CallMatrixBlockFunction(code, call) ||
      CallComplexMatrixFunction(code, call)) {
    // Without a direct store the assignment has yet to run, so pc stays in front of it and the
    // result waits in the first argument's cell.
    if (!call.stored) return first;
    // The result is the assigned variable, whose cell lies below the
    // arguments.
    pc += words;
    return first - 1;
  }
  if (builtin::CallArithmetic(code, a) || builtin::CallDistribution(code, a) || builtin::CallComplex(code, a) ||
      builtin::CallText(code, a) || builtin::CallNameFunction(code, a) || builtin::CallSeriesFunction(code, a) ||
      builtin::CallScalarDraw(code, a) || builtin::CallArrayDraw(code, a) || builtin::CallPosteriorDraw(code, a) ||
      builtin::CallMultivariateDensity(code, a) || builtin::CallCalendarFunction(code, a) ||
      builtin::CallPolynomialFunction(code, a) || builtin::CallUnitFileFunction(code, a) ||
      builtin::CallGraphSettingsFunction(code, a) ||
      CallMatrixBuiltin(code, a) || CallTranspose(code, a) || CallUnitVectorFunction(code, a) ||
      CallTextNumberBuiltin(code, a) || CallSeriesArrayBuiltin(code, a) || builtin::CallRegressorTableFunction(code, a) ||
      builtin::CallEquationModelFunction(code, a))
    return first;
  for (LateBuiltinFn hook : LateBuiltins()) {
    const StackAboveArguments guard(top);
    if (hook(code, a, count)) return first;
  }
  RaiseError(1545, row->name);
}
