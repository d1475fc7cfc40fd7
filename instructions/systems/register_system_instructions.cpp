#include "instructions/systems/system_instructions.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeSwe = 142, kCodeSur = 148, kCodeNlsystem = 158;
}  // namespace

void RegisterSystemInstructions() {
  SetInstructionHandler(kCodeSwe, ExecuteSWE);
  SetInstructionHandler(kCodeSur, ExecuteSUR);
  SetInstructionHandler(kCodeNlsystem, ExecuteNLSYSTEM);
}
