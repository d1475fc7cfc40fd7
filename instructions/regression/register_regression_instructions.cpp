#include "instructions/regression/regression_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeNpreg = 125;
constexpr int kCodeLinreg = 138;
constexpr int kCodeRreg = 141;
constexpr int kCodeLqprog = 228;
constexpr int kCodeNnl = 230;
constexpr int kCodeNntest = 231;
}  // namespace

void RegisterRegressionInstructions() {
  SetInstructionHandler(kCodeLinreg, ExecuteLINREG);
  SetInstructionHandler(kCodeRreg, ExecuteRREG);
  SetInstructionHandler(kCodeNpreg, ExecuteNPREG);
  SetInstructionHandler(kCodeLqprog, ExecuteLQPROG);
  SetInstructionHandler(kCodeNnl, ExecuteNNL);
  SetInstructionHandler(kCodeNntest, ExecuteNNTEST);
}
