#pragma once
// The function MAXIMIZE works on: a formula summed over the entries of a
// range, its per-entry values, and numerical scores by DERIVES (one-sided,
// central or four-point differences).
#include <cstdint>

#include "estimation/optimization/optimizer_state.h"
#include "estimation/optimization/parmset.h"
#include "instructions/nonlinear/nonlinear_support.h"
#include "language/interpreter/entry_range.h"

struct MaximizeWork {
  EntryFormula formula;
  EntryFormula onlyIf;   // ONL at the first entry: 0 rejects
  EntryFormula startup;  // STA at the first entry
  EntryFormula reject;   // REJ at the first entry: non-zero rejects
  EntryRange range;
  double* base = nullptr;  // per-entry values by entry
  double* trial = nullptr;
  double* up = nullptr;
  double* down = nullptr;
  double* up2 = nullptr;
  double* down2 = nullptr;
  double** scores = nullptr;  // per parameter, by entry
  double* moved = nullptr;    // n
  const double* hessian = nullptr;  // HES, packed n x n; null when not given
  BoundParmset* bound = nullptr;
  OptimizerState* state = nullptr;
  std::int32_t checkConstraints = 0;
};

// The per-entry arrays over the range and n score rows.
void AllocMaximizeWork(MaximizeWork* work, std::int32_t n);
// Scatters x and runs ONL, STA, REJ and the constraint check at the first
// entry; on success out[t] is the formula at each entry of the range (NA
// where the mask excludes it). Returns 0 when the parameters are rejected.
int EvaluateEntries(MaximizeWork* work, const double* x, double* out);
// ObjectiveFn: minus the sum over the masked entries; NA when rejected or
// when any entry has no value.
double MaximizeObjective(const double* x, void* user);
// Gradient of the objective at state->x with the score rows; with `bhhh`
// the inverse Hessian becomes the inverse of the summed outer products of
// the scores; in iteration 1 (without BHHH) it starts as HES or as the
// inverse of the diagonal of those products. `fixedSteps` forces the
// first iteration's steps.
void ComputeNumericalDerivatives(MaximizeWork* work, bool bhhh, std::int32_t iteration, bool fixedSteps);
// StateFn for the conjugate-gradient method.
void MaximizeGradient(OptimizerState* state, void* user);
