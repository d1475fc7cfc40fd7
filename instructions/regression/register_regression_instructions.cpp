#include "instructions/regression/regression_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeLinreg = 138;
}  // namespace

void RegisterRegressionInstructions() { SetInstructionHandler(kCodeLinreg, ExecuteLINREG); }
