#pragma once
// Rows of the built-in function and reserved-variable tables.
#include <cstdint>

#include "language/builtins/reserved_variable_list.h"

struct BuiltinFunctionDef {
  char name[20];           // upper case; the symbol table keeps 16 characters
  std::int32_t code;       // row index + 27: the opcode that calls the function
  std::int32_t signature;  // type id of a FUNCTION type
};

struct ReservedVariableDef {
  char name[20];
  std::int32_t type;
};

inline constexpr int kFirstBuiltinCode = 27;

// A signature missing from the predefined types, (MATRIX[ANY]) ->
// RECTANGULAR[ANY]: made in the type table when the names are registered.
inline constexpr std::int32_t kSignatureMadeAtReset = -1;
