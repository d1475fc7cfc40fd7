/*
 * Pairs the declaration of each time-series instruction with the function that carries it out and
 * hands the pairs to the dispatcher. A new instruction needs its own line here as well as its
 * entries in the header.
 */
#include "core/app/start_up_code.h"
#include "estimation/forecast/theil_settings.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/dispatch.h"

ZOLT_START_UP_CODE void RegisterTimeseriesInstructions() {
  RegisterInstruction(kDlmDeclaration, ExecuteDLM);
  RegisterInstruction(kGarchDeclaration, ExecuteGARCH);
  RegisterInstruction(kForecastDeclaration, ExecuteFORECAST);
  RegisterInstruction(kErrorsDeclaration, ExecuteERRORS);
  RegisterInstruction(kImpulseDeclaration, ExecuteIMPULSE);
  RegisterInstruction(kHistoryDeclaration, ExecuteHISTORY);
  RegisterInstruction(kBoxjenkDeclaration, ExecuteBOXJENK);
  RegisterInstruction(kEsmoothDeclaration, ExecuteESMOOTH);
  RegisterInstruction(kCvmodelDeclaration, ExecuteCVMODEL);
  RegisterInstruction(kX11Declaration, ExecuteX11);
  RegisterInstruction(kDsgeDeclaration, ExecuteDSGE);
  RegisterInstruction(kTheilDeclaration, ExecuteTHEIL);
  // THEIL keeps its equations, settings and sums in a process-wide record between instructions, so
  // a session reset needs a hook to drop them.
  AddSessionResetHook(ForgetTheilSettings);
  RegisterInstruction(kStepsDeclaration, ExecuteSTEPS);
  RegisterInstruction(kSimulateDeclaration, ExecuteSIMULATE);
  RegisterInstruction(kUforecastDeclaration, ExecuteUFORECAST);
}
