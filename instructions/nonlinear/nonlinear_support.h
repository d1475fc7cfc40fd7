#pragma once
// What the non-linear estimation instructions share: the formulas and
// evaluator state of language/expressions/entry_formula.h, the
// derivative-free passes and the robust covariance.
#include <cstdint>

#include "estimation/optimization/optimizer_state.h"
#include "estimation/optimization/other_methods.h"
#include "language/expressions/entry_formula.h"
#include "numerics/kernels/sample_range.h"

// Options of the derivative-free passes here (RunOtherMethod): work arrays
// of the simplex come from permanent memory when `permanent`.
OtherMethodOptions NonlinearSearchOptions(double t0, int permanent);

struct RegWork;
struct ObsRowSource;
struct EntryRange;

// Option slots of the robust covariance.
struct RobustSlots {
  int robust, lags, window, userWeights, damping, cluster;
};
// CLU over the range (entries with NA dropped), or null when not given.
double* EvaluateClusters(EntryRange& range, const RobustSlots& slots);
// The lag-window descriptor of the record from LAG, LWI, LWF, DAM and the
// cluster values; true when ROB asks for the robust covariance or CLU for
// the clustered one.
bool SetupRobustCovariance(RegWork& w, const RobustSlots& slots, double* clusters, const EntryRange& range);
// The record's covariance (n x n) becomes bread S bread, S the middle
// matrix of the score rows (times the residuals, null when the rows are
// scores already) by the descriptor's method.
void ApplyRobustSandwich(RegWork& w, const ObsRowSource& scores, const double* residuals, const EntryRange& range);
