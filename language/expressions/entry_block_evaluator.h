#pragma once
// A formula of the entry T evaluated over a range of entries a block at a
// time: opcode by opcode over arrays of entries, giving the values of the
// entry-by-entry evaluation bit for bit. Formulas that cannot be proven to
// give those values (stores, user functions, %IF and %DO, reads of the
// series being written, more than one random draw, operations outside the
// array set) run entry by entry.
#include <cstdint>
#include <functional>

#include "language/expressions/expression_block.h"

class SERIES;
struct SampleRange;

struct EntryFormulaRun {
  // The block, prepared for entries (PrepareBlockForEntries).
  const std::int32_t* words = nullptr;
  std::int32_t first = 0;
  std::int32_t last = -1;
  // Entries whose flag is 0 are neither evaluated nor handed out; null
  // admits every entry.
  const SampleRange* mask = nullptr;
  // The series the caller writes: a formula that reads it stays entry by
  // entry (it may read what the same run stored).
  const SERIES* target = nullptr;
  // A block compiled in the assigning mode: the position of its hidden
  // target's push opcode. The values are what it stores.
  const std::int32_t* hiddenTarget = nullptr;
  // The REAL values of the admitted entries from .. from + count - 1.
  std::function<void(std::int32_t from, const double* values, std::int32_t count)> putValues;
  // Evaluates entry t the usual way and stores its result.
  std::function<void(std::int32_t t)> evaluateEntry;
};

// Runs the formula at every admitted entry of the range, in entry order.
// A block in which an evaluation would raise an error (or needs the exact
// path) is re-run entry by entry from its first entry with the generator
// state it started from, so the error names its entry and nothing after
// that entry is stored. T is left at an entry of the range.
void EvaluateEntryFormula(const EntryFormulaRun& run);

// Whether the array path takes the block (for tests and benchmarks):
// the analysis made at the start of each run.
bool EntryFormulaRunsByBlocks(const std::int32_t* words, const SERIES* target,
                              const std::int32_t* hiddenTarget = nullptr);
