#include "estimation/optimization/parmset.h"
#include "instructions/equations/equation_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/model_value.h"

namespace {
constexpr int kCodeFrml = 35;
constexpr int kCodeGroup = 36;
constexpr int kCodeNonlin = 37;
constexpr int kCodeNlpar = 38;
constexpr int kCodeEquation = 126;
constexpr int kCodeAssociate = 127;
constexpr int kCodeModify = 132;
constexpr int kCodeVreplace = 133;
constexpr int kCodeVadd = 134;
constexpr int kCodeSmodify = 135;
}  // namespace

void RegisterEquationInstructions() {
  InstallEquationValues();
  InstallFrmlValues();
  InstallModelValues();
  InstallParmsetValues();
  SetInstructionHandler(kCodeFrml, ExecuteFRML);
  SetRestCompiler(kCodeFrml, CompileRestOfFrml);
  SetInstructionHandler(kCodeGroup, ExecuteGROUP);
  SetInstructionHandler(kCodeNonlin, ExecuteNON);
  SetRestCompiler(kCodeNonlin, CompileRestOfNonlin);
  SetInstructionHandler(kCodeNlpar, ExecuteNLP);
  SetInstructionHandler(kCodeEquation, ExecuteEQUATION);
  SetInstructionHandler(kCodeAssociate, ExecuteASSOCIATE);
  SetInstructionHandler(kCodeModify, ExecuteMOD);
  SetInstructionHandler(kCodeVreplace, ExecuteVREPLACE);
  SetInstructionHandler(kCodeVadd, ExecuteVAD);
  SetInstructionHandler(kCodeSmodify, ExecuteSMODIFY);
}
