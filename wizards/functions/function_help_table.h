#pragma once
// What the function wizard tells of each built-in function: its
// categories (a bit per category of "Function Lookup"), the names of its
// arguments (separated by commas) and a one-line description. One row per
// row of kBuiltinFunctions, in the same order; the compiler refuses a
// table that has fallen out of step with the built-ins.
#include <array>
#include <cstdint>

#include "language/builtins/builtin_def.h"

// Category bits: category k (1 to 15) of the lookup lists the functions
// with bit k-1 set; category 0, "All", lists every function.
enum FunctionCategoryBit : std::int32_t {
  kRecentAdditions = 1 << 0,
  kCommonMathematical = 1 << 1,
  kTrigonometric = 1 << 2,
  kMatrixFunctions = 1 << 3,
  kProbability = 1 << 4,
  kRandomNumbers = 1 << 5,
  kStringLabel = 1 << 6,
  kDateEntry = 1 << 7,
  kFinancial = 1 << 8,
  kComplexNumbers = 1 << 9,
  kEquationRegressionLists = 1 << 10,
  kModelFunctions = 1 << 11,
  kPolynomial = 1 << 12,
  kUtility = 1 << 13,
  kBayesian = 1 << 14,
};

inline constexpr int kFunctionCategories = 16;
// The lookup's category names, "All" first.
const std::array<const char*, kFunctionCategories>& FunctionCategoryNames();

struct FunctionHelpRow {
  const char* name;  // the built-in row's name
  std::int32_t categories;
  const char* arguments;
  const char* description;
};

// Row i describes kBuiltinFunctions[i].
const FunctionHelpRow& FunctionHelp(int i);
