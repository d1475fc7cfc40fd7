/*
 * Ties each instruction of the VAR group to the function that carries it out, at start-up.
 */
#include "core/app/start_up_code.h"
#include "estimation/var/system_definition.h"
#include "instructions/var/var_instructions.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/dispatch.h"

ZOLT_START_UP_CODE void RegisterVarInstructions() {
  // The system definition is process-wide and outlives single instructions, so a session reset has
  // to drop it as well; otherwise a new session would find the old system.
  AddSessionResetHook(ForgetProcessSystem);
  RegisterInstruction(kSystemDeclaration, ExecuteSYSTEM);
  RegisterInstruction(kVariablesDeclaration, ExecuteVARIABLES);
  RegisterInstruction(kLagsDeclaration, ExecuteLAGS);
  RegisterInstruction(kDetDeclaration, ExecuteDET);
  RegisterInstruction(kSpecifyDeclaration, ExecuteSPECIFY);
  RegisterInstruction(kKfsetDeclaration, ExecuteKFSET);
  RegisterInstruction(kTvaryingDeclaration, ExecuteTVARYING);
  RegisterInstruction(kEndsystemDeclaration, ExecuteENDSYSTEM);
  RegisterInstruction(kEstimateDeclaration, ExecuteESTIMATE);
  RegisterInstruction(kKalmanDeclaration, ExecuteKALMAN);
  RegisterInstruction(kEctDeclaration, ExecuteECT);
}
