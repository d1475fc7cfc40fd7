#pragma once
// A compiled unit on the input-source stack: the executor runs its words
// while it is the top entry.
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/eobject.h"
#include "language/executor/decoded_fields.h"
#include "language/executor/decoded_words.h"
#include "language/interpreter/source_stack.h"

class EHashTable;
class TextSource;

class ECompiledSource : public ESource, public ELockedObject {
 public:
  ECompiledSource(std::vector<std::int32_t> unitCode, const char* name, int firstLine);
  ~ECompiledSource() override;

  void Activate() override;
  void RestoreInput() override;
  ECompiledSource* AsCompiled() override { return this; }

  // The line within the unit of the statement at code position p, or 0.
  long LineAt(std::int32_t position) const;
  // The unit's data area: the frame of its parameters, options and locals.
  std::int32_t* Frame() { return code.data() + code[2]; }
  // Gives the entry option and parameter arrays of its own (a procedure or
  // function call runs inside an instruction whose arrays stay in use).
  void UseOwnArrays();
  // Prints where the unit stopped: the first entry "The Error Occurred At"
  // ("The Warning Arose At" for a warning, after which it goes on), the
  // callers "Called From".
  void PrintErrorLocation(bool calledFrom, bool warning = false) const;

  std::vector<std::int32_t> code;
  std::int32_t pointer = 0;  // the next word to run
  std::int32_t statementPosition = 0;  // the word being run
  std::string unitName;
  int firstLine = 1;         // the input line where the unit began
  TextSource* textSource = nullptr;  // the statements' source below
  EHashTable* localSymbols = nullptr;  // names of the unit's parameters and locals
  bool ownsLocals = false;            // a run-once unit owns its table
  DecodedWords decodedWords;          // the last words of its DO loops' bodies
  DecodedFields decodedFields;        // the fields of its instruction words
 private:
  std::vector<OptionValue> ownOptions_;
  bool ownParameters_ = false;
};

// The top entry when it is a compiled unit, else none.
ECompiledSource* CurrentCompiledSource();

// Pushes the unit's code as a compiled source; the mode becomes executing.
ECompiledSource* PushCompiledSource(std::vector<std::int32_t> unitCode, const char* name, int firstLine);

// True when a compiled source is anywhere on the stack.
bool CompiledSourceOnStack();

// Prints where the running unit stopped: its name and the line of the
// statement being run (for a warning, where it arose).
void PrintCompiledTraceback(bool warning = false);

// The local names of the running unit whose frame this is, or null when no
// unit on the source stack runs with it (its call has ended).
const EHashTable* RunningFrameOwner(const std::int32_t* frame);
