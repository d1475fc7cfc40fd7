#pragma once
// Estimation of a GARCH model: the objective over the free parameters,
// numerical per-entry scores, the preliminary and main passes, and the
// coefficient covariance (plain, constrained, integrated).
#include <cstdint>
#include <vector>

#include "estimation/garch/garch_model.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer_state.h"
#include "estimation/output/reg_work.h"
#include "language/interpreter/entry_range.h"

struct BoundParmset;

struct GarchPassSettings {
  int method = 1;              // MET choice: 1 BHH, 2 BFG, 3 SIM, 4 GEN, 5 ANN, 6 GA, 7 CG, 8 EVA
  int preliminaryMethod = 3;   // PME choice
  std::int32_t iterations = 200;
  std::int32_t preliminaryIterations = 0;
  std::int32_t subiterations = 30;
  double cvCrit = 0.0;  // 0 or NA: the engine's
  double t0 = 0.0;
  int trace = 0;
  const double* startHessian = nullptr;  // packed over every parameter (HES), or null
};

struct GarchEstimation {
  GarchModel* model = nullptr;
  BoundParmset* parmset = nullptr;  // PAR, or null
  std::vector<double> x;            // every parameter
  bool startGiven = false;          // INITIAL set x
  std::vector<std::int32_t> freeIndex;  // the parameters the optimiser moves
  std::vector<std::int32_t> adjusted;   // coefficients the integration rule sets
  // Per-entry scores of each parameter (T entries), from the latest
  // gradient evaluation; empty rows for fixed parameters. They are kept
  // only where something reads them after the gradient: BHHH, the robust
  // covariance, DER (keepScores) and the analytic scores.
  std::vector<std::vector<double>> scores;
  bool keepScores = false;
  bool scoresKept = false;  // in the current pass
  // Summed squared scores of each free parameter at the latest gradient.
  std::vector<double> squaredScores;
  std::vector<double> contributions;  // T entries
  // How far the numerical gradient of each free parameter can be off at
  // the latest and at the previous gradient evaluation: the rounding of
  // the contributions over the difference step, and the truncation error
  // of one-sided differences, which moves with the step.
  std::vector<double> rounding, truncation, previousRounding, previousTruncation;
  OptimizerState state;
  int engineMethod = 0;    // code of the main pass
  bool constrained = false;
  bool analytic = false;  // ANA where the form has analytic scores
  // ROB: the robust-covariance descriptor (null without ROB) and the
  // range its middle matrix runs over.
  LagWindowSpec* robust = nullptr;
  EntryRange range;
  ParmsetBinding binding;  // the main pass's constraints over the free parameters
  bool hasCovariance = false;
  std::vector<double> covariance;  // packed over every parameter
  double logLikelihood = 0.0;
  // Work.
  std::vector<double> full, trial;
  std::vector<std::vector<double>> side;  // contributions at the moved points a difference takes
};

// The engine method code of a MET/PME choice (constraints turn BHHH and
// BFGS into BFGS with inequalities).
int GarchEngineMethod(int choice, bool constrained);
// Chooses the free parameters (C held at 0 with I=NODRIFT; the
// coefficients the integration rule sets) and the parameter-set binding.
void PrepareGarchEstimation(GarchEstimation& e);
// Runs the passes from e.x; e.x receives the estimates, e.covariance the
// covariance (main pass, methods that give one).
void EstimateGarch(GarchEstimation& e, const GarchPassSettings& settings);
// The final evaluation: the log likelihood at e.x with the contributions.
void FinalGarchEvaluation(GarchEstimation& e);
// The per-entry scores at e.x (for DER after a method without derivatives).
void ComputeGarchScores(GarchEstimation& e);
