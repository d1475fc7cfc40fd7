/*
 * Builds a name-sorted index over the built-in function table and filters it by category. Build
 * has to run before the index is read; until then the catalogue is empty.
 */
#include "wizards/functions/function_catalogue.h"

#include <algorithm>

#include "language/builtins/builtin_function_rows.h"
#include "language/values/symbols.h"
#include "wizards/framework/name_select_list.h"
#include "wizards/functions/function_help_table.h"

namespace {

// Room reserved at first; both grow as needed.
constexpr std::size_t kFunctionNameRoom = 5000;
constexpr std::size_t kFunctionIndexRoom = 300;

// A signature the type table makes at reset is that of the name's entry.
std::int32_t FunctionSignature(int row) {
  const BuiltinFunctionDef& def = kBuiltinFunctions[row];
  // Some signatures exist only after a reset, so those are looked up by name at run time; 0 means
  // the name was not found.
  if (def.signature != kSignatureMadeAtReset) return def.signature;
  SymbolEntry entry{};
  return LookupSymbol(def.name, &entry, symbolscope::kGlobal) ? entry.typeId : 0;
}

}  // namespace

int CompareFunctionNames(const char* a, const char* b) { return CompareSkippingPercent(a, b, false); }

void FunctionCatalogue::Build() {
  names_.clear();
  index_.clear();
  names_.reserve(kFunctionNameRoom);
  index_.reserve(kFunctionIndexRoom);
  for (int row = 0; row < kBuiltinFunctionCount; ++row) {
    // An offset is stored, not a pointer, because names_ may move as it grows. It must be taken
    // before the append: a three-letter name at 0 puts the next at 4.
    index_.push_back({row, static_cast<std::int32_t>(names_.size()), FunctionSignature(row)});
    names_.append(kBuiltinFunctions[row].name);
    names_.push_back('\0');
  }
  // Stable: the two rows of one name keep their table order.
  std::stable_sort(index_.begin(), index_.end(), [this](const FunctionIndexRecord& a, const FunctionIndexRecord& b) {
    return CompareFunctionNames(names_.data() + a.namePosition, names_.data() + b.namePosition) < 0;
  });
}

// Returns positions in the index, to be passed to Record or Name, not rows of the built-in table.
std::vector<int> FunctionCatalogue::InCategory(std::int32_t mask) const {
  std::vector<int> positions;
  positions.reserve(index_.size());
  for (int k = 0; k < Count(); ++k)
    if (mask == 0 || (FunctionHelp(Record(k).function).categories & mask) != 0) positions.push_back(k);
  return positions;
}

FunctionCatalogue& TheFunctionCatalogue() {
  static FunctionCatalogue catalogue;
  return catalogue;
}
