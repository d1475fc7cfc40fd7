/*
 * Serves help rows and category names by index, after a compile-time check that the help table
 * matches the built-in table row by row.
 */
#include "wizards/functions/function_help_table.h"

#include <string_view>

#include "language/builtins/builtin_function_rows.h"
#include "wizards/functions/function_help_rows.h"

namespace {

// Every help row names the built-in of the same position, and there is one
// help row per built-in.
constexpr bool FunctionHelpFollowsBuiltins() {
  // Comparing the sizes first keeps the loop from reading past the shorter table.
  if (std::size(kFunctionHelpRows) != static_cast<std::size_t>(kBuiltinFunctionCount)) return false;
  for (int i = 0; i < kBuiltinFunctionCount; ++i)
    if (std::string_view(kFunctionHelpRows[i].name) != std::string_view(kBuiltinFunctions[i].name)) return false;
  return true;
}
static_assert(FunctionHelpFollowsBuiltins(), "the function help table needs one row per built-in function, in order");

}  // namespace

const std::array<const char*, kFunctionCategories>& FunctionCategoryNames() {
  // The order is tied to the category bits: "Matrix" at index 4 belongs to 1 << 3, so a new name
  // needs its bit in step.
  static const std::array<const char*, kFunctionCategories> names = {
      "All", "Recent Additions", "Common Mathematical", "Trigonometric", "Matrix", "Probability (Density/CDF)",
      "Random Number Generation", "String/Label", "Date/Entry Number", "Financial", "Complex Numbers/Matrices",
      "Equation/Regression Lists", "Model", "Polynomial", "Utility", "Bayesian Methods"};
  return names;
}

// The index is not checked; it must be a valid row of kBuiltinFunctions.
const FunctionHelpRow& FunctionHelp(int i) { return kFunctionHelpRows[i]; }
