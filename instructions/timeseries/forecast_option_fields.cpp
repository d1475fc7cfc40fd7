#include "instructions/timeseries/forecast_option_fields.h"

#include "core/messages/errors.h"
#include "estimation/forecast/forecast_engine.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/interpreter/integer_parameter.h"
#include "language/values/matrix_value.h"

std::int32_t EntryOption(int index) { return OptionWritten(index) ? OptionInteger(index) : kEntryNotGiven; }

std::vector<SERIES*> SeriesArrayOption(int index, std::int32_t n) {
  std::vector<SERIES*> out;
  auto* array = static_cast<MATRIX*>(OptionField(index));
  if (!array) return out;
  array->Dimension(n, 1);
  for (std::int32_t i = 1; i <= n; ++i) out.push_back(static_cast<SERIES*>(array->VectorElement(i)));
  return out;
}

void ReadSolveControlOptions(ForecastEngine& e, int iterations, int damping, int criterion, int trace) {
  const double d = OptionRealValue(damping, 1);
  const double c = OptionRealValue(criterion, 1e-5);
  e.SetSolveControls(OptionWritten(damping) ? &d : nullptr, OptionWritten(criterion) ? &c : nullptr,
                     OptionInteger(iterations));
  e.trace = OptionSwitch(trace) ? 1 : 0;
}

std::int32_t EquationCountParameter() {
  const std::int32_t n = IntegerParameter(1, kEntryNotGiven);
  if (n != kEntryNotGiven && n <= 0) RaiseError(1502, "equations", static_cast<long>(n), ">0");
  return n == kEntryNotGiven ? 1 : n;
}
