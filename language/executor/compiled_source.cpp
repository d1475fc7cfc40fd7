/*
 * Keeps compiled units as entries of the input-source stack and reports where they stopped. A push
 * copies the interpreter's current option, parameter and text-source pointers into the new entry;
 * activation writes them back, so an entry can become current again after others have run above
 * it. Stack walks pick out the compiled units by dynamic_cast, since other kinds of source may lie
 * between them. Positions are word offsets into a unit's code, and a line table inside that same
 * code turns them into line numbers.
 */
#include "language/executor/compiled_source.h"

#include <cstring>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "language/compiler/compiler_status.h"
#include "language/expressions/evaluator.h"
#include "language/statements/parameter_field.h"
#include "language/statements/interpreter_state.h"
#include "language/values/symbol_context.h"

ECompiledSource::ECompiledSource(std::vector<std::int32_t> unitCode, const char* name, int line)
    : code(std::move(unitCode)), unitName(name), firstLine(line) {
  // Reads the member, since unitCode has already been moved from.
  pointer = code[unitword::kFirstStatement];
}

// A run-once unit's local table stays in permanent memory, which the full
// reset releases; it is not deleted here, since the reset may already have
// released it while the entry was still on the stack.
ECompiledSource::~ECompiledSource() {
  if (ownParameters_) delete parameterList;
}

// The frame is matched by address alone and not read, so a pointer left over from an ended call
// may be passed in.
const EHashTable* RunningFrameOwner(const std::int32_t* frame) {
  EExecute* stack = SourceStack();
  for (ESource* e = stack ? stack->top : nullptr; e; e = e->below)
    if (auto* running = dynamic_cast<ECompiledSource*>(e); running && running->Frame() == frame)
      return running->localSymbols;
  return nullptr;
}

void ECompiledSource::Activate() {
  InterpreterState& state = Interpreter();
  state.optionValues = optionValues;
  state.parameterList = parameterList;
  state.currentSource = textSource;
  Symbols().mode = interpmode::kExecuting;
  Symbols().local = localSymbols;
  Evaluator().frame = Frame();
}

void ECompiledSource::UseOwnArrays() {
  ownOptions_.assign(kOptionValueCount, OptionValue{});
  // This points into the vector's buffer, so ownOptions_ must not be resized while the entry is in
  // use.
  optionValues = ownOptions_.data();
  constexpr int kParameterRecords = 50;
  // Locked: the entry deletes it, also after a full reset.
  parameterList = NewParameterList(kPoolLocked, kParameterRecords);
  ownParameters_ = true;
  // Activation gave the interpreter the shared arrays, so it has to be switched over as well.
  Interpreter().optionValues = optionValues;
  Interpreter().parameterList = parameterList;
}

void ECompiledSource::PrintErrorLocation(bool calledFrom, bool warning) const {
  const long line = LineAt(statementPosition);
  const char* heading = calledFrom ? "Called From" : warning ? "The Warning Arose At" : "The Error Occurred At";
  PrintOutput("%s Location %ld, Line %ld of %s\n", heading,
              statementPosition, static_cast<std::int32_t>(line), unitName.c_str());
  const auto at = static_cast<std::size_t>(code[unitword::kSourcePosition]);
  // A record that would run past the code, or whose first word is not 1, ends the report after the
  // unit's own line.
  if (at + kSourcePositionWords > code.size() || code[at] != 1) return;
  // The extra byte stays zero, so a name filling all 256 bytes is still terminated.
  char file[64 * 4 + 1] = {};
  std::memcpy(file, &code[at + 1], 64 * 4);
  if (!file[0]) return;
  // The file's own name: its folder depends on where the program was run.
  const char* slash = std::strrchr(file, '/');
  PrintOutput("%s Line %ld\n", slash ? slash + 1 : file, static_cast<std::int32_t>(firstLine + line - 1));
}

// The statements' source stays current: the entry below reads on from it.
void ECompiledSource::RestoreInput() {}

long ECompiledSource::LineAt(std::int32_t position) const {
  long line = 0;
  for (std::size_t i = static_cast<std::size_t>(code[unitword::kLineTable]); i + 1 < code.size(); i += 2) {
    if (code[i] < 0 || code[i] > position) break;
    line = code[i + 1];
  }
  return line;
}

ECompiledSource* CurrentCompiledSource() {
  EExecute* stack = SourceStack();
  return stack && stack->top ? stack->top->AsCompiled() : nullptr;
}

ECompiledSource* PushCompiledSource(std::vector<std::int32_t> unitCode, const char* name, int firstLine) {
  EExecute* stack = SourceStack();
  InterpreterState& state = Interpreter();
  auto* entry = new ECompiledSource(std::move(unitCode), name, firstLine);
  entry->optionValues = state.optionValues;
  entry->parameterList = state.parameterList;
  entry->textSource = state.currentSource;
  // The source stack must exist here, while the lookups in this file accept a null one.
  entry->below = stack->top;
  if (stack->top) stack->top->above = entry;
  stack->top = entry;
  ++stack->depth;
  entry->Activate();
  return entry;
}

bool CompiledSourceOnStack() {
  EExecute* stack = SourceStack();
  for (ESource* entry = stack ? stack->top : nullptr; entry; entry = entry->below)
    if (dynamic_cast<ECompiledSource*>(entry)) return true;
  return false;
}

void PrintCompiledTraceback(bool warning) {
  EExecute* stack = SourceStack();
  bool calledFrom = false;
  for (ESource* entry = stack ? stack->top : nullptr; entry; entry = entry->below) {
    const auto* unit = dynamic_cast<ECompiledSource*>(entry);
    if (!unit) continue;
    unit->PrintErrorLocation(calledFrom, warning);
    calledFrom = true;
  }
}
