#include "instructions/nonlinear/find_block.h"
#include "instructions/nonlinear/nonlinear_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeFind = 43;
constexpr int kCodeNlls = 153;
constexpr int kCodeMaximize = 157;
}  // namespace

void RegisterNonlinearInstructions() {
  SetInstructionHandler(kCodeNlls, ExecuteNLLS);
  SetInstructionHandler(kCodeMaximize, ExecuteMAXIMIZE);
  SetInstructionHandler(kCodeFind, ExecuteFIND);
  SetRestCompiler(kCodeFind, CompileFindRest);
}
