#pragma once
// The interpreter's own instructions and the data, transformation,
// statistics, control and matrix instructions, registered together: most instruction tests and benchmarks need them all.
#include "instructions/control/control_instructions.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/matrices/matrix_instructions.h"
#include "instructions/statistics/statistics_instructions.h"
#include "instructions/transforms/transform_instructions.h"
#include "language/interpreter/dispatch.h"

inline void RegisterDataFamilies() {
  RegisterInterpreterInstructions();
  RegisterDataioInstructions();
  RegisterTransformInstructions();
  RegisterStatisticsInstructions();
  RegisterControlInstructions();
  RegisterMatrixInstructions();
}
