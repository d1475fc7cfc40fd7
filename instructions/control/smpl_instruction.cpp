// SMPL: the default range of entries and its inclusion mask.
#include "core/messages/errors.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/control/control_instructions.h"
#include "instructions/fields/entry_fields.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/regressor_list.h"
#include "language/values/series_value.h"

namespace {

#define SMP_OPTIONS(X) \
  X(kOptSeries, "SER", typeid_::kFormulaReal, 0) \
  X(kOptRegressors, "REG", kSwitchOption, 0)
ZOLT_OPTION_ENUM(SmplOption, SMP_OPTIONS);
constexpr std::int32_t kMostRegressorTokens = 50;

}  // namespace

constexpr InstructionDeclaration kSmpDeclaration{
    kCodeSmpl, "SMPL", {typeid_::kEntryRange}, ZOLT_OPTION_ROWS(SMP_OPTIONS), {}};

void ExecuteSMP() {
  // The reset comes before the early return below, so a SMPL with no range and neither option in
  // force leaves the default sample standing.
  ResetSmplToDefault();
  const OptionValue* options = Interpreter().optionValues;
  EntryRange range = RangeFromParameters(1);
  const bool series = options[kOptSeries].given != 0;
  const bool regressors = options[kOptRegressors].given && OptionSwitch(kOptRegressors);
  if (range.first == kEntryNotGiven && range.last == kEntryNotGiven && !series && !regressors) return;
  // REG is tested first, so with both options in force the regressor terms set the range and mask,
  // and SER is not applied.
  if (regressors) {
    std::int32_t count = 0;
    const RegressorTerm* terms = ReadRegressorCard(count, kMostRegressorTokens);
    DefaultRangeOfTerms(range, terms, count);
    MaskMissingOfTerms(range, terms, count);
  } else if (series) {
    range.ApplySmplDefaults();
    range.SetSmplMask(options[kOptSeries]);
  }
  // Without SER or REG the range goes in as parsed, so a SMPL that gives just a start passes it on
  // with the end still kEntryNotGiven.
  SetSmpl(range);
}
