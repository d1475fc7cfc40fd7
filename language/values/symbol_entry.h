#pragma once
// One binding of a name in a symbol table. Bucket slots and chained
// overflow blocks have the same layout.
#include <cstdint>

#include "core/text/name16.h"

struct SymbolEntry {
  Name16 name;           // upper case, blank-padded; a blank first character: empty bucket
  void* object;          // the value; for parameters, locals and options a slot number
  std::int32_t code;     // kind of binding (symbolcode)
  std::int32_t typeId;
  // Two flags in the room of one word: every bucket of a table is a whole
  // entry, and a new session's table is made for some thousand of them.
  std::int16_t useReported;   // the global-use trace has printed this name
  std::int16_t builtIn;       // entered as a built-in
  std::int32_t firstUseLine;  // line within the compiled block; 0 never used
  SymbolEntry* next;          // overflow chain
};

// Kinds of binding (token codes of the expression compiler).
namespace symbolcode {
inline constexpr int kVariable = 610;
inline constexpr int kByAddress = 612;      // FUNCTION result name, parameter passed by address
inline constexpr int kByValue = 613;        // parameter passed by value
inline constexpr int kLocal = 614;          // LOC.. variable
inline constexpr int kOption = 615;         // option of a procedure
inline constexpr int kProcedure = 695;
inline constexpr int kFunction = 696;       // built-in function
inline constexpr int kUserFunction = 698;
inline constexpr int kFunctionParameter = 701;
inline constexpr int kToLoad = 703;         // procedure to be loaded from its file
inline constexpr int kDeleted = 704;
}  // namespace symbolcode

// Codes 610 and 612 to 615: a name with one of them is a variable.
inline bool IsVariableCode(int code) {
  return code == symbolcode::kVariable || (code >= symbolcode::kByAddress && code <= symbolcode::kOption);
}
