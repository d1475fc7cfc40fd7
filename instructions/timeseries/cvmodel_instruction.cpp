// CVMODEL: a structural model of a covariance matrix (A u = B v with
// uncorrelated components v, or the covariance matrix as a formula) fitted
// by maximum likelihood or a marginal posterior over a parameter set, with
// the likelihood-ratio test of its over-identifying restrictions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/derivative_free_end.h"
#include "estimation/optimization/hessian_at_estimates.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/optimizer_regwork.h"
#include "estimation/optimization/other_methods.h"
#include "estimation/optimization/parmset.h"
#include "estimation/optimization/search_end.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/cvmodel_model.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/operand_view.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/special/log_two_pi.h"

namespace {

// The enum and the declaration's rows both expand this one list, so a slot's number and its option
// stay in step when a row is added or moved. The word lists carry meaning by position: the words
// of MET and PME must keep the order of CvmodelMethod, and those of DMA the order of the treatment
// constants, because the chosen number is used directly as the enum value.
#define CVMODEL_OPTIONS(X) \
  X(kOptPrint, "PRI", kSwitchOption, 1) \
  X(kOptVcv, "VCV", kSwitchOption, 0) \
  X(kOptTrace, "TRA", kSwitchOption, 0) \
  X(kOptObs, "OBS", typeid_::kInteger, 0) \
  X(kOptIters, "ITE", typeid_::kInteger, 100) \
  X(kOptMethod, "MET", kChoiceOption, 1, "BFG SIM GEN ANN GA CG EVA") \
  X(kOptPmethod, "PME", kChoiceOption, 2, "BFG SIM GEN ANN GA CG") \
  X(kOptPiters, "PIT", typeid_::kInteger, 0) \
  X(kOptParmset, "PAR", typeid_::kParmset, 0) \
  X(kOptCvcrit, "CVC", typeid_::kReal, 0) \
  X(kOptSubiters, "SUB", typeid_::kInteger, 30) \
  X(kOptFactor, "FAC", typeid_::kVarRectangularReal, 0) \
  X(kOptHessian, "HES", typeid_::kSymmetricReal, 0) \
  X(kOptDfc, "DFC", typeid_::kInteger, 0) \
  X(kOptPdf, "PDF", typeid_::kReal, 0) \
  X(kOptDmatrix, "DMA", kChoiceOption, 1, "CON IDE MAR") \
  X(kOptTitle, "TIT", typeid_::kString, 0) \
  X(kOptA, "A", typeid_::kFormulaRectangularReal, 0) \
  X(kOptB, "B", typeid_::kFormulaRectangularReal, 0) \
  X(kOptV, "V", typeid_::kFormulaSymmetricReal, 0) \
  X(kOptReject, "REJ", typeid_::kFormulaReal, 0) \
  X(kOptOnlyIf, "ONL", typeid_::kFormulaReal, 0) \
  X(kOptDvector, "DVE", typeid_::kVarVectorReal, 0) \
  X(kOptT0, "T0", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(CvmodelOption, CVMODEL_OPTIONS);

// MET choices (PME lacks EVA).
enum CvmodelMethod : int { kBfgs = 1, kSimplex, kGenetic, kAnnealing, kGeneticAnnealing, kConjugate, kEvaluate };

constexpr std::int32_t kCvmodelPublish = 0x71;
constexpr std::int32_t kCvmodelCapabilities = 3;

// Turns a MET or PME choice into the optimiser's method number. The two options share one
// numbering since PME's words are MET's without the last. Only BFGS has a variant that handles
// constraints itself; for the other searches the objective rejects points that violate them,
// through checkConstraints.
std::int32_t EngineMethod(int method, bool constrained) {
  switch (method) {
    case kBfgs: return constrained ? kMethodBFGSInequalities : kMethodBFGS;
    case kSimplex: return kMethodSimplex;
    case kGenetic: return kMethodGenetic;
    case kAnnealing: return kMethodAnnealing;
    case kGeneticAnnealing: return kMethodGeneticAnnealing;
    case kConjugate: return kMethodConjugateGradient;
    default: return kMethodEvaluateOnly;
  }
}

// The formula of parameter k, else of the option; null when neither.
std::int32_t* FormulaWords(int parameter, int option) {
  // The positional field wins when both it and the option are given; the option is then not
  // compiled at all.
  if (FieldGiven(parameter)) return CompileFieldText(Parameter(parameter).type, Parameter(parameter).value.pointer);
  return CompileOption(option);
}

// The covariance matrix of parameter 1 by columns; n from its dimension.
std::vector<double> ReadSigma(std::int32_t& n) {
  if (!FieldGiven(1)) RaiseError(403, "CVMODEL", "sigma");
  auto* sigma = static_cast<MATRIX*>(ObjectField(1));
  if (!sigma) RaiseMissingObject();
  const OperandView view = MakeOperandView(sigma);
  if (!view.data || view.rows < 1) RaiseError(601, sigma->Name());
  if (view.cols != view.rows)
    RaiseError(605, static_cast<long>(view.rows), static_cast<long>(view.rows), static_cast<long>(view.rows),
               static_cast<long>(view.cols));
  n = view.rows;
  // Full storage by columns, element (i, j) at j * n + i, which the matrix products in the model
  // code rely on. With n = 3, element (2, 1) is at 1 * 3 + 2 = 5.
  std::vector<double> values(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i) values[static_cast<std::size_t>(j) * n + i] = ViewReal(view, i, j);
  return values;
}

// The formula at the starting parameters: an n x n array of values.
void CheckFormula(CvmodelWork& w, DlmItem& item, const std::vector<double>& x) {
  // An absent formula passes, because A, B and V are each optional on their own.
  if (!item.words) return;
  // The formulas read the parameters from the user's own variables, so the starting values must be
  // put there before anything is evaluated.
  ScatterParameters(w.bound->set, w.bound->targets, x.data());
  std::int32_t rows = 0, cols = 0;
  if (!DlmEvaluate(item.words, Evaluator().entry, item.buffer, w.n * w.n, rows, cols)) RaiseError(615, "matrix formula gives no array");
  if (rows != w.n || cols != w.n)
    RaiseError(605, static_cast<long>(w.n), static_cast<long>(w.n), static_cast<long>(rows), static_cast<long>(cols));
  // A missing element at the starting point is an error here, while during the search the same
  // condition only makes that one point invalid. This way a bad start is reported by the formula's
  // name instead of ending in a search that cannot move.
  for (std::int32_t k = 0; k < w.n * w.n; ++k)
    if (IsNA(item.buffer[k])) RaiseError(601, item.name);
}

// "BFGS with inequalities" for the parameter set's constraints.
void RunConstrainedPass(OptimizerState* s, CvmodelWork& w) {
  const std::int32_t n = s->nParams;
  ParmsetBinding& b = w.bound->binding;
  // The starting value is computed once here and then handed by address to each step, so the loop
  // does not evaluate it again.
  double f = s->objective(s->x, &w);
  ++s->functionCalls;
  for (std::int32_t j = 1; j <= s->iterations; ++j) {
    std::copy(s->x, s->x + n, s->x0);
    s->gradientFn(s, &w);
    // The update needs the point and gradient of the iteration before, so it is skipped in the
    // first one. It must also run before the two copies below, which overwrite xPrev and
    // gradientPrev with the current values.
    if (j >= 2) UpdateConstrainedBFGS(s, &b);
    std::copy(s->x, s->x + n, s->xPrev);
    std::copy(s->gradient, s->gradient + n, s->gradientPrev);
    s->iterationsDone = j;
    ConstrainedStep(&f, s->objective, s, &b, &w);
    ScatterParameters(w.bound->set, w.bound->targets, s->x);
    std::copy(s->x, s->x + n, s->xNew);
    if (s->trace) PrintConstrainedIteration(&b, s);
    // A status of 0 means that no stop has been signalled, so the next iteration follows directly.
    // Any other status goes to SearchGoesOn, which decides whether the loop really ends.
    if (s->status == 0) continue;
    const bool goesOn = SearchGoesOn(s, s->objective, &w, &b);
    // SearchGoesOn is given the objective, and each evaluation leaves its own trial point in the
    // user's variables. They are set back to s->x before the loop goes on or ends.
    ScatterParameters(w.bound->set, w.bound->targets, s->x);
    if (!goesOn) break;
  }
}

// Fills FAC and DVE at the estimates x. With V, FAC is the lower triangular factor of the fitted
// matrix and DVE is all ones, as d keeps its initial values. With A and B, FAC is F^-1 with scaled
// columns and DVE holds the component variances.
void WriteOutputs(CvmodelWork& w, const std::vector<double>& x, bool covarianceForm) {
  const std::int32_t n = w.n;
  auto* factor = OptionWritten(kOptFactor) ? static_cast<MATRIX*>(OptionField(kOptFactor)) : nullptr;
  auto* variances = OptionWritten(kOptDvector) ? static_cast<MATRIX*>(OptionField(kOptDvector)) : nullptr;
  if (!factor && !variances) return;
  std::vector<double> out(static_cast<std::size_t>(n) * n, 0.0), d(static_cast<std::size_t>(n), 1.0);
  if (covarianceForm) {
    CvmodelCovarianceAt(w, x.data(), w.shifted.data());
    std::vector<double> packed(static_cast<std::size_t>(PackedSize(n)));
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j) packed[PackedIndex(i, j)] = w.shifted[static_cast<std::size_t>(j) * n + i];
    // Only the lower triangle is packed and unpacked; the elements above the diagonal keep the
    // zeros that out was created with.
    SymPackedFactor(packed.data(), n, kPackedFactor, nullptr, nullptr);
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j) out[static_cast<std::size_t>(j) * n + i] = packed[PackedIndex(i, j)];
  } else {
    // F^-1 with column i scaled by d_i: FAC FAC' = F^-1 D F^-1'.
    // Parameters where the model cannot be evaluated give missing values.
    const bool valid = !IsNA(CvmodelFactorObjective(x.data(), &w));
    for (std::int32_t i = 0; i < n; ++i) {
      // Evaluating the objective just above set q and Finv for exactly this x; the work arrays
      // could otherwise belong to another point. If q_i = 4, column i is multiplied by 2 and DVE
      // reports 4. Under the identity treatment the variances are fixed at 1, so nothing is
      // scaled.
      const double di = !valid ? NAValue : w.treatment == kCvIdentity ? 1.0 : std::sqrt(w.q[static_cast<std::size_t>(i)]);
      d[static_cast<std::size_t>(i)] = di;
      for (std::int32_t r = 0; r < n; ++r)
        out[static_cast<std::size_t>(i) * n + r] = valid ? w.Finv[static_cast<std::size_t>(i) * n + r] * di : NAValue;
    }
  }
  if (factor) {
    auto* data = static_cast<double*>(factor->Dimension(n, n));
    std::copy(out.begin(), out.end(), data);
  }
  if (variances) {
    auto* data = static_cast<double*>(variances->Dimension(n, 1));
    // d holds standard deviations, so it is squared to give variances.
    for (std::int32_t i = 0; i < n; ++i) data[i] = d[static_cast<std::size_t>(i)] * d[static_cast<std::size_t>(i)];
  }
}

}  // namespace

// The three positional types are the covariance matrix, A and B, in that order. ReadSigma reads
// field 1 and ExecuteCVMODEL asks FormulaWords for fields 2 and 3, so the order here cannot change
// alone.
constexpr InstructionDeclaration kCvmodelDeclaration{
    kCodeCvmodel,
    "CVMODEL",
    {typeid_::kSymmetricReal, typeid_::kFormulaRectangularReal, typeid_::kFormulaRectangularReal},
    ZOLT_OPTION_ROWS(CVMODEL_OPTIONS),
    {},
    {},
    {"VCV"}};

void ExecuteCVMODEL() {
  CvmodelWork w;
  std::int32_t n = 0;
  w.sigma = ReadSigma(n);
  w.n = n;
  std::vector<double> packedSigma(static_cast<std::size_t>(PackedSize(n)));
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j) packedSigma[PackedIndex(i, j)] = w.sigma[static_cast<std::size_t>(j) * n + i];
  double logDetSigma = 0.0;
  // The factorisation works in place on the packed copy and is wanted only for the log
  // determinant, which enters the unrestricted likelihood. The objective goes on using the full
  // matrix in w.sigma.
  SymPackedFactor(packedSigma.data(), n, kPackedFactor, &logDetSigma, nullptr);

  const bool haveLast = LastRegressionExists();
  const std::int32_t obs = OptionWritten(kOptObs) ? OptionInteger(kOptObs) : 0;
  const std::int32_t lastObs = haveLast ? LastRegressionImage().observations : 0;
  // OBS counts if it is at least 1, then the last regression's count if it exceeds 1, and
  // otherwise 1. Without OBS, after a regression on 120 entries, T is 120. The count scales the
  // likelihood and therefore also the test statistic.
  w.observations = obs >= 1 ? obs : (lastObs > 1 ? lastObs : 1);
  w.treatment = OptionChoice(kOptDmatrix);
  // DFC is read only when DMA asks for the marginal posterior; otherwise the correction is set to
  // 0.
  w.dfc = w.treatment == kCvMarginal && OptionWritten(kOptDfc) ? OptionInteger(kOptDfc) : 0;
  w.priorDf = OptionRealValue(kOptPdf, 0.0);

  PARMSET* set = OptionWritten(kOptParmset) ? static_cast<PARMSET*>(OptionField(kOptParmset)) : nullptr;
  BoundParmset bound;
  std::vector<double> x;
  const std::int32_t k = BindParmset(set, &bound, &x);
  const std::int32_t constraints = bound.binding.nConstraints;
  // The work structure holds only a pointer to bound, so bound must live as long as any evaluation
  // through w.
  w.bound = &bound;

  w.a = {FormulaWords(2, kOptA), "A"};
  w.b = {FormulaWords(3, kOptB), "B"};
  w.v = {CompileOption(kOptV), "V"};
  if (!w.a.words && !w.b.words && !w.v.words) RaiseError(911, "A, B or V");
  w.reject = CompileOption(kOptReject);
  w.onlyIf = CompileOption(kOptOnlyIf);
  // Needs w.n and the compiled formulas, and must come before CheckFormula, which writes into the
  // buffers prepared here.
  SizeCvmodelWork(w);
  CheckFormula(w, w.a, x);
  CheckFormula(w, w.b, x);
  CheckFormula(w, w.v, x);
  // V takes precedence: once it is given, the objective, the gradient and the outputs all use the
  // covariance form, even if A or B were checked above. V states the variances completely, so
  // there are none to concentrate out and the treatment becomes identity.
  const bool covarianceForm = w.v.words != nullptr;
  if (covarianceForm) w.treatment = kCvIdentity;

  OptimizerState state;
  InitOptimizerState(&state, k);
  const double cvCrit = OptionRealValue(kOptCvcrit, NAValue);
  // The optimiser's own default criterion stays in force unless CVC supplies a usable number.
  if (OptionWritten(kOptCvcrit) && !IsNA(cvCrit)) state.cvCrit = cvCrit;
  state.subiterations = OptionInteger(kOptSubiters);
  state.trace = OptionSwitch(kOptTrace) ? 1 : 0;
  state.objective = covarianceForm ? CvmodelCovarianceObjective : CvmodelFactorObjective;
  state.gradientFn = covarianceForm ? CvmodelCovarianceGradient : CvmodelFactorGradient;
  state.hessianInitFn = SkipHessianUpdate;
  state.hessianUpdateFn = UpdateBFGSMember;
  std::copy(x.begin(), x.end(), state.x);
  const double* hessian = nullptr;
  if (OptionWritten(kOptHessian)) {
    auto* hes = static_cast<MATRIX*>(OptionField(kOptHessian));
    if (!hes) RaiseMissingObject();
    // HES must be k x k, one row for each free parameter, and is read below as packed lower
    // triangle elements.
    hessian = static_cast<const double*>(hes->GetDataChecked(k, k));
  }

  RegWork reg;
  InitRegWork(reg);
  reg.regressorCount = k;
  AllocRegWork(reg, 0);
  OtherMethodOptions others;
  others.t0 = OptionRealValue(kOptT0, 0.0);
  others.gradient = state.gradientFn;
  const int mainMethod = OptionChoice(kOptMethod);
  struct Pass {
    int method;
    std::int32_t iterations;
  };
  std::vector<Pass> passes;
  const std::int32_t preliminary = OptionWritten(kOptPiters) ? OptionInteger(kOptPiters) : 0;
  // PITERS above 0 puts a preliminary pass in front of the main one. state.x is not reloaded from
  // x between the passes, so the main method continues from where the preliminary one stopped.
  if (preliminary > 0) passes.push_back({OptionChoice(kOptPmethod), preliminary});
  passes.push_back({mainMethod, OptionInteger(kOptIters)});
  bool covariance = false;
  for (std::size_t p = 0; p < passes.size(); ++p) {
    const Pass& pass = passes[p];
    state.method = EngineMethod(pass.method, constraints > 0);
    state.iterations = pass.iterations;
    ResetOptimizerState(&state);
    // Reset for each pass, so that only the last one decides whether there is a covariance matrix.
    // BFGS as PMETHOD followed by simplex as METHOD leaves it false, and the estimates are
    // reported without standard errors.
    covariance = false;
    // With METHOD=EVAL or no parameters there is nothing to search; the value is still computed
    // once after the loop.
    if (pass.method == kEvaluate || k == 0) continue;
    AllocOptimizerState(&state, k, 0);
    if (IsDerivativeFreeMethod(state.method) || state.method == kMethodConjugateGradient) {
      // These methods do not handle constraints themselves, so the objective returns a missing
      // value at points that violate them. The flag is cleared right after the search so that
      // later passes and the final evaluation are not rejected for this reason.
      w.checkConstraints = constraints > 0;
      RunOtherMethod(state.method, &state, others, &w);
      w.checkConstraints = false;
      if (constraints > 0 || p + 1 == passes.size()) EndDerivativeFreeSearch(&state, &w, &bound.binding);
      continue;
    }
    // Each variable metric pass starts from a fresh matrix, either the one from HESS or the
    // identity, and not from what an earlier pass built up.
    std::fill(state.invHessian, state.invHessian + PackedSize(k), 0.0);
    if (hessian) {
      for (std::int32_t i = 0; i < k; ++i)
        for (std::int32_t j = 0; j <= i; ++j) state.invHessian[PackedIndex(i, j)] = hessian[PackedIndex(i, j)];
    } else {
      for (std::int32_t i = 0; i < k; ++i) state.invHessian[PackedIndex(i, i)] = 1.0;
    }
    if (state.method == kMethodBFGSInequalities) RunConstrainedPass(&state, w);
    else RunVariableMetricIntoRegWork(&reg, &state, &w);
    covariance = true;
  }
  if (covariance)
    SettleVariableMetricCovariance(&state, state.objective, &w, CovarianceAdvice::kCheckOptimum, &bound.binding);
  // Copied only now, so that x has the point left after the covariance was settled. Everything
  // below uses x for the estimates.
  std::copy(state.x, state.x + k, x.begin());

  // The estimates, their labels and covariance.
  for (std::int32_t i = 0; i < k; ++i) {
    char* label = LabelAt(reg, i);
    std::strncpy(label, bound.targets.labels[static_cast<std::size_t>(i)].c_str(), kLabelBytes - 1);
    // strncpy writes no terminator when a label fills the whole space, so the last byte is set by
    // hand.
    label[kLabelBytes - 1] = '\0';
    reg.coefficients[i] = x[static_cast<std::size_t>(i)];
  }
  // The zeros stand when no variable metric pass ran last. hasCovariance then tells the report
  // that they are not estimates.
  std::fill(reg.covariance, reg.covariance + PackedSize(k), 0.0);
  if (covariance) {
    // With constraints the inverse Hessian cannot be used as it stands, so the covariance comes
    // from the adjustment for the binding conditions.
    if (constraints > 0) AdjustCovarianceForConstraints(reg.covariance, &bound.binding, &state);
    else std::copy(state.invHessian, state.invHessian + PackedSize(k), reg.covariance);
  }
  reg.hasCovariance = covariance ? 1 : 0;
  // Warning 3321 says which reason applies to each standard error of 0.
  const std::string zeroReason =
      covariance ? ZeroErrorReasons(&bound, x.data(), reg.covariance, [&state](std::int32_t i) {
    return std::find(state.flatParameters.begin(), state.flatParameters.end(), i) != state.flatParameters.end();
  }, "likelihood") : std::string();
  // reg keeps only the character pointer, so zeroReason has to outlive the report and the
  // publishing below.
  if (!zeroReason.empty()) reg.zeroRowReason = zeroReason.c_str();

  const double value = state.objective(x.data(), &w);
  // The objectives are minimised and return the negative log likelihood or posterior, so the sign
  // is turned back here. A point that cannot be evaluated stays missing instead of being negated.
  const double result = IsNA(value) ? NAValue : -value;
  ScatterParameters(bound.set, bound.targets, x.data());
  const double T = w.observations;
  // The likelihood when the model matrix equals sigma itself, where the trace term is n. With n =
  // 2, T = 100, no correction and a log determinant of 0, it is -183.79 - 100 = -283.79.
  const double unrestricted = -n * T * kHalfLogTwoPi - (T - w.dfc) / 2.0 * (n + logDetSigma);
  // Variances that are not fixed at 1 count as n further free parameters. For n = 3 and k = 2,
  // sigma has 6 distinct elements, so the test has 6 - 5 = 1 degree of freedom, or 6 - 2 = 4 under
  // the identity treatment. A model with no restrictions left gives 0 and no test, and the
  // statistic and significance stay 0.
  const std::int32_t freeCount = k + (w.treatment != kCvIdentity ? n : 0);
  const std::int32_t degrees = std::max<std::int32_t>(0, n * (n + 1) / 2 - freeCount);
  double statistic = 0.0, significance = 0.0;
  if (degrees > 0) {
    // Twice the gap between the unrestricted and the fitted value. If the fitted value is missing,
    // the statistic and its significance are missing too.
    statistic = IsNA(result) ? NAValue : 2.0 * (unrestricted - result);
    significance = IsNA(statistic) ? NAValue : ChiSquaredTail(statistic, degrees);
  }

  // sigma carries no entry range of its own, so the range is borrowed from the last regression
  // when there is one.
  if (haveLast) {
    reg.range.first = LastRegressionImage().range.first;
    reg.range.last = LastRegressionImage().range.last;
    reg.range.ApplySmplExclusion();
  }
  reg.observations = static_cast<std::int32_t>(T);
  reg.testDistribution = 2;
  reg.varianceKind = 2;
  reg.freeParameters = k;
  reg.rank = k;
  reg.logLikelihood = result;
  reg.functionValue = result;
  reg.parameterTargets = reinterpret_cast<void**>(bound.targets.targets.data());

  // METHOD=EVAL writes no report, but the results below are published and FAC and DVECTOR are
  // filled as usual.
  if (mainMethod != kEvaluate) {
    const bool print = OptionSwitch(kOptPrint);
    std::string title;
    if (OptionWritten(kOptTitle)) {
      title = OptionText(kOptTitle);
    } else {
      title = "Covariance Model-";
      title += w.treatment == kCvIdentity ? "Likelihood"
               : w.treatment == kCvMarginal ? "Marginal Posterior"
                                             : "Concentrated Likelihood";
    }
    auto* report = new REGOUT(print ? 1 : 0);
    report->WriteHeader(reg, print ? 1 : 0, title.c_str(), OptimizerMethodName(state.method - 1));
    char convergence[1024];
    if (FormatConvergenceReport(&state, convergence, sizeof convergence) > 0) report->AddTextLines(convergence);
    report->AddIntegerLine(static_cast<std::int32_t>(T), "Observations");
    // The unrestricted likelihood and its test are printed only for the likelihood forms; the
    // marginal posterior shows the prior degrees of freedom instead.
    if (w.treatment == kCvMarginal) {
      report->AddStatLine(result, "Log Posterior", 3);
      report->AddStatLine(w.priorDf, "Prior DF", 0);
    } else {
      report->AddStatLine(result, "Log Likelihood", 3);
      report->AddStatLine(unrestricted, "Log Likelihood Unrestricted", 3);
      if (degrees > 0) {
        char label[48];
        std::snprintf(label, sizeof label, "Chi-Squared(%ld)", static_cast<long>(degrees));
        report->AddStatLine(statistic, label, 0);
        report->AddStatLine(significance, "Significance Level", 1);
      }
    }
    FinishCoefficientReport(report, reg, print);
    if (print) WarnBindingConstraints(&bound, state.x);
  }

  reg.capabilities = kCvmodelCapabilities;
  PublishRegressionResults(reg, 0, kCvmodelPublish);
  PublishOptimizerResults(&state, &bound.binding, true);
  PublishReservedReal("%CDSTAT", statistic);
  PublishReservedReal("%SIGNIF", significance);
  PublishReservedInteger("%NDFTEST", degrees);
  PublishReservedReal("%FUNCVAL", result);
  PublishReservedReal("%LOGL", result);
  PublishReservedInteger("%NVAR", n);
  // Needs w as it is set up here, and evaluates the model at x once more, which also leaves the
  // estimates in the user's variables.
  WriteOutputs(w, x, covarianceForm);
}
