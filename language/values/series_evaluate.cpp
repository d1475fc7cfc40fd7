/*
 * Runs a formula once for each entry of a range and gathers the results in an array indexed by
 * entry. EvaluateEntryFormula gets two callbacks, one taking runs of ready values and one
 * evaluating a single entry; both end in keep, which stores the value and may drop the entry from
 * the range's mask. The evaluator's T is shared state, changed along the way and put back by a
 * guard.
 */
#include "language/values/series_evaluate.h"

#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/range_vector.h"
#include "language/expressions/entry_block_evaluator.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/opcodes.h"
#include "language/values/type_key.h"
#include "numerics/kernels/sample_range.h"

namespace {

bool Drops(double v, int mode) {
  switch (mode) {
    case evalmode::kDropMissing: return IsNA(v);
    case evalmode::kDropNegative: return IsNA(v) || v < 0.0;
    case evalmode::kDropNonPositive: return IsNA(v) || v <= 0.0;
    default: return false;
  }
}

// Restores T however the evaluation ends.
struct EntryGuard {
  std::int32_t saved = Evaluator().entry;
  ~EntryGuard() { Evaluator().entry = saved; }
};

}  // namespace

double* EvaluateOverRange(SampleRange& range, std::int32_t* words, int mode, bool admittedOnly) {
  if (!words) return nullptr;
  PrepareBlockForEntries(words);
  if (StartsWithOmittedParameter(words)) return nullptr;
  const ExpressionBlock block{words};
  EntryGuard guard;
  double* values = NewTempVectorOverRange(range.first, range.last);
  // The value is stored even when its entry is dropped: a result of 0 at entry 5 under
  // kDropNonPositive leaves values[5] at 0 and clears flag 5, while kDropNegative keeps the entry.
  const auto keep = [&](std::int32_t t, double v) {
    values[t] = v;
    if (Drops(v, mode)) {
      if (!range.mask) range.CreateMask();
      range.Flag(t) = 0;
    }
  };
  // The type comes with each entry's own value (the array path gives REAL
  // values only): a formula is never run once more just to learn it.
  bool noValue = false;
  EntryFormulaRun run;
  run.words = words;
  run.first = range.first;
  run.last = range.last;
  run.mask = admittedOnly && range.mask ? &range : nullptr;
  const auto putValues = [&](std::int32_t t, const double* v, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) keep(t + i, v[i]);
  };
  const auto evaluateEntry = [&](std::int32_t t) {
    Evaluator().entry = t;
    int type = 0;
    if (EvaluateExpression(type, block) == 0) {
      // One entry without a value makes the whole result null, though in a dropping mode the entry
      // still leaves the mask.
      noValue = true;
      keep(t, NAValue);
      return;
    }
    const ValueCell& cell = EvaluationResult();
    keep(t, type == typeid_::kReal ? cell.value.real : type == typeid_::kInteger ? cell.value.integer : NAValue);
  };
  run.putValues = putValues;
  run.evaluateEntry = evaluateEntry;
  EvaluateEntryFormula(run);
  return noValue ? nullptr : values;
}

// This has to run before EntryGuard restores T, or it would name the caller's entry.
void ReportEvaluationEntry(std::int32_t) {
  PrintOutput("Error was evaluating entry %ld\n", static_cast<long>(Evaluator().entry));
}
