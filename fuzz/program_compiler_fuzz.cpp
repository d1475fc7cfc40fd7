// Arbitrary program text through the compile loop (no execution): every
// block statement starts a compilation that runs to its END; a completed
// unit is dropped from the source stack unrun. Numbered errors are
// expected; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "fuzz/fuzz_session.h"
#include "core/memory/ememory.h"
#include "core/memory/eobject.h"
#include "core/messages/errors.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_mode.h"
#include "core/text/char_source.h"
#include "core/text/format.h"
#include "language/compiler/compile_loop.h"
#include "language/compiler/compiler_status.h"
#include "language/executor/compiled_source.h"
#include "language/interpreter/source_stack.h"
#include "language/statements/instruction_def.h"
#include "language/statements/instruction_recognizer.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/hash_table.h"
#include "language/values/symbol_context.h"
#include "language/values/type_table.h"

namespace {

// The program text, then the end of input; ; breaks statements as in a
// program file.
class ProgramSource : public TextSource, public ETempObject {
 public:
  explicit ProgramSource(std::string text) : text_(std::move(text)) {}
  int ReadRawChar() override {
    return next_ < text_.size() ? static_cast<unsigned char>(text_[next_++]) : kEndOfInput;
  }
  int IsStatementBreak(int ch) override { return ch == ';'; }
  int TranslateChar(int ch) override { return ch == ';' ? '\n' : ch; }

 private:
  std::string text_;
  std::size_t next_ = 0;
};

// A completed unit must end its statements with the end opcode and hold
// its line table and source-position block inside the code.
void CheckUnit(const ECompiledSource& unit) {
  const auto size = static_cast<std::int32_t>(unit.code.size());
  const std::int32_t end = unit.code[unitword::kCodeEnd];
  if (end < unitword::kHeaderWords + 1 || end > size || unit.code[end - 1] != 5) __builtin_trap();
  if (unit.code[unitword::kSourcePosition] + kSourcePositionWords != size) __builtin_trap();
}

// The interactive step without running anything.
void CompilePrograms(TextSource& source) {
  InterpreterState& state = Interpreter();
  for (int guard = 0; guard < 10000; ++guard) {
    if (Symbols().mode == interpmode::kCompiling) {
      CompileLoop();
    } else {
      const int c = source.SkipToNextLine();
      if (c == TextSource::kEndOfInput || c == TextSource::kSourceEnd || source.AtEndOfInput()) return;
      if (c == '_') SkipJumpUnderscores(source);
      source.SetUpperCase(1);
      ReadInstructionName();
      source.SetUpperCase(0);
      if (state.currentInstructionCode > kLastControlCode || !StartCompilation()) source.SkipStatement();
    }
    if (ECompiledSource* unit = CurrentCompiledSource()) {
      CheckUnit(*unit);
      // The unit is the only entry: emptying the stack drops it.
      EmptySourceStack();
      DeleteRetiredSources();
      Interpreter().currentSource = &source;
    }
    if (Symbols().mode == interpmode::kExecuting) Symbols().mode = interpmode::kInteractive;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzLanguageSession session;
  static OptionValue options[kOptionValueCount];
  static EMemoryHandle* parameters = NewParameterList(-2, 50);
  Interpreter().optionValues = options;
  Interpreter().parameterList = parameters;
  CreateSourceStack();
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    ProgramSource source(text + "\n");
    Interpreter().currentSource = &source;
    try {
      CompilePrograms(source);
    } catch (const InterruptException&) {
    }
    DiscardCompilations();
    EmptySourceStack();
    DeleteRetiredSources();
    Interpreter().currentSource = nullptr;
  }
  return 0;
}
