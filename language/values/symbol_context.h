#pragma once
// The interpreter state that symbol look-up and definition read: the
// tables in force, the mode, the block being compiled and the debugging
// switch. The interpreter sets it; it belongs to the interpreter thread.
#include <string>
#include <vector>

class EHashTable;

// The window requests in force hear that the global names changed.
void TellWindowsVariablesChanged();

namespace interpmode {
inline constexpr int kInteractive = 1;
inline constexpr int kCompiling = 2;
inline constexpr int kExecuting = 3;
}  // namespace interpmode

struct SymbolContext {
  EHashTable* global = nullptr;
  EHashTable* local = nullptr;  // of the block being compiled
  int mode = interpmode::kInteractive;
  const char* blockName = "";   // the block being compiled
  int blockFirstLine = 0;       // its first line in the input
  int (*currentLine)() = nullptr;  // line of the input being read
  bool symbolUseTrace = false;     // the debugging instruction's switch
  // The trace's lines for the statement being compiled, printed once it
  // has been read.
  std::vector<std::string> useTraceLines;
  // Tells the windows that the global variables changed.
  void (*variablesChanged)() = TellWindowsVariablesChanged;
};

SymbolContext& Symbols();
