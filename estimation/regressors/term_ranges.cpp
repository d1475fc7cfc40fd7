/*
 * Runs a range over a term list, either completing its ends from the data or masking missing
 * values, and passes the lag along with each series that is not the constant.
 */
#include "estimation/regressors/term_ranges.h"

#include "core/messages/errors.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"

namespace {

// The constant series ("Constant", number 0) reads as 1 everywhere.
bool IsConstantTerm(const RegressorTerm& term) { return term.variable && SeriesNumber(term.variable) == 0; }

}  // namespace

void DefaultRangeOfTerms(EntryRange& range, const RegressorTerm* terms, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) {
    if (!terms[i].variable) RaiseError(506);
    if (IsConstantTerm(terms[i])) continue;
    range.DefaultFromSeries(terms[i].variable, terms[i].lag);
  }
}

void MaskMissingOfTerms(EntryRange& range, const RegressorTerm* terms, std::int32_t n) {
  // A range that is empty or still open has no definite entries to mask, so the ends must be
  // complete before this call.
  if (range.IsMarkedEmpty() || range.first == kEntryNotGiven || range.last == kEntryNotGiven) return;
  // 511 for a range too long to count in 32 bits.
  if (!range.mask) range.CreateMask();
  for (std::int32_t i = 0; i < n; ++i) {
    if (!terms[i].variable) RaiseError(506);
    if (IsConstantTerm(terms[i])) continue;
    range.MaskMissing(terms[i].variable, terms[i].lag);
  }
}
