#pragma once
// The expression words of a compiled unit that run at every pass of a DO
// loop (the last word of its body), their blocks decoded once for the
// unit's life where they are plain scalar work.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "language/expressions/expression_block.h"
#include "language/expressions/scalar_program.h"

class DecodedWords {
 public:
  // The decoded block of the expression word at position (its block given),
  // decoded the first time it is asked for; null when it is not plain
  // scalar work.
  const ScalarProgram* At(std::int32_t position, ExpressionBlock block) {
    // A loop asks for the same word pass after pass.
    if (position == lastPosition_) return last_;
    return Find(position, block);
  }

 private:
  const ScalarProgram* Find(std::int32_t position, ExpressionBlock block);

  std::unordered_map<std::int32_t, std::unique_ptr<ScalarProgram>> programs_;  // null: not decoded
  std::int32_t lastPosition_ = -1;
  const ScalarProgram* last_ = nullptr;
};
