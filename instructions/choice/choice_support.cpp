/*
 * Provides the steps of a choice estimation in the order an instruction uses them: read the terms,
 * complete the range, load the usable rows into the work record, set starting values and iteration
 * options, then store and print the result. The range is the link between the steps: its mask
 * decides which entries become rows, and its index map says where their data lie. Rows are
 * numbered in the order they are loaded, and vectors by row, such as the dependent values, rely on
 * that numbering.
 */
#include "instructions/choice/choice_support.h"

#include <algorithm>
#include <cstring>

#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/text/format.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/ldv/ldv_work.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/output/regout.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/lag_window_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "numerics/matrix/sym_packed.h"

// An equation, when given, is checked before its terms are used. A series in parameter 1 takes
// precedence over the equation's own dependent series.
ChoiceTerms ReadChoiceTerms(const ChoiceSlots& s, const char* name) {
  auto* equation = OptionWritten(s.equation) ? static_cast<EQUATION*>(OptionField(s.equation)) : nullptr;
  if (equation) equation->CheckDefined(false);
  ChoiceTerms t;
  const std::int32_t limit = OptionWritten(s.entries) ? OptionInteger(s.entries) : 0;
  t.terms = GetRegressorTerms(equation, false, limit, t.count);
  t.dependent = SeriesField(1);
  if (!t.dependent && equation) t.dependent = equation->dependent;
  if (!t.dependent) RaiseError(403, name, "depvar");
  return t;
}

void SetupChoiceRecord(RegWork& reg, const ChoiceTerms& terms, std::int32_t extra) {
  // The count is set before the allocation, which gets just the extra parameters as an argument.
  // Labels are made for the regressors; the caller must fill in those of the extra parameters.
  reg.regressorCount = terms.count;
  AllocRegWork(reg, extra);
  for (std::int32_t i = 0; i < terms.count; ++i) reg.terms[i] = terms.terms[i];
  MakeRegressorLabels(reg.terms, terms.count, reg.labels);
  reg.dependent = terms.dependent;
}

// Scans the rows once per regressor. For x = 0, 1, 0, 1 with outcomes 0, 1, 0, 0, value 0 is tied
// to outcome 0 over two rows and gives a warning, while value 1 has mixed outcomes and gives none.
void WarnQuasiSeparation(const LdvWork& w, const RegWork& reg, const std::vector<int>& outcome,
                         const char* const* outcomeName) {
  const std::int32_t rows = w.Rows();
  for (std::int32_t j = 0; j < reg.regressorCount; ++j) {
    // The regressor's values (two at most) and, for each, the one outcome
    // class of its rows (-2: more than one, or a row that bounds nothing).
    double value[2] = {0.0, 0.0};
    // An entry holds an index into outcomeName when it is 0 or more, so negative entries must be
    // skipped before the message is built.
    int only[2] = {0, 0};
    std::int32_t count[2] = {0, 0};
    std::int32_t values = 0;
    for (std::int32_t r = 0; r < rows && values <= 2; ++r) {
      const double x = w.Regressors(r)[j];
      std::int32_t v = 0;
      while (v < values && value[v] != x) ++v;
      // A new value takes the next free slot. A third one raises the count to 3 and leaves the
      // loop before the two-element arrays are indexed with 2.
      if (v == values && values++ == 2) break;
      const int c = outcome[static_cast<std::size_t>(r)];
      if (count[v]++ == 0) {
        value[v] = x;
        // A negative class becomes -2 at once, so later rows cannot turn this value back into one
        // with a single outcome.
        only[v] = c < 0 ? -2 : c;
      } else if (only[v] != c) {
        only[v] = -2;
      }
    }
    // A constant regressor, or one with three or more values, is not tested.
    if (values != 2) continue;
    for (int v = 0; v < 2; ++v) {
      if (only[v] < 0) continue;
      char text[32];
      FormatToBuffer(text, sizeof text, "%lg", value[v]);
      ReportWarning(3480, LabelAt(reg, j), static_cast<long>(count[v]), text, outcomeName[only[v]], LabelAt(reg, j));
    }
  }
}

// The steps depend on their order: the limits are first completed from the dependent series and
// the terms, and the sample option, missing values and weights are then applied to those limits.
EntryRange ChoiceRange(const ChoiceTerms& terms, const ChoiceSlots& s) {
  EntryRange range = RangeFromParameters(2);
  range.defaultsPending = 1;
  range.mask = nullptr;
  range.DefaultFromSeries(terms.dependent, 0);
  DefaultRangeOfTerms(range, terms.terms, terms.count);
  range.SetSmplMask(Interpreter().optionValues[s.smpl]);
  range.MaskMissing(terms.dependent, 0);
  MaskMissingOfTerms(range, terms.terms, terms.count);
  if (s.weight >= 0)
    if (std::int32_t* words = CompileOption(s.weight))
      range.weights = EvaluateOverRange(range, words, evalmode::kDropNegative);
  return range;
}

// Replaces the rows held in the record. Regressors are stored row by row, k values each, so that
// Regressors(r) can hand out a contiguous row.
void LoadChoiceRows(LdvWork& w, const ChoiceTerms& terms, const EntryRange& range) {
  const std::int32_t k = terms.count;
  std::vector<const double*> columns(static_cast<std::size_t>(std::max(k, 1)));
  TermDataPointers(terms.terms, k, columns.data());
  w.k = k;
  w.entries.clear();
  w.x.clear();
  w.weights.clear();
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && range.Flag(t) == 0) continue;
    // The entry number t is what the record keeps, while d is where its data lie; the two differ
    // when the range has an index map.
    const std::int32_t d = range.indexMap ? range.indexMap[t] : t;
    w.entries.push_back(t);
    for (std::int32_t j = 0; j < k; ++j) {
      const double* column = columns[static_cast<std::size_t>(j)];
      // A term without a data column is the constant.
      w.x.push_back(column ? column[d] : 1.0);
    }
    // Without a weight option the vector stays empty instead of being filled with ones.
    if (range.weights) w.weights.push_back(range.weights[d]);
  }
}

// Follows w.entries, so LoadChoiceRows must have run with the same range; element r then belongs
// to row r.
std::vector<double> ValuesOfRows(const LdvWork& w, SERIES* series, const EntryRange& range) {
  series->MakeRangeAvailable({range.first, range.last}, "Using");
  const double* data = series->RealData();
  std::vector<double> y;
  y.reserve(w.entries.size());
  for (std::int32_t t : w.entries) y.push_back(data[range.indexMap ? range.indexMap[t] : t]);
  return y;
}

void WarnNonBinaryValues(const std::vector<double>& values, SERIES* dependent, const char* instruction) {
  const auto others = std::count_if(values.begin(), values.end(), [](double v) { return v != 0.0 && v != 1.0; });
  if (others > 0) ReportWarning(3200, instruction, static_cast<long>(others), dependent->Name());
}

// Without the option, start is left untouched. A short array fills the leading positions and the
// rest keep the caller's values; elements beyond m are ignored.
void ApplyInitialValues(const ChoiceSlots& s, double* start, std::int32_t m) {
  if (!OptionWritten(s.initial)) return;
  auto* ini = static_cast<MATRIX*>(OptionField(s.initial));
  if (!ini) RaiseMissingObject();
  std::int32_t rows = 0, cols = 0;
  const auto* values = static_cast<const double*>(ini->GetData(&rows, &cols));
  const std::int32_t count = std::min(ini->ElementCount(), m);
  std::copy(values, values + count, start);
}

LdvIterationSettings ChoiceIterationSettings(const ChoiceSlots& s) {
  LdvIterationSettings settings;
  settings.iterations = OptionInteger(s.iterations);
  settings.subiterations = OptionInteger(s.subiterations);
  settings.trace = OptionSwitch(s.trace) ? 1 : 0;
  // Set just when the option is written, so that the default in the settings structure otherwise
  // stays in force.
  if (OptionWritten(s.cvcrit)) settings.cvCrit = OptionReal(s.cvcrit);
  return settings;
}

double* ChoiceClusters(EntryRange& range, const ChoiceSlots& s) {
  std::int32_t* words = CompileOption(s.cluster);
  return words ? EvaluateOverRange(range, words, evalmode::kDropMissing) : nullptr;
}

bool ChoiceRobustRequested(RegWork& reg, const ChoiceSlots& s, double* clusters, const EntryRange& range) {
  // CLUSTER asks for the clustered covariance by itself, as in LINREG.
  if (!OptionSwitch(s.robust) && !clusters) return false;
  const LagWindowSlots slots{s.lags, s.damping, s.lwform, s.lwindow};
  // The descriptor is filled in here, before StoreChoiceEstimate uses it for the robust
  // covariance.
  SetupLagWindowFromOptions(reg.lagWindow, slots, 0, clusters, range);
  return true;
}

// Needs the final state of the iterations still in w. When robust is set, reg.range and
// reg.lagWindow must already be filled in.
void StoreChoiceEstimate(RegWork& reg, LdvWork& w, const LdvEstimate& estimate, bool robust) {
  const std::int32_t n = w.n;
  std::copy(w.state.x, w.state.x + n, reg.coefficients);
  reg.hasCovariance = estimate.covariance ? 1 : 0;
  // Without a covariance the array is zeroed and the robust step is skipped, even if it was
  // requested; the coefficients are still stored.
  if (!estimate.covariance) {
    std::fill(reg.covariance, reg.covariance + PackedSize(n), 0.0);
    return;
  }
  std::copy(w.state.invHessian, w.state.invHessian + PackedSize(n), reg.covariance);
  if (robust) {
    LdvRobustCovariance(w, reg.lagWindow, reg.range, reg.covariance);
    reg.robustRequested = 1;
  }
}

void WriteChoiceHeader(REGOUT* report, RegWork& reg, const OptimizerState& state, bool print, const char* model,
                       const char* standardErrors) {
  report->WriteHeader(reg, print ? 1 : 0, model, "Newton-Raphson");
  char convergence[1024];
  if (FormatConvergenceReport(&state, convergence, sizeof convergence) > 0) report->AddTextLines(convergence);
  report->WriteStdErrorType(reg, standardErrors);
}

// Lets one long coefficient vector be printed as several tables: first = 4 and count = 4 map the
// rows to coefficients 4 to 7. The caller passes last with the final block alone, since that is
// when the report is laid out and shown.
void WriteChoiceTable(REGOUT* report, const RegWork& reg, std::int32_t first, std::int32_t count, bool last,
                      bool print) {
  REGTABLEOUTPUT table;
  FillRegTableOutput(reg, table);
  std::vector<std::int32_t> map(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) map[static_cast<std::size_t>(i)] = first + i;
  // The table keeps a pointer into map, so map must stay alive until the coefficient table has
  // been written.
  table.indexMap = map.data();
  table.rowCount = count;
  report->WriteCoefficientTable(table);
  if (!last || !print) return;
  report->FitColumns(0, 5);
  OutputReport(report, nullptr);
}

void WriteChoiceSeries(SERIES* series, const double* values, const EntryRange& range) {
  // Filling the whole series first leaves entries outside the range at NA, and an empty range
  // gives a series that is entirely NA.
  series->FillWithMissing();
  if (range.last < range.first) return;
  // Both out and values are indexed by entry number, so a caller with a zero-based block must
  // shift its pointer by range.first.
  auto* out = reinterpret_cast<double*>(series->PrepareForWrite({range.first, range.last}));
  for (std::int32_t t = range.first; t <= range.last; ++t)
    out[t] = range.mask && range.Flag(t) == 0 ? NAValue : values[t];
}
