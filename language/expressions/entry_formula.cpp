/*
 * Runs a prepared private copy of a formula's code over a range of entries or at one, and turns
 * each result into a REAL. Binding copies and prepares the words and must come before a run. A run
 * puts the formula's frame in force for its duration, while the evaluator's entry stays where the
 * run left it unless an EvaluatorStateScope around the work restores it.
 */
#include "language/expressions/entry_formula.h"

#include <algorithm>

#include "core/text/na_value.h"
#include "language/expressions/entry_block_evaluator.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/values/frml_value.h"
#include "language/values/type_key.h"

namespace {

// Reads the result cell the evaluator shares, so it must be called before anything else is
// evaluated.
double NumberOf(int type) {
  const ValueCell& c = EvaluationResult();
  if (type == typeid_::kReal) return c.value.real;
  if (type == typeid_::kInteger) return c.value.integer;
  return NAValue;
}

// Runs with the formula's frame and puts the caller's back afterwards.
class FrameScope {
 public:
  explicit FrameScope(std::int32_t* frame) : saved_(Evaluator().frame) {
    // Without a frame of its own the formula runs in the caller's, so its parameters resolve
    // there.
    if (frame) Evaluator().frame = frame;
  }
  ~FrameScope() { Evaluator().frame = saved_; }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;

 private:
  std::int32_t* saved_;
};

}  // namespace

EvaluatorStateScope::EvaluatorStateScope() : entry_(Evaluator().entry), frame_(Evaluator().frame) {}

EvaluatorStateScope::~EvaluatorStateScope() {
  Evaluator().entry = entry_;
  Evaluator().frame = frame_;
}

void EntryFormula::BindFrml(FRML* frml) {
  const ExpressionBlock block = frml->Block();
  words_ = CopyBlockToTemporary(block.words);
  PrepareBlockForEntries(words_);
  frame_ = frml->Frame();
}

void EntryFormula::BindBlock(const std::int32_t* words) {
  if (!words) return;
  words_ = CopyBlockToTemporary(words);
  PrepareBlockForEntries(words_);
  frame_ = nullptr;
}

void EntryFormula::Run(std::int32_t first, std::int32_t last, const SampleRange* mask, double* out) const {
  if (last < first) return;
  const FrameScope frame(frame_);
  const ExpressionBlock block{words_};
  EntryFormulaRun run;
  run.words = words_;
  run.first = first;
  run.last = last;
  // A range without flags admits every entry, so it is passed on as no mask at all.
  run.mask = mask && mask->mask ? mask : nullptr;
  // out is indexed by entry number, not from first: a run of 3 values at t = 10 fills out[10] to
  // out[12].
  const auto putValues = [out](std::int32_t t, const double* v, std::int32_t n) { std::copy(v, v + n, out + t); };
  const auto evaluateEntry = [&](std::int32_t t) {
    Evaluator().entry = t;
    int type = 0;
    EvaluateExpression(type, block);
    out[t] = NumberOf(type);
  };
  run.putValues = putValues;
  run.evaluateEntry = evaluateEntry;
  EvaluateEntryFormula(run);
}

double EntryFormula::At(std::int32_t entry) const { return NumberOf(EvaluateAt(entry)); }

int EntryFormula::EvaluateAt(std::int32_t entry) const {
  const FrameScope frame(frame_);
  Evaluator().entry = entry;
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{words_});
  return type;
}

bool AcceptsTrial(std::int32_t entry, const EntryFormula& onlyIf, const EntryFormula* startup,
                  const EntryFormula& reject) {
  // An NA from ONLYIF is not equal to zero and lets the trial go on, whereas an NA from REJECT
  // refuses it below.
  if (onlyIf.Bound() && onlyIf.At(entry) == 0.0) return false;
  // Evaluated for its effects only; the value is dropped.
  if (startup && startup->Bound()) startup->At(entry);
  if (!reject.Bound()) return true;
  const double v = reject.At(entry);
  return !IsNA(v) && v == 0.0;
}
