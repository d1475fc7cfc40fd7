#pragma once
// Handlers that read the rest of their statement (formulas, item lists)
// compile it to words once: inside a compiled block when the block
// compiles, so each pass only runs the words; for a statement run at once
// just before it runs.
#include <cstdint>
#include <vector>

// Reads the rest of the current statement from the current source and
// appends its words.
using RestCompiler = void (*)(std::vector<std::int32_t>& words);

void SetRestCompiler(int code, RestCompiler compile);
// The compiler registered for the code, or null: such a handler reads the
// statement's text when it runs.
RestCompiler RestCompilerOf(int code);

// The words compiled with the running instruction's statement in a
// compiled block; null for a statement run at once.
const std::int32_t* CompiledRestWords();

// The current instruction's words: those compiled with its statement in a
// compiled block, else the rest of the current source compiled now into
// `local`.
const std::int32_t* RestWords(RestCompiler compile, std::vector<std::int32_t>& local);

// While it lives, the running instruction's words are those at `words`;
// the ones of an instruction it interrupted come back afterwards.
class CompiledRestScope {
 public:
  explicit CompiledRestScope(const std::int32_t* words);
  ~CompiledRestScope();
  CompiledRestScope(const CompiledRestScope&) = delete;
  CompiledRestScope& operator=(const CompiledRestScope&) = delete;

 private:
  const std::int32_t* saved_;
};
