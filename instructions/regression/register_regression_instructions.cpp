#include "instructions/regression/regression_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeNpreg = 125;
constexpr int kCodeCmom = 136;
constexpr int kCodeMcov = 137;
constexpr int kCodeLinreg = 138;
constexpr int kCodeRreg = 141;
constexpr int kCodeVcv = 149;
constexpr int kCodeRatio = 150;
constexpr int kCodeLqprog = 228;
constexpr int kCodeNnl = 230;
constexpr int kCodeNntest = 231;
}  // namespace

void RegisterRegressionInstructions() {
  SetInstructionHandler(kCodeCmom, ExecuteCMOM);
  SetInstructionHandler(kCodeMcov, ExecuteMCOV);
  SetInstructionHandler(kCodeLinreg, ExecuteLINREG);
  SetInstructionHandler(kCodeVcv, ExecuteVCV);
  SetInstructionHandler(kCodeRatio, ExecuteRATIO);
  SetInstructionHandler(kCodeRreg, ExecuteRREG);
  SetInstructionHandler(kCodeNpreg, ExecuteNPREG);
  SetInstructionHandler(kCodeLqprog, ExecuteLQPROG);
  SetInstructionHandler(kCodeNnl, ExecuteNNL);
  SetInstructionHandler(kCodeNntest, ExecuteNNTEST);
}
