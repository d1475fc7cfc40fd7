/*
 * Gathers the terms and dependent of a regression into the work area, then settles which entries
 * it uses. ReadRegressionTerms comes first, because SetRegressionRange needs its dependent and
 * terms to complete the range.
 */
#include "instructions/fields/regression_terms.h"

#include <cstdint>

#include "core/messages/errors.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/reg_work.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/interpreter/entry_range.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_value.h"

namespace {
// Capabilities bit of an estimate that LAS may reuse.
constexpr std::int32_t kReusableTerms = 0x10;
}  // namespace

// LAS is tested before EQU, and the supplementary card is read only when neither supplies the
// terms. Range ends that were already given are kept under LAS; only unset ones come from the last
// regression.
void ReadRegressionTerms(RegWork& w, EntryRange& range, const char* instruction) {
  SERIES* dependent = SeriesField(1);
  auto* equation = OptionWritten(kTermsEquationSlot) ? static_cast<EQUATION*>(OptionField(kTermsEquationSlot)) : nullptr;
  if (OptionSwitch(kTermsLastSlot)) {
    UsableLastRegression(kReusableTerms);
    RestoreLastRegression(w);
    if (!dependent) dependent = w.dependent;
    if (range.first == kEntryNotGiven) range.first = w.range.first;
    if (range.last == kEntryNotGiven) range.last = w.range.last;
  } else if (equation) {
    equation->CheckDefined(false);
    // The count goes into w before AllocRegWork, which is given no other count, and the terms are
    // copied in once the space is there.
    w.regressorCount = equation->termCount;
    AllocRegWork(w, 0);
    for (std::int32_t i = 0; i < w.regressorCount; ++i) w.terms[i] = equation->terms[i];
    if (!dependent) dependent = equation->dependent;
  } else {
    std::int32_t count = 0;
    // A limit of 0 is passed when ENT was not written.
    const std::int32_t limit = OptionWritten(kTermsEntriesSlot) ? OptionInteger(kTermsEntriesSlot) : 0;
    RegressorTerm* terms = ReadRegressorCard(count, limit);
    w.regressorCount = count;
    AllocRegWork(w, 0);
    for (std::int32_t i = 0; i < count; ++i) w.terms[i] = terms[i];
  }
  if (!dependent) RaiseError(1422, instruction);
  w.dependent = dependent;
}

void SetRegressionRange(EntryRange& range, SERIES* dependent, const RegressorTerm* terms, std::int32_t k,
                        int smplSlot) {
  // Both ends are settled before any masking, because the masks cover the entries between them.
  // The dependent is asked first, then the terms.
  range.defaultsPending = 1;
  range.mask = nullptr;
  range.DefaultFromSeries(dependent, 0);
  DefaultRangeOfTerms(range, terms, k);
  range.SetSmplMask(Interpreter().optionValues[smplSlot]);
  range.MaskMissing(dependent, 0);
  MaskMissingOfTerms(range, terms, k);
}
