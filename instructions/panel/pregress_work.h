#pragma once
// The work record of PREGRESS and the regressions it is built from: the
// filter (fixed and random effects), first differences, pooled and between
// least squares, each solved from packed cross products of the regressors,
// the dependent variable (after them) and any instruments (after that).
#include <cstdint>
#include <vector>

#include "estimation/covariance/lag_window.h"
#include "estimation/output/reg_work.h"
#include "estimation/panel/panel_work.h"
#include "estimation/panel/two_way_cells.h"
#include "language/interpreter/entry_range.h"

// The robust covariance as asked: the lag window's options (set up again
// over the sequence of groups or periods where those are the observations)
// and the cluster values by entry, null for none.
struct PanelCovarianceRequest {
  bool lagGiven = false;
  double lag = 0.0;
  std::int32_t windowType = 0;
  bool userGiven = false;
  UserWindowWeights user{};
};

struct PanelRegWork {
  PanelWork panel;
  RegWork* w = nullptr;
  EntryRange range;
  std::int32_t K = 0;     // regressors
  std::int32_t vars = 0;  // regressors, dependent, instruments
  std::int32_t effects = 1;
  std::int32_t N = 0;
  std::vector<const double*> columns;  // by variable; null for the constant
  ObsRowSource rows{};                 // every variable, masked entries skipped
  ObsRowSource regressors{};           // the K regressors alone
  std::vector<double> rawXX;           // packed raw X'X, the rank tolerance's scale
  std::vector<double> reference;       // rawXX divided by the error variance in use
  std::vector<std::int32_t> instrumentAt;  // places of the instruments among the variables

  // The last solve.
  std::vector<double> beta, inverse;  // K and packed K
  double rss = 0.0;
  std::int32_t rank = 0;
  double jStatistic = 0.0;
  std::int32_t jDegrees = 0;
  std::int32_t diffuse = 0;  // effects absorbed by the last filter run

  // The fixed-effects fit kept for the Hausman test.
  std::vector<double> fixedBeta, fixedInverse;
  bool haveFixed = false;
  double hausman = 0.0;
  std::int32_t hausmanDegrees = 0;

  std::int32_t equations = 0;  // individuals of the cross-individual SUR
  // Cross-individual SUR: each entry's residual weighted through the
  // inverse error covariance of the last pass, (Sigma^-1 u_t)_i by entry.
  std::vector<double> surWeighted;

  PanelCovarianceRequest covariance;

  TwoWayCellSums cells;

  std::vector<double> differenced;   // first differences of the dependent (FD), by entry
  std::vector<double> residualStore;  // indexed by entry from 0
  double* Residuals() { return residualStore.data(); }
};

// Solves packed cross products of the variables (least squares, or with
// instruments two-stage least squares and the J statistic).
void SolvePanelCrossProducts(PanelRegWork& p, const double* cross);
// The filter regression: kind 1 every effect diffuse (fixed effects), 2
// the variance components of p.panel (random effects).
void PanelFilterRegression(PanelRegWork& p, std::int32_t kind);
// Kind 3 first differences within individuals, 6 pooled least squares.
void PanelDirectRegression(PanelRegWork& p, std::int32_t kind);
// Least squares on the group sums of dimension d (1 or 2), each group's
// outer product divided by its count.
void PanelBetweenRegression(PanelRegWork& p, std::int32_t dimension);
// Sum over groups of S_g S_g' of the source's n columns (flags 1 dimension
// 1, 2 dimension 2, 4 the range as one group; 0x10 divided by the group's
// count) into the packed out. Returns the rows used.
std::int64_t BuildBetweenCrossProducts(double* out, const ObsRowSource& source, std::int32_t n, PanelRegWork& p,
                                       std::int32_t flags);
// Residuals of the filter regressions: each variable less its estimated
// effects, dependent less beta' regressors; NA where unused.
void ComputePanelResiduals(PanelRegWork& p);
// Residuals y - X beta of the raw data over the range.
void ComputeRawResiduals(PanelRegWork& p);
// The Hausman statistic of the kept fixed-effects fit against the last
// (random-effects) fit.
void PanelHausmanTest(PanelRegWork& p);
// The rows the effects fits stand on, one series by entry per variable
// (usable entries only): within-transformed, each variable less its
// effects as the fixed-effects fit just made estimated them; or
// quasi-demeaned, the symmetric square root sigma_e Omega^-1/2 of the
// random-effects covariance applied with the variance components in
// p.panel (one-way: x - theta_g mean_g(x), theta_g = 1 - sqrt(s2e / (s2e +
// n_g s2))). Error 3220 when the decomposition behind a two-way root fails.
void WithinTransformedRows(PanelRegWork& p, double* const* columns);
void QuasiDemeanedRows(PanelRegWork& p, double* const* columns);
// The robust (White, HAC or clustered, by w->lagWindow) covariance over
// the rows of the fit just made (kind 1 fixed effects: within-transformed,
// 2 random effects: quasi-demeaned, 3 first differences, 4
// cross-individual SUR, 5 between groups, 6 pooled) into w->covariance;
// with instruments the instruments' scores and the two-stage least-squares
// sandwich. Between groups the
// observations are the groups and for the SUR the periods: White and lag
// windows run over their scores, clusters over each entry's share.
void PanelRobustCovariance(PanelRegWork& p, std::int32_t kind);
// Masks the period positions outside the range's first and last and those
// any individual misses; returns the usable entries.
std::int32_t MakeBalancedMask(PanelWork& w, EntryRange& range);
// Each individual an equation with the same coefficients: least squares
// and then feasible GLS passes up to `iterations`, ending early when the
// relative change of the coefficients falls below `convergence`; %SIGMA
// and %LOGDET published. 1412 / 1413 when the error covariance or the
// cross products are singular.
void CrossIndividualSUR(PanelRegWork& p, std::int32_t iterations, double convergence);
// The filter's estimated effect of variable combination c' a at an effect.
double CombinedEffect(const PanelWork& panel, const double* c, std::int32_t k, std::int32_t effect);
