#include "language/builtins/builtin_calls.h"

#include <array>
#include <cstdint>

#include "core/messages/errors.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/matrix_transpose_inverse.h"
#include "language/builtins/unit_vector_functions.h"
#include "language/expressions/matrix_ops_builtins.h"
#include "language/expressions/series_array_builtins.h"
#include "language/expressions/text_number_builtins.h"
#include "language/values/type_key.h"

namespace {

constexpr int kMatrixOfAny = 230;  // the argument of the signature made at a reset

builtin::ArgumentList ListOf(const BuiltinFunctionDef& row) {
  builtin::ArgumentList list{};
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
  static const std::array<ArgumentList, kBuiltinFunctionCount> lists = [] {
    std::array<ArgumentList, kBuiltinFunctionCount> all{};
    for (int i = 0; i < kBuiltinFunctionCount; ++i) all[i] = ListOf(kBuiltinFunctions[i]);
    return all;
  }();
  return lists[code - kFirstBuiltinCode];
}

int CallBuiltin(int code, ValueCell* cells, int top) {
  const BuiltinFunctionDef* row = BuiltinRowOfCode(code);
  if (!row) ProgramBug(__FILE__, __LINE__);
  const int first = top - builtin::ArgumentsOf(code).count + 1;
  ValueCell* a = &cells[first];
  if (builtin::CallArithmetic(code, a) || builtin::CallDistribution(code, a) || builtin::CallComplex(code, a) ||
      builtin::CallText(code, a) || builtin::CallNameFunction(code, a) || builtin::CallSeriesFunction(code, a) ||
      builtin::CallScalarDraw(code, a) || builtin::CallArrayDraw(code, a) || builtin::CallPosteriorDraw(code, a) ||
      builtin::CallMultivariateDensity(code, a) || builtin::CallCalendarFunction(code, a) ||
      builtin::CallPolynomialFunction(code, a) || builtin::CallUnitFileFunction(code, a) ||
      CallMatrixBuiltin(code, a) || CallTransposeInverse(code, a) || CallUnitVectorFunction(code, a) ||
      CallTextNumberBuiltin(code, a) || CallSeriesArrayBuiltin(code, a))
    return first;
  RaiseError(1545, row->name);
}
