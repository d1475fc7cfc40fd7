// GARCH: maximum likelihood of a linear mean model for one or several
// series with a conditional-variance (or covariance) recursion.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/garch/garch_analytic.h"
#include "estimation/garch/garch_estimate.h"
#include "estimation/garch/garch_model.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/fields/series_lists.h"
#include "instructions/timeseries/garch_options.h"
#include "instructions/timeseries/lag_bounds.h"
#include "instructions/timeseries/garch_run.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/entry_formula.h"
#include "language/expressions/evaluator.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/type_key.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "numerics/matrix/sym_packed.h"
#include "core/messages/range_errors.h"

namespace {

// Unpins the series that PrepareGarchOutputs pinned. ExecuteGARCH declares it after the run it
// points to, so its destructor goes first and still finds run.pinned intact, whether the function
// returns or an exception leaves it.
struct OutputRelease {
  GarchRun* run;
  ~OutputRelease() { ReleaseGarchOutputs(*run); }
};

std::vector<RegressorTerm> EquationTerms(const EQUATION* e) {
  e->CheckDefined(false);
  return std::vector<RegressorTerm>(e->terms, e->terms + std::max(e->termCount, std::int32_t{0}));
}

// Compares series by address. DifferenceErrorCorrection uses the answer to choose between
// differencing a regressor and keeping it in levels.
bool SystemVariable(const GarchRun& run, const SERIES* s) {
  return std::find(run.dependents.begin(), run.dependents.end(), s) != run.dependents.end();
}

// An error-correction system reads each dependent one entry back, the
// system's variables down to its longest lag and the cointegrating
// equations' terms one entry further: the range comes from those.
void ReachOfErrorCorrection(GarchRun& run) {
  // With L = 2, an equation for y reads y{1} for its own first difference and each system variable
  // at {2}, because the lagged difference at lag 1 is x(t-1) - x(t-2). A cointegrating term at lag
  // 0 is read at {1}.
  const std::int32_t L = run.modelValue->MaxLagOfDependents();
  EQUATION** vectors = ErrorCorrectionEquations(*run.modelValue);
  for (std::size_t i = 0; i < run.terms.size(); ++i) {
    std::vector<RegressorTerm> reach{{run.dependents[i], 1}};
    for (const RegressorTerm& t : run.terms[i])
      if (!SystemVariable(run, t.variable)) reach.push_back(t);
    for (SERIES* v : run.dependents) reach.push_back({v, L});
    for (std::int32_t j = 0; j < run.modelValue->errorCorrectionCount; ++j)
      for (std::int32_t k = 0; k < vectors[j]->termCount; ++k)
        reach.push_back({vectors[j]->terms[k].variable, vectors[j]->terms[k].lag + 1});
    // From here run.terms holds only what the range must cover, not the regressors to estimate.
    // DifferenceErrorCorrection therefore goes back to the MODEL's own equations for those, and
    // BuildEquations and ConnectColumns take their error-correction branches before they look at
    // run.terms.
    run.terms[i] = reach;
  }
}

// The differenced form over the range: each dependent's first difference;
// a lagged system variable below the longest lag as that lagged difference
// ("D_%s{%ld}"), other regressors as they are, then one "EC%ld{1}" per
// cointegrating vector, its combination of the levels one entry back.
void DifferenceErrorCorrection(GarchRun& run) {
  const EntryRange& r = run.range;
  const std::int32_t L = run.modelValue->MaxLagOfDependents();
  EQUATION** vectors = ErrorCorrectionEquations(*run.modelValue);
  const std::int32_t count = run.modelValue->errorCorrectionCount;
  const std::size_t length = static_cast<std::size_t>(r.last - r.first + 1);
  // Evaluates value(t) over the range into a new array owned by run.differencedData and returns a
  // pointer shifted by r.first, so callers index it by entry number as they do series data. Moving
  // the vector keeps its heap buffer, so pointers handed out earlier stay valid as more columns
  // are added. The lambda is called at once, which makes capturing loop variables by reference
  // harmless.
  auto column = [&](auto value) {
    std::vector<double> data(length);
    for (std::int32_t t = r.first; t <= r.last; ++t) data[static_cast<std::size_t>(t - r.first)] = value(t);
    run.differencedData.push_back(std::move(data));
    return run.differencedData.back().data() - r.first;
  };
  // A missing value at either entry makes the difference missing, so NAValue never enters the
  // subtraction as if it were a number.
  auto difference = [](SERIES* s, std::int32_t t) {
    const double a = TermValueAt(s, t), b = TermValueAt(s, t - 1);
    return IsNA(a) || IsNA(b) ? NAValue : a - b;
  };
  for (std::size_t i = 0; i < run.dependents.size(); ++i) {
    SERIES* y = run.dependents[i];
    run.differencedDependents.push_back(column([&](std::int32_t t) { return difference(y, t); }));
    std::vector<const double*> columns;
    std::vector<std::string> labels;
    const EQUATION* e = run.modelValue->GetEquation(static_cast<std::int32_t>(i));
    for (std::int32_t k = 0; k < e->termCount; ++k) {
      const RegressorTerm term = e->terms[k];
      char text[kLabelBytes * 2];
      if (SystemVariable(run, term.variable)) {
        // The longest lag has no difference of its own: with L = 2, y{1} becomes D_y{1} and y{2}
        // is dropped, its information being carried by the EC column. The column count can thus
        // differ from e->termCount, which SaveMeanModel allows for.
        if (term.lag >= L) continue;
        columns.push_back(column([&](std::int32_t t) { return difference(term.variable, t - term.lag); }));
        std::snprintf(text, sizeof text, "D_%s{%ld}", term.variable->Name(), static_cast<long>(term.lag));
      } else {
        columns.push_back(column([&](std::int32_t t) { return TermValueAt(term.variable, t - term.lag); }));
        FormatRegressorLabel(text, term.variable, term.lag);
      }
      // The buffer is twice the label size so that a long series name fits while formatting; the
      // cut to kLabelBytes - 1 leaves room for the terminator FinishGarch adds.
      labels.emplace_back(std::string(text).substr(0, kLabelBytes - 1));
    }
    for (std::int32_t j = 0; j < count; ++j) {
      const EQUATION* c = vectors[j];
      columns.push_back(column([&](std::int32_t t) {
        double sum = 0.0;
        // The loop stops at the first missing level and the entry becomes NA. The weights are the
        // coefficients the cointegrating equation holds now; they are fixed numbers here, and only
        // the loading on the resulting column is estimated.
        for (std::int32_t k = 0; k < c->termCount && !IsNA(sum); ++k) {
          const double v = TermValueAt(c->terms[k].variable, t - 1 - c->terms[k].lag);
          sum = IsNA(v) ? NAValue : sum + c->Coefficients()[k] * v;
        }
        return sum;
      }));
      char text[kLabelBytes];
      std::snprintf(text, sizeof text, "EC%ld{1}", static_cast<long>(j + 1));
      labels.emplace_back(text);
    }
    run.differencedColumns.push_back(std::move(columns));
    run.differencedLabels.push_back(std::move(labels));
  }
}

// Other packages write the orders first (gretl's garch 1 1 ; y): here
// they are options, and numbers written first are the range's entries.
constexpr const char* kSeriesNeeded =
    "its series after the range: GARCH(P=1,Q=1) / y is a GARCH(1,1) of y over its whole range (/); P and Q are "
    "options, and numbers written before the series are the range's first and last entries";

// The dependent series and each equation's regressors.
void ReadMeanModel(GarchRun& run) {
  if (OptionWritten(kGarchModel)) {
    auto* model = static_cast<MODEL*>(OptionField(kGarchModel));
    if (!model) RaiseError(210, "GARCH", "a MODEL of equations for MODEL=");
    run.modelValue = model;
    run.errorCorrection = model->errorCorrection && model->errorCorrectionCount > 0;
    for (std::int32_t i = 0; i < model->EquationCount(); ++i) {
      EQUATION* e = model->GetEquation(i);
      if (!e || e->termCount < 0) RaiseError(1311, "GARCH");
      run.dependents.push_back(e->dependent);
      run.terms.push_back(EquationTerms(e));
    }
    if (run.errorCorrection) ReachOfErrorCorrection(run);
    if (run.dependents.empty()) RaiseError(210, "GARCH", "a MODEL with equations for MODEL=");
    for (SERIES* y : run.dependents) RefuseConstantDependent(y, "GARCH");
    return;
  }
  if (OptionWritten(kGarchEquation)) run.equation = static_cast<EQUATION*>(OptionField(kGarchEquation));
  // Series written as parameters win over the equation's dependent variable, so one EQUATION can
  // supply the regressors for a different series or for several.
  if (Interpreter().parameterCount >= 3) run.dependents = ResolveSeriesList(3);
  else if (run.equation) run.dependents.push_back(run.equation->dependent);
  run.dependents.erase(std::remove(run.dependents.begin(), run.dependents.end(), nullptr), run.dependents.end());
  if (run.dependents.empty()) RaiseError(210, "GARCH", kSeriesNeeded);
  for (SERIES* y : run.dependents) RefuseConstantDependent(y, "GARCH");
  std::vector<RegressorTerm> list;
  bool regressors = false;
  if (run.equation) {
    list = EquationTerms(run.equation);
    regressors = true;
  } else if (OptionSwitch(kGarchReg)) {
    std::int32_t count = 0;
    RegressorTerm* t = ReadRegressorCard(count);
    list.assign(t, t + count);
    regressors = true;
  }
  // Each dependent gets its own copy of the one regressor list; no list at all leaves an empty
  // vector. The constant mean applies only in that second case, so a regressor list must contain
  // its own constant.
  for (std::size_t i = 0; i < run.dependents.size(); ++i) run.terms.push_back(regressors ? list : std::vector<RegressorTerm>{});
  run.model.constantMean = !regressors && OptionSwitch(kGarchMean);
}

bool Pseudo(const RegressorTerm& t) { return t.variable && IsPseudoSeries(t.variable); }

// Drops the pseudo-series, whose values come from the model's own residual and variance arrays.
// Those arrays are sized from the range, so such terms cannot help to determine it.
std::vector<RegressorTerm> DataTerms(const std::vector<RegressorTerm>& terms) {
  std::vector<RegressorTerm> out;
  for (const RegressorTerm& t : terms)
    if (!Pseudo(t)) out.push_back(t);
  return out;
}

// The range from the parameters, the dependent series and every term;
// trimmed to its included ends, which must hold no excluded entry.
void SetRange(GarchRun& run) {
  EntryRange range = RangeFromParameters(1);
  range.defaultsPending = 1;
  range.mask = nullptr;
  for (SERIES* s : run.dependents) range.DefaultFromSeries(s, 0);
  std::vector<RegressorTerm> all;
  for (const auto& eq : run.terms) {
    const std::vector<RegressorTerm> d = DataTerms(eq);
    all.insert(all.end(), d.begin(), d.end());
  }
  const std::vector<RegressorTerm> shifts = DataTerms(run.shiftTerms);
  all.insert(all.end(), shifts.begin(), shifts.end());
  DefaultRangeOfTerms(range, all.data(), static_cast<std::int32_t>(all.size()));
  range.ApplySmplExclusion();
  for (SERIES* s : run.dependents) range.MaskMissing(s, 0);
  MaskMissingOfTerms(range, all.data(), static_cast<std::int32_t>(all.size()));
  range.Check();
  // With entries 1 to 6 flagged 0 0 1 1 1 0 the range becomes 3 to 5. A flag of 0 left between the
  // new ends raises 1420, because the recursion needs consecutive entries. Once that is verified
  // the mask is dropped, and later loops run over the range without testing flags.
  if (range.mask) {
    while (range.first <= range.last && !range.Flag(range.first)) ++range.first;
    while (range.last >= range.first && !range.Flag(range.last)) --range.last;
    if (range.first > range.last) RaiseEmptyRange();
    for (std::int32_t t = range.first; t <= range.last; ++t)
      if (!range.Flag(t)) RaiseError(1420, "GARCH");
    range.mask = nullptr;
  }
  run.range = range;
}

// The deepest lag at which a mean equation reads the model's own residuals or variances, 0 when
// none does. ExecuteGARCH passes it to AllocateGarchArrays before ConnectColumns points the lagged
// columns at those arrays.
std::int32_t LargestPseudoLag(const GarchRun& run) {
  std::int32_t lag = 0;
  for (const auto& eq : run.terms)
    for (const RegressorTerm& t : eq)
      if (Pseudo(t)) lag = std::max(lag, t.lag);
  return lag;
}

// The mean equations: data pointers, offsets, keys and labels.
void BuildEquations(GarchRun& run, std::vector<std::string>& meanLabels) {
  GarchModel& g = run.model;
  std::int32_t offset = 0;
  for (std::size_t i = 0; i < run.dependents.size(); ++i) {
    GarchEquation e;
    SERIES* y = run.dependents[i];
    e.name = std::string(y->Name()).substr(0, 16);
    e.offset = offset;
    if (run.errorCorrection) {
      e.y = run.differencedDependents[i];
      e.regressors = static_cast<std::int32_t>(run.differencedColumns[i].size());
      // The key is the table row at which GarchGroupHeader prints the equation's heading, which is
      // the row of its first coefficient.
      e.key = offset;
      meanLabels.insert(meanLabels.end(), run.differencedLabels[i].begin(), run.differencedLabels[i].end());
      offset += e.regressors;
      g.equations.push_back(std::move(e));
      continue;
    }
    y->MakeRangeAvailable({run.range.first, run.range.last}, "Using");
    e.y = y->RealData();
    const auto& terms = run.terms[i];
    if (!terms.empty()) {
      e.regressors = static_cast<std::int32_t>(terms.size());
      e.key = offset;
      // MakeRegressorLabels fills fixed slots of 33 bytes, so label j starts at byte j * 33; the
      // same stride is used for the XREG labels in ExecuteGARCH.
      std::vector<char> labels(terms.size() * 33);
      MakeRegressorLabels(terms.data(), e.regressors, labels.data());
      for (std::int32_t j = 0; j < e.regressors; ++j) meanLabels.emplace_back(labels.data() + j * 33);
    } else if (g.constantMean) {
      e.regressors = 1;
      e.constantOnly = true;
      meanLabels.emplace_back("Mean(" + e.name + ")");
    }
    offset += e.regressors;
    g.equations.push_back(std::move(e));
  }
  g.meanCount = offset;
}

// Column pointers once the per-entry arrays exist (the pseudo-series read
// them).
void ConnectColumns(GarchRun& run) {
  GarchModel& g = run.model;
  const double* ma = g.equations.front().residuals;
  const double* hv = g.variance.data() - static_cast<std::ptrdiff_t>(g.base);
  for (std::size_t i = 0; i < g.equations.size(); ++i) {
    GarchEquation& e = g.equations[i];
    if (run.errorCorrection) {
      e.columns = run.differencedColumns[i];
      continue;
    }
    const auto& terms = run.terms[i];
    if (terms.empty()) continue;
    e.columns.assign(terms.size(), nullptr);
    TermDataPointersSpecial(terms.data(), static_cast<std::int32_t>(terms.size()), e.columns.data(), ma, hv);
  }
  g.shiftColumns.assign(run.shiftTerms.size(), nullptr);
  if (!run.shiftTerms.empty())
    TermDataPointers(run.shiftTerms.data(), static_cast<std::int32_t>(run.shiftTerms.size()), g.shiftColumns.data());
}

// A dependent series that never moves leaves no variance for the
// recursion to describe: its likelihood cannot be evaluated anywhere.
void RequireVariance(const GarchRun& run) {
  const EntryRange& r = run.range;
  for (const GarchEquation& e : run.model.equations) {
    bool moves = false;
    // Comparing with the first entry is enough to find a change anywhere in the range. A range of
    // a single entry has nothing to compare and also ends in 1407. For an error-correction system
    // e.y is the differenced series, so a constant trend in the levels is refused too.
    for (std::int32_t t = r.first + 1; t <= r.last && !moves; ++t) moves = e.y[t] != e.y[r.first];
    if (!moves) RaiseError(1407);
  }
}

// Least squares of each equation on its regressors, three rounds so that
// residual-dependent regressors settle; then the presample covariance.
void InitialMeanAndPresample(GarchRun& run, std::vector<double>& x) {
  GarchModel& g = run.model;
  const EntryRange& r = run.range;
  for (std::int32_t t = r.first; t <= r.last; ++t) {
    g.VarianceAt(t)[0] = 0.0;
    Evaluator().entry = t;
    RunGarchFormula(run.uAdjust);
  }
  const bool anyRegressors = std::any_of(g.equations.begin(), g.equations.end(),
                                         [](const GarchEquation& e) { return e.regressors > 0; });
  // Each round re-estimates the coefficients from the residuals of the round before. Without
  // regressors there is nothing to iterate, but one round is still needed to compute the residuals
  // from which the presample covariance is formed.
  const std::int32_t rounds = anyRegressors ? 3 : 1;
  for (std::int32_t round = 0; round < rounds; ++round) {
    for (GarchEquation& e : g.equations) {
      if (e.regressors == 0) continue;
      const std::int32_t k = e.regressors;
      std::vector<double> xx(static_cast<std::size_t>(PackedSize(k))), xy(static_cast<std::size_t>(k)),
          row(static_cast<std::size_t>(k) + 1);
      if (e.constantOnly) {
        double sum = 0.0;
        for (std::int32_t t = r.first; t <= r.last; ++t) sum += e.y[t];
        x[static_cast<std::size_t>(e.offset)] = sum / (r.last - r.first + 1);
        continue;
      }
      ObsRowSource source = StandardRowSource(e.columns.data(), k);
      SolveLeastSquares(xx.data(), xy.data(), x.data() + e.offset, nullptr, source, e.y, k, row.data(), r);
    }
    for (std::int32_t t = r.first; t <= r.last; ++t) {
      // The entry must be set before the formula runs, because the formula refers to the current
      // entry. UADJUST comes after the residuals of t so that it can change them before the next
      // entry is computed.
      Evaluator().entry = t;
      GarchResiduals(g, x.data(), t);
      RunGarchFormula(run.uAdjust);
    }
  }
  const std::int32_t n = g.n;
  g.presample.assign(static_cast<std::size_t>(g.m), 0.0);
  // Accumulates residual products in packed lower-triangular order; for n = 2 the three elements
  // are (1,1), (2,1) and (2,2). Dividing by the number of entries, with no degrees-of-freedom
  // correction, gives the mean products that the report describes.
  for (std::int32_t t = r.first; t <= r.last; ++t)
    for (std::int32_t i = 0, k = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j, ++k)
        g.presample[static_cast<std::size_t>(k)] += g.equations[i].residuals[t] * g.equations[j].residuals[t];
  const double N = r.last - r.first + 1;
  for (double& v : g.presample) v /= N;
  // The user's matrix replaces the computed one after the fact, so the least-squares coefficients
  // in x are the same either way. GetDataChecked asks for n x n, and m = n(n+1)/2 packed values
  // are copied.
  if (OptionWritten(kGarchPresample)) {
    auto* S = static_cast<MATRIX*>(OptionField(kGarchPresample));
    const auto* d = static_cast<const double*>(RequireMatrix(S).GetDataChecked(n, n));
    std::copy(d, d + g.m, g.presample.begin());
  }
}

// Accepts any shape with at least n elements and uses the first n. Fewer raises 605 with the size
// needed and the size found.
void ReadSigns(GarchModel& g) {
  if (!OptionWritten(kGarchSigns)) return;
  auto* v = static_cast<MATRIX*>(OptionField(kGarchSigns));
  std::int32_t rows = 0, cols = 0;
  const auto* d = static_cast<const double*>(RequireMatrix(v).GetData(&rows, &cols));
  if (rows * std::max(cols, std::int32_t{1}) < g.n) RaiseError(605, g.n, 1, rows, cols);
  g.signs.assign(d, d + g.n);
}

// Overwrites as many leading parameters as the vector supplies. With 5 parameters and a vector of
// 3, the last two keep their computed starting values; surplus elements are ignored.
void ApplyInitialVector(std::vector<double>& x) {
  if (!OptionWritten(kGarchInitial)) return;
  auto* v = static_cast<MATRIX*>(OptionField(kGarchInitial));
  std::int32_t rows = 0, cols = 0;
  const auto* d = static_cast<const double*>(RequireMatrix(v).GetData(&rows, &cols));
  const std::int32_t count = std::min<std::int32_t>(v->ElementCount(), static_cast<std::int32_t>(x.size()));
  for (std::int32_t i = 0; i < count; ++i) x[static_cast<std::size_t>(i)] = d[i];
}

// The robust-covariance descriptor from LAG, LWI, LWF, DAM and the CLU
// formula evaluated over the range.
void SetupRobust(GarchRun& run, LagWindowSpec& spec) {
  const double lag = OptionRealValue(kGarchLags, 0.0), damping = OptionRealValue(kGarchDamp, 0.0);
  const std::int32_t window = OptionWritten(kGarchLwindow) ? OptionChoice(kGarchLwindow) : 0;
  UserWindowWeights user;
  const bool hasUser = OptionWritten(kGarchLwform);
  if (hasUser) {
    user.name = "LWF";
    if (auto* v = static_cast<MATRIX*>(OptionField(kGarchLwform)); v && v->Data()) {
      user.data = static_cast<const double*>(v->Data());
      user.length = v->ElementCount();
    }
  }
  double* clusters = EvaluateOverRange(run.range, CompileOption(kGarchCluster), evalmode::kKeepAll);
  SetupLagWindowSpec(spec, OptionWritten(kGarchLags) ? &lag : nullptr, window, hasUser ? &user : nullptr,
                     OptionWritten(kGarchDamp) ? &damping : nullptr, clusters, run.range);
}

}  // namespace

// The entry range takes parameters 1 and 2, so the series list starts at parameter 3, where
// ReadMeanModel looks for it. The option rows come from the same macro as the GarchOption enum,
// which keeps slot numbers and table rows aligned.
constexpr InstructionDeclaration kGarchDeclaration{
    kCodeGarch,
    "GARCH",
    {typeid_::kEntryRange, typeid_::kListOf, typeid_::kElementArraySeriesReal},
    ZOLT_OPTION_ROWS(GARCH_OPTIONS),
    {{"STA", "DVE"}},
    {},
    {"FME", "FH", "FVA"}};

// Carries one GARCH statement through a GarchRun: mean model, range, orders and form, parameter
// layout, arrays, starting values, estimation and results. The order is binding, since each stage
// sizes or points into what the one before it produced. EvaluatorStateScope covers the function
// because the formulas and start-up loops move the evaluator's current entry.
void ExecuteGARCH() {
  const EvaluatorStateScope restore;
  GarchRun run;
  GarchModel& g = run.model;
  const OutputRelease release{&run};

  ReadMeanModel(run);
  g.n = static_cast<std::int32_t>(run.dependents.size());
  g.m = g.n * (g.n + 1) / 2;
  const std::int32_t nvar = g.n;
  SetReservedScalar("%NVAR", &nvar);
  if (OptionSwitch(kGarchXreg)) {
    std::int32_t count = 0;
    RegressorTerm* t = ReadRegressorCard(count);
    run.shiftTerms.assign(t, t + count);
  }
  SetRange(run);
  if (run.errorCorrection) DifferenceErrorCorrection(run);
  g.t0 = run.range.first;
  g.t1 = run.range.last;

  std::int32_t P = OptionInteger(kGarchP), Q = OptionInteger(kGarchQ);
  // Left out, they take the default rule below; written, a count.
  if (OptionWritten(kGarchP)) RequireLagInBounds("P", P);
  if (OptionWritten(kGarchQ)) RequireLagInBounds("Q", Q);
  // A missing order arrives as -1. P=2 alone gives Q = 0, Q=1 alone gives P = 0, and neither gives
  // a GARCH(1,1).
  if (P >= 0) Q = std::max(Q, std::int32_t{0});
  else if (Q >= 0) P = 0;
  else P = Q = 1;
  // Orders beyond the sample leave no entry for the variance recursion to
  // start from; the arrays they size are refused before they are made.
  const std::int64_t length = std::int64_t{g.t1} - g.t0 + 1;
  // Computed in 64 bits so that the difference of two entry numbers cannot overflow. For entries 5
  // to 7 the length is 3, so an order of 3 passes and 4 raises 1421.
  if (std::max(P, Q) > length)
    RaiseError(1421, "GARCH", static_cast<long>(std::max(P, Q)), static_cast<long>(length));
  g.P = P;
  g.Q = Q;
  g.integrated = OptionWritten(kGarchI) ? OptionChoice(kGarchI) : 0;
  g.asymmetric = OptionSwitch(kGarchAsymmetric);
  g.exponential = OptionSwitch(kGarchExp);
  g.xbe = OptionChoice(kGarchXbekk);
  g.form = OptionChoice(kGarchMv);
  g.variances = OptionChoice(kGarchVariances);
  g.condition = OptionSwitch(kGarchCondition);
  SetGarchForm(g);
  // Tested after SetGarchForm, so the switch counts only when the form in effect is DCC and is
  // otherwise ignored.
  g.engle = g.form == garchform::kDCC && OptionSwitch(kGarchEngle);

  g.distribution = OptionChoice(kGarchDist);
  const bool shapeGiven = OptionWritten(kGarchShape);
  if (shapeGiven) g.fixedShape = OptionReal(kGarchShape);
  ReadGarchDensity(run);
  // Choice 1 is the normal, which has no shape parameter. A SHAPE value fixes the shape, and a
  // user density replaces the built-in ones; either removes it from the estimated parameters.
  // ReadGarchDensity has to run first because it sets run.density.
  g.shapeEstimated = g.distribution != 1 && !shapeGiven && !run.density;

  std::vector<double> parmsetStart;
  if (OptionWritten(kGarchParmset)) {
    // The PARMSET must be bound before LayoutGarchParameters, which needs its count to place the
    // block at g.offPar. Its starting values wait in parmsetStart until x exists.
    g.parmsetCount = BindParmset(static_cast<PARMSET*>(OptionField(kGarchParmset)), &run.parmset, &parmsetStart);
    run.estimation.parmset = &run.parmset;
  }
  std::vector<std::string> meanLabels;
  BuildEquations(run, meanLabels);
  g.shiftRegressors = static_cast<std::int32_t>(run.shiftTerms.size());
  LayoutGarchParameters(g);
  std::vector<std::string> shiftLabels;
  if (!run.shiftTerms.empty()) {
    std::vector<char> labels(run.shiftTerms.size() * 33);
    MakeRegressorLabels(run.shiftTerms.data(), g.shiftRegressors, labels.data());
    for (std::int32_t r = 0; r < g.shiftRegressors; ++r) shiftLabels.emplace_back(labels.data() + r * 33);
  }
  // Mean coefficients occupy the front of the parameter vector, so their labels are copied from
  // index 0; the variance and PARMSET labels follow in their own blocks.
  for (std::size_t i = 0; i < meanLabels.size(); ++i) g.labels[i] = meanLabels[i];
  MakeGarchModelLabels(g, shiftLabels);
  for (std::int32_t i = 0; i < g.parmsetCount; ++i)
    g.labels[static_cast<std::size_t>(g.offPar + i)] = run.parmset.targets.labels[static_cast<std::size_t>(i)];

  ReadSigns(g);
  AllocateGarchArrays(g, LargestPseudoLag(run));
  ConnectColumns(run);
  run.start = CompileOption(kGarchStart);
  run.hAdjust = CompileOption(kGarchHadjust);
  run.uAdjust = CompileOption(kGarchUadjust);
  for (std::int32_t* words : {run.start, run.hAdjust, run.uAdjust})
    if (words) PrepareBlockForEntries(words);
  // Outputs are prepared before the hooks are installed, because InstallGarchHooks decides from
  // the prepared pointers and compiled formulas which hooks are needed.
  PrepareGarchOutputs(run);
  InstallGarchHooks(run);

  std::vector<double>& x = run.estimation.x;
  x.assign(static_cast<std::size_t>(g.parameterCount), 0.0);
  Evaluator().entry = g.t0;
  RequireVariance(run);
  // Starting values are built in layers: least-squares means, then the variance parameters, then
  // the PARMSET's own values, and last the INITIAL vector, which overrides whatever it covers.
  InitialMeanAndPresample(run, x);
  ComputeExpectedAsymmetry(g);
  GarchInitialValues(g, x.data());
  std::copy(parmsetStart.begin(), parmsetStart.end(), x.begin() + g.offPar);
  ApplyInitialVector(x);

  run.estimation.model = &g;
  run.estimation.startGiven = OptionWritten(kGarchInitial);
  run.estimation.analytic = OptionSwitch(kGarchAnalytic) && GarchAnalyticAvailable(g);
  // CLUSTER asks for the clustered covariance by itself, as in LINREG.
  const bool robust = OptionSwitch(kGarchRobust) || OptionWritten(kGarchCluster);
  run.estimation.keepScores = OptionWritten(kGarchDerives) || robust;
  PrepareGarchEstimation(run.estimation);
  GarchPassSettings settings;
  settings.method = OptionChoice(kGarchMethod);
  settings.preliminaryMethod = OptionChoice(kGarchPmethod);
  settings.iterations = OptionInteger(kGarchIters);
  settings.preliminaryIterations = OptionInteger(kGarchPiters);
  settings.subiterations = OptionInteger(kGarchSubiters);
  settings.cvCrit = OptionRealValue(kGarchCvcrit, 0.0);
  settings.t0 = OptionRealValue(kGarchT0, 0.0);
  settings.trace = OptionSwitch(kGarchTrace) ? 1 : 0;
  std::vector<double> hessian;
  if (OptionWritten(kGarchHessian)) {
    auto* H = static_cast<MATRIX*>(OptionField(kGarchHessian));
    const std::int32_t k = g.parameterCount;
    const auto* d = static_cast<const double*>(RequireMatrix(H).GetDataChecked(k, k));
    hessian.assign(d, d + PackedSize(k));
    // The settings only point at the packed copy, so hessian is declared outside this block and
    // lives until EstimateGarch returns. The matrix must be k x k in the full parameter count.
    settings.startHessian = hessian.data();
  }
  // Declared at function level because run.estimation.robust keeps its address, and FinishGarch
  // still copies the descriptor from there. The robust covariance is set up only for the final
  // methods BHHH (1) and BFGS (2); with other methods the pointer is not set here.
  LagWindowSpec window;
  if (robust && (settings.method == 1 || settings.method == 2)) {
    SetupRobust(run, window);
    run.estimation.robust = &window;
    run.estimation.range = run.range;
  }
  EstimateGarch(run.estimation, settings);
  // A separate evaluation follows the search, before FinishGarch reads the residuals, the
  // variances the hooks stored and the likelihood contributions.
  FinalGarchEvaluation(run.estimation);
  FinishGarch(run);
}
