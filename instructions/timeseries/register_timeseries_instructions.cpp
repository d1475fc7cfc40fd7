#include "instructions/timeseries/timeseries_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeBoxjenk = 156;
constexpr int kCodeDlm = 229;
}  // namespace

void RegisterTimeseriesInstructions() {
  SetInstructionHandler(kCodeBoxjenk, ExecuteBOXJENK);
  SetInstructionHandler(kCodeDlm, ExecuteDLM);
}
