// What GARCH leaves behind: the per-entry outputs its evaluations write,
// the report with its grouped coefficient table, the coefficients saved into
// the EQUATION or MODEL, the outputs computed after the estimation and the
// reserved variables.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/garch/garch_vech.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/garch_options.h"
#include "instructions/timeseries/garch_run.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/user_function_call.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"
#include "language/values/type_table.h"
#include "language/values/equation_value.h"
#include "language/values/hash_value.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "numerics/linalg/sym_eigen.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

// Evaluates a compiled formula for its side effects and discards the result. A null block does
// nothing, so callers need not test whether the option was given. The formula sees
// Evaluator().entry, which the caller or the setEntry hook must have set.
void RunGarchFormula(std::int32_t* words) {
  if (!words) return;
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{words});
}

namespace {

void SetEntry(std::int32_t t, void*) { Evaluator().entry = t; }

// Where the recursion's presample variance came from: packages differ here
// (some take the mean square of the residuals at each trial), and with it
// the likelihood and the estimates.
std::string PresampleText(const GarchRun& run) {
  const GarchModel& g = run.model;
  char text[REGOUT::kDisplayBytes];
  // The value shown is the one in g.presample, which InitialMeanAndPresample has already replaced
  // with the user's matrix in this case. Only a single series has one number to print.
  if (OptionWritten(kGarchPresample)) {
    if (g.n == 1) FormatToBuffer(text, sizeof text, "Presample variance %.6lg, from PRESAMPLE", g.presample[0]);
    else FormatToBuffer(text, sizeof text, "Presample covariance from PRESAMPLE");
    return text;
  }
  const char* source = g.meanCount > 0 ? "the least-squares residuals" : "the series";
  if (g.n == 1)
    FormatToBuffer(text, sizeof text, "Presample variance %.6lg: mean square of %s, fixed in the search",
                   g.presample[0], source);
  else
    FormatToBuffer(text, sizeof text, "Presample covariance: mean products of %s, fixed in the search", source);
  return text;
}

// Called for one entry's variance and residuals. The argument cells are rebuilt on each call,
// while the two matrix objects are created once in ReadGarchDensity and refilled here; h is
// packed, so n = 2 copies 3 values.
double UserDensity(const double* h, const double* u, std::int32_t n, void* context) {
  auto& run = *static_cast<GarchRun*>(context);
  ValueCell cells[3] = {};
  cells[0] = run.densityFunction;
  if (run.densityMatrices) {
    auto* H = static_cast<double*>(run.densityH->Dimension(n, n));
    std::copy(h, h + PackedSize(n), H);
    auto* U = static_cast<double*>(run.densityU->Dimension(n, 1));
    std::copy(u, u + n, U);
    cells[1].typeId = typeid_::kSymmetricReal;
    cells[1].value.object = run.densityH;
    cells[2].typeId = typeid_::kVectorReal;
    cells[2].value.object = run.densityU;
  } else {
    cells[1].typeId = typeid_::kReal;
    cells[1].value.real = h[0];
    cells[2].typeId = typeid_::kReal;
    cells[2].value.real = u[0];
  }
  // The user's function may move the current entry, and the recursion that called this hook relies
  // on it, so it is put back.
  const std::int32_t saved = Evaluator().entry;
  CallUserFunction(cells, 2, 2);
  Evaluator().entry = saved;
  // The result comes back in the cell that held the function. An integer is converted, and a
  // result that is neither integer nor real counts as missing.
  if (cells[0].typeId == typeid_::kInteger) return cells[0].value.integer;
  return cells[0].typeId == typeid_::kReal ? cells[0].value.real : NAValue;
}

// Sets the entry itself, so START runs at the first entry of the range wherever the previous
// evaluation stopped.
void Start(void* context) {
  auto& run = *static_cast<GarchRun*>(context);
  Evaluator().entry = run.range.first;
  RunGarchFormula(run.start);
}

// Stores one entry's packed variance matrix in whichever outputs were prepared. It runs at each
// evaluation, so the outputs end up holding the last one. In hCopy, entry t starts at (t - first)
// * m: with m = 3, the third entry starts at 6.
void AfterVariance(std::int32_t t, const double* h, void* context) {
  auto& run = *static_cast<GarchRun*>(context);
  const std::int32_t m = run.model.m;
  if (!run.hCopy.empty()) std::copy(h, h + m, run.hCopy.begin() + static_cast<std::ptrdiff_t>(t - run.range.first) * m);
  if (run.hSeries) run.hSeries[t] = h[0];
  for (std::size_t k = 0; k < run.mvh.size(); ++k) run.mvh[k][t] = h[k];
  if (run.hMatrices) {
    if (auto* element = static_cast<MATRIX*>(run.hMatrices->EntryAddress(t))) {
      auto* d = static_cast<double*>(element->Dimension(run.model.n, run.model.n));
      std::copy(h, h + m, d);
    }
  }
  // The formula comes last so that the series and matrices written above already hold this entry's
  // values when it reads them.
  RunGarchFormula(run.hAdjust);
}

// The counterpart of AfterVariance for residuals: u has n values, one per equation, and UADJUST
// runs after the outputs are stored.
void AfterResiduals(std::int32_t t, const double* u, void* context) {
  auto& run = *static_cast<GarchRun*>(context);
  const std::int32_t n = run.model.n;
  if (run.rSeries) run.rSeries[t] = u[0];
  for (std::size_t i = 0; i < run.rse.size(); ++i) run.rse[i][t] = u[i];
  if (run.rVectors) {
    if (auto* element = static_cast<MATRIX*>(run.rVectors->EntryAddress(t))) {
      auto* d = static_cast<double*>(element->Dimension(n, 1));
      std::copy(u, u + n, d);
    }
  }
  RunGarchFormula(run.uAdjust);
}

// Readies an output series and returns its raw data pointer, indexed by entry. The hooks write
// through that pointer during the whole estimation, so the series is pinned and recorded in
// run.pinned for ReleaseGarchOutputs. A null series gives a null pointer, which the hooks take as
// no output wanted.
double* Prepared(GarchRun& run, SERIES* s) {
  if (!s) return nullptr;
  s->PrepareForWrite({run.range.first, run.range.last});
  s->Pin();
  run.pinned.push_back(s);
  return s->RealData();
}

MATRIX* OptionMatrix(int slot) { return OptionWritten(slot) ? static_cast<MATRIX*>(OptionField(slot)) : nullptr; }

// A VECTOR of SERIES dimensioned to count, its series prepared over the range.
std::vector<double*> SeriesVector(GarchRun& run, int slot, std::int32_t count) {
  std::vector<double*> out;
  MATRIX* v = OptionMatrix(slot);
  if (!v) return out;
  v->Dimension(count, 1);
  for (std::int32_t i = 1; i <= count; ++i) out.push_back(Prepared(run, static_cast<SERIES*>(v->VectorElement(i))));
  return out;
}

// The grouped coefficient table: a blank row before the variance block and,
// with several equations of regressors, a heading per equation.
class GARCHREGTABLE : public REGTABLEOUTPUT {
 public:
  explicit GARCHREGTABLE(const GarchModel* model) : model_(model) {}
  int RowHeading(std::int32_t row, char* buffer) override { return GarchGroupHeader(*model_, row, buffer); }

 private:
  const GarchModel* model_;
};

void GarchOutputPublish(const char* name, double value) { SetReservedScalar(name, &value); }

// Standardised residuals of entry t (u and packed H given).
void Standardise(const GarchModel& g, int factor, const double* h, const double* u, double* out) {
  const std::int32_t n = g.n;
  std::vector<double> H(h, h + g.m);
  if (n == 1) {
    out[0] = h[0] > 0.0 ? u[0] / std::sqrt(h[0]) : NAValue;
    return;
  }
  // Factor 2 is the EIG choice: component k is the k-th eigenvector times u, divided by the square
  // root of its eigenvalue. A failed decomposition makes the whole entry NA, while an eigenvalue
  // that is not positive affects just its own component.
  if (factor == 2) {
    std::vector<double> z(static_cast<std::size_t>(n) * n), d(static_cast<std::size_t>(n)), e(static_cast<std::size_t>(n));
    SymTridiagonalize(H.data(), n, z.data(), d.data(), e.data());
    const bool failed = SymTridiagonalQL(n, z.data(), d.data(), e.data()) != 0;
    for (std::int32_t k = 0; k < n; ++k) {
      double s = 0.0;
      for (std::int32_t i = 0; i < n; ++i) s += z[static_cast<std::size_t>(k) * n + i] * u[i];
      out[k] = failed || !(d[k] > 0.0) ? NAValue : s / std::sqrt(d[k]);
    }
    return;
  }
  // The CHO choice multiplies u by the inverted lower factor. A returned count below n means H
  // could not be factored in full, and the whole entry is set to NA.
  if (SymPackedFactor(H.data(), n, kPackedFactorInvert, nullptr, nullptr) < n) {
    std::fill(out, out + n, NAValue);
    return;
  }
  LowerPackedTimesVector(H.data(), u, out, n);
}

// Relies on run.hCopy, which PrepareGarchOutputs allocates when STDRESIDS is written and
// AfterVariance fills. The variances used therefore include any HADJUST changes made before the
// copy was taken only if those reached h itself.
void WriteStandardised(GarchRun& run) {
  GarchModel& g = run.model;
  const std::vector<double*> targets = SeriesVector(run, kGarchStdresids, g.n);
  if (targets.empty()) return;
  const int factor = OptionChoice(kGarchFactorby);
  std::vector<double> u(static_cast<std::size_t>(g.n)), out(static_cast<std::size_t>(g.n));
  for (std::int32_t t = g.t0; t <= g.t1; ++t) {
    for (std::int32_t i = 0; i < g.n; ++i) u[i] = g.equations[i].residuals[t];
    Standardise(g, factor, run.hCopy.data() + static_cast<std::ptrdiff_t>(t - g.t0) * g.m, u.data(), out.data());
    for (std::int32_t i = 0; i < g.n; ++i) targets[i][t] = out[i];
  }
}

void WriteVech(GarchRun& run) {
  if (!OptionWritten(kGarchVech)) return;
  GarchVech v;
  // Not every form of the model has a VECH representation; when the conversion declines, a warning
  // is issued and the user's hash is left untouched.
  if (!GarchVechForm(run.model, run.estimation.x.data(), v)) {
    ReportWarning(209, "VECHMAT", "your choice for MV");
    return;
  }
  auto* hash = static_cast<HASH*>(OptionField(kGarchVech));
  if (!hash) return;
  const std::int32_t m = run.model.m;
  auto put = [&](const char* key, const std::vector<double>& values, std::int32_t cols) {
    auto* matrix = static_cast<MATRIX*>(hash->FindOrAddKey(key));
    auto* d = static_cast<double*>(matrix->Dimension(m, cols));
    // Rows first in the record, by columns in the matrix.
    for (std::int32_t i = 0; i < m; ++i)
      for (std::int32_t j = 0; j < cols; ++j) d[j * m + i] = values[static_cast<std::size_t>(i) * cols + j];
  };
  put("C", v.c, 1);
  put("A", v.a, m);
  put("B", v.b, m);
  if (v.hasD) put("D", v.d, m);
}

void WriteScores(GarchRun& run) {
  MATRIX* target = OptionMatrix(kGarchDerives);
  if (!target) return;
  GarchEstimation& e = run.estimation;
  // Scores are kept per parameter, and the first free one shows whether they were stored during
  // estimation. If they were not, they are computed now.
  const bool have = !e.freeIndex.empty() && !e.scores[static_cast<std::size_t>(e.freeIndex.front())].empty();
  if (!have && !e.freeIndex.empty()) ComputeGarchScores(e);
  const std::vector<double*> series = SeriesVector(run, kGarchDerives, run.model.parameterCount);
  for (std::size_t j = 0; j < series.size(); ++j) {
    const std::vector<double>& s = e.scores[j];
    // The stored scores count from 0 at t0, while the series are indexed by entry. A parameter
    // without scores, such as one held fixed, gets zeros.
    for (std::int32_t t = run.model.t0; t <= run.model.t1; ++t)
      series[j][t] = s.empty() ? 0.0 : s[static_cast<std::size_t>(t - run.model.t0)];
  }
}

void WriteOverRange(SERIES* s, const double* byEntry, std::int32_t first, std::int32_t last) {
  if (!s) return;
  s->PrepareForWrite({first, last});
  double* d = s->RealData();
  for (std::int32_t t = first; t <= last; ++t) d[t] = byEntry[t];
}

// Copies the estimated mean coefficients and the residuals back into the objects the model came
// from. The smaller of the two counts bounds each copy, since an equation and its estimated form
// may differ in length. When one EQUATION served several dependents, it receives the first
// dependent's block.
void SaveMeanModel(GarchRun& run) {
  GarchModel& g = run.model;
  const double* x = run.estimation.x.data();
  if (run.equation && !g.equations.empty()) {
    double* b = run.equation->Coefficients();
    for (std::int32_t j = 0; j < std::min(run.equation->termCount, g.equations[0].regressors); ++j) b[j] = x[j];
    WriteOverRange(run.equation->series, g.equations[0].residuals, g.t0, g.t1);
  }
  if (run.modelValue) {
    for (std::int32_t i = 0; i < run.modelValue->EquationCount() && i < g.n; ++i) {
      EQUATION* e = run.modelValue->GetEquation(i);
      if (!e) continue;
      const GarchEquation& q = g.equations[static_cast<std::size_t>(i)];
      double* b = e->Coefficients();
      // q.offset selects the equation's own block: with offsets 0 and 3, coefficient 1 of the
      // second equation is x[4].
      for (std::int32_t j = 0; j < std::min(e->termCount, q.regressors); ++j) b[j] = x[q.offset + j];
      // An error-correction equation keeps its estimates first; the slots
      // past them hold 0.
      if (run.errorCorrection)
        for (std::int32_t j = q.regressors; j < e->termCount; ++j) b[j] = 0.0;
      WriteOverRange(e->series, q.residuals, g.t0, g.t1);
    }
  }
}

}  // namespace

// Returns 1 with the heading text when something precedes row key, else 0. Row meanCount is the
// first after the mean block, so an empty heading there makes the blank line; it is left out when
// the mean has a single coefficient or none. Equation headings appear only with several series.
int GarchGroupHeader(const GarchModel& g, std::int32_t key, char* out) {
  const std::int32_t K = g.meanCount;
  if (K > 1 && key == K) {
    out[0] = '\0';
    return 1;
  }
  if (g.n == 1) return 0;
  for (auto e = g.equations.rbegin(); e != g.equations.rend(); ++e) {
    if (e->key != key) continue;
    std::snprintf(out, 256, "Mean Model(%s)", e->name.c_str());
    return 1;
  }
  return 0;
}

// Resolves the DENSITY function and checks its argument types before any evaluation can call it.
// ExecuteGARCH must have set run.model.n, because the scalar form is accepted only for one series.
void ReadGarchDensity(GarchRun& run) {
  const OptionValue& option = Interpreter().optionValues[kGarchDensity];
  if (!option.given || option.type >= 0) return;
  if (EvaluateFieldText(option.type, reinterpret_cast<const void*>(option.value)) <= 0) return;
  run.densityFunction = EvaluationResult();
  run.densityFunction.ForgetOwner();
  const TypeTable& table = CurrentTypeTable();
  const int type = DereferenceType(run.densityFunction.typeId);
  bool matrices = false, scalars = false;
  if (table.IsValid(type) && table.Key(type).kind == typekind::kFunction) {
    const int list = table.Key(type).sub2;
    const int a = ArgumentType(list, 0), b = ArgumentType(list, 1);
    const bool two = list > 0 && table.Key(DereferenceType(list)).kind == typekind::kArgumentPair;
    // Two signatures are accepted: a SYMMETRIC and a VECTOR for any number of series, or two REALs
    // for one series. Anything else raises 1224 with the type's name.
    matrices = two && table.Key(a).kind == typekind::kSymmetric && table.Key(b).kind == typekind::kVector;
    scalars = two && a == typeid_::kReal && b == typeid_::kReal && run.model.n == 1;
  }
  if (!matrices && !scalars) RaiseError(1224, table.TypeName(type));
  run.density = true;
  run.densityMatrices = matrices;
  if (matrices) {
    // One pair of matrices serves all calls, so UserDensity does not allocate an object per entry.
    run.densityH = NewMatrixOfType(16);
    run.densityU = NewMatrixOfType(14);
  }
}

// Must follow PrepareGarchOutputs, formula compilation and ReadGarchDensity, whose results it
// tests. The hooks receive the run through context, so the GarchRun has to outlive the estimation.
void InstallGarchHooks(GarchRun& run) {
  GarchHooks& h = run.model.hooks;
  h.context = &run;
  // Each hook costs a call per entry and evaluation: only those with
  // something to do are installed.
  const bool formulas = run.start || run.hAdjust || run.uAdjust;
  // The current entry matters only to the user's formulas, so without START, HADJUST or UADJUST it
  // is not maintained.
  h.setEntry = formulas ? SetEntry : nullptr;
  h.start = run.start ? Start : nullptr;
  const bool variances = run.hAdjust || run.hSeries || !run.mvh.empty() || run.hMatrices || !run.hCopy.empty();
  h.afterVariance = variances ? AfterVariance : nullptr;
  const bool residuals = run.uAdjust || run.rSeries || !run.rse.empty() || run.rVectors;
  h.afterResiduals = residuals ? AfterResiduals : nullptr;
  h.density = run.density ? UserDensity : nullptr;
}

// Sizes the output objects and collects their data pointers before the first evaluation. HSERIES
// and RESIDS are honoured only for a single series; systems use the matrix and vector forms.
void PrepareGarchOutputs(GarchRun& run) {
  const GarchModel& g = run.model;
  if (OptionWritten(kGarchStdresids)) run.hCopy.assign(static_cast<std::size_t>(g.Entries()) * g.m, NAValue);
  if (g.n == 1) {
    run.hSeries = Prepared(run, OptionSeries(kGarchHseries));
    run.rSeries = Prepared(run, OptionSeries(kGarchResids));
  }
  if (MATRIX* v = OptionMatrix(kGarchMvhseries)) {
    v->Dimension(g.n, g.n);
    for (std::int32_t i = 1; i <= g.n; ++i)
      for (std::int32_t j = 1; j <= i; ++j) run.mvh.push_back(Prepared(run, static_cast<SERIES*>(v->PackedElement(i, j))));
  }
  run.rse = SeriesVector(run, kGarchRseries, g.n);
  // These series hold a matrix at each entry, so the SERIES itself is kept and the hooks look up
  // each element by EntryAddress instead of using a plain data pointer.
  for (int slot : {kGarchHmatrices, kGarchRvectors}) {
    SERIES* s = OptionSeries(slot);
    if (!s) continue;
    s->PrepareForWrite({run.range.first, run.range.last});
    s->Pin();
    run.pinned.push_back(s);
    (slot == kGarchHmatrices ? run.hMatrices : run.rVectors) = s;
  }
}

// Clearing the list makes a second call harmless, as each series is unpinned once for each time it
// was pinned.
void ReleaseGarchOutputs(GarchRun& run) {
  for (SERIES* s : run.pinned) s->Unpin();
  run.pinned.clear();
}

namespace {

// The kind of the standard errors, named in the report: BHHH's are the
// outer product's, which can stand well below the Hessian's.
const char* StandardErrorKind(const GarchEstimation& e) {
  if (!e.hasCovariance) return nullptr;
  if (e.engineMethod == kMethodBHHH) return "With Outer Product of Gradients (BHHH) Standard Errors";
  if (e.state.hessianAtEstimates) return "With Standard Errors from the Hessian at the Estimates";
  return "With Standard Errors from the BFGS Approximation to the Hessian";
}

// The variance recursions of the standard form (one series, and each
// series' own variance in the correlation forms with simple variances)
// keep h positive by their coefficients only when C, A and B are none of
// them negative: those that are, named with their values.
std::string NegativeVarianceCoefficients(const GarchModel& g, const std::vector<double>& x) {
  const bool own = g.n > 1 && g.DiagonalFamily() && g.variances == garchvariance::kSimple;
  if (g.exponential || !(g.n == 1 || own)) return {};
  std::vector<std::int32_t> indexes;
  for (std::int32_t i = 0; i < g.n; ++i) {
    // With integrated equal to 1 the recursion's constant is left out of the check. Lag l of
    // series i sits at the block's offset plus l * stride + i.
    if (g.integrated != 1) indexes.push_back(g.offC + i);
    for (std::int32_t l = 0; l < g.Q; ++l) indexes.push_back(g.offA + l * g.A.stride + i);
    for (std::int32_t l = 0; l < g.P; ++l) indexes.push_back(g.offB + l * g.B.stride + i);
  }
  std::string list;
  for (const std::int32_t k : indexes) {
    const double value = x[static_cast<std::size_t>(k)];
    if (!(value < 0.0)) continue;
    char text[96];
    FormatToBuffer(text, sizeof text, "%s = %lg", g.labels[static_cast<std::size_t>(k)].c_str(), value);
    list += (list.empty() ? "" : ", ") + std::string(text);
  }
  return list;
}

}  // namespace

// Turns the finished estimation into a report, saved coefficients, reserved variables and computed
// outputs. With METHOD=EVALUATE it prints no report and gives no sign warning, but still saves and
// publishes.
void FinishGarch(GarchRun& run) {
  GarchModel& g = run.model;
  GarchEstimation& e = run.estimation;
  const std::int32_t k = g.parameterCount;
  const bool evaluateOnly = OptionChoice(kGarchMethod) == kGarchMethodEvaluate;

  RegWork w;
  InitRegWork(w);
  w.regressorCount = k;
  AllocRegWork(w, 0);
  // Copies at most kLabelBytes - 1 characters and sets the terminator by hand, because strncpy
  // adds none when the label fills the slot.
  for (std::int32_t i = 0; i < k; ++i) {
    char* label = LabelAt(w, i);
    std::strncpy(label, g.labels[static_cast<std::size_t>(i)].c_str(), kLabelBytes - 1);
    label[kLabelBytes - 1] = '\0';
    w.coefficients[i] = e.x[static_cast<std::size_t>(i)];
  }
  // A search that did not converge has no estimates: the table shows where
  // it stopped, without standard errors and tests that would read as a
  // result.
  const bool covariance = e.hasCovariance && e.state.status == 1;
  for (std::ptrdiff_t j = 0; j < PackedSize(k); ++j) w.covariance[j] = covariance ? e.covariance[j] : 0.0;
  w.hasCovariance = covariance ? 1 : 0;
  w.capabilities = 3;
  w.range = run.range;
  w.testDistribution = 2;
  w.varianceKind = 2;
  // Parameters held fixed are in the table but not in this count, so the free count and the rank
  // can be below k.
  w.freeParameters = static_cast<std::int32_t>(e.freeIndex.size());
  w.rank = w.freeParameters;
  w.observations = g.Entries();
  w.logLikelihood = e.logLikelihood;
  w.functionValue = e.logLikelihood;
  w.dependent = run.dependents.front();
  if (e.robust && covariance) {
    w.robustRequested = 1;
    w.lagWindow = *e.robust;
  }

  const bool print = OptionSwitch(kGarchPrint) && !evaluateOnly;
  auto* out = new REGOUT(print ? 1 : 0);
  std::string title = g.title;
  if (OptionWritten(kGarchTitle)) {
    const std::string given = OptionText(kGarchTitle);
    if (!given.empty()) title = given.substr(0, 255);
  }
  const std::int32_t method = e.engineMethod;
  // The engine's methods count from 1 and the name table from 0, so method 2 looks up name 1. A
  // number outside 1 to 13 gets an empty name.
  out->WriteHeader(w, print ? 1 : 0, title.c_str(), method >= 1 && method <= 13 ? OptimizerMethodName(method - 1) : "");
  char convergence[1024];
  if (FormatConvergenceReport(&e.state, convergence, sizeof convergence) > 0) out->AddTextLines(convergence);
  out->WriteStdErrorType(w, covariance ? StandardErrorKind(e) : nullptr);
  if (g.n == 1) out->WriteDependentLine(w, 0);
  out->WriteObservationLines(w, run.range, degreesrow::kDegreesRow);
  out->AddStatLine(e.logLikelihood, "Log Likelihood", 3);
  out->AddTitleRow(PresampleText(run).c_str());
  GARCHREGTABLE table(&g);
  FinishCoefficientReport(out, w, table, print);
  if (!evaluateOnly) {
    const std::string negative = NegativeVarianceCoefficients(g, e.x);
    // In scope while the warning is issued, so the message carries no source location.
    const WarningsWithoutLocation resultsOnly;
    if (!negative.empty()) ReportWarning(3345, negative.c_str());
  }

  SaveMeanModel(run);
  PublishRegressionResults(w, OptionSwitch(kGarchVcv) ? 1 : 0,
                           publishbits::kCoefficients | publishbits::kCounts | publishbits::kStdErrors |
                               publishbits::kSaveLast);
  PublishOptimizerResults(&e.state, e.constrained ? &e.binding : nullptr, true);
  GarchOutputPublish("%FUNCVAL", e.logLikelihood);
  GarchOutputPublish("%LOGL", e.logLikelihood);
  // The shape is published when it was given or estimated; with neither there is no meaningful
  // value to report.
  if (OptionWritten(kGarchShape) || g.shapeEstimated) GarchOutputPublish("%SHAPE", g.shape);
  const std::int32_t meanCount = g.meanCount;
  SetReservedScalar("%NREGMEAN", &meanCount);

  WriteVech(run);
  WriteStandardised(run);
  if (g.n == 1) SetResidualSeries(w, nullptr, g.equations.front().residuals, run.range);
  if (SERIES* lik = OptionSeries(kGarchLikelihood)) {
    lik->PrepareForWrite({g.t0, g.t1});
    double* d = lik->RealData();
    // The likelihood contributions count from 0 at t0, whereas the series is indexed by entry
    // number.
    for (std::int32_t t = g.t0; t <= g.t1; ++t) d[t] = e.contributions[static_cast<std::size_t>(t - g.t0)];
  }
  WriteScores(run);
}
