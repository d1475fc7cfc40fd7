// SMPL: the default range of entries and its inclusion mask.
#include "core/messages/errors.h"
#include "instructions/data/data_instructions.h"
#include "instructions/data/entry_fields.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_value.h"

namespace {

enum SmplOption : int { kOptSeries = 0, kOptRegressors = 1 };

}  // namespace

void ExecuteSMP() {
  ResetSmplToDefault();
  const OptionValue* options = Interpreter().optionValues;
  EntryRange range = RangeFromParameters(1);
  const bool series = options[kOptSeries].given != 0;
  const bool regressors = options[kOptRegressors].given && OptionSwitch(kOptRegressors);
  if (range.first == kEntryNotGiven && range.last == kEntryNotGiven && !series && !regressors) return;
  // The sample of a regressor list needs regressor lists, which this
  // build does not hold.
  if (regressors) RaiseError(1540, "Regressor list");
  if (series) {
    range.ApplySmplDefaults();
    range.SetSmplMask(options[kOptSeries]);
  }
  SetSmpl(range);
}
