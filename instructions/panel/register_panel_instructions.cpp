#include "instructions/panel/panel_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodePanel = 144, kCodePstats = 145, kCodePregress = 146, kCodePform = 147;
}  // namespace

void RegisterPanelInstructions() {
  SetInstructionHandler(kCodePanel, ExecutePANEL);
  SetInstructionHandler(kCodePstats, ExecutePSTATS);
  SetInstructionHandler(kCodePregress, ExecutePREGRESS);
  SetInstructionHandler(kCodePform, ExecutePFORM);
}
