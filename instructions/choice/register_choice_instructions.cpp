#include "instructions/choice/choice_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeProbit = 159;
constexpr int kCodeLogit = 160;
constexpr int kCodeLdv = 162;
constexpr int kCodeDdv = 163;

void ExecutePRB() { ExecutePRBLGT(0); }
void ExecuteLGT() { ExecutePRBLGT(1); }
}  // namespace

void RegisterChoiceInstructions() {
  SetInstructionHandler(kCodeProbit, ExecutePRB);
  SetInstructionHandler(kCodeLogit, ExecuteLGT);
  SetInstructionHandler(kCodeLdv, ExecuteLDV);
  SetInstructionHandler(kCodeDdv, ExecuteDDV);
}
