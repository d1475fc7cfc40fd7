/*
 * Pairs the declarations of the statistics instructions with their handlers and passes them to the
 * dispatcher. A new instruction needs a declaration and a handler in the header and one more call
 * here.
 */
#include "core/app/start_up_code.h"
#include "instructions/statistics/statistics_instructions.h"
#include "language/interpreter/dispatch.h"

ZOLT_START_UP_CODE void RegisterStatisticsInstructions() {
  RegisterInstruction(kSstDeclaration, ExecuteSST);
  RegisterInstruction(kStatsDeclaration, ExecuteSTATS);
  RegisterInstruction(kExtremumDeclaration, ExecuteEXTREMUM);
  RegisterInstruction(kMvsDeclaration, ExecuteMVS);
  RegisterInstruction(kCorrelateDeclaration, ExecuteCORRELATE);
  RegisterInstruction(kCrossDeclaration, ExecuteCROSS);
  RegisterInstruction(kBootDeclaration, ExecuteBOOT);
  RegisterInstruction(kDensityDeclaration, ExecuteDENSITY);
  RegisterInstruction(kTableDeclaration, ExecuteTABLE);
}
