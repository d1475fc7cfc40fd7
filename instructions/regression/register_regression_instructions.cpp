#include "instructions/regression/regression_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeCmom = 136;
constexpr int kCodeMcov = 137;
constexpr int kCodeLinreg = 138;
constexpr int kCodeVcv = 149;
constexpr int kCodeRatio = 150;
}  // namespace

void RegisterRegressionInstructions() {
  SetInstructionHandler(kCodeCmom, ExecuteCMOM);
  SetInstructionHandler(kCodeMcov, ExecuteMCOV);
  SetInstructionHandler(kCodeLinreg, ExecuteLINREG);
  SetInstructionHandler(kCodeVcv, ExecuteVCV);
  SetInstructionHandler(kCodeRatio, ExecuteRATIO);
}
