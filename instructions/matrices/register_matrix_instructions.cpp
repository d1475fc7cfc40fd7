#include "instructions/matrices/matrix_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"

void RegisterMatrixInstructions() {
  RegisterInstruction(kEwiDeclaration, ExecuteEWI);
  RegisterInstruction(kMakeDeclaration, ExecuteMAKE);
  RegisterInstruction(kEigenDeclaration, ExecuteEIGEN);
  RegisterInstruction(kQzDeclaration, ExecuteQZ);
  SetRestCompiler(kEwiDeclaration.code, CompileEWI);
}
