#include "instructions/timeseries/timeseries_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeBoxjenk = 156;
constexpr int kCodeDlm = 229;
constexpr int kCodeForecast = 209;
constexpr int kCodeErrors = 213;
}  // namespace

void RegisterTimeseriesInstructions() {
  SetInstructionHandler(kCodeDlm, ExecuteDLM);
  SetInstructionHandler(kCodeForecast, ExecuteFORECAST);
  SetInstructionHandler(kCodeErrors, ExecuteERRORS);
  SetInstructionHandler(kCodeBoxjenk, ExecuteBOXJENK);
}
