#include "instructions/data/data_instructions.h"
#include "language/interpreter/dispatch.h"
#include "language/statements/instruction_def.h"

namespace {
constexpr int kCodeWrite = 75;
}  // namespace

void RegisterDataInstructions() {
  SetInstructionHandler(kCodeDisplay, ExecuteDISPLAY);
  SetInstructionHandler(kCodeWrite, ExecuteWRITE);
}
