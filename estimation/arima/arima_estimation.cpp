#include "estimation/arima/arima_estimation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/text/na_value.h"
#include "estimation/optimization/derivative_free_end.h"
#include "estimation/optimization/gauss_newton_kernel.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/other_methods.h"
#include "numerics/matrix/sym_packed.h"

namespace {

constexpr double kDerivativeStep = 1e-6;

double* ByEntry(std::vector<double>& v, const EntryRange& r) { return v.data() - r.first; }

void Size(std::vector<double>& v, const EntryRange& r) {
  v.assign(static_cast<std::size_t>(r.last - r.first + 1), 0.0);
}

// v sized for the range at its first use; its values are the caller's.
double* Sized(std::vector<double>& v, const EntryRange& r) {
  if (v.size() != static_cast<std::size_t>(r.last - r.first + 1)) Size(v, r);
  return ByEntry(v, r);
}

// ---- Engine callbacks

int ModelCallback(const double* x, double* e, const EntryRange*, void* user) {
  return ArimaResiduals(x, e, *static_cast<ArimaRun*>(user));
}

void DerivativeCallback(const double* x, double* buffer, std::int32_t i, const double* residuals,
                        const EntryRange* range, void* user) {
  auto& run = *static_cast<ArimaRun*>(user);
  const std::int32_t n = run.state->nParams;
  std::vector<double> moved(x, x + n);
  moved[static_cast<std::size_t>(i)] += kDerivativeStep;
  // The moved residuals go into the buffer, which then becomes their
  // difference quotient.
  if (!ArimaResiduals(moved.data(), buffer, run)) {
    for (std::int32_t t = range->first; t <= range->last; ++t) buffer[t] = 0.0;
    return;
  }
  for (std::int32_t t = range->first; t <= range->last; ++t) buffer[t] = (buffer[t] - residuals[t]) / kDerivativeStep;
}

// The gradient of the sum of squares, 2 J'e.
void RowGradient(double* gradient, const ObsRowSource*, const double* e, std::int32_t n, double*, const EntryRange* r,
                 void* user) {
  OptimizerState* s = static_cast<ArimaRun*>(user)->state;
  for (std::int32_t i = 0; i < n; ++i) gradient[i] = 2.0 * SumOfProducts(s->derivativeBuffers[i], e, *r);
}

void Gradient(OptimizerState* s, void* user) {
  if (!EvaluateModelAndGradient(s, user))
    for (std::int32_t i = 0; i < s->nParams; ++i) s->gradient[i] = 0.0;
}

// The first inverse Hessian: the diagonal of the Gauss-Newton
// approximation 2 J'J, inverted.
void DiagonalStart(OptimizerState* s, void*) {
  const std::int32_t n = s->nParams;
  for (std::ptrdiff_t k = 0; k < PackedSize(n); ++k) s->invHessian[k] = 0.0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double sum = SumOfProducts(s->derivativeBuffers[i], s->derivativeBuffers[i], s->range);
    s->invHessian[PackedRow(i) + i] = sum > 0.0 ? 0.5 / sum : 1.0;
  }
}

double ObjectiveCallback(const double* x, void* user) { return ArimaObjective(x, *static_cast<ArimaRun*>(user)); }

int EngineMethod(int method) {
  switch (method) {
    case kArimaBfgs: return kMethodBFGS;
    case kArimaSimplex: return kMethodSimplex;
    case kArimaGenetic: return kMethodGenetic;
    case kArimaAnnealing: return kMethodAnnealing;
    case kArimaGeneticAnnealing: return kMethodGeneticAnnealing;
    case kArimaConjugate: return kMethodConjugateGradient;
    case kArimaInitial: return kMethodInitialGuess;
    case kArimaEvaluate: return kMethodEvaluateOnly;
    default: return kMethodGaussNewton;
  }
}

}  // namespace

int ArimaResiduals(const double* x, double* e, ArimaRun& run) {
  BoxJenkinsModel& m = *run.model;
  switch (run.path) {
    case kPathLikelihood: return ArimaLikelihoodResiduals(m, x, e);
    case kPathGls: return GLSRegressionStep(m, x, e);
    default: return ArimaLeastSquaresResiduals(m, x, e);
  }
}

double ArimaObjective(const double* x, ArimaRun& run) {
  const EntryRange& r = run.model->range;
  double* e = Sized(run.moved, r);
  if (!ArimaResiduals(x, e, run)) return NAValue;
  return SumOfSquaredResiduals(e, &r, nullptr);
}

void ArimaDerivatives(ArimaRun& run, const double* x, std::vector<std::vector<double>>& out) {
  const EntryRange& r = run.model->range;
  const auto n = static_cast<std::int32_t>(out.size());
  double* base = Sized(run.current, r);
  OptimizerState s;
  s.nParams = n;
  OptimizerState* saved = run.state;
  run.state = &s;
  const bool ok = ArimaResiduals(x, base, run) != 0;
  for (std::int32_t i = 0; i < n; ++i) {
    std::vector<double>& d = out[static_cast<std::size_t>(i)];
    Size(d, r);
    if (ok) DerivativeCallback(x, ByEntry(d, r), i, base, &r, &run);
  }
  // Leave the model at x.
  ArimaResiduals(x, base, run);
  run.state = saved;
}

void RunArimaMethod(ArimaRun& run, int method, std::int32_t iterations, const ArimaSettings& settings,
                    std::vector<double>& x, std::vector<double>* covariance, bool keepState) {
  const auto n = static_cast<std::int32_t>(x.size());
  const EntryRange& range = run.model->range;
  OptimizerState* s = run.state;
  if (!keepState) {
    InitOptimizerState(s, n);
    s->subiterations = settings.subiterations;
    if (settings.cvCrit > 0.0) s->cvCrit = settings.cvCrit;
    s->trace = settings.trace;
    AllocOptimizerState(s, n, 0);
  } else {
    ResetOptimizerState(s);
  }
  s->iterations = iterations;
  s->method = EngineMethod(method);
  std::copy(x.begin(), x.end(), s->x);
  s->objective = ObjectiveCallback;
  // Each pass starts from cleared series, in the room of the pass before.
  AllocResidualBuffers(s, n, range, 0);
  Size(run.residuals, range);
  s->residuals = ByEntry(run.residuals, range);
  // The methods that search without derivatives need no derivative series.
  const bool derivatives = method == kArimaGauss || method == kArimaBfgs || method == kArimaConjugate;
  if (derivatives) {
    run.derivatives.resize(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
      std::vector<double>& d = run.derivatives[static_cast<std::size_t>(i)];
      Size(d, range);
      s->derivativeBuffers[i] = ByEntry(d, range);
    }
  }
  UseGaussNewtonKernel(s, ModelCallback, DerivativeCallback);
  s->rowGradientFn = RowGradient;
  if (covariance) covariance->clear();
  if (method == kArimaBfgs) {
    s->gradientFn = Gradient;
    // A re-estimation keeps the inverse Hessian of the pass before.
    s->hessianInitFn = keepState ? SkipHessianUpdate : DiagonalStart;
    s->hessianUpdateFn = UpdateBFGSMember;
    RunVariableMetric(s, &run);
  } else if (method != kArimaInitial && method != kArimaEvaluate) {  // those two: the caller fills the parameters
    OtherMethodOptions others;
    others.t0 = settings.t0;
    others.gradient = Gradient;
    if (!RunOtherMethod(s->method, s, others, &run)) RunGaussNewton(s, &run);
    // A search for the estimates (not a preliminary pass's start) ends at
    // the optimum or says it did not converge.
    else if (covariance || keepState) EndDerivativeFreeSearch(s, &run);
  }
  std::copy(s->x, s->x + n, x.begin());
  if (!covariance || (method != kArimaGauss && method != kArimaBfgs) || n == 0) return;
  // The inverse cross products of the derivatives at the estimates (where
  // Gauss-Newton's end left them, as they are).
  double f = 0.0;
  if (!s->crossProductsAtEstimates && (!EvaluateResidualsAndDerivatives(&f, s, &run) || IsNA(f))) return;
  covariance->assign(s->invHessian, s->invHessian + PackedSize(n));
}

void ReleaseArimaBuffers(ArimaRun& run) {
  for (std::vector<double>* v : {&run.moved, &run.current, &run.residuals}) std::vector<double>().swap(*v);
  std::vector<std::vector<double>>().swap(run.derivatives);
}
