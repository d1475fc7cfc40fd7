// Functions of series by number and of the default length.
#include <cstring>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/series_value.h"

namespace builtin {
namespace {

// The value at entry t; NA where the series holds no entry t.
double SeriesEntry(SERIES* series, std::int32_t entry) {
  if (!series) RaiseError(615);
  const void* at = series->EntryAddress(entry);
  if (!at) return NAValue;
  double value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

bool CallSeriesFunction(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%ALLOCEND"): SetInteger(a[0], Smpl().defaultLength); return true;
    case BuiltinCode("%SERIESENTRY"):
      SetReal(a[0], SeriesEntry(static_cast<SERIES*>(a[0].value.object), a[1].value.integer));
      return true;
    default: return false;
  }
}

}  // namespace builtin
