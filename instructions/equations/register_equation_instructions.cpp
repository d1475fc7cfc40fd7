/*
 * Connects the equation instructions to the interpreter at start-up. The value types are installed
 * first, then each instruction's declaration is paired with the function that executes it.
 */
#include "core/app/start_up_code.h"
#include "estimation/optimization/parmset.h"
#include "instructions/equations/equation_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/model_value.h"

ZOLT_START_UP_CODE void RegisterEquationInstructions() {
  InstallEquationValues();
  InstallFrmlValues();
  InstallModelValues();
  InstallParmsetValues();
  RegisterInstruction(kFrmlDeclaration, ExecuteFRML);
  // The rest compiler is filed under the declaration's code alone, so this code has to come from
  // the same declaration as the registration above it; NON follows the same pattern.
  SetRestCompiler(kFrmlDeclaration.code, CompileRestOfFrml);
  RegisterInstruction(kGroupDeclaration, ExecuteGROUP);
  RegisterInstruction(kNonDeclaration, ExecuteNON);
  SetRestCompiler(kNonDeclaration.code, CompileRestOfNonlin);
  RegisterInstruction(kNlpDeclaration, ExecuteNLP);
  RegisterInstruction(kEquationDeclaration, ExecuteEQUATION);
  RegisterInstruction(kAssociateDeclaration, ExecuteASSOCIATE);
  RegisterInstruction(kModDeclaration, ExecuteMOD);
  RegisterInstruction(kVreplaceDeclaration, ExecuteVREPLACE);
  RegisterInstruction(kVadDeclaration, ExecuteVAD);
  RegisterInstruction(kSmodifyDeclaration, ExecuteSMODIFY);
}
