#include "language/values/series_evaluate.h"

#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/range_vector.h"
#include "language/expressions/entry_block_evaluator.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/opcodes.h"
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

double* EvaluateOverRange(SampleRange& range, std::int32_t* words, int mode) {
  if (!words) return nullptr;
  PrepareBlockForEntries(words);
  if (StartsWithOmittedParameter(words)) return nullptr;
  const ExpressionBlock block{words};
  EntryGuard guard;
  int type = 0;
  Evaluator().entry = range.first;
  if (EvaluateExpression(type, block) == 0) return nullptr;
  double* values = NewTempVectorOverRange(range.first, range.last);
  const auto keep = [&](std::int32_t t, double v) {
    values[t] = v;
    if (Drops(v, mode)) {
      if (!range.mask) range.CreateMask();
      range.Flag(t) = 0;
    }
  };
  EntryFormulaRun run;
  run.words = words;
  run.first = range.first;
  run.last = range.last;
  run.putValues = [&](std::int32_t t, const double* v, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i) keep(t + i, v[i]);
  };
  run.evaluateEntry = [&](std::int32_t t) {
    Evaluator().entry = t;
    EvaluateExpression(type, block);
    keep(t, EvaluationResult().value.real);
  };
  EvaluateEntryFormula(run);
  return values;
}

void ReportEvaluationEntry(std::int32_t) {
  PrintOutput("Error was evaluating entry %ld\n", static_cast<long>(Evaluator().entry));
}
