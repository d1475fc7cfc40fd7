#pragma once
// The state of one open compilation: the unit's code and data words, its
// open blocks, labels, pending forward jumps and line table.
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/ehandle.h"
#include "core/memory/eobject.h"

class EHashTable;
class ProcedureUnit;

// Block kinds.
namespace block {
inline constexpr int kProcedure = 1;
inline constexpr int kFunction = 2;
inline constexpr int kBegin = 3;
inline constexpr int kMenu = 4;
inline constexpr int kDo = 5;
inline constexpr int kDoFor = 6;
inline constexpr int kLoop = 7;
inline constexpr int kWhile = 8;
inline constexpr int kUntil = 9;
inline constexpr int kIf = 10;
inline constexpr int kElse = 11;
inline constexpr int kChoice = 12;
inline constexpr int kFinish = 99;

// Push flags.
inline constexpr int kIsLoop = 0x1;     // target of __NEXT and __BREAK
inline constexpr int kNeedsEnd = 0x2;   // only END or a closing brace closes it
}  // namespace block

// Header words of a compiled unit.
namespace unitword {
inline constexpr int kIsProcedure = 0;
inline constexpr int kFirstStatement = 1;
inline constexpr int kCodeEnd = 2;
inline constexpr int kParameterCount = 3;
inline constexpr int kLineTable = 4;
inline constexpr int kFirstOption = 5;
inline constexpr int kSignature = 6;
inline constexpr int kSourcePosition = 7;
inline constexpr int kHeaderWords = 8;
}  // namespace unitword

struct BlockRecord {
  std::int32_t kind;
  std::int32_t loop;
  std::int32_t needsEnd;
  std::int32_t justOpened;
  std::int32_t value1;
  std::int32_t value2;
  std::int32_t position;
};

inline constexpr int kLabelLength = 16;
inline constexpr int kUnreachableDepth = 1000;

// A blank-padded name without its trailing blanks, as messages show it.
inline std::string TrimmedName(const char* name) {
  std::string text(name);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

struct LabelRecord {
  char name[kLabelLength + 1];
  std::int32_t position;
  std::int32_t depth;
};

struct ForwardJump {
  char name[kLabelLength + 1];
  std::int32_t targetWord;
  std::int32_t depth;
  std::int32_t resolved;
};

struct LineRecord {
  std::int32_t position;
  std::int32_t line;
};

inline constexpr int kSourcePositionWords = 68;

class CompilerStatus : public EPermObject {
 public:
  CompilerStatus();
  ~CompilerStatus() override;

  // Current code position (the index of the next word).
  std::int32_t Position() const { return static_cast<std::int32_t>(code.Count()); }
  std::int32_t& Word(long i) { return *code.WordAddress(i); }
  void EmitWords(std::initializer_list<std::int32_t> words);
  // Appends a compiled expression block as it stands.
  void EmitBlock(const std::vector<std::int32_t>& words);
  // Pushes a block record; returns the code position.
  std::int32_t PushBlock(int kind, int flags, std::int32_t value1, std::int32_t value2);
  BlockRecord& Innermost() { return blocks[static_cast<std::size_t>(depth)]; }
  bool InsideLoop() const;
  // Appends a data cell of the declared type; returns its data index.
  std::int32_t AddDataCell(int declaredType);
  std::int32_t* Cell(std::int32_t index) { return data.WordAddress(index); }

  CompilerStatus* enclosing = nullptr;
  EPermHandle code{4};
  EPermHandle data{4};
  EHashTable* localSymbols = nullptr;
  std::int32_t firstStatement = unitword::kHeaderWords;
  bool firstStatementSet = false;
  std::int32_t statementCount = 0;
  int depth = -1;
  std::vector<BlockRecord> blocks;
  int outerKind = 0;
  // IF, WHILE or UNTIL read outside a block: the code whose compilation
  // began with a BEGIN that only END closes; 0 otherwise.
  int implicitBeginOf = 0;
  char unitName[kLabelLength + 1] = "loop/block";
  bool pendingLabel = false;
  char labelName[kLabelLength + 1] = {};
  std::int32_t sourcePosition[kSourcePositionWords] = {};
  std::vector<LineRecord> lineTable;
  int firstLine = 1;
  int statementLine = 1;  // the input line of the statement being read
  std::int32_t statementStart = 0;
  std::vector<ForwardJump> forwardJumps;
  std::vector<LabelRecord> labels;
  ProcedureUnit* unit = nullptr;  // the PROCEDURE or FUNCTION being defined
  const void* origin = nullptr;   // the source entry the compilation reads
};

// The open compilation, or none.
CompilerStatus* CurrentCompiler();
void SetCurrentCompiler(CompilerStatus* status);
