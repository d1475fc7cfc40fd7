#pragma once
// Blocks run once per entry or element of a computation.
#include <cstdint>

#include "language/expressions/expression_block.h"
#include "language/expressions/opcodes.h"

// Each run takes a temporary level of its own (so per-entry temporaries
// never pile up), and a block compiled as a formula reference is computed
// rather than returned as a formula value.
inline void PrepareBlockForEntries(std::int32_t* words) {
  words[2] = ExpressionBlock::kOpensTemporaryLevel;
  std::int32_t& first = words[ExpressionBlock::kHeaderWords];
  if (first == op::kFormula) first = op::kFormulaRunning;
}
