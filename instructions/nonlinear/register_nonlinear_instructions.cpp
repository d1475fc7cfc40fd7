#include "instructions/nonlinear/find_block.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"

void RegisterNonlinearInstructions() {
  RegisterInstruction(kNllsDeclaration, ExecuteNLLS);
  RegisterInstruction(kMaximizeDeclaration, ExecuteMAXIMIZE);
  RegisterInstruction(kFindDeclaration, ExecuteFIND);
  SetRestCompiler(kFindDeclaration.code, CompileFindRest);
}
