#pragma once
// Blocks run once per entry or element of a computation.
#include <cstdint>
#include <cstring>

#include "core/memory/ememory.h"

#include "language/compiler/data_cells.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/expressions/opcodes.h"

// A copy of a block in the current temporary level, for a run that
// prepares it for entries or writes targets into it: the compiled original
// stays as it is for the next pass.
inline std::int32_t* CopyBlockToTemporary(const std::int32_t* words) {
  const auto n = static_cast<std::size_t>(ExpressionBlock{words}.TotalLength());
  auto* copy = static_cast<std::int32_t*>(MemAllocTemp(static_cast<long>(n), sizeof(std::int32_t)));
  std::memcpy(copy, words, n * sizeof(std::int32_t));
  return copy;
}

// Each run takes a temporary level of its own (so per-entry temporaries
// never pile up), and a block compiled as a formula reference is computed
// rather than returned as a formula value.
inline void PrepareBlockForEntries(std::int32_t* words) {
  words[2] = ExpressionBlock::kOpensTemporaryLevel;
  std::int32_t& first = words[ExpressionBlock::kHeaderWords];
  if (first == op::kFormula) first = op::kFormulaRunning;
}

// The null reference of the hidden target of a block compiled in the
// assigning mode, which the caller writes with each destination's address
// (the native-width words after its push opcode).
inline std::int32_t* HiddenTargetSlot(std::int32_t* words) {
  std::int32_t* code = words + ExpressionBlock::kHeaderWords;
  if (*code == op::kFormula || *code == op::kFormulaRunning) ++code;
  return code + 1;
}

// True when the block begins with a procedure parameter that the call did
// not pass: such a formula (an omitted SMPL option, say) counts as absent.
inline bool StartsWithOmittedParameter(const std::int32_t* words) {
  const std::int32_t* code = words + ExpressionBlock::kHeaderWords;
  if (*code == op::kFormula || *code == op::kFormulaRunning) ++code;
  if (*code != op::kPushParameter || !Evaluator().frame) return false;
  return Evaluator().frame[code[1] + cellword::kActualType] == 0;
}
