/*
 * Binds each non-linear instruction's declaration to its handler, and gives FIND a compiler of its
 * own for the rest of the instruction, keyed by its code.
 */
#include "core/app/start_up_code.h"
#include "instructions/nonlinear/find_block.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"

ZOLT_START_UP_CODE void RegisterNonlinearInstructions() {
  RegisterInstruction(kNllsDeclaration, ExecuteNLLS);
  RegisterInstruction(kMaximizeDeclaration, ExecuteMAXIMIZE);
  RegisterInstruction(kFindDeclaration, ExecuteFIND);
  SetRestCompiler(kFindDeclaration.code, CompileFindRest);
}
