#include "estimation/output/regression_functions.h"
#include "instructions/regression/regression_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeCmom = 136, kCodeMcov = 137, kCodeLinreg = 138, kCodeVcv = 149, kCodeRatio = 150,
              kCodePrj = 161, kCodeSum = 175, kCodeExc = 176, kCodeTest = 177, kCodeRestrict = 178,
              kCodeMrestrict = 179, kCodeCdf = 180;
constexpr int kCodeInstruments = 130, kCodeInitial = 131;
constexpr int kCodeStwise = 139, kCodeRls = 140, kCodeAr1 = 143, kCodeIterate = 154;
constexpr int kCodeNpreg = 125, kCodeRreg = 141, kCodeLqprog = 228, kCodeNnl = 230, kCodeNntest = 231;
}  // namespace

void RegisterRegressionInstructions() {
  InstallRegressionFunctions();
  SetInstructionHandler(kCodeCmom, ExecuteCMO);
  SetInstructionHandler(kCodeMcov, ExecuteMCO);
  SetInstructionHandler(kCodeLinreg, ExecuteLINREG);
  SetInstructionHandler(kCodeVcv, ExecuteVCV);
  SetInstructionHandler(kCodeRatio, ExecuteRATIO);
  SetInstructionHandler(kCodePrj, ExecutePRJ);
  SetInstructionHandler(kCodeSum, ExecuteSUM);
  SetInstructionHandler(kCodeExc, ExecuteEXC);
  SetInstructionHandler(kCodeTest, ExecuteTEST);
  SetInstructionHandler(kCodeRestrict, ExecuteRESTRICT);
  SetInstructionHandler(kCodeMrestrict, ExecuteMRESTRICT);
  SetInstructionHandler(kCodeCdf, ExecuteCDF);
  SetInstructionHandler(kCodeRreg, ExecuteRREG);
  SetInstructionHandler(kCodeStwise, ExecuteSTWISE);
  SetInstructionHandler(kCodeRls, ExecuteRLS);
  SetInstructionHandler(kCodeAr1, ExecuteAR1);
  SetInstructionHandler(kCodeIterate, ExecuteITERATE);
  SetInstructionHandler(kCodeNpreg, ExecuteNPREG);
  SetInstructionHandler(kCodeLqprog, ExecuteLQPROG);
  SetInstructionHandler(kCodeNnl, ExecuteNNL);
  SetInstructionHandler(kCodeNntest, ExecuteNNTEST);
  SetInstructionHandler(kCodeInstruments, ExecuteINSTRUMENTS);
  SetInstructionHandler(kCodeInitial, ExecuteINI);
}
