/*
 * Ties each matrix instruction's declaration to its handler, and gives EWISE, which takes the rest
 * of its statement as text, a compiler of its own.
 */
#include "core/app/start_up_code.h"
#include "instructions/matrices/matrix_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"

ZOLT_START_UP_CODE void RegisterMatrixInstructions() {
  RegisterInstruction(kEwiDeclaration, ExecuteEWI);
  RegisterInstruction(kMakeDeclaration, ExecuteMAKE);
  RegisterInstruction(kEigenDeclaration, ExecuteEIGEN);
  RegisterInstruction(kQzDeclaration, ExecuteQZ);
  SetRestCompiler(kEwiDeclaration.code, CompileEWI);
}
