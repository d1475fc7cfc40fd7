#include "instructions/statistics/statistics_instructions.h"
#include "language/interpreter/dispatch.h"

void RegisterStatisticsInstructions() {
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
