#pragma once
// Estimation of an ARIMA model by the optimisation engine: the residual
// callbacks of the three paths (conditional least squares, exact
// likelihood, likelihood with the regression part by GLS), one-sided
// derivatives, and one pass of a method.
#include <cstdint>
#include <vector>

#include "estimation/arima/arima_model.h"
#include "estimation/optimization/optimizer_state.h"

// BOXJENK's method numbers.
enum ArimaMethod : int {
  kArimaGauss = 1, kArimaBfgs, kArimaSimplex, kArimaGenetic, kArimaAnnealing, kArimaGeneticAnnealing,
  kArimaConjugate, kArimaInitial, kArimaEvaluate
};

enum ArimaPath : int { kPathLeastSquares = 0, kPathLikelihood = 1, kPathGls = 2 };

struct ArimaSettings {
  std::int32_t subiterations = 30;
  double cvCrit = 0.0;  // 0: the engine's
  double t0 = 0.0;
  int trace = 0;
};

// Every series below runs by entry over the range and is sized at its
// first use.
struct ArimaRun {
  BoxJenkinsModel* model = nullptr;
  int path = kPathLeastSquares;
  OptimizerState* state = nullptr;
  std::vector<double> moved;    // residuals at a trial point (the objective)
  std::vector<double> current;  // residuals at the point ArimaDerivatives differences from
  // The engine's residuals and one derivative series per parameter,
  // kept from one pass to the next.
  std::vector<double> residuals;
  std::vector<std::vector<double>> derivatives;
};

// Residuals of the run's path at x into e (indexed by entry); 0 on failure.
int ArimaResiduals(const double* x, double* e, ArimaRun& run);
// Sum of squared residuals at x; NA on failure.
double ArimaObjective(const double* x, ArimaRun& run);

// One pass of a method from x (its estimates go back into x). The state
// receives the engine's record; covariance (packed, unscaled inverse
// cross products of the residual derivatives) is filled for Gauss-Newton
// and BFGS, else cleared. keepState: the state of an earlier pass goes on
// (outlier re-estimation) rather than being set up anew.
void RunArimaMethod(ArimaRun& run, int method, std::int32_t iterations, const ArimaSettings& settings,
                    std::vector<double>& x, std::vector<double>* covariance, bool keepState);
// Frees the engine's series once the passes are over.
void ReleaseArimaBuffers(ArimaRun& run);

// Derivative series of the residuals at x (one per parameter, by entry
// over the range), by one-sided differences of step 1e-6.
void ArimaDerivatives(ArimaRun& run, const double* x, std::vector<std::vector<double>>& out);
