#include "estimation/var/system_definition.h"
#include "instructions/var/var_instructions.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeSystem = 164, kCodeVariables = 165, kCodeLags = 166, kCodeDet = 167, kCodeSpecify = 168,
              kCodeKfset = 169, kCodeTvarying = 170, kCodeEndSystem = 171, kCodeEstimate = 172,
              kCodeKalman = 173, kCodeEct = 174;
}  // namespace

void RegisterVarInstructions() {
  AddSessionResetHook(ForgetProcessSystem);
  SetInstructionHandler(kCodeSystem, ExecuteSYSTEM);
  SetInstructionHandler(kCodeVariables, ExecuteVARIABLES);
  SetInstructionHandler(kCodeLags, ExecuteLAGS);
  SetInstructionHandler(kCodeDet, ExecuteDET);
  SetInstructionHandler(kCodeSpecify, ExecuteSPECIFY);
  SetInstructionHandler(kCodeKfset, ExecuteKFSET);
  SetInstructionHandler(kCodeTvarying, ExecuteTVARYING);
  SetInstructionHandler(kCodeEndSystem, ExecuteENDSYSTEM);
  SetInstructionHandler(kCodeEstimate, ExecuteESTIMATE);
  SetInstructionHandler(kCodeKalman, ExecuteKALMAN);
  SetInstructionHandler(kCodeEct, ExecuteECT);
}
