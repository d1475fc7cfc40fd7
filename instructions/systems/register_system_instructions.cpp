/*
 * Ties the SWE, SUR and NLSYSTEM declarations to the functions that execute them, in one routine
 * marked as start-up code.
 */
#include "core/app/start_up_code.h"
#include "instructions/systems/system_instructions.h"
#include "language/interpreter/dispatch.h"

ZOLT_START_UP_CODE void RegisterSystemInstructions() {
  RegisterInstruction(kSweDeclaration, ExecuteSWE);
  RegisterInstruction(kSurDeclaration, ExecuteSUR);
  RegisterInstruction(kNlsystemDeclaration, ExecuteNLSYSTEM);
}
