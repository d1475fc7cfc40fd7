/*
 * Gives a handler the compiled words of its statement. Compilers are kept by instruction code, and
 * a CompiledRestScope sets the words that RestWords hands out; without such words RestWords
 * compiles the current source itself.
 */
#include "language/interpreter/compiled_rest.h"

#include "language/interpreter/handlers.h"
#include "language/statements/instruction_def.h"

namespace {

// Indexed directly by instruction code; slot 0 stays unused.
RestCompiler compilers[kMaxInstructionCode + 1] = {};
const std::int32_t* current = nullptr;

}  // namespace

void SetRestCompiler(int code, RestCompiler compile) {
  // A code outside the table is ignored without an error.
  if (code >= 1 && code <= kMaxInstructionCode) compilers[code] = compile;
}

RestCompiler RestCompilerOf(int code) {
  // LIST is the interpreter's own, as the dispatcher runs it.
  if (code == kCodeList) return CompileLIST;
  return code >= 1 && code <= kMaxInstructionCode ? compilers[code] : nullptr;
}

const std::int32_t* CompiledRestWords() { return current; }

// When it compiles here, the result points into `local`, which must outlive its use and not grow
// meanwhile.
const std::int32_t* RestWords(RestCompiler compile, std::vector<std::int32_t>& local) {
  if (current) return current;
  compile(local);
  return local.data();
}

CompiledRestScope::CompiledRestScope(const std::int32_t* words) : saved_(current) { current = words; }

CompiledRestScope::~CompiledRestScope() { current = saved_; }
