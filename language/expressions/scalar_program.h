#pragma once
// A block of plain REAL and INTEGER work decoded once into steps whose
// types and addresses are settled, for a block that runs many times in a
// row (the body of a loop): variables read at once, constants, the four
// REAL operators, the widening of an INTEGER, a REAL series entry read at
// once, and at most one REAL store, the block's last operation, into a
// variable. Each run computes what the evaluator computes, every operator
// with its operands in their order and the same NA rules, and leaves the
// result where the evaluator leaves it; its reads may come in another
// order, which nothing it reads can tell.
#include <cstdint>

#include "language/expressions/expression_block.h"

class SERIES;
class ValueStack;

class ScalarProgram {
 public:
  // False when the block holds anything else: it must be evaluated.
  bool Decode(ExpressionBlock block);
  // Runs the decoded block. False, having changed nothing, when a series
  // entry is not there to be read at once (or a callback supplies it) or
  // the value stack lacks the cells the block's values take: the block
  // must then be evaluated. A run that succeeds has only read variables
  // and entries and stored into its variable.
  bool Run() const;

  // One step: what it does, and the variable, constant or series it
  // does it with.
  struct Step {
    std::int32_t op;
    union {
      const void* address;
      double constant;
      std::int32_t integer;
      SERIES* series;
    };
  };

 private:
  class Writer;
  static constexpr int kMaxSteps = 32;
  static constexpr int kMaxDepth = 16;
  Step steps_[kMaxSteps];
  int depth_ = 0;            // values held at most at once
  ValueStack* stack_ = nullptr;
};
