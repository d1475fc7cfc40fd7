/*
 * Ties the choice instructions' declarations to their handlers at start-up; PRBIT and LGT share
 * one handler, told apart by an argument of 0 or 1.
 */
#include "core/app/start_up_code.h"
#include "instructions/choice/choice_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
void ExecutePRB() { ExecutePRBLGT(0); }
void ExecuteLGT() { ExecutePRBLGT(1); }
}  // namespace

ZOLT_START_UP_CODE void RegisterChoiceInstructions() {
  RegisterInstruction(kProbitDeclaration, ExecutePRB);
  RegisterInstruction(kLogitDeclaration, ExecuteLGT);
  RegisterInstruction(kLdvDeclaration, ExecuteLDV);
  RegisterInstruction(kDdvDeclaration, ExecuteDDV);
}
