#include "instructions/timeseries/timeseries_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeDlm = 229;
}  // namespace

void RegisterTimeseriesInstructions() { SetInstructionHandler(kCodeDlm, ExecuteDLM); }
