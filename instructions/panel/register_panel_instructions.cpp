/*
 * Ties each of the four panel instruction declarations to the function that executes it, in one
 * start-up routine.
 */
#include "core/app/start_up_code.h"
#include "instructions/panel/panel_instructions.h"
#include "language/interpreter/dispatch.h"

ZOLT_START_UP_CODE void RegisterPanelInstructions() {
  RegisterInstruction(kPanelDeclaration, ExecutePANEL);
  RegisterInstruction(kPstatsDeclaration, ExecutePSTATS);
  RegisterInstruction(kPregressDeclaration, ExecutePREGRESS);
  RegisterInstruction(kPformDeclaration, ExecutePFORM);
}
