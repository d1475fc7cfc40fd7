#include "estimation/forecast/theil_settings.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeBoxjenk = 156;
constexpr int kCodeDlm = 229;
constexpr int kCodeGarch = 152;
constexpr int kCodeForecast = 209;
constexpr int kCodeErrors = 213;
constexpr int kCodeImpulse = 212;
constexpr int kCodeHistory = 215;
constexpr int kCodeEsmooth = 155;
constexpr int kCodeCvmodel = 151;
constexpr int kCodeX11 = 227;
constexpr int kCodeDsge = 232;
constexpr int kCodeTheil = 211;
constexpr int kCodeSteps = 210;
constexpr int kCodeSimulate = 214;
constexpr int kCodeUforecast = 216;
}  // namespace

void RegisterTimeseriesInstructions() {
  SetInstructionHandler(kCodeDlm, ExecuteDLM);
  SetInstructionHandler(kCodeGarch, ExecuteGARCH);
  SetInstructionHandler(kCodeForecast, ExecuteFORECAST);
  SetInstructionHandler(kCodeErrors, ExecuteERRORS);
  SetInstructionHandler(kCodeImpulse, ExecuteIMPULSE);
  SetInstructionHandler(kCodeHistory, ExecuteHISTORY);
  SetInstructionHandler(kCodeBoxjenk, ExecuteBOXJENK);
  SetInstructionHandler(kCodeEsmooth, ExecuteESMOOTH);
  SetInstructionHandler(kCodeCvmodel, ExecuteCVMODEL);
  SetInstructionHandler(kCodeX11, ExecuteX11);
  SetInstructionHandler(kCodeDsge, ExecuteDSGE);
  SetInstructionHandler(kCodeTheil, ExecuteTHEIL);
  AddSessionResetHook(ForgetTheilSettings);
  SetInstructionHandler(kCodeSteps, ExecuteSTEPS);
  SetInstructionHandler(kCodeSimulate, ExecuteSIMULATE);
  SetInstructionHandler(kCodeUforecast, ExecuteUFORECAST);
}
