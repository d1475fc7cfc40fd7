// %GRPARM: the graph settings block as a 16-vector of INTEGER.
#include <cstdint>

#include "graphics/settings/graph_settings.h"
#include "language/builtins/array_results.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"

namespace builtin {

bool CallGraphSettingsFunction(int code, ValueCell* a) {
  if (code != BuiltinCode("%GRPARM")) return false;
  std::int32_t* out = nullptr;
  MATRIX* m = NewIntegerVector(GraphSettings::kWords, &out);
  CopyGraphSettings(out);
  SetArray(a[0], m);
  return true;
}

}  // namespace builtin
