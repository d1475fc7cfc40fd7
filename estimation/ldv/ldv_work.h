#pragma once
// Maximum likelihood for models in which each observation depends on the
// regressors through an index x'b (plus a few model parameters): the work
// record, the observation loop that sums the log likelihood and gathers
// its derivatives, the Newton-Raphson iterations on the optimiser and the
// robust covariance. A model plugs in as per-observation callbacks, or as
// a loop of its own.
#include <cstdint>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/optimization/optimizer_state.h"

struct LdvWork;
struct LagWindowSpec;

// The observation's log likelihood at the index, times the weight w.weight.
using LdvValueFn = double (*)(double index, double y, LdvWork& w);
// Adds the observation's terms to the gradient (of minus the log
// likelihood) and to the curvature; out[0] receives the derivative of the
// log likelihood with respect to the index (the generalized residual).
using LdvDerivativeFn = void (*)(double index, double y, LdvWork& w, double* out);
// Runs before the callbacks above for each row: loads per-row data or
// model parameters into the record.
using LdvAdjustFn = void (*)(double index, std::int32_t row, const double* parameters, LdvWork& w);
// The observation's residual.
using LdvResidualFn = double (*)(double index, double y, LdvWork& w);
// A whole loop: minus the summed log likelihood (NA when it cannot be
// evaluated there); with derivatives the gradient and curvature go into
// the state.
using LdvLoopFn = double (*)(const double* parameters, LdvWork& w, bool withDerivatives);
// Minus the Hessian of the (weighted) log likelihood at the parameters into
// out (packed n x n), for models whose Newton curvature is the outer
// product of the scores.
using LdvHessianFn = void (*)(const double* parameters, LdvWork& w, double* out);

struct LdvWork {
  std::int32_t k = 0;           // regressor coefficients
  std::int32_t n = 0;           // all parameters
  std::int32_t categories = 0;  // ordered and multinomial models
  // The used observations in range order: entry, k regressors each (by
  // rows), dependent value as prepared, weight (empty: every weight 1).
  std::vector<std::int32_t> entries;
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> weights;
  // Generalized residuals, indexed by entry.
  double* generalized = nullptr;
  // With keepScores, each row's score (n values): the gradient of its log
  // likelihood, unweighted (a weight counts the row that many times), for
  // the robust covariance. The conditional logit keeps one score per choice
  // set, on the row of its chosen entry, and zeros on the set's other rows.
  bool keepScores = false;
  std::vector<double> scores;
  OptimizerState state;
  std::vector<double> row;  // n: a score row being built
  double weight = 1.0;      // of the current row
  std::int32_t current = 0;  // the current row
  LdvValueFn value = nullptr;
  LdvDerivativeFn derivatives = nullptr;
  LdvAdjustFn adjust = nullptr;
  LdvResidualFn residual = nullptr;
  LdvLoopFn loop = nullptr;
  LdvHessianFn hessian = nullptr;  // null: the Newton curvature is the Hessian

  // Ordered models: c_0 .. c_J (the ends NA).
  std::vector<double> cuts;
  // Multinomial logit: index and probability by category.
  std::vector<double> eta, probability;
  // Conditional logit: the choice-set identifier by row; counts of the sets
  // seen and used and the weight total of the used ones.
  std::vector<double> sets;
  std::int32_t setsSeen = 0, setsUsed = 0;
  double setWeight = 0.0;
  // Limited dependent variable: limits by row (empty when not given, NA
  // where absent), theta = 1 / sigma, limit kinds (bit 1 lower, 2 upper)
  // and the current row's limits.
  std::vector<double> upper, lower;
  double theta = 1.0;
  bool thetaFixed = false;
  std::int32_t truncation = 0, censoring = 0;
  bool interval = false;
  double upperLimit = NAValue, lowerLimit = NAValue;

  std::int32_t Rows() const { return static_cast<std::int32_t>(entries.size()); }
  const double* Regressors(std::int32_t r) const { return x.data() + static_cast<std::size_t>(r) * k; }
  double WeightOf(std::int32_t r) const { return weights.empty() ? 1.0 : weights[static_cast<std::size_t>(r)]; }
  double* ScoreRow(std::int32_t r) { return scores.data() + static_cast<std::size_t>(r) * n; }
};

// Sizes the row buffer and, with keepScores, the score rows (call after
// the rows and n are set).
void PrepareLdvWork(LdvWork& w);

// The generic loop over the rows with the record's callbacks; minus the
// summed log likelihood, NA when a term is not a finite number.
double ObservationLoglik(const double* parameters, LdvWork& w, bool withDerivatives);
// The record's loop without derivatives, as the optimiser's objective.
double ObservationLoglikValue(const double* parameters, void* work);
// out[entry] = the residual callback at each used entry (other entries are
// left alone).
void EvaluateObservationResiduals(double* out, const double* parameters, LdvWork& w);

// Single-index terms of the current row, s = d log L / d index and h = -d2
// log L / d index2 unweighted: gradient -= w s x, curvature += w h x x'
// with the row's weight w, score s x.
void AccumulateIndexTerms(LdvWork& w, double s, double h);
// A full score row of the current row: gradient -= weight row, curvature
// += weight row row', score row.
void AccumulateScoreRow(LdvWork& w, const double* row, double weight);

struct LdvIterationSettings {
  std::int32_t iterations = 100;
  std::int32_t subiterations = 30;
  std::int32_t trace = 0;
  double cvCrit = NAValue;  // NA: the optimiser's setting
};

struct LdvEstimate {
  double functionValue = NAValue;  // minus the log likelihood at the final parameters
  bool covariance = false;         // the state's invHessian holds the covariance
};

// Newton-Raphson from the parameters in `start` (n): per iteration the
// loop with derivatives, the curvature inverted, one line-search step.
// With a hessian callback the curvature is the outer product of the scores
// until its steps meet the criterion, then the exact Hessian until Newton
// steps meet it too. Then the loop once more at the final parameters
// (w.state.x), where the function value, the inverse curvature and the
// scores are left. With fewer than one iteration the loop runs once at the
// start values.
LdvEstimate RunLdvNewton(LdvWork& w, const double* start, const LdvIterationSettings& settings);

// The robust covariance at the final parameters (w.state.x), packed n:
// A^-1 B A^-1 with A minus the Hessian of the log likelihood (the model's
// hessian callback, else the inverse of the given covariance, which is
// then the inverse Hessian) and B the middle matrix of the kept score rows
// by the descriptor: White or lag window (each row counted with its weight)
// or clusters (the weighted scores summed within each cluster), over the
// entries of the range.
void LdvRobustCovariance(LdvWork& w, LagWindowSpec& spec, const EntryRange& range, double* covariance);
