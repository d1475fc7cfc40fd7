#pragma once
// The model of NLLS as the optimisation engine calls it: the residuals of a
// formula at a parameter vector, their forward-difference derivatives, and
// the sums of squares the engine minimises.
#include <cstdint>

#include "estimation/optimization/optimizer_state.h"
#include "estimation/optimization/parmset.h"
#include "instructions/nonlinear/nonlinear_support.h"
#include "language/interpreter/entry_range.h"

struct NllsGmm;

struct NllsWork {
  EntryFormula formula;
  EntryFormula onlyIf;       // ONL: exactly 0 rejects (NA accepts)
  EntryFormula startup;      // STA: run at the first entry
  EntryFormula reject;       // REJ: non-zero or NA rejects
  EntryFormula jacobian;     // JAC: log |value| joins the log likelihood
  EntryFormula variance;     // SV: the variance of each entry, into `spread`
  const double* dependent = nullptr;  // by entry, null: the formula is the residual
  double* spread = nullptr;           // by entry, null: unit variances
  double* values = nullptr;           // scratch by entry: formula values
  double* jacobianValues = nullptr;   // scratch by entry
  double* moved = nullptr;            // n: the parameters of a derivative
  BoundParmset* bound = nullptr;
  OptimizerState* state = nullptr;    // whose residual buffer and range the objective uses
  NllsGmm* gmm = nullptr;      // with instruments
  double logJacobian = 0.0;
  std::int32_t usedCount = 0;
  std::int32_t rawResiduals = 0;
  std::int32_t toleratesNA = 0;
  std::int32_t checkConstraints = 0;
};

// Allocates the scratch series over first..last and the parameter vector.
void AllocNllsScratch(NllsWork* work, std::int32_t first, std::int32_t last, std::int32_t n);

// ModelFn: residuals at x over the range; 0 when the parameters are
// rejected or the formula fails (NA, or beyond 1e100).
int NllsResiduals(const double* x, double* out, const EntryRange* range, void* user);
// DerivativeFn: forward differences with the absolute step 1e-6.
void NllsDerivative(const double* x, double* out, std::int32_t k, const double* base, const EntryRange* range,
                    void* user);
// CrossProductFn, SumSquaresFn and RowGradientFn of least squares.
int NllsCrossProducts(double* invHessian, double* gradient, double* direction, double* work2,
                      const ObsRowSource* rows, double* residuals, std::int32_t n, double* work1,
                      const EntryRange* range, void* context);
double NllsWeightedSquares(const double* residuals, const EntryRange* range, void* context);
void NllsRowGradient(double* gradient, const ObsRowSource* rows, const double* residuals, std::int32_t n,
                     double* work1, const EntryRange* range, void* user);

// ObjectiveFn on the work: the (weighted) sum of squared residuals into
// the state's residual buffer, NA on failure.
double NllsSumOfSquares(const double* x, void* user);
// The sum of squares at state->x with every derivative and the doubled
// gradient, for the constrained steps.
double NllsValueAndGradient(NllsWork* work);
