#pragma once
// The evaluator: runs compiled expression code on the value stack.
#include <cstdint>

#include "language/expressions/expression_block.h"
#include "language/expressions/value_cell.h"

// Process-wide evaluator state besides the value stack.
struct EvaluatorState {
  // The entry at which series references and lags of a formula are taken.
  std::int32_t entry = 0;
  // The data area of the running compiled unit: the cells of its
  // parameters, options and locals (none outside compiled code).
  std::int32_t* frame = nullptr;
};
// One record for the process (its members start as constants), reached
// inline: entry loops set its entry at every pass.
extern constinit EvaluatorState theEvaluatorState;
inline EvaluatorState& Evaluator() { return theEvaluatorState; }

// Deferred blocks (%IF, %DO) open at once within one evaluation.
inline constexpr int kMaxDeferredBlocks = 10;

// Runs the block; writes the result's type id to resultType and returns
// it. The value is in the cell just above the stack top (EvaluationResult);
// the stack top is as it was on entry.
int EvaluateExpression(int& resultType, ExpressionBlock block);
// The same for a caller that has just yielded (the executor, once a word).
int EvaluateExpressionYielded(int& resultType, ExpressionBlock block);
// Operators on values that a later layer holds (parameter sets): the hook
// runs the opcode on the cells ending at sp, moves sp, and answers whether
// it did.
using LateOpcodeFn = bool (*)(int code, ValueCell* cells, int& sp);
void SetLateOpcodes(LateOpcodeFn fn);
ValueCell& EvaluationResult();
