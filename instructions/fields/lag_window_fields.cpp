/*
 * Collects the lag-window options an instruction was given, evaluates them and hands them to
 * SetupLagWindowSpec, with null standing for each of lag, damping and user weights that was not
 * written.
 */
#include "instructions/fields/lag_window_fields.h"

#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/values/matrix_value.h"

bool SetupLagWindowFromOptions(LagWindowSpec& spec, const LagWindowSlots& slots, std::int32_t defaultType,
                               double* clusters, const EntryRange& range) {
  double lag = 0.0, damping = 0.0;
  const bool lagGiven = OptionWritten(slots.lags), dampGiven = OptionWritten(slots.damp);
  if (lagGiven) lag = OptionReal(slots.lags);
  if (dampGiven) damping = OptionReal(slots.damp);
  UserWindowWeights user;
  // The option must be written and also give an array; otherwise no user weights are passed on.
  // The weights stay in the array, and `user` only points to them.
  const bool userGiven = OptionWritten(slots.lwform) && OptionField(slots.lwform);
  if (userGiven) {
    auto* m = static_cast<MATRIX*>(OptionField(slots.lwform));
    std::int32_t rows = 0, cols = 0;
    user.data = static_cast<const double*>(m->GetData(&rows, &cols));
    user.length = m->ElementCount();
    user.name = m->Name();
  }
  const std::int32_t type = OptionWritten(slots.lwindow) ? OptionChoice(slots.lwindow) : defaultType;
  // Passing pointers keeps a written zero, such as LAGS=0, distinct from an option left out.
  SetupLagWindowSpec(spec, lagGiven ? &lag : nullptr, type, userGiven ? &user : nullptr,
                     dampGiven ? &damping : nullptr, clusters, range);
  return lagGiven;
}
