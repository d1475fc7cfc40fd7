/*
 * Ties the declarations of the regression instructions to the functions that execute them, after
 * first installing the regression functions, so that the interpreter can dispatch these
 * instructions once the start-up code has run.
 */
#include "core/app/start_up_code.h"
#include "estimation/output/regression_functions.h"
#include "instructions/regression/regression_instructions.h"
#include "language/interpreter/dispatch.h"

ZOLT_START_UP_CODE void RegisterRegressionInstructions() {
  InstallRegressionFunctions();
  // The two arguments must belong together: every handler here takes no arguments and returns
  // nothing, so a declaration paired with the wrong handler would still compile and run another
  // instruction's code.
  RegisterInstruction(kCmoDeclaration, ExecuteCMO);
  RegisterInstruction(kMcoDeclaration, ExecuteMCO);
  RegisterInstruction(kLinregDeclaration, ExecuteLINREG);
  RegisterInstruction(kVcvDeclaration, ExecuteVCV);
  RegisterInstruction(kRatioDeclaration, ExecuteRATIO);
  RegisterInstruction(kPrjDeclaration, ExecutePRJ);
  RegisterInstruction(kSumDeclaration, ExecuteSUM);
  RegisterInstruction(kExcDeclaration, ExecuteEXC);
  RegisterInstruction(kTestDeclaration, ExecuteTEST);
  RegisterInstruction(kRestrictDeclaration, ExecuteRESTRICT);
  RegisterInstruction(kMrestrictDeclaration, ExecuteMRESTRICT);
  RegisterInstruction(kCdfDeclaration, ExecuteCDF);
  RegisterInstruction(kRregDeclaration, ExecuteRREG);
  RegisterInstruction(kStwiseDeclaration, ExecuteSTWISE);
  RegisterInstruction(kRlsDeclaration, ExecuteRLS);
  RegisterInstruction(kAr1Declaration, ExecuteAR1);
  RegisterInstruction(kIterateDeclaration, ExecuteITERATE);
  RegisterInstruction(kNpregDeclaration, ExecuteNPREG);
  RegisterInstruction(kLqprogDeclaration, ExecuteLQPROG);
  RegisterInstruction(kNnlDeclaration, ExecuteNNL);
  RegisterInstruction(kNntestDeclaration, ExecuteNNTEST);
  RegisterInstruction(kInstrumentsDeclaration, ExecuteINSTRUMENTS);
  RegisterInstruction(kIniDeclaration, ExecuteINI);
}
