/*
 * Gives tests that run whole programs a way to look at the global variables left afterwards. The
 * lookups read the symbol table directly, so they reflect the session as the last run or reset
 * left it.
 */
#pragma once
// Programs with compiled blocks run through the interpreter loop, and the
// values of their global variables.
#include <cstdint>
#include <string>

#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "tests/language/interpreter/interpreter_fixture.h"

class ControlTest : public InterpreterTest {
 protected:
  static bool Defined(const char* name) {
    SymbolEntry entry{};
    return LookupSymbol(name, &entry, symbolscope::kGlobal);
  }
  static std::int32_t Integer(const char* name) {
    SymbolEntry entry{};
    if (!LookupSymbol(name, &entry, symbolscope::kGlobal) || !entry.object) {
      ADD_FAILURE() << name << " is not defined";
      // The failure is already recorded; returning a value lets the test carry on with its other
      // checks.
      return -999999;
    }
    // The cast trusts the caller: the variable must hold an INTEGER, as its type is not checked.
    return *static_cast<std::int32_t*>(entry.object);
  }
  static double Real(const char* name) {
    SymbolEntry entry{};
    if (!LookupSymbol(name, &entry, symbolscope::kGlobal) || !entry.object) {
      ADD_FAILURE() << name << " is not defined";
      return -999999;
    }
    return *static_cast<double*>(entry.object);
  }
};
