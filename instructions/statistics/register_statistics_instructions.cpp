#include "instructions/statistics/statistics_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeSst = 44;
constexpr int kCodeTable = 107;
constexpr int kCodeStats = 108;
constexpr int kCodeExtremum = 109;
constexpr int kCodeMovingWindow = 110;
constexpr int kCodeCorrelate = 117;
constexpr int kCodeCross = 118;
constexpr int kCodeBoot = 122;
constexpr int kCodeDensity = 124;
}  // namespace

void RegisterStatisticsInstructions() {
  SetInstructionHandler(kCodeSst, ExecuteSST);
  SetInstructionHandler(kCodeStats, ExecuteSTATS);
  SetInstructionHandler(kCodeExtremum, ExecuteEXTREMUM);
  SetInstructionHandler(kCodeMovingWindow, ExecuteMVS);
  SetInstructionHandler(kCodeCorrelate, ExecuteCORRELATE);
  SetInstructionHandler(kCodeCross, ExecuteCROSS);
  SetInstructionHandler(kCodeBoot, ExecuteBOOT);
  SetInstructionHandler(kCodeDensity, ExecuteDENSITY);
  SetInstructionHandler(kCodeTable, ExecuteTABLE);
}
