// DLM estimation: the model's log likelihood maximised over a parameter
// set by the optimisation engine, in a preliminary and a main pass.
#include "instructions/timeseries/dlm_estimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/derivative_free_end.h"
#include "estimation/optimization/gauss_newton_kernel.h"
#include "estimation/optimization/hessian_at_estimates.h"
#include "estimation/optimization/other_methods.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/search_end.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/state_space/kalman_work.h"
#include "language/expressions/evaluator.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"
#include "numerics/linalg/sym_eigen.h"
#include "numerics/matrix/sym_packed.h"

double DlmConditionValue(const std::int32_t* words, std::int32_t entry) {
  Evaluator().entry = entry;
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{const_cast<std::int32_t*>(words)});
  const ValueCell& c = EvaluationResult();
  if (type == typeid_::kInteger) return c.value.integer;
  return type == typeid_::kReal ? c.value.real : NAValue;
}

namespace {

bool Rejected(DlmPass& p, const double* x) {
  const std::int32_t t0 = p.range.first;
  if (x && p.bound) ScatterParameters(p.bound->set, p.bound->targets, x);
  if (p.only && DlmConditionValue(p.only, t0) == 0.0) return true;
  if (p.start) DlmConditionValue(p.start, t0);
  if (p.reject) {
    const double v = DlmConditionValue(p.reject, t0);
    if (IsNA(v) || v != 0.0) return true;
  }
  return x && p.bound && p.checkConstraints && ViolatesConstraints(p.bound, x);
}

}  // namespace

double DlmRunModel(const double* x, void* user) {
  DlmPass& p = *static_cast<DlmPass*>(user);
  KalmanWork* w = p.work;
  w->logLResult = NAValue;
  w->varianceResult = NAValue;
  w->status = 0;
  p.rejected = Rejected(p, x);
  if (p.rejected) return NAValue;
  switch (p.type) {
    case kTypeSmooth:
      if (p.smooth) KalmanSmooth(w, p.range);
      else KalmanFilterForward(w, p.range);
      break;
    case kTypeControl: {
      KalmanControl(w, p.range);
      const double* x0 = w->inputs[kInX0].At(p.range.first);
      KalmanControlPath(w, x0, p.range);
      break;
    }
    case kTypeSimulate: KalmanSimulate(w, p.range); break;
    case kTypeConditional: KalmanConditionalSimulate(w, p.range); break;
    default: KalmanFilterForward(w, p.range); break;
  }
  return IsNA(w->logLResult) ? NAValue : -w->logLResult;
}

namespace {

int DlmEngineMethod(int method, bool constrained) {
  switch (method) {
    case kDlmSimplex: return kMethodSimplex;
    case kDlmGenetic: return kMethodGenetic;
    case kDlmAnnealing: return kMethodAnnealing;
    case kDlmGeneticAnnealing: return kMethodGeneticAnnealing;
    case kDlmConjugate: return kMethodConjugateGradient;
    case kDlmGauss: return kMethodGaussNewton;
    default: return constrained ? kMethodBFGSInequalities : kMethodBFGS;
  }
}

// ---- Derivatives of the objective

// The objective's value at state->x, kept for the start of the inverse
// Hessian.
struct GradientMemo {
  DlmPass* pass = nullptr;
  double value = NAValue;
};

double Objective(OptimizerState* s, const double* x, void* user) {
  ++s->functionCalls;
  return DlmRunModel(x, static_cast<GradientMemo*>(user)->pass);
}

// One-sided (DERIVES=1) or central differences; a missing value on one
// side falls back to the other side.
void NumericalGradient(OptimizerState* s, void* user) {
  auto* memo = static_cast<GradientMemo*>(user);
  const std::int32_t n = s->nParams;
  SetDerivativeSteps(s, s->x, s->iteration <= 1 ? 1 : 0);
  const double f0 = Objective(s, s->x, user);
  memo->value = f0;
  double* trial = s->work3;
  for (std::int32_t i = 0; i < n; ++i) {
    std::copy(s->x, s->x + n, trial);
    const double h = s->steps[i];
    trial[i] = s->x[i] + h;
    const double up = Objective(s, trial, user);
    double g = NAValue;
    if (s->derives == 1 && !IsNA(up) && !IsNA(f0)) {
      g = (up - f0) / h;
    } else {
      trial[i] = s->x[i] - h;
      const double down = Objective(s, trial, user);
      if (!IsNA(up) && !IsNA(down)) g = (up - down) / (2.0 * h);
      else if (!IsNA(down) && !IsNA(f0)) g = (f0 - down) / h;
      else if (!IsNA(up) && !IsNA(f0)) g = (up - f0) / h;
    }
    s->gradient[i] = IsNA(g) ? 0.0 : g;
  }
}

// The starting inverse Hessian: diagonal, from second differences with the
// optimiser's steps, each step grown a hundredfold when the difference
// gives nothing (three tries).
void SecondDifferenceStart(OptimizerState* s, void* user) {
  auto* memo = static_cast<GradientMemo*>(user);
  const std::int32_t n = s->nParams;
  for (std::ptrdiff_t k = 0; k < PackedSize(n); ++k) s->invHessian[k] = 0.0;
  double f0 = memo->value;
  if (IsNA(f0)) f0 = Objective(s, s->x, user);
  double* trial = s->work3;
  for (std::int32_t i = 0; i < n; ++i) {
    double h = s->steps[i];
    double element = 1.0;
    for (int attempt = 0; attempt < 3; ++attempt, h *= 100.0) {
      std::copy(s->x, s->x + n, trial);
      trial[i] = s->x[i] + h;
      const double up = Objective(s, trial, user);
      trial[i] = s->x[i] - h;
      const double down = Objective(s, trial, user);
      const double d = up + down - 2.0 * f0;
      if (IsNA(d) || d == 0.0) continue;
      const double e = std::fabs(h * h / d);
      if (e == 0.0 || !std::isfinite(e)) continue;
      element = e;
      break;
    }
    s->invHessian[PackedRow(i) + i] = element;
  }
}

double ObjectiveCall(const double* x, void* user) {
  return DlmRunModel(x, static_cast<GradientMemo*>(user)->pass);
}

// ---- Gauss-Newton on the scaled prediction errors (one observable)

struct GaussNewtonContext {
  GradientMemo memo;
  OptimizerState* state = nullptr;
  EntryStorage errors;     // prediction errors by entry
  EntryStorage variances;  // their variances
  double* trial = nullptr;  // the residual series at a moved point
  std::int32_t used = 0;   // residuals that count
};

// Residuals of the pass at x: v / sqrt(f) * exp(meanLogDet / 2), zero
// where the error is missing, the variance is not positive, or the entry
// is not counted in the likelihood.
int ScaledErrors(const double* x, double* residuals, const EntryRange* range, void* user) {
  auto* c = static_cast<GaussNewtonContext*>(user);
  KalmanWork* w = c->memo.pass->work;
  const std::int32_t length = c->errors.last - c->errors.first + 1;
  std::fill(c->errors.data, c->errors.data + length, NAValue);
  std::fill(c->variances.data, c->variances.data + length, NAValue);
  const double value = DlmRunModel(x, c->memo.pass);
  if (IsNA(value)) return 0;
  const double scale = std::exp(0.5 * w->meanLogDet);
  c->used = 0;
  for (std::int32_t t = range->first; t <= range->last; ++t) {
    const double v = c->errors.data[t - c->errors.first];
    const double f = c->variances.data[t - c->errors.first];
    const bool counts = t >= w->likelihoodStart && !IsNA(v) && !IsNA(f) && f > 0.0 && (!range->mask || range->Flag(t));
    residuals[t] = counts ? v / std::sqrt(f) * scale : 0.0;
    if (counts) ++c->used;
  }
  return 1;
}

void ScaledErrorDerivative(const double* x, double* buffer, std::int32_t i, const double* residuals,
                           const EntryRange* range, void* user) {
  auto* c = static_cast<GaussNewtonContext*>(user);
  const std::int32_t n = c->state->nParams;
  double* moved = c->state->work3;
  std::copy(x, x + n, moved);
  moved[i] += 1e-6;
  const std::int32_t used = c->used;
  if (!ScaledErrors(moved, c->trial, range, user)) {
    for (std::int32_t t = range->first; t <= range->last; ++t) buffer[t] = 0.0;
  } else {
    for (std::int32_t t = range->first; t <= range->last; ++t) buffer[t] = (c->trial[t] - residuals[t]) * 1e6;
  }
  c->used = used;
}

EntryStorage EntrySeries(const EntryRange& range) {
  EntryStorage s;
  s.first = range.first;
  s.last = range.last;
  s.size = 1;
  s.data = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(range.last - range.first + 1), sizeof(double)));
  return s;
}

// v less its components along the orthonormal vectors of the basis.
void RemoveBasisComponents(const std::vector<std::vector<double>>& basis, std::vector<double>& v) {
  for (const std::vector<double>& q : basis) {
    double dot = 0.0;
    for (std::size_t e = 0; e < v.size(); ++e) dot += q[e] * v[e];
    for (std::size_t e = 0; e < v.size(); ++e) v[e] -= dot * q[e];
  }
}

// The scaled errors do not change when the variances SW and SV are
// multiplied by one factor (the presample's SX0 given or not: it weighs
// only the first entries). Where the free parameters can make that move,
// leaving every other matrix of the model as it is, the criterion cannot
// identify them and the iterations drift along it: true when, at the
// range's first and last entries, the derivatives of the model's elements
// span that move (SW and SV growing in proportion to themselves, the
// others fixed), to a millionth of its size.
bool ScaleIsFree(const DlmPass& pass, const double* x, std::int32_t n) {
  KalmanWork* w = pass.work;
  const auto elements = [&](const double* at, std::vector<double>& out, std::vector<char>* scaled) {
    ScatterParameters(pass.bound->set, pass.bound->targets, at);
    out.clear();
    for (const std::int32_t t : {pass.range.first, pass.range.last})
      for (int slot = 0; slot < kInputCount; ++slot) {
        const KalmanSlot& k = w->inputs[slot];
        if (slot == kInY || slot == kInSX0 || (k.call != DlmMatrixAtEntry && k.call != DlmValueAtEntry)) continue;
        const auto* item = static_cast<const DlmItem*>(k.context);
        const std::size_t count = static_cast<std::size_t>(item->rows) * static_cast<std::size_t>(item->cols);
        const double* m = k.At(t);
        for (std::size_t e = 0; e < count; ++e) out.push_back(m ? m[e] : NAValue);
        if (scaled) scaled->insert(scaled->end(), count, slot == kInSW || slot == kInSV ? 1 : 0);
      }
    for (const double v : out)
      if (IsNA(v) || !std::isfinite(v)) return false;
    return true;
  };
  std::vector<double> base, up, down, point(x, x + n);
  std::vector<char> scaled;
  bool ok = elements(x, base, &scaled);
  // The move: SW and SV in proportion, the rest fixed.
  std::vector<double> move(base.size(), 0.0);
  double size = 0.0;
  for (std::size_t e = 0; e < base.size(); ++e)
    if (scaled[e]) move[e] = base[e], size += base[e] * base[e];
  // The derivative columns, made orthonormal as they come; the move's part
  // outside their span is what the parameters cannot do.
  std::vector<std::vector<double>> basis;
  for (std::int32_t i = 0; i < n && ok; ++i) {
    const double h = 1e-6 * std::fmax(std::fabs(x[i]), 1.0);
    point[static_cast<std::size_t>(i)] = x[i] + h;
    ok = elements(point.data(), up, nullptr);
    point[static_cast<std::size_t>(i)] = x[i] - h;
    ok = ok && elements(point.data(), down, nullptr);
    point[static_cast<std::size_t>(i)] = x[i];
    if (!ok) break;
    std::vector<double> column(base.size());
    for (std::size_t e = 0; e < base.size(); ++e) column[e] = (up[e] - down[e]) / (2.0 * h);
    RemoveBasisComponents(basis, column);
    double length = 0.0;
    for (const double v : column) length += v * v;
    if (!(length > 0.0)) continue;
    for (double& v : column) v /= std::sqrt(length);
    basis.push_back(std::move(column));
  }
  ScatterParameters(pass.bound->set, pass.bound->targets, x);
  if (!ok || !(size > 0.0)) return false;
  RemoveBasisComponents(basis, move);
  double left = 0.0;
  for (const double v : move) left += v * v;
  return left <= 1e-12 * size;
}

// Gauss-Newton with the engine's per-entry errors routed to private
// series for the pass; the pass's own outputs come back afterwards.
void RunScaledGaussNewton(OptimizerState* s, DlmPass& pass, DlmEstimationResult* result) {
  KalmanWork* w = pass.work;
  GaussNewtonContext c;
  c.memo.pass = &pass;
  c.state = s;
  c.errors = EntrySeries(pass.range);
  c.variances = EntrySeries(pass.range);
  const KalmanSlot savedErrors = w->outputs[kOutMeasure], savedVariances = w->outputs[kOutMeasureVariance];
  w->outputs[kOutMeasure] = KalmanSlot{EntryStorageCallback, &c.errors};
  w->outputs[kOutMeasureVariance] = KalmanSlot{EntryStorageCallback, &c.variances};
  AllocResidualBuffers(s, s->nParams, pass.range, 1);
  UseGaussNewtonKernel(s, ScaledErrors, ScaledErrorDerivative);
  c.trial = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(pass.range.last - pass.range.first + 1),
                                              sizeof(double))) -
            pass.range.first;
  if (pass.bound && ScaleIsFree(pass, s->x, s->nParams)) {
    w->outputs[kOutMeasure] = savedErrors;
    w->outputs[kOutMeasureVariance] = savedVariances;
    RaiseError(1610);
  }
  RunGaussNewton(s, &c);
  double f = 0.0;
  // The cross products at the estimates give the covariance: the inverse
  // of J'J scaled by the criterion's variance estimate.
  const int ok = s->nParams > 0 && EvaluateResidualsAndDerivatives(&f, s, &c);
  w->outputs[kOutMeasure] = savedErrors;
  w->outputs[kOutMeasureVariance] = savedVariances;
  if (result && ok && !IsNA(f) && c.used > 0) {
    const double sigma = f / c.used;
    result->covariance.assign(s->invHessian, s->invHessian + PackedSize(s->nParams));
    for (double& v : result->covariance) v *= sigma;
  }
}

// "BFGS with inequalities" for the parameter set's constraints.
void RunConstrainedPass(OptimizerState* s, DlmPass& pass, GradientMemo* memo) {
  const std::int32_t n = s->nParams;
  ParmsetBinding& b = pass.bound->binding;
  double f = ObjectiveCall(s->x, memo);
  ++s->functionCalls;
  for (s->iteration = 1; s->iteration <= s->iterations; ++s->iteration) {
    std::copy(s->x, s->x + n, s->x0);
    NumericalGradient(s, memo);
    if (s->iteration == 1) SecondDifferenceStart(s, memo);
    else UpdateConstrainedBFGS(s, &b);
    std::copy(s->x, s->x + n, s->xPrev);
    std::copy(s->gradient, s->gradient + n, s->gradientPrev);
    s->iterationsDone = s->iteration;
    ConstrainedStep(&f, ObjectiveCall, s, &b, memo);
    std::copy(s->x, s->x + n, s->xNew);
    if (s->trace) PrintConstrainedIteration(&b, s);
    if (s->status != 0 && !SearchGoesOn(s, ObjectiveCall, memo, &b)) break;
  }
}

// One phase with one method from x; the estimates go back into x.
void RunPhase(DlmPass& pass, int method, std::int32_t iterations, const DlmEstimationSettings& settings,
              std::vector<double>& x, DlmEstimationResult* result, OptimizerState* s) {
  const auto n = static_cast<std::int32_t>(x.size());
  if (settings.estimate) DlmConditionValue(settings.estimate, pass.range.first);
  const bool constrained = pass.bound && pass.bound->binding.nConstraints > 0;
  // Gauss-Newton's residuals serve one observable, and its steps know no
  // constraints: BFGS (with inequalities) takes over, which puts a bound
  // that binds exactly on it and projects the covariance on it.
  if (method == kDlmGauss && (pass.work->obsCount > 1 || constrained)) method = kDlmBfgs;
  InitOptimizerState(s, n);
  s->iterations = iterations;
  s->subiterations = settings.subiterations;
  if (settings.cvCrit > 0.0) s->cvCrit = settings.cvCrit;
  s->trace = settings.trace;
  s->method = DlmEngineMethod(method, constrained);
  pass.checkConstraints = s->method != kMethodBFGSInequalities;
  AllocOptimizerState(s, n, 0);
  std::copy(x.begin(), x.end(), s->x);
  GradientMemo memo;
  memo.pass = &pass;
  s->objective = ObjectiveCall;

  // The phase starts at the current parameters.
  const double f0 = DlmRunModel(x.data(), &pass);
  if (settings.observed && IsNA(f0)) RaiseError(pass.work->status == 2 ? 1701 : 1702);
  if (settings.observed && !pass.rejected && pass.work->diffuseRank > 0) ReportWarning(1705, pass.work->diffuseRank);

  OtherMethodOptions others;
  others.t0 = settings.t0;
  others.gradient = NumericalGradient;
  if (method == kDlmGauss) {
    RunScaledGaussNewton(s, pass, result);
  } else if (s->method == kMethodBFGSInequalities) {
    RunConstrainedPass(s, pass, &memo);
    if (result) {
      SettleVariableMetricCovariance(s, ObjectiveCall, &memo, CovarianceAdvice::kCheckOptimum, &pass.bound->binding);
      result->covariance.assign(static_cast<std::size_t>(PackedSize(n)), 0.0);
      AdjustCovarianceForConstraints(result->covariance.data(), &pass.bound->binding, s);
    }
  } else if (RunOtherMethod(s->method, s, others, &memo)) {
    if (result) EndDerivativeFreeSearch(s, &memo, constrained ? &pass.bound->binding : nullptr);
  } else {
    s->gradientFn = NumericalGradient;
    s->hessianInitFn = SecondDifferenceStart;
    s->hessianUpdateFn = UpdateBFGSMember;
    RunVariableMetric(s, &memo);
    if (result) {
      SettleVariableMetricCovariance(s, ObjectiveCall, &memo, CovarianceAdvice::kCheckOptimum);
      result->covariance.assign(s->invHessian, s->invHessian + PackedSize(n));
    }
  }
  std::copy(s->x, s->x + n, x.begin());
}

}  // namespace

void EstimateDlm(DlmPass& pass, const DlmEstimationSettings& settings, std::vector<double>& x,
                 DlmEstimationResult& result) {
  if (settings.estimate) DlmConditionValue(settings.estimate, pass.range.first);
  if (settings.preliminaryIterations > 0) {
    OptimizerState preliminary;
    RunPhase(pass, settings.preliminaryMethod, settings.preliminaryIterations, settings, x, nullptr, &preliminary);
  }
  result.covariance.clear();
  RunPhase(pass, settings.method, settings.iterations, settings, x, &result, &result.state);
}

namespace {

// The smallest eigenvalue of the symmetric r x r matrix m (by columns), and
// the largest magnitude of its eigenvalues into `largest`.
double SmallestEigenvalue(const double* m, std::int32_t r, double& largest) {
  std::vector<double> S(static_cast<std::size_t>(PackedSize(r))), z(static_cast<std::size_t>(r) * r),
      d(static_cast<std::size_t>(r)), e(static_cast<std::size_t>(r));
  for (std::int32_t i = 0; i < r; ++i)
    for (std::int32_t j = 0; j <= i; ++j) S[static_cast<std::size_t>(PackedRow(i) + j)] = m[j * r + i];
  SymTridiagonalize(S.data(), r, z.data(), d.data(), e.data());
  if (SymTridiagonalQL(r, z.data(), d.data(), e.data()) != 0) return 0.0;
  largest = std::fmax(largest, std::fmax(std::fabs(d[0]), std::fabs(d[static_cast<std::size_t>(r) - 1])));
  return d[static_cast<std::size_t>(r) - 1];
}

}  // namespace

void WarnInadmissibleVariances(DlmItem* items, const EntryRange& range) {
  // A negative eigenvalue this small against the model's largest variance
  // is the rounding of a bound that holds.
  constexpr double kRelativeTolerance = 1e-8;
  DlmItem* variances[] = {&items[kDlmSW], &items[kDlmSV]};
  bool warned[] = {false, false};
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && range.Flag(t) == 0) continue;
    double smallest[2] = {0.0, 0.0};
    double largest = 0.0;
    for (int k = 0; k < 2; ++k) {
      DlmItem& item = *variances[k];
      if (!item.words || warned[k]) continue;
      if (const double* m = DlmMatrixAtEntry(t, &item)) smallest[k] = SmallestEigenvalue(m, item.rows, largest);
    }
    for (int k = 0; k < 2; ++k) {
      if (warned[k] || !(smallest[k] < -kRelativeTolerance * largest)) continue;
      ReportWarning(3340, variances[k]->name, smallest[k], WorkspaceCalendar().EntryToText(t, true));
      warned[k] = true;
    }
  }
}

void ReportDlmEstimation(const DlmPass& pass, const DlmReportSettings& report, const std::vector<double>& x,
                         DlmEstimationResult& result) {
  const KalmanWork& k = *pass.work;
  const auto n = static_cast<std::int32_t>(x.size());
  RegWork w;
  InitRegWork(w);
  w.regressorCount = n;
  AllocRegWork(w, 0);
  for (std::int32_t i = 0; i < n; ++i) {
    char* label = LabelAt(w, i);
    std::strncpy(label, pass.bound->targets.labels[static_cast<std::size_t>(i)].c_str(), kLabelBytes - 1);
    label[kLabelBytes - 1] = '\0';
    w.coefficients[i] = EstimateWithoutSignedZero(x[static_cast<std::size_t>(i)]);
  }
  const bool covariance = result.covariance.size() == static_cast<std::size_t>(PackedSize(n));
  for (std::ptrdiff_t j = 0; j < PackedSize(n); ++j) w.covariance[j] = covariance ? result.covariance[j] : 0.0;
  w.hasCovariance = covariance ? 1 : 0;
  w.range = pass.range;
  w.testDistribution = 2;
  w.varianceKind = 2;
  w.freeParameters = n;
  w.rank = n;
  const bool control = pass.type == kTypeControl;
  w.logLikelihood = control ? NAValue : k.logLResult;
  w.functionValue = k.logLResult;
  w.parameterTargets = reinterpret_cast<void**>(const_cast<double**>(pass.bound->targets.targets.data()));

  // Warning 3321 says which reason applies to each standard error of 0.
  const auto flat = [&result](std::int32_t i) {
    const std::vector<std::int32_t>& f = result.state.flatParameters;
    return std::find(f.begin(), f.end(), i) != f.end();
  };
  const std::string zeroReason =
      covariance ? ZeroErrorReasons(pass.bound, x.data(), w.covariance, flat, "likelihood") : std::string();
  if (!zeroReason.empty()) w.zeroRowReason = zeroReason.c_str();
  auto* out = new REGOUT(report.print);
  char methodName[64];
  std::snprintf(methodName, sizeof methodName, "%s", OptimizerMethodName(result.state.method - 1));
  out->WriteHeader(w, report.print, report.title, methodName);
  char convergence[1024];
  if (FormatConvergenceReport(&result.state, convergence, sizeof convergence) > 0) out->AddTextLines(convergence);
  // Gauss-Newton's covariance is the information matrix its cross products
  // form, not the likelihood's Hessian: named, as BOXJENK names its own.
  if (covariance && result.state.method == kMethodGaussNewton)
    out->WriteStdErrorType(w, "With Information Matrix (Gauss-Newton) Standard Errors");
  out->WriteObservationLines(w, pass.range, degreesrow::kDegreesRow);
  out->AddIntegerLine(static_cast<std::int32_t>(k.observationsCounted), "Rank of Observables");
  if (control) out->WriteFunctionValue(w);
  else out->WriteLogLikelihood(w);
  if (k.varianceMode == kVarianceConcentrated) out->AddStatLine(k.varianceResult, "Concentrated Variance", 3);
  FinishCoefficientReport(out, w, report.print != 0);
  if (report.print != 0 && pass.bound) WarnBindingConstraints(pass.bound, result.state.x);
  PublishRegressionResults(w, report.showCovariance, publishbits::kCoefficients | publishbits::kStdErrors);
  PublishOptimizerResults(&result.state, &pass.bound->binding, true);
}
