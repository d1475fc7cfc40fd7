// The reserved variables' table, from their list.
#include "language/builtins/builtin_table.h"

#define ZOLT_RESERVED_VARIABLE_ROW(name, type) {name, type},
const ReservedVariableDef kReservedVariables[kReservedVariableCount] = {ZOLT_RESERVED_VARIABLES(ZOLT_RESERVED_VARIABLE_ROW)};
