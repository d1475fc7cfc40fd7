#pragma once
// The array steps a formula of the entry T is translated into, shared by
// the block runner and the recursion runner, and what both hand out.
#include <cstdint>

#include "core/text/na_value.h"
#include "language/builtins/builtin_calls.h"
#include "language/expressions/entry_block_evaluator.h"
#include "language/values/series_value.h"
#include "numerics/kernels/sample_range.h"

namespace entryblock {

enum class Step : std::uint8_t {
  kConstant,    // a REAL known when the run starts
  kLoadScalar,  // the REAL at an address, read once per block
  kLoadInteger, // the INTEGER at an address as REAL, read once per block
  kLoadSeries,  // series entries T + offset
  kLoadEntry,   // a series entry at a fixed entry number
  kGather,      // series entries at the numbers an INTEGER series holds at T + offset
  kRamp,        // T + offset as REAL
  kBinary,      // a REAL operator
  kNegate,
  kNot,
  kTyped,       // the end of an inlined formula: a value without type becomes a REAL NA
  kUnary,       // a one-argument REAL built-in function
  kDraw,        // a random draw, entry by entry in entry order
};

struct Instruction {
  Step step;
  int opcode = 0;  // operator or built-in code
  int dst = 0;
  int args[builtin::kMostArguments] = {};
  int argc = 0;
  SERIES* series = nullptr;
  const SERIES* index = nullptr;  // kGather: the INTEGER series of entry numbers
  std::int64_t offset = 0;
  const void* address = nullptr;
  double constant = 0;
  bool typeless = false;  // kConstant: a fetch with no value
};

inline bool Admitted(const SampleRange* mask, std::int32_t t) {
  return !mask || !mask->mask || mask->Flag(t) != 0;
}

// The arguments a draw refuses with an error: such an entry runs the
// exact path, which raises it.
bool DrawRefuses(int code, const double* a);

// Entry e of the INTEGER series `index` taken as an entry of `x`, read as
// the entry-by-entry path reads x(index): an entry of index outside its
// storage reads as 0, an entry of x outside its storage as NA without type.
inline double Gathered(const SERIES& x, const SERIES& index, std::int64_t e, bool& typeless) {
  const std::int32_t at = index.HasStorage() && e >= index.storedFirst && e <= index.storedLast
                              ? reinterpret_cast<const std::int32_t*>(index.Block())[e - index.storedFirst]
                              : 0;
  typeless = !(x.HasStorage() && at >= x.storedFirst && at <= x.storedLast);
  return typeless ? NAValue : x.RealData()[at];
}

// The admitted entries from .. to of a block's values (values[0] is entry
// t0's), handed out in runs.
void HandOut(const EntryFormulaRun& run, std::int32_t t0, const double* values, std::int32_t from, std::int32_t to);

}  // namespace entryblock
