#pragma once
// Look-up and definition of names in the global table and the local table
// of the block being compiled.
#include <string>

#include "language/values/symbol_entry.h"

namespace symbolscope {
inline constexpr int kNormal = 0;   // local first while compiling, then global
inline constexpr int kGlobal = 1;   // global (definition: tells the windows)
inline constexpr int kLocal = 2;
inline constexpr int kBuiltIn = 3;  // global, marked built-in (definition only)
}  // namespace symbolscope

// Copies the binding into *entry; false when absent or deleted.
bool LookupSymbol(const char* name, SymbolEntry* entry, int scope);
// Binds name to object with the code and type id; always 1.
int DefineSymbol(const char* name, void* object, int code, int typeId, int scope);
void DeleteGlobalSymbol(const char* name);
// Whether text, as a parameter was written, is CONSTANT or the name of a
// series or formula: where an entry number is read, it gives the series'
// number.
bool NamesSeries(const std::string& text);
// The global variable of that type, made (permanent, empty) when absent.
// Another binding of the name is error 101.
void* FindOrCreateVariable(const char* name, int typeId);
bool IsVariableOfType(int code, int a, int b);
[[noreturn]] void RaiseSymbolTypeError(const char* name, int code, int typeId);
[[noreturn]] void RaiseWrongTypeError(const char* name, int typeId);
std::string DescribeSymbolType(int code, int typeId);
// The compile-time trace of a global name used by compiled code: its
// line is kept until PrintGlobalUseTrace, after the statement.
void TraceGlobalUse(const char* name, SymbolEntry& entry);
void PrintGlobalUseTrace();

// Iteration over the global table (one at a time). Filter 0 all entries,
// 1 built-ins only, 2 the others.
void BeginGlobalSymbols(int filter);
// name receives 17 bytes, trailing blanks removed; false at the end.
bool NextGlobalSymbol(char* name, int& code, int& typeId, void*& object);

// Every global entry with its type text.
void PrintSymbolTable();

// Publishes a result in an INTEGER (4 bytes) or REAL (8 bytes) reserved
// variable; other types are left alone. A missing name is reported
// through the alert hook.
void SetReservedScalar(const char* name, const void* value);
