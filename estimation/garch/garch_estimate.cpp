// GARCH estimation: the optimiser works on the free parameters; the
// objective expands them into the whole vector, stores the parameter-set
// members and evaluates the likelihood. Scores are numerical and kept per
// entry, for BHHH, the BFGS start, the robust covariance and DER.
#include "estimation/garch/garch_estimate.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/garch/garch_analytic.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/diagnostic_trace.h"
#include "estimation/optimization/hessian_at_estimates.h"
#include "estimation/optimization/numerical_hessian.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/other_methods.h"
#include "estimation/optimization/parmset.h"
#include "estimation/optimization/search_end.h"
#include "estimation/optimization/value_rounding.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

// Units of rounding in one likelihood contribution (the variance recursion
// carries the rounding of the entries before it).
constexpr double kContributionRounding = 10.0;

std::int32_t FreeCount(const GarchEstimation& e) { return static_cast<std::int32_t>(e.freeIndex.size()); }

// The whole vector from the free parameters (fixed ones keep their values),
// with the parameter-set members stored.
double* Expand(GarchEstimation& e, const double* free) {
  e.full = e.x;
  for (std::size_t i = 0; i < e.freeIndex.size(); ++i) e.full[static_cast<std::size_t>(e.freeIndex[i])] = free[i];
  if (e.parmset && e.model->parmsetCount > 0)
    ScatterParameters(e.parmset->set, e.parmset->targets, e.full.data() + e.model->offPar);
  return e.full.data();
}

double EvaluateFree(GarchEstimation& e, const double* free, double* contributions) {
  return GarchEvaluate(*e.model, Expand(e, free), contributions);
}

double Objective(const double* free, void* user) {
  auto& e = *static_cast<GarchEstimation*>(user);
  return EvaluateFree(e, free, nullptr);
}

// Constraint values over the whole free vector: the set's own callback on
// its members' part.
void ConstraintValues(const double* free, double* values, void* user) {
  auto& e = *static_cast<GarchEstimation*>(user);
  const double* x = Expand(e, free);
  e.parmset->binding.constraintValues(x + e.model->offPar, values, e.parmset->binding.constraintUser);
}

// Where the model allows, the objective at the free parameters and the
// scores by the variance's derivative recursion in the same sweep: no
// likelihood pass for each parameter, and no difference error in the
// gradient. The gradient of the objective into `gradient`, the scores'
// summed squares into e.squaredScores and, when they are kept, each
// score's entries into e.scores. NA where the likelihood has no value.
double ExactScores(GarchEstimation& e, const double* free, double* gradient, double* contributions) {
  const std::size_t n = e.freeIndex.size();
  const auto T = static_cast<std::size_t>(e.model->Entries());
  std::vector<double> totals(n);
  e.squaredScores.assign(n, 0.0);
  std::vector<double*> rows;
  if (e.scoresKept)
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<double>& row = e.scores[static_cast<std::size_t>(e.freeIndex[j])];
      row.resize(T);
      rows.push_back(row.data());
    }
  const double f = GarchPlainEvaluateWithScores(*e.model, Expand(e, free), e.freeIndex, contributions, totals.data(),
                                                e.squaredScores.data(), e.scoresKept ? rows.data() : nullptr);
  if (IsNA(f)) return NAValue;
  for (std::size_t j = 0; j < n; ++j) gradient[j] = -totals[j];
  return f;
}

// The objective at the free parameters with its exact gradient, for the
// end of the search.
double ObjectiveWithGradient(const double* free, double* gradient, double* uncertainty, void* user) {
  auto& e = *static_cast<GarchEstimation*>(user);
  const bool kept = e.scoresKept;
  e.scoresKept = false;
  const double f = ExactScores(e, free, gradient, nullptr);
  e.scoresKept = kept;
  if (IsNA(f)) return NAValue;
  // The sum of a score's absolute values is at most sqrt(T) times the root
  // of its squares: the rounding of the sum is within that many units.
  const double T = e.model->Entries();
  for (std::size_t j = 0; j < e.freeIndex.size(); ++j) uncertainty[j] = ValueRounding(std::sqrt(T * e.squaredScores[j]));
  return f;
}

// Per-entry scores by differences of the contributions; the objective's
// gradient is minus their sum.
void NumericalScores(OptimizerState* s, void* user) {
  auto& e = *static_cast<GarchEstimation*>(user);
  const std::int32_t n = s->nParams;
  const std::int32_t T = e.model->Entries();
  const bool fixed = s->iteration <= 1 || s->iteration == -1 || s->iterationsDone == 0;
  SetDerivativeSteps(s, s->x, fixed ? 1 : 0);
  e.previousRounding.swap(e.rounding);
  e.previousTruncation.swap(e.truncation);
  e.rounding.assign(static_cast<std::size_t>(n), 0.0);
  e.truncation.assign(static_cast<std::size_t>(n), 0.0);
  std::vector<double>& f0 = e.contributions;
  // The contributions are formed anew where the estimates end.
  if (!e.analytic && GarchPlainScoresAvailable(*e.model, e.freeIndex) &&
      !IsNA(ExactScores(e, s->x, s->gradient, nullptr)))
    return;
  f0.assign(static_cast<std::size_t>(T), NAValue);
  EvaluateFree(e, s->x, f0.data());
  std::vector<bool> analytic(static_cast<std::size_t>(n), false);
  if (e.analytic) {
    std::vector<std::int32_t> list;
    for (std::int32_t j = 0; j < n; ++j)
      if (GarchAnalyticParameter(*e.model, e.freeIndex[j])) {
        list.push_back(e.freeIndex[j]);
        analytic[static_cast<std::size_t>(j)] = true;
      }
    GarchAnalyticScores(*e.model, list, e.full.data(), e.scores);
  }
  e.trial.assign(s->x, s->x + n);
  const int points = s->derives == 1 ? 1 : (s->derives == 2 ? 2 : 4);
  e.squaredScores.assign(static_cast<std::size_t>(n), 0.0);
  // Each contribution carries a few units of rounding; a difference
  // quotient divides them by its step.
  double magnitude = 0.0;
  for (double v : f0)
    if (!IsNA(v) && std::isfinite(v)) magnitude += std::fabs(v);
  const double rounding = kContributionRounding * DBL_EPSILON * magnitude;
  // Each is filled with NA before each evaluation into it.
  e.side.resize(static_cast<std::size_t>(points));
  for (auto& v : e.side) v.resize(static_cast<std::size_t>(T));
  static constexpr double kOffsets[4] = {1.0, -1.0, 2.0, -2.0};
  for (std::int32_t j = 0; j < n; ++j) {
    if (analytic[static_cast<std::size_t>(j)]) {
      double total = 0.0;
      for (double v : e.scores[static_cast<std::size_t>(e.freeIndex[j])]) total += v;
      s->gradient[j] = -total;
      continue;
    }
    const double h = s->steps[j];
    for (int p = 0; p < points; ++p) {
      e.trial[j] = s->x[j] + kOffsets[p] * h;
      std::fill(e.side[p].begin(), e.side[p].end(), NAValue);
      EvaluateFree(e, e.trial.data(), e.side[p].data());
    }
    e.trial[j] = s->x[j];
    std::vector<double>& score = e.scores[static_cast<std::size_t>(e.freeIndex[j])];
    if (e.scoresKept) score.assign(static_cast<std::size_t>(T), 0.0);
    double total = 0.0, squares = 0.0;
    for (std::int32_t t = 0; t < T; ++t) {
      double d;
      if (points == 1) d = (e.side[0][t] - f0[t]) / h;
      else if (points == 2) d = (e.side[0][t] - e.side[1][t]) / (2.0 * h);
      else d = (8.0 * e.side[0][t] - e.side[2][t] - 8.0 * e.side[1][t] + e.side[3][t]) / (12.0 * h);
      if (IsNA(d) || !std::isfinite(d)) d = 0.0;
      if (e.scoresKept) score[t] = d;
      total += d;
      squares += d * d;
    }
    s->gradient[j] = -total;
    e.squaredScores[static_cast<std::size_t>(j)] = squares;
    e.rounding[static_cast<std::size_t>(j)] = rounding / h;
    // A one-sided quotient is off by about h/2 times the curvature, which
    // the summed squared scores stand in for.
    if (points == 1) e.truncation[static_cast<std::size_t>(j)] = 0.5 * h * squares;
  }
}

// True when the step from the previous gradient evaluation to the latest
// tells nothing of the curvature: it changed the gradient along it by no
// more than the gradients' own errors can, or it stayed inside the
// difference interval of every parameter (the two difference quotients
// then share most of their points). A BFGS update from such a pair would
// spoil the inverse Hessian that steers the search; the tiny steps of a
// tight criterion are of this kind.
bool CurvatureBelowNoise(const GarchEstimation& e, const OptimizerState* s) {
  const std::int32_t n = s->nParams;
  if (e.previousRounding.size() != static_cast<std::size_t>(n)) return false;
  double sy = 0.0, noise = 0.0, reach = 0.0;
  for (std::int32_t j = 0; j < n; ++j) {
    const auto i = static_cast<std::size_t>(j);
    const double step = s->xNew[j] - s->xPrev[j];
    reach = std::fmax(reach, std::fabs(step) / s->steps[j]);
    sy += step * (s->gradient[j] - s->gradientPrev[j]);
    noise += std::fabs(step) * (e.rounding[i] + e.previousRounding[i] +
                                std::fabs(e.truncation[i] - e.previousTruncation[i]));
  }
  return std::fabs(sy) <= noise || reach < 1.0;
}

const std::vector<double>& ScoreRow(const GarchEstimation& e, std::int32_t j) {
  return e.scores[static_cast<std::size_t>(e.freeIndex[j])];
}

// Inverse of the summed outer products of the per-entry scores.
void BhhhInverse(GarchEstimation& e, OptimizerState* s) {
  const std::int32_t n = s->nParams;
  const std::int32_t T = e.model->Entries();
  double* H = s->invHessian;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::vector<double>& a = ScoreRow(e, i);
    for (std::int32_t j = 0; j <= i; ++j) {
      const std::vector<double>& b = ScoreRow(e, j);
      double sum = 0.0;
      for (std::int32_t t = 0; t < T; ++t) sum += a[t] * b[t];
      H[PackedRow(i) + j] = sum;
    }
  }
  if (DiagnosticTrace) {
    double total = 0.0;
    for (std::ptrdiff_t k = 0; k < PackedSize(n); ++k) total += H[k];
    PrintOutput("Sum of HH %lf", total);
  }
  SymPackedFactor(H, n, kPackedInverse, nullptr, nullptr);
}

void StartHessian(GarchEstimation& e, OptimizerState* s, const double* given) {
  const std::int32_t n = s->nParams;
  const std::int32_t T = e.model->Entries();
  double* H = s->invHessian;
  std::fill(H, H + PackedSize(n), 0.0);
  if (given) {
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j) H[PackedRow(i) + j] = given[PackedIndex(e.freeIndex[i], e.freeIndex[j])];
    return;
  }
  for (std::int32_t i = 0; i < n; ++i) {
    // A numerical score's squares were summed as it was formed.
    const std::vector<double>& a = ScoreRow(e, i);
    double sum = 0.0;
    if (a.empty()) sum = e.squaredScores[static_cast<std::size_t>(i)];
    else
      for (std::int32_t t = 0; t < T; ++t) sum += a[t] * a[t];
    H[PackedRow(i) + i] = sum > 0.0 ? 1.0 / sum : 1.0;
  }
}

// The derivative methods: gradient, inverse Hessian, one step per
// iteration. The main pass ends at the optimum to the digits printed
// (search_end.h): one-sided scores would stop it where their own error
// puts the gradient's zero, in the fourth digit.
void RunDerivativePass(GarchEstimation& e, OptimizerState* s, int method, ParmsetBinding* binding,
                       const double* startHessian, bool main) {
  const std::int32_t n = s->nParams;
  double f = Objective(s->x, &e);
  ++s->functionCalls;
  for (s->iteration = 1; s->iteration <= s->iterations; ++s->iteration) {
    std::copy(s->x, s->x + n, s->x0);
    NumericalScores(s, &e);
    if (method == kMethodBHHH) BhhhInverse(e, s);
    else if (s->iteration == 1) StartHessian(e, s, startHessian);
    else if (binding) UpdateConstrainedBFGS(s, binding);
    else if (CurvatureBelowNoise(e, s)) {
      SkipHessianUpdate(s, &e);
      s->derivativesChanged = 0;
    } else {
      UpdateBFGS(s);
    }
    std::copy(s->x, s->x + n, s->xPrev);
    std::copy(s->gradient, s->gradient + n, s->gradientPrev);
    const double oldF = f;
    if (binding) ConstrainedStep(&f, Objective, s, binding, &e);
    else GradientIteration(&f, Objective, s, &e);
    std::copy(s->x, s->x + n, s->xNew);
    s->iterationsDone = s->iteration;
    if (s->trace) {
      if (binding) PrintConstrainedIteration(binding, s);
      else PrintIterationTrace(s, oldF, f);
    }
    if (s->status == 0) continue;
    bool goesOn;
    if (binding) goesOn = SearchGoesOn(s, Objective, &e, binding);
    else if (!main) break;
    else goesOn = method == kMethodBHHH ? OuterProductSearchGoesOn(s, Objective, &e) : SearchGoesOn(s, Objective, &e);
    if (!goesOn) break;
    f = Objective(s->x, &e);
  }
  if (method == kMethodBHHH && s->hessianAtEstimates) {
    // BHHH's covariance is the outer product of the scores where the
    // search ended.
    NumericalScores(s, &e);
    BhhhInverse(e, s);
    s->hessianAtEstimates = 0;
  }
}

// A derivative-free search stops on the spread of its points (conjugate
// gradients on their steps on one-sided differences), which leaves
// its best one short of the optimum in the fifth digit, or wherever its
// points collapsed. Its best point is finished by the BFGS search with
// its Newton-step end (search_end.h): where that converges the search has
// converged there; otherwise its own word stands, at the better point.
// The search's method, iterations and count of function calls stay its
// own, and it still gives no covariance.
void PolishDerivativeFree(GarchEstimation& e, OptimizerState* s, const GarchPassSettings& settings) {
  const std::int32_t n = s->nParams;
  if (n == 0) return;
  const double before = Objective(s->x, &e);
  OptimizerState polish;
  InitOptimizerState(&polish, n);
  polish.iterations = settings.iterations;
  polish.subiterations = settings.subiterations;
  polish.cvCrit = s->cvCrit;
  polish.method = kMethodBFGS;
  AllocOptimizerState(&polish, n, 0);
  std::copy(s->x, s->x + n, polish.x);
  polish.objective = Objective;
  polish.exactGradient = s->exactGradient;
  RunDerivativePass(e, &polish, kMethodBFGS, nullptr, nullptr, true);
  const double after = Objective(polish.x, &e);
  if (IsNA(after) || (!IsNA(before) && after > before + ValueRounding(before))) {
    Objective(s->x, &e);
    return;
  }
  std::copy(polish.x, polish.x + n, s->x);
  if (polish.status == 1) {
    s->status = 1;
    s->criterionValue = polish.criterionValue;
  }
}

// The gradient the derivative-free and conjugate-gradient loops ask for:
// fixed steps, no inverse-Hessian work.
void FixedStepGradient(OptimizerState* s, void* user) {
  const std::int32_t saved = s->iteration;
  s->iteration = -1;
  NumericalScores(s, user);
  s->iteration = saved;
}

void RunPass(GarchEstimation& e, int choice, std::int32_t iterations, const GarchPassSettings& settings,
             OptimizerState* s, bool main) {
  const std::int32_t n = FreeCount(e);
  const int method = GarchEngineMethod(choice, e.constrained);
  InitOptimizerState(s, n);
  s->iterations = iterations;
  s->subiterations = settings.subiterations;
  if (settings.cvCrit > 0.0 && !IsNA(settings.cvCrit)) s->cvCrit = settings.cvCrit;
  s->trace = settings.trace;
  s->method = method;
  AllocOptimizerState(s, n, 0);
  for (std::int32_t i = 0; i < n; ++i) s->x[i] = e.x[static_cast<std::size_t>(e.freeIndex[i])];
  s->objective = Objective;
  e.scoresKept = e.keepScores || e.analytic || method == kMethodBHHH;
  if (!e.scoresKept)
    for (std::vector<double>& row : e.scores) std::vector<double>().swap(row);
  ParmsetBinding* binding = nullptr;
  ParmsetBinding preliminary;
  if (e.constrained && (method == kMethodBFGSInequalities)) {
    binding = main ? &e.binding : &preliminary;
    BindConstraints(binding, n, e.parmset->binding.nConstraints, e.parmset->kinds.data(), ConstraintValues, &e);
  }
  s->exactGradient = !binding && !e.analytic && GarchPlainScoresAvailable(*e.model, e.freeIndex) ? ObjectiveWithGradient
                                                                                                 : nullptr;
  OtherMethodOptions others;
  others.t0 = settings.t0;
  others.gradient = FixedStepGradient;
  if (method != kMethodEvaluateOnly && !RunOtherMethod(method, s, others, &e))
    RunDerivativePass(e, s, method, binding, main ? settings.startHessian : nullptr, main);
  else if (main && !binding && (IsDerivativeFreeMethod(method) || method == kMethodConjugateGradient))
    PolishDerivativeFree(e, s, settings);
  for (std::int32_t i = 0; i < n; ++i) e.x[static_cast<std::size_t>(e.freeIndex[i])] = s->x[i];
  ApplyGarchIntegration(*e.model, e.x.data(), nullptr);
  if (main) e.engineMethod = method;
}

// The covariance of the main pass, once its search is the one reported.
void SettleGarchCovariance(GarchEstimation& e) {
  OptimizerState* s = &e.state;
  const std::int32_t n = FreeCount(e);
  const int method = e.engineMethod;
  ParmsetBinding* binding = e.constrained && method == kMethodBFGSInequalities ? &e.binding : nullptr;
  const std::int32_t total = e.model->parameterCount;
  e.hasCovariance = method == kMethodBFGS || method == kMethodBFGSInequalities || method == kMethodBHHH ||
                    method == kMethodGaussNewton || method == kMethodNewtonRaphson;
  e.covariance.assign(static_cast<std::size_t>(PackedSize(total)), 0.0);
  if (!e.hasCovariance) return;
  SettleVariableMetricCovariance(s, Objective, &e, CovarianceAdvice::kOrBhhh, binding);
  std::vector<double> V(s->invHessian, s->invHessian + PackedSize(n));
  if (binding) AdjustCovarianceForConstraints(V.data(), binding, s);
  // BHHH's curvature is the outer product of the scores, which as the
  // sandwich's outer factors would give the plain covariance back: the
  // Hessian from differences takes its place, and where it cannot be
  // formed the plain covariance is shown as such.
  if (e.robust && n > 0 && method == kMethodBHHH &&
      !InverseNumericalHessian(Objective, s->x, n, &e, V.data(), "GARCH"))
    e.robust = nullptr;
  if (e.robust && n > 0) {
    // Sandwich of the per-entry scores of the last gradient evaluation
    // with the inverse Hessian as the bread.
    CovWork w;
    AllocCovWork(w, n, n);
    for (std::int32_t j = 0; j < n; ++j) {
      const std::vector<double>& score = ScoreRow(e, j);
      w.columnData[j] = score.empty() ? nullptr : score.data() - static_cast<std::ptrdiff_t>(e.model->t0);
    }
    w.spec = e.robust;
    w.bread = V.data();
    std::vector<double> sandwich(V.size());
    CovRobustSandwich(e.range, w, sandwich.data());
    V.swap(sandwich);
  }
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j)
      e.covariance[static_cast<std::size_t>(PackedIndex(e.freeIndex[i], e.freeIndex[j]))] = V[PackedRow(i) + j];
  if (e.adjusted.empty()) return;
  // J'VJ: an adjusted coefficient is minus the sum of its element's others.
  std::vector<double> dense(static_cast<std::size_t>(total) * total), J(dense.size(), 0.0);
  for (std::int32_t i = 0; i < total; ++i) {
    J[static_cast<std::size_t>(i) * total + i] = 1.0;
    for (std::int32_t j = 0; j < total; ++j)
      dense[static_cast<std::size_t>(i) * total + j] = e.covariance[static_cast<std::size_t>(PackedIndex(i, j))];
  }
  for (std::int32_t a : e.adjusted) {
    J[static_cast<std::size_t>(a) * total + a] = 0.0;  // row a, column a
    for (std::int32_t p : GarchIntegrationPartners(*e.model, a)) J[static_cast<std::size_t>(p) * total + a] = -1.0;
  }
  // out = J' V J, J(row, column) at row * total + column.
  std::vector<double> VJ(dense.size(), 0.0);
  for (std::int32_t i = 0; i < total; ++i)
    for (std::int32_t k = 0; k < total; ++k) {
      const double v = dense[static_cast<std::size_t>(i) * total + k];
      if (v == 0.0) continue;
      for (std::int32_t j = 0; j < total; ++j) VJ[static_cast<std::size_t>(i) * total + j] += v * J[static_cast<std::size_t>(k) * total + j];
    }
  for (std::int32_t i = 0; i < total; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      double sum = 0.0;
      for (std::int32_t k = 0; k < total; ++k)
        sum += J[static_cast<std::size_t>(k) * total + i] * VJ[static_cast<std::size_t>(k) * total + j];
      e.covariance[static_cast<std::size_t>(PackedRow(i) + j)] = sum;
    }
}

}  // namespace

int GarchEngineMethod(int choice, bool constrained) {
  switch (choice) {
    case 1: return constrained ? kMethodBFGSInequalities : kMethodBHHH;
    case 2: return constrained ? kMethodBFGSInequalities : kMethodBFGS;
    case 3: return kMethodSimplex;
    case 4: return kMethodGenetic;
    case 5: return kMethodAnnealing;
    case 6: return kMethodGeneticAnnealing;
    case 7: return kMethodConjugateGradient;
    default: return kMethodEvaluateOnly;
  }
}

void PrepareGarchEstimation(GarchEstimation& e) {
  GarchModel& g = *e.model;
  const std::int32_t total = g.parameterCount;
  e.adjusted.clear();
  std::vector<double> probe(e.x);
  ApplyGarchIntegration(g, probe.data(), &e.adjusted);
  std::vector<bool> fixed(static_cast<std::size_t>(total), false);
  if (g.integrated == 1 && !(g.n == 1 && g.exponential))
    for (std::int32_t k = 0; k < g.cSize; ++k) fixed[static_cast<std::size_t>(g.offC + k)] = true;
  for (std::int32_t a : e.adjusted) fixed[static_cast<std::size_t>(a)] = true;
  e.freeIndex.clear();
  for (std::int32_t i = 0; i < total; ++i)
    if (!fixed[static_cast<std::size_t>(i)]) e.freeIndex.push_back(i);
  e.scores.assign(static_cast<std::size_t>(total), {});
  e.constrained = e.parmset && e.parmset->binding.nConstraints > 0;
}

namespace {

// The objective at a whole parameter vector.
double ValueOf(GarchEstimation& e, const std::vector<double>& x) {
  std::vector<double> free(e.freeIndex.size());
  for (std::size_t i = 0; i < free.size(); ++i) free[i] = x[static_cast<std::size_t>(e.freeIndex[i])];
  return EvaluateFree(e, free.data(), nullptr);
}

// The exponential form of one series has two basins on ordinary returns:
// a persistent log variance (B near 1) and one that alternates (B < 0),
// whose maximum is far lower. A start between them (B = 0.45) falls into
// either, as the method's first steps go. The persistent start is the
// best point of a grid over the persistence B and the shock coefficient A,
// with C holding the log variance at the presample's, where the recursion
// starts.
std::vector<double> PersistentExponentialStart(GarchEstimation& e) {
  const GarchModel& g = *e.model;
  constexpr double kPersistence[] = {0.45, 0.6, 0.75, 0.85, 0.9, 0.95, 0.98, 0.99};
  constexpr double kShock[] = {0.05, 0.1, 0.2};
  constexpr double kMeanAbsNormal = 0.7978845608028654;
  const double logS = std::log(g.presample[0]);
  std::vector<double> best = e.x, trial = e.x;
  double bestValue = NAValue;
  for (const double a : kShock) {
    for (const double b : kPersistence) {
      for (std::int32_t l = 0; l < g.Q; ++l) trial[static_cast<std::size_t>(g.offA + l)] = a / g.Q;
      for (std::int32_t l = 0; l < g.P; ++l) trial[static_cast<std::size_t>(g.offB + l)] = b / g.P;
      trial[static_cast<std::size_t>(g.offC)] = (1.0 - b) * logS - (g.Q > 0 ? a : 0.0) * kMeanAbsNormal;
      const double value = ValueOf(e, trial);
      if (!IsNA(value) && (IsNA(bestValue) || value < bestValue)) bestValue = value, best = trial;
    }
  }
  return best;
}

// DCC (its variances simple GARCH recursions) starts from the best point
// of a grid over the variances' persistence and shock coefficients and
// the DCC recursion's: from the usual start (B 0.45, DCC B 0.5) daily
// returns' likelihood leads the DCC B to its bound at 0, where the search
// stalls far below the maximum. That start is one of the points.
void StartDcc(GarchEstimation& e) {
  const GarchModel& g = *e.model;
  const bool dcc = g.form == garchform::kDCC || g.form == garchform::kADC;
  if (g.n < 2 || !dcc || g.variances != garchvariance::kSimple || g.exponential || g.integrated != 0 || g.P < 1 ||
      g.Q < 1)
    return;
  constexpr double kShock[] = {0.05, 0.1};
  constexpr double kPersistence[] = {0.45, 0.8, 0.9, 0.95};
  constexpr double kDccShock[] = {0.1, 0.05, 0.02};
  constexpr double kDccPersistence[] = {0.5, 0.9, 0.97};
  std::vector<double> trial = e.x, start = e.x;
  double best = ValueOf(e, trial);
  for (const double a : kShock)
    for (const double b : kPersistence)
      for (std::size_t k = 0; k < std::size(kDccShock); ++k) {
        for (std::int32_t i = 0; i < g.n; ++i) {
          trial[static_cast<std::size_t>(g.offC + i)] = (1.0 - a - b) * g.presample[static_cast<std::size_t>(PackedRow(i) + i)];
          for (std::int32_t l = 0; l < g.Q; ++l) trial[static_cast<std::size_t>(g.offA + l * g.A.stride + i)] = a / g.Q;
          for (std::int32_t l = 0; l < g.P; ++l) trial[static_cast<std::size_t>(g.offB + l * g.B.stride + i)] = b / g.P;
        }
        trial[static_cast<std::size_t>(g.offCorr)] = kDccShock[k];
        trial[static_cast<std::size_t>(g.offCorr + 1)] = kDccPersistence[k];
        const double v = ValueOf(e, trial);
        if (!IsNA(v) && (IsNA(best) || v < best)) best = v, start = trial;
      }
  e.x = start;
}

}  // namespace

void EstimateGarch(GarchEstimation& e, const GarchPassSettings& settings) {
  if (settings.preliminaryIterations > 0) {
    OptimizerState preliminary;
    RunPass(e, settings.preliminaryMethod, settings.preliminaryIterations, settings, &preliminary, false);
  }
  // Forms whose likelihood has two basins on ordinary returns are searched
  // from a start in each, and the higher maximum is reported: the main
  // pass runs from the first start, then from the other, and the first
  // search stands unless the other went higher.
  // The exponential form starts from its persistent start and the usual one
  // (from the caller's and the persistent one when INITIAL or a
  // preliminary pass gave a start); DCC from the best point of its grid and
  // the usual one.
  const GarchModel& g = *e.model;
  const bool searches = GarchEngineMethod(settings.method, false) != kMethodEvaluateOnly && !e.constrained;
  const bool ownStart = !e.startGiven && settings.preliminaryIterations <= 0;
  std::vector<double> other;
  if (searches && g.n == 1 && g.exponential && g.P > 0) {
    other = PersistentExponentialStart(e);
    if (ownStart) std::swap(other, e.x);
  } else if (searches && ownStart) {
    other = e.x;
    StartDcc(e);
    if (other == e.x) other.clear();
  }
  RunPass(e, settings.method, settings.iterations, settings, &e.state, true);
  if (!other.empty()) {
    const std::vector<double> first = e.x;
    const OptimizerState firstState = e.state;  // its arrays stay until the instruction ends
    const double firstValue = ValueOf(e, first);
    e.x = other;
    RunPass(e, settings.method, settings.iterations, settings, &e.state, true);
    const double value = ValueOf(e, e.x);
    if (!IsNA(firstValue) && (IsNA(value) || value > firstValue - 1e-6 * (1.0 + std::fabs(firstValue)))) {
      e.x = first;
      e.state = firstState;
      // The scores the covariance and DER read are those of the estimates.
      if (e.scoresKept) FixedStepGradient(&e.state, &e);
    }
  }
  SettleGarchCovariance(e);
  std::vector<std::vector<double>>().swap(e.side);
}

void FinalGarchEvaluation(GarchEstimation& e) {
  const std::int32_t T = e.model->Entries();
  e.contributions.assign(static_cast<std::size_t>(T), NAValue);
  std::vector<double> free(e.freeIndex.size());
  for (std::size_t i = 0; i < free.size(); ++i) free[i] = e.x[static_cast<std::size_t>(e.freeIndex[i])];
  const double f = EvaluateFree(e, free.data(), e.contributions.data());
  e.logLikelihood = IsNA(f) ? NAValue : -f;
}

void ComputeGarchScores(GarchEstimation& e) {
  OptimizerState s;
  const std::int32_t n = FreeCount(e);
  InitOptimizerState(&s, n);
  AllocOptimizerState(&s, n, 0);
  for (std::int32_t i = 0; i < n; ++i) s.x[i] = e.x[static_cast<std::size_t>(e.freeIndex[i])];
  s.iteration = -1;
  e.scoresKept = true;
  NumericalScores(&s, &e);
}
