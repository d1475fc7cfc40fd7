#include "instructions/timeseries/timeseries_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeDlm = 229;
constexpr int kCodeGarch = 152;
}  // namespace

void RegisterTimeseriesInstructions() {
  SetInstructionHandler(kCodeDlm, ExecuteDLM);
  SetInstructionHandler(kCodeGarch, ExecuteGARCH);
}
