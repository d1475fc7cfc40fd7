#pragma once
// The constant tables of built-in functions and reserved variables, and
// their entry into the global symbol table at every full reset.
#include <string_view>

#include "language/builtins/builtin_function_rows.h"

extern const ReservedVariableDef kReservedVariables[kReservedVariableCount];

// The code of the nth row (1 the first) named name; 0 when there is none.
constexpr int BuiltinCodeNamed(std::string_view name, int nth = 1) {
  for (const BuiltinFunctionDef& row : kBuiltinFunctions)
    if (row.code && name == row.name && --nth == 0) return row.code;
  return 0;
}
// The same for a name written in the code: always settled when compiling,
// since at run time the lookup scans the whole table.
consteval int BuiltinCode(std::string_view name, int nth = 1) { return BuiltinCodeNamed(name, nth); }

// Reductions and shape queries: they only read their array arguments and
// keep nothing of them, so a series given as the last argument (after
// which nothing runs before the call) is read in its own storage.
constexpr bool ReadsArraysOnly(int code) {
  switch (code) {
    case BuiltinCode("%SUM"): case BuiltinCode("%AVG"): case BuiltinCode("%NORMSQR"):
    case BuiltinCode("%MAXVALUE"): case BuiltinCode("%MINVALUE"): case BuiltinCode("%MAXINDEX"):
    case BuiltinCode("%MININDEX"): case BuiltinCode("%DOT"): case BuiltinCode("%SCALAR"):
    case BuiltinCode("%VALID"): case BuiltinCode("%ROWS"): case BuiltinCode("%COLS"):
    case BuiltinCode("%SIZE"): case BuiltinCode("%DIMS"):
      return true;
    default:
      return false;
  }
}

// The row of a built-in code, or null for a code outside the table.
const BuiltinFunctionDef* BuiltinRowOfCode(int code);
// The name of a built-in code of the table, for messages.
inline const char* BuiltinName(int code) { return BuiltinRowOfCode(code)->name; }
// The signature type id of a row in the current type table.
int BuiltinSignature(const BuiltinFunctionDef& row);

// Enters both tables into the global symbol table of the current session,
// made empty for them; a name with several rows becomes a chain of
// alternatives.
void RegisterBuiltinNames();
// The entries RegisterBuiltinNames adds to an empty table, counted when
// the program is built.
long BuiltinNameCount();
