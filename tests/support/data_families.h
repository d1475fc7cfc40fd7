#pragma once
// The data, transformation, statistics, control and matrix instructions,
// registered together: most instruction tests and benchmarks need them all.
#include "instructions/control/control_instructions.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/matrices/matrix_instructions.h"
#include "instructions/statistics/statistics_instructions.h"
#include "instructions/transforms/transform_instructions.h"

inline void RegisterDataFamilies() {
  RegisterDataioInstructions();
  RegisterTransformInstructions();
  RegisterStatisticsInstructions();
  RegisterControlInstructions();
  RegisterMatrixInstructions();
}
