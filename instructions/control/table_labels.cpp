/*
 * Copies the string vector an option gives into n trimmed labels for a table, or returns an empty
 * list when there is no usable vector.
 */
#include "instructions/control/table_labels.h"

#include <algorithm>
#include <cstring>

#include "core/messages/errors.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"

namespace {
constexpr std::size_t kTableLabelLength = 39;
}  // namespace

std::vector<std::string> CopyTableLabels(int option, std::int32_t n) {
  if (!Interpreter().optionValues[option].given) return {};
  MATRIX& labels = RequireMatrix(OptionArray(option));
  labels.GetData(nullptr, nullptr);
  if (labels.ElementCount() < n) {
    // Three labels for n = 5 give the warning and no labels, not a partly labelled table.
    ReportWarning(605, n, 1, labels.ElementCount(), 1);
    return {};
  }
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(n));
  const char* data = static_cast<const char*>(labels.Data());
  const auto stride = static_cast<std::size_t>(labels.Stride());
  for (std::int32_t i = 0; i < n; ++i) {
    const char* text = data + static_cast<std::size_t>(i) * stride;
    // The scan stops at the element's stride or 39 characters, whichever is less, so a text that
    // fills its element without a terminator is not read into the next one.
    out.push_back(TrimItemText(std::string(text, strnlen(text, std::min(stride, kTableLabelLength)))));
  }
  return out;
}
