#include "instructions/matrices/matrix_instructions.h"
#include "language/interpreter/compiled_rest.h"
#include "language/interpreter/dispatch.h"

namespace {
constexpr int kCodeElementWise = 31;
constexpr int kCodeMake = 128;
constexpr int kCodeEigen = 225;
constexpr int kCodeQz = 226;
}  // namespace

void RegisterMatrixInstructions() {
  SetInstructionHandler(kCodeElementWise, ExecuteEWI);
  SetInstructionHandler(kCodeMake, ExecuteMAKE);
  SetInstructionHandler(kCodeEigen, ExecuteEIGEN);
  SetInstructionHandler(kCodeQz, ExecuteQZ);
  SetRestCompiler(kCodeElementWise, CompileEWI);
}
