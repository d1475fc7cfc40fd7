#pragma once
// Formulas run over a range of entries or at one entry, as estimations
// evaluate them, and the evaluator's state kept across an estimation.
#include <cstdint>

#include "numerics/kernels/sample_range.h"

class FRML;

// Puts back the evaluator's entry and frame on every path out of an
// estimation, errors and breaks included: formulas evaluated after a failed
// estimation must not see the entry it was working on.
class EvaluatorStateScope {
 public:
  EvaluatorStateScope();
  ~EvaluatorStateScope();
  EvaluatorStateScope(const EvaluatorStateScope&) = delete;
  EvaluatorStateScope& operator=(const EvaluatorStateScope&) = delete;

 private:
  std::int32_t entry_;
  std::int32_t* frame_;
};

// A formula prepared once (a private copy of its code in the current
// temporary level) and run at many entries.
class EntryFormula {
 public:
  // A FRML's code, run in the FRML's own frame when it has one; error 903
  // without code.
  void BindFrml(FRML* frml);
  // A compiled expression block (an option's); null leaves it unset.
  void BindBlock(const std::int32_t* words);
  bool Bound() const { return words_ != nullptr; }
  // out[t] for every entry first..last that the mask admits (NA where the
  // value is no number); entries the mask excludes are left alone.
  void Run(std::int32_t first, std::int32_t last, const SampleRange* mask, double* out) const;
  // The value at one entry, NA when it is no number.
  double At(std::int32_t entry) const;
  // Evaluates at one entry whatever the value's type (EvaluationResult()
  // holds it); returns the type id.
  int EvaluateAt(std::int32_t entry) const;

 private:
  std::int32_t* words_ = nullptr;
  std::int32_t* frame_ = nullptr;
};

// The entry checks of a trial point, at `entry`: false when ONLYIF gives
// zero or REJECT gives non-zero or NA; STARTUP (null when the instruction
// has none) runs between them.
bool AcceptsTrial(std::int32_t entry, const EntryFormula& onlyIf, const EntryFormula* startup,
                  const EntryFormula& reject);
