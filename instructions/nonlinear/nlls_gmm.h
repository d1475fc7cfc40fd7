#pragma once
// NLLS with instruments: non-linear instrumental variables and GMM, its
// weight matrix, update modes and J statistic on the covariance engine.
#include <cstdint>
#include <vector>

#include "estimation/covariance/cov_work.h"
#include "estimation/optimization/optimizer_state.h"
#include "estimation/output/reg_work.h"
#include "language/values/regressor_term.h"

struct NllsGmm {
  bool on = false;
  std::int32_t update = 1;  // 1 input weight matrix, 2 once, 3 continuously
  bool weightGiven = false;
  std::int32_t rank = 0;    // of the last weight update
  double criterion = 0.0;
  std::vector<RegressorTerm> terms;
  CovWork cov{};
};

// The option slots NLLS reads for instruments.
struct NllsGmmSlots {
  int instruments, wmatrix, iwmatrix, robust, optimal, zumean, update;
};

// INS: the instrument list (1408 when empty), the range's open ends from
// it and its missing entries masked.
void ReadNllsInstruments(NllsGmm& g, const NllsGmmSlots& slots, EntryRange& range);
// With m instruments for n parameters (1409 when m < n): the CovWork over
// the instruments, the initial weight matrix, ZUM and the update mode.
void SetupNllsGmm(NllsGmm& g, const NllsGmmSlots& slots, std::int32_t n, const EntryRange& range,
                  LagWindowSpec* spec);
// The engine's GMM members on the state (crossProductFn, sumSquaresFn
// and its context).
void InstallNllsGmm(NllsGmm& g, OptimizerState* state);
// RowGradientFn of GMM (user: the NllsWork, whose gmm member is set).
void NllsGmmGradient(double* gradient, const ObsRowSource* rows, const double* residuals, std::int32_t n,
                     double* work1, const EntryRange* range, void* user);
// The optimal weight matrix from the residuals; returns its rank.
std::int32_t UpdateNllsWeight(NllsGmm& g, const double* residuals, const EntryRange& range);
// The sandwich with the derivative rows, the J block and the criterion.
void FinishNllsGmm(NllsGmm& g, RegWork& w, const ObsRowSource& rows, const double* residuals,
                   const EntryRange& range, bool robust, std::int32_t jForm);
