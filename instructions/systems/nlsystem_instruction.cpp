// NLSYSTEM: the free parameters of a system of non-linear formulas
// estimated jointly by multivariate non-linear least squares, Sigma
// re-estimated after every Gauss-Newton step (or fixed with CV).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/report/output_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/range_vector.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/outer_iterations.h"
#include "estimation/optimization/parmset.h"
#include "estimation/optimization/search_end.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "estimation/systems/system_work.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/lag_window_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/systems/system_gmm_weights.h"
#include "instructions/systems/system_instructions.h"
#include "language/expressions/entry_formula.h"
#include "language/expressions/evaluator.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/frml_value.h"
#include "language/values/instrument_list.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// Besides its own entries the list takes in two shared groups, whose names are formed with the
// kNlsystem prefix; the enum and the declaration both expand from it.
#define NLSYSTEM_OPTIONS(X) \
  X(kNlsystemModel, "MOD", typeid_::kModel, 0) \
  X(kNlsystemFrm, "FRM", typeid_::kFormulaVectorReal, 0) \
  X(kNlsystemJacobian, "JAC", typeid_::kFormulaReal, 0) \
  X(kNlsystemSv, "SV", typeid_::kFormulaSymmetricReal, 0) \
  X(kNlsystemCv, "CV", typeid_::kSymmetricReal, 0) \
  X(kNlsystemStartup, "STA", typeid_::kFormulaAny, 0) \
  X(kNlsystemReject, "REJ", typeid_::kFormulaReal, 0) \
  X(kNlsystemOnlyIf, "ONL", typeid_::kFormulaReal, 0) \
  X(kNlsystemEstimate, "EST", typeid_::kFormulaAny, 0) \
  X(kNlsystemSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kNlsystemIters, "ITE", typeid_::kInteger, 100) \
  X(kNlsystemTrace, "TRA", kSwitchOption, 0) \
  X(kNlsystemCvcrit, "CVC", typeid_::kReal, 0) \
  X(kNlsystemSubiters, "SUB", typeid_::kInteger, 30) \
  X(kNlsystemParmset, "PAR", typeid_::kParmset, 0) \
  SYSTEM_GMM_OPTIONS(X, kNlsystem) \
  SYSTEM_WEIGHT_OUTPUT_OPTIONS(X, kNlsystem) \
  X(kNlsystemSigma, "SIG", kSwitchOption, 0) \
  X(kNlsystemCvout, "CVO", typeid_::kVarSymmetricReal, 0) \
  X(kNlsystemResiduals, "RES", typeid_::kVarVectorSeriesReal, 0) \
  X(kNlsystemDerivatives, "DER", typeid_::kVarRectangularSeriesReal, 0) \
  X(kNlsystemDfc, "DFC", typeid_::kInteger, 0) \
  X(kNlsystemZumean, "ZUM", typeid_::kVectorReal, 0) \
  X(kNlsystemUpdate, "UPD", kChoiceOption, 0, "NON ONC CON") \
  X(kNlsystemJrobust, "JRO", kChoiceOption, 0, "STA DIS")
ZOLT_OPTION_ENUM(NlsystemOption, NLSYSTEM_OPTIONS);

constexpr std::int32_t kNlsystemCapabilities = 3;
constexpr std::int32_t kNlsystemPublish = 0x65;

// State shared by the residual, derivative and criterion functions and by the optimizer's
// callback, which receives it as an untyped pointer. Buffers marked "by entry" are indexed with
// the entry number itself, not with an offset from the start of the range.
struct NlsystemWork {
  std::int32_t q = 0;
  std::int32_t n = 0;
  std::vector<EntryFormula> formulas;  // q, or the one vector formula
  bool vectorMode = false;
  std::vector<const double*> dependent;  // q, null for none
  // Residuals at the current estimates. Points that are merely tried go into trial, so a step that
  // is turned down leaves these intact for the derivatives and for Sigma.
  std::vector<double*> residuals;        // q, by entry
  std::vector<double*> trial;            // q, by entry
  std::vector<double*> derivatives;      // parameter k, equation j at k q + j
  double* values = nullptr;              // by entry
  double* jacobianValues = nullptr;      // by entry
  EntryFormula startup, reject, onlyIf, jacobian;
  double logJacobian = 0.0;
  // Nonzero switches off the Jacobian scaling of the residuals; it is set for the last evaluation,
  // before the final Sigma.
  std::int32_t rawResiduals = 0;
  BoundParmset* bound = nullptr;
  OptimizerState* state = nullptr;
  EntryRange range;
  SystemWork system;
  ObsRowSource derivativeRows{};
  std::vector<double> moved;
  // With instruments: the instruments' weight matrix, the moments and
  // their weighting.
  bool gmm = false;
  std::vector<RegressorTerm> instrumentTerms;
  CovWork zcov{};
  CovWork cov{};
  std::int32_t M = 0;
  std::int32_t weightRank = 0;
  // 1 keeps the input weights, 2 estimates them once, 3 estimates them anew at each evaluation.
  std::int32_t update = 3;
  bool plain = true;
};

// Without a mask every entry counts, and the null test has to come first because Flag reads the
// mask.
bool Admitted(const EntryRange& r, std::int32_t t) { return !r.mask || r.Flag(t) != 0; }

// Residuals of every equation at x into out; 0 when the parameters are
// rejected. NA residuals are stored, not failures.
int NlsystemResiduals(NlsystemWork& w, const double* x, const std::vector<double*>& out) {
  const EntryRange& r = w.range;
  // The formulas read the parameters from their targets, so x must be written there first. The
  // targets keep x afterwards, and a caller that evaluates at a shifted point has to write its own
  // values back.
  ScatterParameters(w.bound->set, w.bound->targets, x);
  // A refusal returns before anything is written to out, so the buffers then still hold their
  // earlier values.
  if (!AcceptsTrial(r.first, w.onlyIf, &w.startup, w.reject)) return 0;
  if (w.vectorMode) {
    for (std::int32_t t = r.first; t <= r.last; ++t) {
      if (!Admitted(r, t)) continue;
      const int type = w.formulas[0].EvaluateAt(t);
      auto* v = type == typeid_::kVectorReal ? static_cast<MATRIX*>(EvaluationResult().value.object) : nullptr;
      if (!v) RaiseError(615, "VECTOR of residuals from the FRM formula");
      std::int32_t rows = 0, cols = 0;
      const auto* data = static_cast<const double*>(v->GetData(&rows, &cols));
      const std::int32_t length = v->ElementCount();
      // q was settled at the first entry of the range. A vector that turns out shorter at some
      // entry gives NA for the equations it does not reach, and surplus elements are ignored: with
      // q = 3 and two elements, the third equation is NA.
      for (std::int32_t j = 0; j < w.q; ++j) out[static_cast<std::size_t>(j)][t] = j < length ? data[j] : NAValue;
    }
  } else {
    for (std::int32_t j = 0; j < w.q; ++j) {
      // All equations share the one values buffer, so each is turned into residuals before the
      // next formula runs.
      w.formulas[static_cast<std::size_t>(j)].Run(r.first, r.last, &r, w.values);
      const double* y = w.dependent[static_cast<std::size_t>(j)];
      double* e = out[static_cast<std::size_t>(j)];
      for (std::int32_t t = r.first; t <= r.last; ++t) {
        if (!Admitted(r, t)) continue;
        const double f = w.values[t];
        // With a dependent variable the residual is y minus the formula; without one the formula's
        // own value is the residual.
        e[t] = IsNA(f) || (y && IsNA(y[t])) ? NAValue : (y ? y[t] - f : f);
      }
    }
  }
  if (w.jacobian.Bound()) {
    w.jacobian.Run(r.first, r.last, &r, w.jacobianValues);
    double sum = 0.0;
    std::int32_t count = 0;
    for (std::int32_t t = r.first; t <= r.last; ++t)
      if (Admitted(r, t)) {
        // The logarithm of the absolute value is summed, so the sign of the Jacobian does not
        // matter.
        sum += std::log(std::fabs(w.jacobianValues[t]));
        ++count;
      }
    w.logJacobian = sum;
    if (!w.rawResiduals && count > 0) {
      // Scaled so that the sum of squares is the concentrated likelihood
      // with its Jacobian term.
      const double scale = std::exp(-sum / (static_cast<double>(w.q) * count));
      for (double* e : out)
        for (std::int32_t t = r.first; t <= r.last; ++t)
          if (Admitted(r, t) && !IsNA(e[t])) e[t] *= scale;
    }
  }
  return 1;
}

// Derivatives of every residual with respect to parameter k by the
// stencil of the derivative order: forward, central or five-point.
void NlsystemDerivative(NlsystemWork& w, const double* x, std::int32_t k) {
  struct Point {
    double offset, weight;
  };
  static const Point kForward[] = {{1.0, 1.0}, {0.0, -1.0}};
  static const Point kCentral[] = {{1.0, 0.5}, {-1.0, -0.5}};
  // The weights are per step h. For the function x itself they give -2/12 + 8/12 + 8/12 - 2/12 =
  // 1, the exact slope.
  static const Point kFivePoint[] = {{2.0, -1.0 / 12.0}, {1.0, 8.0 / 12.0}, {-1.0, -8.0 / 12.0}, {-2.0, 1.0 / 12.0}};
  const std::int32_t order = w.state->derives;
  const Point* points = order == 3 ? kFivePoint : order == 2 ? kCentral : kForward;
  const std::size_t count = order == 3 ? 4 : 2;
  // The step is absolute, not relative to the size of the parameter, and grows with the order of
  // the stencil.
  const double h = order == 3 ? 9.999999999999999e-5 : order == 2 ? 9.999999999999999e-6 : 1e-6;
  const EntryRange& r = w.range;
  for (std::int32_t j = 0; j < w.q; ++j) {
    double* d = w.derivatives[static_cast<std::size_t>(k) * w.q + j];
    // The sums below add into these buffers, so admitted entries start from zero; the others are
    // marked NA.
    for (std::int32_t t = r.first; t <= r.last; ++t) d[t] = Admitted(r, t) ? 0.0 : NAValue;
  }
  for (std::size_t p = 0; p < count; ++p) {
    const std::vector<double*>* source = &w.residuals;
    if (points[p].offset != 0.0) {
      // Each point starts again from x, so shifts do not pile up and the other parameters keep
      // their values.
      std::copy(x, x + w.n, w.moved.begin());
      w.moved[static_cast<std::size_t>(k)] += points[p].offset * h;
      if (!NlsystemResiduals(w, w.moved.data(), w.trial)) continue;
      source = &w.trial;
    }
    const double c = points[p].weight / h;
    for (std::int32_t j = 0; j < w.q; ++j) {
      double* d = w.derivatives[static_cast<std::size_t>(k) * w.q + j];
      const double* e = (*source)[static_cast<std::size_t>(j)];
      for (std::int32_t t = r.first; t <= r.last; ++t)
        if (Admitted(r, t)) d[t] += c * e[t];
    }
  }
  // The evaluations above left shifted values in the parameters' targets; this puts x back for
  // whatever formula runs next.
  ScatterParameters(w.bound->set, w.bound->targets, x);
}

// Sum over the entries of e(t)' S e(t), S the inverse of Sigma; NA when
// the residuals fail.
double NlsystemSumOfSquares(NlsystemWork& w, const std::vector<double*>& e) {
  const EntryRange& r = w.range;
  const std::int32_t q = w.q;
  std::vector<double> u(static_cast<std::size_t>(q)), v(static_cast<std::size_t>(q));
  double total = 0.0;
  for (std::int32_t t = r.first; t <= r.last; ++t) {
    if (!Admitted(r, t)) continue;
    for (std::int32_t j = 0; j < q; ++j) u[static_cast<std::size_t>(j)] = e[static_cast<std::size_t>(j)][t];
    // system.second must hold the inverse of the current Sigma, which the evaluate hook prepares.
    // For one equation with Sigma 4, a residual of 2 adds 2 * 2 / 4 = 1.
    SymPackedTimesVector(w.system.second, u.data(), v.data(), q);
    for (std::int32_t j = 0; j < q; ++j) total += u[static_cast<std::size_t>(j)] * v[static_cast<std::size_t>(j)];
  }
  return IsNA(total) ? NAValue : total;
}

// The moment sums of the residuals e into the CovWork's g, ZUM times the
// rows taken off; returns the GMM criterion g'Wg.
double NlsystemGmmCriterion(NlsystemWork& w, const std::vector<double*>& e) {
  // The accumulation reads residuals through residualData, so the pointers are turned to e for the
  // call and back to w.residuals afterwards. Leaving them on the trial buffers would feed tried
  // points into later Sigma and weight estimates.
  for (std::int32_t j = 0; j < w.q; ++j) w.system.residualData[j] = e[static_cast<std::size_t>(j)];
  SystemAccumulateScores(w.system, w.cov, w.range);
  for (std::int32_t j = 0; j < w.q; ++j) w.system.residualData[j] = w.residuals[static_cast<std::size_t>(j)];
  return SystemCovApplyWeights(w.cov);
}

// The optimizer's view of the problem. NA tells it that the point was rejected, and all work
// happens in the trial buffers, so the current residuals survive a line search.
double NlsystemObjective(const double* x, void* user) {
  auto& w = *static_cast<NlsystemWork*>(user);
  if (!NlsystemResiduals(w, x, w.trial)) return NAValue;
  return w.gmm ? NlsystemGmmCriterion(w, w.trial) : NlsystemSumOfSquares(w, w.trial);
}

// Residuals, every derivative, then the Gauss-Newton cross products
// (inverted in place) and gradient; returns the rank.
std::int32_t NlsystemGradientAndHessian(NlsystemWork& w) {
  OptimizerState& s = *w.state;
  // A rejection at the current estimates themselves is an error, since there would be nothing to
  // differentiate.
  if (!NlsystemResiduals(w, s.x, w.residuals)) RaiseEmptyRange();
  // The residuals come first because the derivatives may use them as the unshifted point.
  for (std::int32_t k = 0; k < w.n; ++k) NlsystemDerivative(w, s.x, k);
  SystemGaussNewtonSums(w.system, w.derivativeRows, w.n, w.range, s.invHessian, s.gradient);
  // The inverse replaces the cross products in invHessian, which later serves directly as the
  // covariance. A rank below n means that some parameters cannot be told apart from the data.
  return SymPackedFactor(s.invHessian, w.n, kPackedInverse, nullptr, nullptr);
}

// With instruments: residuals, derivatives, the weight matrix when due,
// then G (moments x parameters, the instruments times the derivatives)
// and the quadratic forms G'WG (inverted in place) and G'Wg; returns the
// rank.
std::int32_t NlsystemGmmGradientAndHessian(NlsystemWork& w, std::int32_t i, bool update) {
  OptimizerState& s = *w.state;
  if (!NlsystemResiduals(w, s.x, w.residuals)) RaiseEmptyRange();
  for (std::int32_t k = 0; k < w.n; ++k) NlsystemDerivative(w, s.x, k);
  SystemWork& sys = w.system;
  if (update) {
    // Iteration 0 and plain weighting work with the factored form, so no M x M matrix has to be
    // estimated. Otherwise the moments' covariance at the current residuals is built and inverted.
    if (i == 0 || w.plain) {
      sys.factored = 1;
    } else {
      sys.factored = 0;
      SystemAccumulateScores(sys, w.cov, w.range);
      SystemCovBuildMiddle(w.cov, SystemMiddleMode(*w.cov.spec), w.range);
      // Inverted in a copy, so that S itself remains as estimated.
      std::copy(w.cov.S, w.cov.S + PackedSize(w.M), w.cov.weight);
      SymPackedFactor(w.cov.weight, w.M, kPackedInverse, nullptr, nullptr);
    }
  }
  // Called for its side effect: it leaves the moment sums at the current residuals in cov.g. The
  // criterion it returns is not needed here.
  NlsystemGmmCriterion(w, w.residuals);
  std::copy(w.cov.g, w.cov.g + w.M, w.cov.momentTargets);
  const auto moments = SelectedSystemMoments(w.cov);
  // G is added to entry by entry below, so the sums of the previous evaluation have to be cleared.
  std::fill(w.cov.G, w.cov.G + static_cast<std::size_t>(w.M) * w.n, 0.0);
  const EntryRange& r = w.range;
  for (std::int32_t t = r.first; t <= r.last; ++t) {
    if (!Admitted(r, t)) continue;
    // An entry that either row source skips contributes nothing to G. The two fetches also fill
    // the row buffers read just below.
    if (!FetchObsRow(sys.residualRows, t, sys.residualRow) || !FetchObsRow(sys.momentRows, t, sys.momentRow)) continue;
    for (std::int32_t k = 0; k < w.n; ++k)
      for (std::size_t a = 0; a < moments.size(); ++a)
        w.cov.G[static_cast<std::size_t>(k) * w.M + a] +=
            sys.momentRow[moments[a].instrument] * w.derivatives[static_cast<std::size_t>(k) * w.q + moments[a].equation][t];
  }
  SystemCovQuadraticForms(w.cov, s.invHessian, s.gradient);
  return SymPackedFactor(s.invHessian, w.n, kPackedInverse, nullptr, nullptr);
}

// The instruments' weight matrix, the moments, the flag word of the
// window, the system weight matrix and the update mode.
void SetupNlsystemInstruments(NlsystemWork& w, RegWork& rw, bool sigmaGiven) {
  const auto m = static_cast<std::int32_t>(w.instrumentTerms.size());
  const std::int32_t q = w.q;
  AllocCovWork(w.zcov, m, w.n);
  TermDataPointers(w.instrumentTerms.data(), m, w.zcov.columnData);
  const double* IW = SymmetricOption(kNlsystemIwmatrix, m);
  // An instrument weight matrix given through the IW slot takes precedence, and W is then not even
  // read.
  const double* W = IW ? nullptr : SymmetricOption(kNlsystemWmatrix, m);
  PrepareInverseCrossProducts(w.zcov, W, IW, w.range);
  for (std::int32_t r = 0; r < m; ++r) w.system.momentData[r] = w.zcov.columnData[r];
  // Installed again because the moment columns have only now been filled in; the earlier
  // installation came before the instruments were connected.
  SystemInstallRowSource(w.system, &w.range);
  const double* pattern = nullptr;
  if (OptionWritten(kNlsystemMask))
    if (auto* p = static_cast<MATRIX*>(OptionField(kNlsystemMask))) pattern = static_cast<const double*>(p->GetDataChecked(m, q));
  w.cov.spec = &rw.lagWindow;
  AllocSystemCovWork(w.system, w.cov, w.n, pattern);
  // Read after the allocation, which settles the number of moments from the mask: without one, 3
  // instruments and 2 equations can give at most 6.
  w.M = w.cov.n;
  w.cov.instrumentMatrix = w.zcov.weight;
  const SystemGmmSlots slots{kNlsystemCenter, kNlsystemZumean, kNlsystemZudep, kNlsystemIsw, kNlsystemSw, kNlsystemUpdate, kNlsystemSecond};
  const SystemGmmWeights weights =
      SetUpSystemGmmWeights(w.cov, rw.lagWindow, w.M, pattern, IW ? m * q : 0, w.range, slots, sigmaGiven);
  w.weightRank = weights.rank;
  w.plain = weights.plain;
  w.update = weights.update;
  // Weights supplied by the user are a full matrix over the moments, so the factored form is used
  // just when none were given.
  w.system.factored = weights.given ? 0 : 1;
}

std::string GmmTitle(const NlsystemWork& w, std::int16_t flags) {
  // The first two modes are settled by where the weights come from; the window's flags matter just
  // for weights that are updated throughout, and the first flag that matches names the title.
  if (w.update == 1) return "GMM-Input Weight Matrix";
  if (w.update == 2) return "GMM-Single Weight Matrix";
  std::string t = (flags & covmethod::kLagProducts) ? "GMM-No ZU Dependence"
                  : (flags & covmethod::kClustered) ? "GMM-Grouped Weight Matrix"
                  : (flags & covmethod::kScores)    ? "GMM-Continuously Updated Weight Matrix"
                                                    : "GMM-Factored Weight Matrix";
  if (OptionSwitch(kNlsystemCenter)) t += " with Centering";
  return t;
}

// The J statistic into the record: J = f unless JRO asks for the robust
// form or the eigenvalue distribution.
void NlsystemJBlock(NlsystemWork& w, RegWork& rw, std::int32_t rank, double f) {
  // The rank of the weights less that of the estimates: six independent moments and four
  // parameters leave 2. It is held at 0 so that an exactly determined system does not go negative.
  rw.jDegrees = std::max(0, w.weightRank - rank);
  rw.criterion = f;
  rw.jStatistic = f;
  rw.jKind = -1;
  if (!OptionWritten(kNlsystemJrobust)) return;
  // The sandwich gets its own copy of the inverse, so state.invHessian is not at risk from the
  // call.
  std::vector<double> bread(w.state->invHessian, w.state->invHessian + PackedSize(w.n)),
      sandwich(static_cast<std::size_t>(PackedSize(w.n)));
  SystemCovSandwich(w.cov, w.range, bread.data(), sandwich.data());
  if (OptionChoice(kNlsystemJrobust) == 1) {
    rw.jStatistic = RobustJStatistic(w.cov);
    rw.jKind = 1;
  } else {
    rw.jSignificance = JSignificanceByEigenvalues(w.cov, f);
    rw.jKind = 2;
  }
}

// The residual cross products over the rows.
void EstimateSigma(NlsystemWork& w) {
  // The number of rows that entered is kept along with the cross products.
  w.system.rows = AccumulateXX(w.system.sigma, nullptr, w.system.residualRows, w.q, w.system.residualRow, w.range,
                               xxflags::kDivideWeight);
}

// Robust covariance: the per-entry scores D_t' S u_t in the middle of the
// inverse cross products.
struct ScoreData {
  // u and v are scratch vectors of length q, allocated once and reused for each entry.
  NlsystemWork* w;
  std::vector<double> u, v;
};

// Nonzero leaves the entry out. One NA equation excludes the whole entry, because the score
// combines all the equations and would become NA.
int ScoreSkip(std::int32_t entry, const void* data) {
  const auto* d = static_cast<const ScoreData*>(data);
  if (!Admitted(d->w->range, entry)) return 1;
  for (const double* e : d->w->residuals)
    if (IsNA(e[entry])) return 1;
  return 0;
}

void ScoreRow(std::int32_t entry, double* score, std::int32_t count, void* data) {
  auto* d = static_cast<ScoreData*>(data);
  NlsystemWork& w = *d->w;
  for (std::int32_t j = 0; j < w.q; ++j) d->u[static_cast<std::size_t>(j)] = w.residuals[static_cast<std::size_t>(j)][entry];
  // v = S u is formed once per entry and then multiplied by each parameter's derivatives, so the
  // inner loops need no further matrix products.
  SymPackedTimesVector(w.system.second, d->u.data(), d->v.data(), w.q);
  for (std::int32_t k = 0; k < count; ++k) {
    double s = 0.0;
    for (std::int32_t j = 0; j < w.q; ++j)
      s += w.derivatives[static_cast<std::size_t>(k) * w.q + j][entry] * d->v[static_cast<std::size_t>(j)];
    score[k] = s;
  }
}

// The derivatives and residuals in w, and the inverse Sigma in system.second, must still be those
// of the estimates; nothing is evaluated again here.
void RobustCovariance(NlsystemWork& w, RegWork& rw) {
  ScoreData data{&w, std::vector<double>(static_cast<std::size_t>(w.q)), std::vector<double>(static_cast<std::size_t>(w.q))};
  CovWork c;
  AllocCovWork(c, w.n, w.n);
  c.spec = &rw.lagWindow;
  // The rows are produced by callbacks rather than read from columns. Both callbacks get a pointer
  // to the local data object, so this source must not be used after the function returns.
  c.scores = ObsRowSource{};
  c.scores.columnCount = w.n;
  c.scores.skipTest = ScoreSkip;
  c.scores.skipData = &data;
  c.scores.rowTransform = ScoreRow;
  c.scores.rowData = &data;
  CovBuildSymmetricMiddle(nullptr, c, 0, w.range);
  // rw.covariance is both the bread and the destination, hence the copy.
  std::vector<double> bread(rw.covariance, rw.covariance + PackedSize(w.n));
  SymPackedSandwich(c.S, bread.data(), rw.covariance, w.n);
}

// Drops the entries where any residual is NA; 510 / 511 when nothing is
// left.
void TrimRange(EntryRange& range, const std::vector<double*>& residuals) {
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (!Admitted(range, t)) continue;
    bool missing = false;
    for (const double* e : residuals) missing = missing || IsNA(e[t]);
    if (!missing) continue;
    // The mask is created at the first NA, so a complete sample stays without one.
    if (!range.mask) range.CreateMask();
    range.Flag(t) = 0;
  }
  // An end moves only if it was defaulted; a limit the user wrote stays, with the entry merely
  // masked. With a defaulted start of 1 and the first residual NA because of a lag, the range
  // begins at 2.
  if (range.mask && range.firstDefaulted)
    while (range.first <= range.last && range.Flag(range.first) == 0) ++range.first;
  if (range.mask && range.lastDefaulted)
    while (range.last >= range.first && range.Flag(range.last) == 0) --range.last;
  if (range.last < range.first) {
    // Two limits written by the user in the wrong order get their own message; otherwise the range
    // has simply run out of entries.
    if (!range.firstDefaulted && !range.lastDefaulted) RaiseReversedRange(range.first, range.last);
    RaiseEmptyRange();
  }
  // Written limits can leave the span standing with each of its entries masked, which the test on
  // the ends does not notice.
  if (range.CountIncluded() == 0) RaiseEmptyRange();
  // Once the ends have moved past the NA entries there may be nothing left to exclude, and without
  // a mask the later loops take every entry directly.
  if (range.mask && !range.HasExclusions()) range.mask = nullptr;
}

// The formulas: MOD, or parameters 3 onward; FRM instead gives the code
// of its vector expression, which is run at each entry (it is not one
// value for the whole instruction).
std::vector<FRML*> ReadFormulas(std::int32_t*& vectorWords) {
  std::vector<FRML*> list;
  // Stays null unless FRM is used, and the caller takes a non-null value as the sign of vector
  // mode.
  vectorWords = nullptr;
  if (OptionWritten(kNlsystemModel)) {
    auto* model = static_cast<MODEL*>(OptionField(kNlsystemModel));
    if (!model) RaiseError(615, "MODEL for MOD");
    for (std::int32_t i = 0; i < model->EquationCount(); ++i) {
      // A model may hold members other than formulas, which cannot be estimated here; the message
      // gives the position counted from 1.
      if (model->members[i].kind != memberkind::kFrml) RaiseError(908, static_cast<long>(i + 1));
      list.push_back(static_cast<FRML*>(model->members[i].object));
    }
  } else if (OptionWritten(kNlsystemFrm)) {
    vectorWords = CompileOption(kNlsystemFrm);
  } else {
    for (int k = 3; k <= Interpreter().parameterCount; ++k)
      if (auto* f = static_cast<FRML*>(ObjectField(k))) list.push_back(f);
  }
  return list;
}

}  // namespace

constexpr InstructionDeclaration kNlsystemDeclaration{
    kCodeNlsystem,
    "NLSYSTEM",
    {typeid_::kEntryRange, typeid_::kListOf, typeid_::kElementArrayFrmlReal},
    ZOLT_OPTION_ROWS(NLSYSTEM_OPTIONS),
    {{"ISI", "CV"}, {"OUT", "CVO"}, {"SWM", "SW"}},
    {},
    {"SV", "DFC"}};

void ExecuteNLSYSTEM() {
  const bool instruments = OptionSwitch(kNlsystemInstruments);
  if (instruments && InstrumentList().empty()) RaiseError(1408);
  std::int32_t* vectorWords = nullptr;
  std::vector<FRML*> frmls = ReadFormulas(vectorWords);
  const bool vectorMode = vectorWords != nullptr;
  if (frmls.empty() && !vectorMode) RaiseError(403, "NLSYSTEM", "formula list or MODEL option");

  NlsystemWork w;
  w.vectorMode = vectorMode;
  EntryRange range = RangeFromParameters(1);
  range.defaultsPending = 1;
  range.mask = nullptr;
  if (vectorMode) {
    w.formulas.emplace_back();
    w.formulas.back().BindBlock(vectorWords);
  }
  // In vector mode the list is empty, because ReadFormulas gives either separate formulas or the
  // FRM code.
  for (FRML* f : frmls) {
    RefuseConstantDependent(f->dependent, "NLSYSTEM");
    w.formulas.emplace_back();
    w.formulas.back().BindFrml(f);
    if (!vectorMode && f->dependent) range.DefaultFromSeries(f->dependent, 0);
  }
  range.ApplySmplDefaults();
  if (range.first != kEmptyRangeMarker && range.last >= range.first)
    for (FRML* f : frmls)
      if (!vectorMode && f->dependent) f->dependent->MakeRangeAvailable({range.first, range.last}, "Using");
  const EvaluatorStateScope evaluatorScope;
  if (vectorMode) {
    // A trial evaluation at the first entry, made only to learn how many residuals the vector has.
    // The buffers and Sigma are sized by it, so q does not change later.
    const int type = w.formulas[0].EvaluateAt(range.first);
    auto* v = type == typeid_::kVectorReal ? static_cast<MATRIX*>(EvaluationResult().value.object) : nullptr;
    if (!v) RaiseError(615, "VECTOR of residuals from the FRM formula");
    std::int32_t rows = 0, cols = 0;
    v->GetData(&rows, &cols);
    w.q = v->ElementCount();
  } else {
    w.q = static_cast<std::int32_t>(frmls.size());
  }
  if (w.q < 1) RaiseError(403, "NLSYSTEM", "formula list or MODEL option");
  const std::int32_t q = w.q;
  for (std::int32_t j = 0; j < q; ++j) {
    SERIES* y = vectorMode ? nullptr : frmls[static_cast<std::size_t>(j)]->dependent;
    // Taken after MakeRangeAvailable, so the pointers refer to data prepared for the range. A null
    // entry makes NlsystemResiduals use the formula's value as the residual.
    w.dependent.push_back(y ? y->RealData() : nullptr);
  }
  w.startup.BindBlock(CompileOption(kNlsystemStartup));
  w.onlyIf.BindBlock(CompileOption(kNlsystemOnlyIf));
  w.reject.BindBlock(CompileOption(kNlsystemReject));
  w.jacobian.BindBlock(CompileOption(kNlsystemJacobian));
  EntryFormula estimate;
  estimate.BindBlock(CompileOption(kNlsystemEstimate));

  PARMSET* set = OptionWritten(kNlsystemParmset) ? static_cast<PARMSET*>(OptionField(kNlsystemParmset)) : nullptr;
  BoundParmset bound;
  std::vector<double> initial;
  const std::int32_t n = BindParmset(set, &bound, &initial);
  const bool constrained = bound.binding.nConstraints > 0;
  w.bound = &bound;
  w.n = n;
  w.gmm = instruments;
  if (instruments) {
    w.instrumentTerms = InstrumentList();
    const auto m = static_cast<std::int32_t>(w.instrumentTerms.size());
    DefaultRangeOfTerms(range, w.instrumentTerms.data(), m);
  }
  range.SetSmplMask(Interpreter().optionValues[kNlsystemSmpl]);
  // Comes after the SMPL mask and adds to it the entries where an instrument is missing, so the
  // moments never meet them.
  if (instruments) MaskMissingOfTerms(range, w.instrumentTerms.data(), static_cast<std::int32_t>(w.instrumentTerms.size()));
  double* clusters = nullptr;
  if (std::int32_t* words = CompileOption(kNlsystemCluster)) clusters = EvaluateOverRange(range, words, evalmode::kDropMissing);
  range.Check();
  // From here on w.range is the working copy: trimming changes it, while the local range keeps the
  // full extent.
  w.range = range;

  // Buffers over the range.
  for (std::int32_t j = 0; j < q; ++j) {
    w.residuals.push_back(NewTempVectorOverRange(range.first, range.last));
    w.trial.push_back(NewTempVectorOverRange(range.first, range.last));
  }
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(n) * q; ++i)
    w.derivatives.push_back(NewTempVectorOverRange(range.first, range.last));
  w.values = NewTempVectorOverRange(range.first, range.last);
  w.jacobianValues = NewTempVectorOverRange(range.first, range.last);
  // One slot even without parameters, so that the vector is not empty.
  w.moved.assign(static_cast<std::size_t>(std::max(n, 1)), 0.0);

  OptimizerState state;
  w.state = &state;
  InitOptimizerState(&state, n);
  state.iterations = OptionInteger(kNlsystemIters);
  state.subiterations = OptionInteger(kNlsystemSubiters);
  state.trace = OptionSwitch(kNlsystemTrace) ? 1 : 0;
  const double cvCrit = OptionRealValue(kNlsystemCvcrit, NAValue);
  // The optimizer's own default stays unless a usable value was written.
  if (OptionWritten(kNlsystemCvcrit) && !IsNA(cvCrit)) state.cvCrit = cvCrit;
  state.method = constrained ? kMethodBFGSInequalities : kMethodGaussNewton;
  state.lastStep = 1.0;
  std::copy(initial.begin(), initial.end(), state.x);

  // First evaluation: entries where any equation has no residual leave the
  // range of every equation.
  if (estimate.Bound()) estimate.At(w.range.first);
  if (!NlsystemResiduals(w, state.x, w.residuals)) RaiseEmptyRange();
  // Running the formulas may have set parameters themselves, so x is read back from the targets.
  GatherParameters(bound.targets, state.x);
  // Done before the row sources and the window are set up, since those are given w.range and
  // should see the trimmed sample.
  TrimRange(w.range, w.residuals);

  w.system.q = q;
  w.system.m = static_cast<std::int32_t>(w.instrumentTerms.size());
  AllocSystemWork(w.system);
  for (std::int32_t j = 0; j < q; ++j) w.system.residualData[j] = w.residuals[static_cast<std::size_t>(j)];
  SystemInstallRowSource(w.system, &w.range);
  // n * q columns in the same order as the buffers: with q = 2, parameter 1 and equation 0 are
  // column 2.
  w.derivativeRows = StandardRowSource(const_cast<const double* const*>(w.derivatives.data()), n * q);
  InstallMaskSkip(w.derivativeRows, w.range);

  RegWork rw;
  InitRegWork(rw);
  rw.regressorCount = n;
  AllocRegWork(rw, 0);
  SetupLagWindowFromOptions(rw.lagWindow, {kNlsystemLags, kNlsystemDamp, kNlsystemLwform, kNlsystemLwindow}, 0, clusters, w.range);

  const double* givenSigma = nullptr;
  if (OptionWritten(kNlsystemCv))
    if (auto* cv = static_cast<MATRIX*>(OptionField(kNlsystemCv))) givenSigma = static_cast<const double*>(cv->GetDataChecked(q, q));
  // The matrix is symmetric and packed, so q(q + 1)/2 numbers are copied, 6 for three equations.
  if (givenSigma) std::copy(givenSigma, givenSigma + PackedSize(q), w.system.sigma);
  if (instruments) SetupNlsystemInstruments(w, rw, givenSigma != nullptr);
  // True when the weighting rests on Sigma. The hooks then invert Sigma before each evaluation
  // and, unless CV gave it, estimate it again between steps.
  const bool plainFit = !instruments || w.plain;
  AllocOptimizerState(&state, n, 0);
  state.range = w.range;

  double f = 0.0;
  std::int32_t rank = n;
  // Without instruments the mode is read only for hooks.first, and 3 keeps that at 0.
  const std::int32_t update = instruments ? w.update : 3;
  OuterIterationHooks hooks;
  hooks.first = update == 2 ? 1 : 0;
  // Iteration 0 runs on the starting sigma or weights: a convergence there
  // does not count.
  hooks.firstConvergent = 1;
  hooks.evaluate = [&](std::int32_t i) {
    if (plainFit) {
      // The inverse is made in a copy because sigma itself is still needed. A rank below q, as
      // when one equation repeats another, leaves no inverse to weight with.
      std::copy(w.system.sigma, w.system.sigma + PackedSize(q), w.system.second);
      if (SymPackedFactor(w.system.second, q, kPackedInverse, nullptr, nullptr) < q)
        RaiseError(1412, "NLSYSTEM");
    }
    std::copy(state.x, state.x + n, state.x0);
    if (estimate.Bound()) estimate.At(w.range.first);
    // Mode 3 renews the weights each time, mode 2 only at iteration 1, and mode 1 keeps those
    // supplied.
    rank = instruments ? NlsystemGmmGradientAndHessian(w, i, update == 3 || (update == 2 && i == 1))
                       : NlsystemGradientAndHessian(w);
    // Sigma or the weights may just have changed, so the criterion is computed again; the step
    // then compares values that rest on the same weighting.
    f = NlsystemObjective(state.x, &w);
    return true;
  };
  hooks.step = [&](std::int32_t i) {
    const double before = f;
    if (constrained) {
      ConstrainedStep(&f, NlsystemObjective, &state, &bound.binding, &w);
      // Its criterion on the change of the coefficients is met where the
      // penalised steps crawl: Newton steps on the constraints held decide.
      SearchGoesOn(&state, NlsystemObjective, &w, &bound.binding);
    } else {
      GradientIteration(&f, NlsystemObjective, &state, &w);
    }
    // Written out and read back, so x holds exactly what the targets stored.
    ScatterParameters(bound.set, bound.targets, state.x);
    GatherParameters(bound.targets, state.x);
    state.iterationsDone = i;
    if (state.trace) {
      if (constrained) PrintConstrainedIteration(&bound.binding, &state);
      else PrintIterationTrace(&state, before, f);
    }
    // The step's new value serves the trace. f goes back to the value at the step's starting
    // point, and the evaluate hook sets it afresh in the next round.
    f = before;
  };
  hooks.between = [&](std::int32_t) {
    if (plainFit && !givenSigma) {
      // Sigma has to come from the residuals at the new estimates, so they are refreshed before it
      // is formed. With CV both are skipped and Sigma stays as given.
      if (!NlsystemResiduals(w, state.x, w.residuals)) RaiseEmptyRange();
      EstimateSigma(w);
    }
  };
  RunOuterIterations(&state, hooks);
  if (constrained) {
    RaiseIfConstraintsUnmet(&bound, state);
    // The end that decided left the objective's Hessian in invHessian: the
    // covariance is the cross products', taken again at the estimates.
    if (state.hessianAtEstimates) {
      if (estimate.Bound()) estimate.At(w.range.first);
      // Passing false keeps the weights of the search, so the covariance belongs to the same
      // criterion as the estimates.
      rank = instruments ? NlsystemGmmGradientAndHessian(w, state.iteration, false) : NlsystemGradientAndHessian(w);
      // Those cross products are to be projected on the binding constraints.
      state.projectedOnConstraints = 0;
    }
  }

  // The estimate.
  for (std::int32_t k = 0; k < n; ++k) {
    std::strncpy(LabelAt(rw, k), bound.targets.labels[static_cast<std::size_t>(k)].c_str(), kLabelBytes - 1);
    // strncpy writes no terminator when a label fills the space, so it is set by hand.
    LabelAt(rw, k)[kLabelBytes - 1] = '\0';
  }
  std::copy(state.x, state.x + n, rw.coefficients);
  if (constrained) AdjustCovarianceForConstraints(rw.covariance, &bound.binding, &state);
  else std::copy(state.invHessian, state.invHessian + PackedSize(n), rw.covariance);
  // The last residual evaluation may have been at another point, and the robust covariance, Sigma
  // and the fit statistics all read w.residuals.
  if (!NlsystemResiduals(w, state.x, w.residuals)) RaiseEmptyRange();
  // CLUSTER asks for the clustered sandwich by itself, as in LINREG, but
  // where the weight matrix is re-estimated from the clustered moments.
  if (OptionSwitch(kNlsystemRobust) || (clusters && (!instruments || w.update == 1))) {
    rw.robustRequested = 1;
    if (!instruments) {
      RobustCovariance(w, rw);
    } else {
      std::vector<double> bread(rw.covariance, rw.covariance + PackedSize(n));
      SystemCovSandwich(w.cov, w.range, bread.data(), rw.covariance);
    }
  }
  rw.jKind = 0;
  if (instruments) {
    NlsystemJBlock(w, rw, rank, f);
    if (OptionWritten(kNlsystemSwout))
      if (auto* out = static_cast<MATRIX*>(OptionField(kNlsystemSwout))) {
        // In the factored form the M x M matrix may not have been formed, so it is built before
        // being copied out.
        if (w.system.factored) SystemCovPlainMiddle(w.cov, w.system, w.cov.weight);
        auto* data = static_cast<double*>(out->Dimension(w.M, w.M));
        std::copy(w.cov.weight, w.cov.weight + PackedSize(w.M), data);
      }
  }
  ScatterParameters(bound.set, bound.targets, state.x);
  rw.capabilities = kNlsystemCapabilities;
  rw.testDistribution = 2;
  rw.varianceKind = 2;
  rw.leastSquaresFit = 0;
  rw.zeroRowReason = zerorow::kNoResidualEffect;
  rw.hasCovariance = 1;
  rw.dfCorrection = 0;
  rw.functionValue = f;
  rw.rank = rank;
  // An estimated Sigma counts with its distinct elements: 5 parameters and 2 equations make 5 + 3
  // = 8, but 5 when CV gave Sigma.
  rw.freeParameters = n + (givenSigma ? 0 : q * (q + 1) / 2);
  rw.parameterTargets = reinterpret_cast<void**>(bound.targets.targets.data());
  rw.range = w.range;
  if (OptionWritten(kNlsystemDerivatives))
    if (auto* der = static_cast<MATRIX*>(OptionField(kNlsystemDerivatives))) {
      der->Dimension(q, n);
      for (std::int32_t j = 0; j < q; ++j)
        for (std::int32_t k = 0; k < n; ++k)
          if (auto* s = static_cast<SERIES*>(der->RectElement(j + 1, k + 1)))
            FillSeriesOverRange(s, w.derivatives[static_cast<std::size_t>(k) * q + j], w.range);
    }
  if (w.jacobian.Bound()) {
    // The scaling by the Jacobian served the search. The residuals are recomputed without it, so
    // Sigma, the fit statistics and the saved series are in the equations' own units.
    w.rawResiduals = 1;
    NlsystemResiduals(w, state.x, w.residuals);
    ScatterParameters(bound.set, bound.targets, state.x);
  }
  // This replaces the contents of system.sigma even when CV was given; the user's matrix is still
  // reached through givenSigma, set below.
  EstimateSigma(w);
  const double logdet = PackedLogDeterminant(w.system.sigma, q);
  w.system.givenSigma = givenSigma;
  // With instruments the criterion is a quadratic form in the moments, not a likelihood, so none
  // is reported.
  rw.logLikelihood = IsNA(logdet) || instruments ? NAValue : SystemLogLikelihood(w.system);

  // The report.
  const bool print = OptionSwitch(kNlsystemPrint);
  auto* report = new REGOUT(print ? 1 : 0);
  const std::string title = OptionWritten(kNlsystemTitle) ? OptionText(kNlsystemTitle)
                            : instruments            ? GmmTitle(w, rw.lagWindow.methodFlags)
                                                     : "Non-Linear System Estimation";
  report->WriteHeader(rw, print ? 1 : 0, title.c_str(), nullptr);
  char convergence[1024];
  // The text is added only if something was written to the buffer.
  if (FormatConvergenceReport(&state, convergence, sizeof convergence) > 0) report->AddTextLines(convergence);
  report->WriteStdErrorType(rw);
  report->WriteObservationLines(rw, w.range, degreesrow::kNoDegreesRow);
  if (!instruments) {
    if (!IsNA(rw.logLikelihood)) report->AddStatLine(rw.logLikelihood, "Log Likelihood", 0);
    PublishReservedReal("%LOGL", rw.logLikelihood);
  } else {
    report->AddStatLineWithFormat(f, "Function Value", "%15.8lg");
    PublishReservedReal("%FUNCVAL", f);
    report->WriteJSpecification(rw);
  }
  // The fit of each equation goes through the same record, so the count for the system is saved
  // here and put back after each ComputeFitSums.
  const std::int32_t observations = rw.observations;
  for (std::int32_t j = 0; j < q; ++j) {
    rw.dependent = vectorMode ? nullptr : frmls[static_cast<std::size_t>(j)]->dependent;
    // With instruments, equations without a dependent variable get no block of their own.
    if (instruments && !rw.dependent) continue;
    report->AddRows(1);
    rw.rankAdjustment = -n;
    report->WriteDependentLine(rw, summarybits::kNoDegrees);
    ComputeFitSums(rw, w.residuals[static_cast<std::size_t>(j)], w.dependent[static_cast<std::size_t>(j)], w.range);
    rw.observations = observations;
    rw.degreesOfFreedom = rw.ComputeDegreesOfFreedom();
    report->WriteStatistics(rw);
    report->WriteDurbinWatson(w.residuals[static_cast<std::size_t>(j)], w.range);
  }
  // The record now turns from single equations back to the whole system: the coefficient table
  // must not inherit the last equation's dependent variable, adjustment or degrees of freedom.
  rw.dependent = nullptr;
  rw.rankAdjustment = 0;
  rw.observations = observations;
  rw.degreesOfFreedom = rw.ComputeDegreesOfFreedom();
  FinishCoefficientReport(report, rw, print);
  if (print) WarnBindingConstraints(&bound, state.x);

  if (OptionWritten(kNlsystemCvout))
    if (auto* out = static_cast<MATRIX*>(OptionField(kNlsystemCvout))) {
      auto* data = static_cast<double*>(out->Dimension(q, q));
      std::copy(w.system.sigma, w.system.sigma + PackedSize(q), data);
    }
  PublishReservedSymmetric("%SIGMA", w.system.sigma, q);
  PublishReservedReal("%LOGDET", logdet);
  PublishRegressionResults(rw, OptionSwitch(kNlsystemVcv) ? 1 : 0, kNlsystemPublish);
  PublishReservedInteger("%NVAR", q);
  PublishOptimizerResults(&state, &bound.binding);
  PublishReservedReal("%UZWZU", f);
  if (OptionWritten(kNlsystemResiduals))
    if (auto* list = static_cast<MATRIX*>(OptionField(kNlsystemResiduals))) {
      list->Dimension(q, 1);
      for (std::int32_t j = 0; j < q; ++j)
        if (auto* s = static_cast<SERIES*>(list->VectorElement(j + 1))) FillSeriesOverRange(s, w.residuals[static_cast<std::size_t>(j)], w.range);
    }
  if (OptionSwitch(kNlsystemSigma)) {
    std::vector<char> labels(static_cast<std::size_t>(q) * kLabelBytes, '\0');
    for (std::int32_t j = 0; j < q; ++j) {
      // The labels lie in one block at a fixed distance of kLabelBytes; each is the dependent
      // variable's name, else the formula's, else a numbered one such as Residual(2).
      char* label = labels.data() + static_cast<std::size_t>(j) * kLabelBytes;
      const FRML* frml = vectorMode ? nullptr : frmls[static_cast<std::size_t>(j)];
      if (frml && frml->dependent) FormatToBuffer(label, kLabelBytes, "%.16s", frml->dependent->Name());
      else if (frml && frml->Name()[0]) FormatToBuffer(label, kLabelBytes, "%.16s", frml->Name());
      else FormatToBuffer(label, kLabelBytes, "Residual(%d)", j + 1);
    }
    ShowMatrixReport("Covariance\\Correlation Matrix of Residuals", labels.data(), w.system.sigma, q, 1);
  }
}
