#include "instructions/systems/system_instructions.h"
#include "language/interpreter/dispatch.h"

void RegisterSystemInstructions() {
  RegisterInstruction(kSweDeclaration, ExecuteSWE);
  RegisterInstruction(kSurDeclaration, ExecuteSUR);
  RegisterInstruction(kNlsystemDeclaration, ExecuteNLSYSTEM);
}
