#pragma once
// A formula of the entry T evaluated over a range of entries a block at a
// time: opcode by opcode over arrays of entries, giving the values of the
// entry-by-entry evaluation bit for bit. Formulas that cannot be proven to
// give those values (stores, user functions, %IF and %DO, reads of later
// or fixed entries of the series being written, more than one random draw,
// operations outside the array set) run entry by entry. A formula that
// reads earlier entries of the series written (a recursion) runs the
// array steps one entry at a time.
#include <cstdint>
#include "language/expressions/entry_callback.h"
#include "language/expressions/expression_block.h"

class SERIES;
struct SampleRange;
namespace entryblock {
struct TranslationKey;
}

struct EntryFormulaRun {
  // The block, prepared for entries (PrepareBlockForEntries).
  const std::int32_t* words = nullptr;
  std::int32_t first = 0;
  std::int32_t last = -1;
  // Entries whose flag is 0 are neither evaluated nor handed out; null
  // admits every entry.
  const SampleRange* mask = nullptr;
  // The series the caller writes: a formula that reads it elsewhere than at
  // T or at earlier entries stays entry by entry (it may read what the same
  // run stored, or not yet).
  const SERIES* target = nullptr;
  // A block compiled in the assigning mode: the position of its hidden
  // target's push opcode. The values are what it stores.
  const std::int32_t* hiddenTarget = nullptr;
  // The REAL values of the admitted entries from .. from + count - 1. The
  // callables are the caller's, alive for the run.
  EntryCallback<void(std::int32_t from, const double* values, std::int32_t count)> putValues;
  // Evaluates entry t the usual way and stores its result.
  EntryCallback<void(std::int32_t t)> evaluateEntry;
  // Null, or the key of the translation the caller's last run of these
  // same words found (they have not changed since): set to this run's.
  entryblock::TranslationKey* translation = nullptr;
};

// Runs the formula at every admitted entry of the range, in entry order.
// A block in which an evaluation would raise an error (or needs the exact
// path) is re-run entry by entry from its first entry with the generator
// state it started from, so the error names its entry and nothing after
// that entry is stored. T is left at an entry of the range.
void EvaluateEntryFormula(const EntryFormulaRun& run);

// The path a run takes (for tests and benchmarks), by the analysis made at
// the start of each run: entry by entry, by blocks of entries, or (for a
// formula that reads earlier entries of the series written) entry by entry
// through the array path's steps.
enum class EntryFormulaPath { kEntries, kBlocks, kRecursion };
EntryFormulaPath EntryFormulaPathOf(const std::int32_t* words, const SERIES* target,
                                    const std::int32_t* hiddenTarget = nullptr);
bool EntryFormulaRunsByBlocks(const std::int32_t* words, const SERIES* target,
                              const std::int32_t* hiddenTarget = nullptr);
// Whether a run takes the chain form: one series (or T) carried through
// + - * / and unary minus against values fixed for the run, one pass per
// operator over each block.
bool EntryFormulaRunsAsChain(const std::int32_t* words, const SERIES* target);
// Whether a run of the formula with no mask hands out every entry of its
// range in entry order and never reads the target: a pure formula that
// neither reads the series written nor depends on what the run stored.
// Storage the run fills then needs no values before it.
bool EntryFormulaFillsInOrder(const std::int32_t* words, const SERIES* target);
