/*
 * Turns series and lags into text labels of at most kLabelBytes each, singly or as an array of
 * fixed-width slots.
 */
#include "estimation/output/regressor_labels.h"

#include <cstddef>

#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "estimation/output/reg_work.h"
#include "language/values/series_value.h"

const char* FormatRegressorLabel(char* buffer, const SERIES* series, std::int32_t lag) {
  // The next call with a null buffer overwrites this label, so use or copy it first.
  static char shared[kLabelBytes];
  char* out = buffer ? buffer : shared;
  const char* name = series ? series->DisplayName() : "";
  if (lag == 0)
    FormatToBuffer(out, kLabelBytes, "%s", name);
  else
    FormatToBuffer(out, kLabelBytes, "%s{%ld}", name, lag);
  return out;
}

char* MakeRegressorLabels(const RegressorTerm* terms, std::int32_t n, char* buffer) {
  // The extra slot keeps the request above zero when n is 0 or negative.
  if (!buffer) buffer = static_cast<char*>(MemAllocTemp(static_cast<std::size_t>(n > 0 ? n : 0) + 1, kLabelBytes));
  for (std::int32_t i = 0; i < n; ++i)
    FormatRegressorLabel(buffer + static_cast<std::ptrdiff_t>(i) * kLabelBytes, terms[i].variable, terms[i].lag);
  return buffer;
}
