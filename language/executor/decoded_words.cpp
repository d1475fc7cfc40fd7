/*
 * Decodes each expression word once and remembers the outcome; a failure stays as a null entry and
 * is not retried.
 */
#include "language/executor/decoded_words.h"

const ScalarProgram* DecodedWords::Find(std::int32_t position, ExpressionBlock block) {
  auto [at, added] = programs_.try_emplace(position);
  if (added) {
    auto program = std::make_unique<ScalarProgram>();
    if (program->Decode(block)) at->second = std::move(program);
  }
  lastPosition_ = position;
  last_ = at->second.get();
  return last_;
}
