// Functions of series by number and of the default length.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "language/builtins/array_results.h"
#include "language/builtins/builtin_calls.h"
#include "language/builtins/builtin_table.h"
#include "language/builtins/cell_values.h"
#include "language/expressions/text_values.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/series_walk.h"

namespace builtin {
namespace {

// The value at entry t, read across panel individuals; NA where the series
// holds no entry t.
double SeriesEntry(SERIES* series, std::int32_t entry) {
  if (!series) RaiseMissingObject();
  const bool panelChecks = panelLagCheck;
  panelLagCheck = false;
  const void* at = series->EntryAddress(entry);
  panelLagCheck = panelChecks;
  if (!at) return NAValue;
  double value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The name of series number s; empty for the number of no series.
std::string SeriesName(std::int32_t s) {
  if (s == kSeriesNoNumber) return {};
  const SERIES* series = SeriesByNumber(s);
  return series ? series->DisplayName() : "";
}

MATRIX* NumbersMatching(const ValueCell& pattern) {
  char text[text::kLabelChars + 1] = {};
  std::memcpy(text, pattern.value.label, text::kLabelChars);
  for (int k = text::kLabelChars - 1; k >= 0 && (text[k] == ' ' || text[k] == '\0'); --k) text[k] = '\0';
  const std::vector<std::int32_t> numbers = SeriesNumbersMatching(text);
  std::int32_t* out = nullptr;
  MATRIX* m = NewIntegerVector(static_cast<std::int32_t>(numbers.size()), &out);
  std::copy(numbers.begin(), numbers.end(), out);
  return m;
}

// The series selected in the series window, in its order; 0 x 0 without
// one (batch runs have none).
MATRIX* SelectedSeriesVector() {
  const std::vector<std::int32_t> numbers = Requests().SelectedSeries();
  if (numbers.empty()) {
    MATRIX* none = NewTemporaryMatrix(typeid_::kInteger, storagemode::kVector);
    none->Dimension(0, 0);
    return none;
  }
  std::int32_t* out = nullptr;
  MATRIX* m = NewIntegerVector(static_cast<std::int32_t>(numbers.size()), &out);
  std::copy(numbers.begin(), numbers.end(), out);
  return m;
}

}  // namespace

bool CallSeriesFunction(int code, ValueCell* a) {
  switch (code) {
    case BuiltinCode("%ALLOCEND"): SetInteger(a[0], Smpl().defaultLength); return true;
    case BuiltinCode("%SERIESENTRY"):
      SetReal(a[0], SeriesEntry(static_cast<SERIES*>(a[0].value.object), a[1].value.integer));
      return true;
    case BuiltinCode("%L"): SetLabel(a[0], SeriesName(a[0].value.integer)); return true;
    case BuiltinCode("%SLIKE"): SetArray(a[0], NumbersMatching(a[0])); return true;
    case BuiltinCode("%SELSERIES"): SetArray(a[0], SelectedSeriesVector()); return true;
    default: return false;
  }
}

}  // namespace builtin
