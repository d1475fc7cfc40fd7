#include "instructions/panel/panel_instructions.h"
#include "language/interpreter/dispatch.h"

void RegisterPanelInstructions() {
  RegisterInstruction(kPanelDeclaration, ExecutePANEL);
  RegisterInstruction(kPstatsDeclaration, ExecutePSTATS);
  RegisterInstruction(kPregressDeclaration, ExecutePREGRESS);
  RegisterInstruction(kPformDeclaration, ExecutePFORM);
}
