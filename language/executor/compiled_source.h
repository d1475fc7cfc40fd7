#pragma once
// A compiled unit on the input-source stack: the executor runs its words
// while it is the top entry.
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/eobject.h"
#include "language/interpreter/source_stack.h"

class TextSource;

class ECompiledSource : public ESource, public ELockedObject {
 public:
  ECompiledSource(std::vector<std::int32_t> unitCode, const char* name, int firstLine);

  void Activate() override;
  void RestoreInput() override;

  // The line within the unit of the statement at code position p, or 0.
  long LineAt(std::int32_t position) const;

  std::vector<std::int32_t> code;
  std::int32_t pointer = 0;  // the next word to run
  std::int32_t statementPosition = 0;  // the word being run
  std::string unitName;
  int firstLine = 1;         // the input line where the unit began
  TextSource* textSource = nullptr;  // the statements' source below
};

// The top entry when it is a compiled unit, else none.
ECompiledSource* CurrentCompiledSource();

// Pushes the unit's code as a compiled source; the mode becomes executing.
ECompiledSource* PushCompiledSource(std::vector<std::int32_t> unitCode, const char* name, int firstLine);

// True when a compiled source is anywhere on the stack.
bool CompiledSourceOnStack();

// Prints where the running unit stopped: its name and the line of the
// statement being run.
void PrintCompiledTraceback();
