#pragma once
// The bodies of the built-in functions that run on value-stack cells: the
// first argument lies deepest and receives the result.
#include <cstdint>
#include <vector>

#include "language/expressions/value_cell.h"
#include "language/values/regressor_term.h"

// Runs the built-in with that code on its arguments, which end at
// cells[top]; returns the new top index. A function whose values this
// build does not hold yet raises error 1545 naming it.
// pc is the code after the call: a matrix function that writes straight
// into the variable assigned at once moves it past that assignment (the
// result then takes the variable's cell), and %DECOMP past the INV it
// takes over.
int CallBuiltin(int code, ValueCell* cells, int top, const std::int32_t*& pc);
// The call with nothing after it (no assignment to take over).
int CallBuiltin(int code, ValueCell* cells, int top);

// A scalar draw whose REAL result is converted and assigned at once to a
// REAL array (the code at pc): fills every stored element of the target,
// consumes the conversion and the assignment and leaves the target on the
// stack. False (nothing done) for any other call; error 604 when the
// conversion is not followed by the assignment.
bool CallFillingDraw(int code, ValueCell* cells, int& sp, const std::int32_t*& pc);

// Built-ins whose values a later layer holds (parameter sets, the last
// regression): each hook added runs the code on its `count` arguments
// from a and answers whether it did. Evaluations it makes start above the
// arguments.
using LateBuiltinFn = bool (*)(int code, ValueCell* a, int count);
void SetLateBuiltins(LateBuiltinFn fn);

namespace builtin {

inline constexpr int kMostArguments = 5;

// The argument types of a built-in's signature, read once from the
// predefined types.
struct ArgumentList {
  int count;
  int types[kMostArguments];
};
const ArgumentList& ArgumentsOf(int code);

// Each family's bodies: false when the code is not one of them. `a`
// points at the first argument.
bool CallArithmetic(int code, ValueCell* a);
bool CallDistribution(int code, ValueCell* a);
bool CallComplex(int code, ValueCell* a);
bool CallText(int code, ValueCell* a);
bool CallNameFunction(int code, ValueCell* a);
bool CallSeriesFunction(int code, ValueCell* a);
bool CallScalarDraw(int code, ValueCell* a);
bool CallArrayDraw(int code, ValueCell* a);
bool CallPosteriorDraw(int code, ValueCell* a);
bool CallMultivariateDensity(int code, ValueCell* a);
bool CallCalendarFunction(int code, ValueCell* a);
bool CallPolynomialFunction(int code, ValueCell* a);
bool CallUnitFileFunction(int code, ValueCell* a);
bool CallGraphSettingsFunction(int code, ValueCell* a);
bool CallRegressorTableFunction(int code, ValueCell* a);
bool CallEquationModelFunction(int code, ValueCell* a);
// The operators on equations and models at the top of the value stack
// (cells[sp - 1] op cells[sp]); false for any other opcode.
bool RunEquationModelOpcode(int code, ValueCell* cells, int& sp);

// A regressor table (2 x n: series number, lag) or regressor list of the
// terms as the result in c; the list's words for the terms.
void SetRegressorTable(ValueCell& c, const RegressorTerm* terms, std::int32_t n);
void SetRegressorList(ValueCell& c, const std::vector<std::int32_t>& words);
std::vector<std::int32_t> RegressorListWords(const RegressorTerm* terms, std::int32_t n);

}  // namespace builtin
