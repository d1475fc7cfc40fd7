#pragma once
// The derivative evaluator: runs compiled expression code like
// EvaluateExpression and carries beside every value its partial
// derivatives with respect to N chosen REAL variables (forward-mode
// differentiation over the word code). It takes the scalar part of the
// language: REAL and INTEGER arithmetic, comparisons and logic, variables,
// array and series elements, and the built-in functions with partials
// (builtin_partials.h); any other operation raises error 910.
#include <cstdint>

#include "language/expressions/expression_block.h"

// The derivative stack the caller reserves: N doubles per level of the
// value stack, counted from the level at which an evaluation starts.
// Slot 0 receives the result's partials. A slot follows from its cell's
// depth, so there is no top of its own to go astray when an error unwinds.
struct DerivativeState {
  double* base = nullptr;   // slot 0
  std::int32_t slots = 0;   // levels reserved; deeper expressions raise error 133
  std::int32_t count = 0;   // N of the last evaluation
};
DerivativeState& Derivatives();

// Evaluates the block with partial i belonging to the REAL stored at
// seeds[i] (i < n). The value is in EvaluationResult(), its partials in
// slot 0: NA partials for an NA value, zeros for a value that is not REAL.
// Writes the result's type id to resultType and returns it.
int EvaluateWithDerivatives(ExpressionBlock block, int& resultType, const void* const* seeds, int n);

// The callers' side: a derivative stack in the current temporary level
// deep enough for every expression, and the seeds, then one evaluation
// after another.
class GradientEvaluation {
 public:
  // Partials by the REAL variables or elements at the n addresses.
  GradientEvaluation(const void* const* seeds, int n);
  // The result's type id; the value and partials read below.
  int Evaluate(ExpressionBlock block);
  double Value() const;
  const double* Partials() const { return stack_; }
  int Count() const { return n_; }

 private:
  const void** seeds_;
  double* stack_;
  int n_;
};

// n doubles from the current thread's temporary pool.
double* AllocTempDoubles(int n);
