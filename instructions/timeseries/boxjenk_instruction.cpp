// BOXJENK: ARIMA models with seasonal factors, a constant, regressors and
// transfer-function inputs, by conditional least squares or exact maximum
// likelihood, with an automatic search for intervention outliers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/text/na_value.h"
#include "estimation/arima/arima_estimation.h"
#include "estimation/arima/arima_model.h"
#include "estimation/correlation/arma_initial.h"
#include "estimation/correlation/autocorrelations.h"
#include "estimation/filters/lag_polynomial.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/regressors/term_data.h"
#include "language/expressions/entry_formula.h"
#include "language/statements/instruction_declaration.h"
#include "numerics/order/outlier_critical_value.h"
#include "numerics/matrix/sym_packed.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/boxjenk_setup.h"
#include "instructions/timeseries/lag_bounds.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/list_expansion.h"
#include "language/expressions/operand_view.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"
#include "core/messages/range_errors.h"

namespace {

constexpr std::int32_t kMaxRegressors = 50;
constexpr std::int32_t kCapabilities = 7;
constexpr std::int32_t kPublishFlags = 0x77;
constexpr int kLagFieldType = 50;

// The lags a lag option or card field gives: n means 1..n, an array its
// elements; each times span; a lag-0 term first when asked.
std::vector<std::int32_t> LagsFromCell(int type, const ValueCell& cell, std::int32_t span, bool leadingZero) {
  std::vector<std::int32_t> lags;
  if (leadingZero) lags.push_back(0);
  if (type == typeid_::kInteger || type == typeid_::kReal) {
    const double count = type == typeid_::kInteger ? cell.value.integer : cell.value.real;
    RequireLagInBounds("lag count", static_cast<std::int64_t>(count));
    const auto n = static_cast<std::int32_t>(count);
    for (std::int32_t i = 1; i <= n; ++i) {
      RequireLagInBounds("lag", static_cast<std::int64_t>(i) * span, 1);
      lags.push_back(i * span);
    }
  } else if (type == kExpandingArrayType) {
    // An array written in the field arrives element by element.
    ValueCell element{};
    while (NextListElement(element)) {
      const double v = element.typeId == typeid_::kInteger ? element.value.integer : element.value.real;
      if (IsNA(v)) continue;
      RequireLagInBounds("lag", static_cast<std::int64_t>(std::clamp(v, -1e12, 1e12)) * span, 1);
      lags.push_back(static_cast<std::int32_t>(v) * span);
    }
  } else if (type > 0 && cell.value.object) {
    auto* matrix = static_cast<MATRIX*>(cell.value.object);
    const OperandView view = MakeOperandView(matrix);
    for (std::int32_t i = 0; i < view.rows; ++i)
      for (std::int32_t j = 0; j < view.cols; ++j) {
        const double v = ViewReal(view, i, j);
        if (IsNA(v)) continue;
        RequireLagInBounds("lag", static_cast<std::int64_t>(std::clamp(v, -1e12, 1e12)) * span, 1);
        lags.push_back(static_cast<std::int32_t>(v) * span);
      }
  }
  return lags;
}

LagList LagListFromOption(int index, std::int32_t span, bool leadingZero) {
  LagList list;
  const OptionValue& o = Interpreter().optionValues[index];
  std::vector<std::int32_t> lags;
  if (o.given) {
    if (o.type >= 0) {
      ValueCell cell{};
      cell.value.integer = static_cast<std::int32_t>(o.value);
      lags = LagsFromCell(typeid_::kInteger, cell, span, leadingZero);
    } else {
      const int type = EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value));
      lags = LagsFromCell(type, EvaluationResult(), span, leadingZero);
    }
  }
  list.lags = lags;
  list.weights.assign(lags.size(), 0.0);
  RecordLagExtremes(list);
  return list;
}

LagList SingleLag(std::int32_t lag) {
  LagList list;
  list.lags = {lag};
  list.weights = {0.0};
  RecordLagExtremes(list);
  return list;
}

std::string LagLabel(const char* name, std::int32_t lag) {
  char text[kLabelBytes + 32];
  std::snprintf(text, sizeof text, "%s{%ld}", name, static_cast<long>(lag));
  text[kLabelBytes - 1] = '\0';
  return text;
}

void Publish(const char* name, double value) { SetReservedScalar(name, &value); }
void PublishInteger(const char* name, std::int32_t value) { SetReservedScalar(name, &value); }

// The inputs of the supplementary cards: a regressor list (REG) or one
// transfer function per INP card.
void ReadInputs(BoxJenkinsModel& m, bool regressors, std::int32_t inputCards) {
  if (regressors) {
    const std::int32_t limit = OptionWritten(kBoxEntries) ? OptionInteger(kBoxEntries) : 0;
    std::int32_t count = 0;
    RegressorTerm* terms = ReadRegressorCard(count, limit > 0 ? limit : kMaxRegressors);
    for (std::int32_t i = 0; i < count; ++i) {
      BoxJenkinsInput in;
      in.series = terms[i].variable;
      in.numerator = SingleLag(0);
      in.shift = terms[i].lag;
      m.inputs.push_back(in);
    }
    return;
  }
  const int fields[] = {typeid_::kSeriesReal, kLagFieldType, kLagFieldType, typeid_::kInteger, 0};
  for (std::int32_t card = 0; card < inputCards; ++card) {
    ValueCell cells[5] = {};
    ReadCardFields(card, fields, cells);
    if (cells[0].typeId == 0 || !cells[0].value.object) RaiseError(702, "series", 1);
    BoxJenkinsInput in;
    in.series = static_cast<SERIES*>(cells[0].value.object);
    in.transfer = 1;
    auto lagList = [](const ValueCell& c, bool zero) {
      LagList list;
      list.lags = c.typeId ? LagsFromCell(c.typeId, c, 1, zero) : (zero ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>{});
      list.weights.assign(list.lags.size(), 0.0);
      RecordLagExtremes(list);
      return list;
    };
    in.numerator = lagList(cells[1], true);
    in.denominator = lagList(cells[2], false);
    in.shift = cells[3].typeId == typeid_::kInteger ? cells[3].value.integer : 0;
    m.inputs.push_back(in);
  }
}

// The series over [from, hi] as an array indexed by entry from `from`.
std::vector<double> RawSeries(SERIES* s, std::int32_t from, std::int32_t hi, std::int32_t shift) {
  std::vector<double> out(static_cast<std::size_t>(hi - from + 1));
  for (std::int32_t t = from; t <= hi; ++t) out[static_cast<std::size_t>(t - from)] = TermValueAt(s, t - shift);
  return out;
}

// On the GLS path the effect of a transfer input is linear in its
// numerator coefficients: each numerator term becomes a regression column
// of the input (filtered by its denominator, when it has one) at lag +
// shift, labelled as the term.
void SplitTransferNumerators(BoxJenkinsModel& m) {
  std::vector<BoxJenkinsInput> columns;
  for (const BoxJenkinsInput& in : m.inputs) {
    if (!in.transfer) {
      columns.push_back(in);
      continue;
    }
    std::int32_t group = -1;
    if (!in.denominator.lags.empty()) {
      GlsTransfer g;
      g.series = in.series;
      g.denominator = in.denominator;
      group = static_cast<std::int32_t>(m.glsTransfers.size());
      m.glsTransfers.push_back(g);
    }
    const std::string name = "N_" + std::string(in.series->DisplayName());
    for (const std::int32_t lag : in.numerator.lags) {
      BoxJenkinsInput column;
      column.series = in.series;
      column.numerator = SingleLag(0);
      column.shift = lag + in.shift;
      column.label = LagLabel(name.c_str(), column.shift);
      column.transferGroup = group;
      columns.push_back(column);
    }
  }
  m.inputs = columns;
}

// Each GLS transfer's input over the entries its columns and its
// denominator's start reach.
void LoadGlsTransfers(BoxJenkinsModel& m, std::int32_t rawFirst) {
  for (std::size_t k = 0; k < m.glsTransfers.size(); ++k) {
    GlsTransfer& g = m.glsTransfers[k];
    std::int32_t reach = 0;
    for (const BoxJenkinsInput& in : m.inputs)
      if (in.transferGroup == static_cast<std::int32_t>(k)) reach = std::max(reach, in.lag);
    g.first = rawFirst - reach - g.denominator.highestLag;
    g.levels = RawSeries(g.series, g.first, m.hi, 0);
    g.filtered.assign(g.levels.size(), NAValue);
  }
}

// Trims excluded entries from both ends; drops a mask without gaps.
void TrimMask(EntryRange& r) {
  if (!r.mask) return;
  while (r.first <= r.last && !r.Flag(r.first)) ++r.first;
  while (r.last >= r.first && !r.Flag(r.last)) --r.last;
  if (r.last < r.first) {
    r.first = r.last = kEmptyRangeMarker;
    r.mask = nullptr;
    return;
  }
  if (!r.HasExclusions()) r.mask = nullptr;
}

struct RangeRules {
  bool lsPath = true;
  bool startGiven = false;
  bool differenceInputs = false;
  std::int32_t differenceSpan = 0, arSpan = 0;
};

// The furthest an input's filter reads back.
std::int32_t InputReach(const BoxJenkinsModel& m) {
  std::int32_t reach = 0;
  for (const BoxJenkinsInput& in : m.inputs)
    reach = std::max(reach, in.numerator.highestLag + in.shift + in.denominator.highestLag);
  return reach;
}

std::int64_t ModelReach(const BoxJenkinsModel& m) {
  return static_cast<std::int64_t>(m.arSpan) + m.maSpan + m.differenceSpan + InputReach(m);
}

[[noreturn]] void RaiseBeyondTheData(const BoxJenkinsModel& m, std::int64_t length) {
  RaiseError(1421, "BOXJENK", static_cast<std::int32_t>(std::min<std::int64_t>(ModelReach(m), kMostLag)),
             static_cast<std::int32_t>(length));
}

// The range by the rules, its ends defaulted and its mask set; empty or
// reversed ranges are left for the caller to judge.
EntryRange DefaultedRange(SERIES* y, const BoxJenkinsModel& m, const RangeRules& rules) {
  EntryRange range = RangeFromParameters(2);
  const bool startGiven = range.first != kEntryNotGiven;
  range.defaultsPending = 1;
  range.mask = nullptr;
  const std::int32_t k = (rules.lsPath || !startGiven ? rules.differenceSpan : 0) + (rules.lsPath ? rules.arSpan : 0);
  range.DefaultFromSeries(y, 0);
  range.DefaultFromSeries(y, k);
  // The constant series has no data of its own to limit the range.
  auto limits = [](const BoxJenkinsInput& in) { return in.series && SeriesNumber(in.series) != 0; };
  for (const BoxJenkinsInput& in : m.inputs) {
    if (!limits(in)) continue;
    const std::int32_t b = in.shift;
    const std::int32_t span = in.numerator.highestLag + (rules.lsPath ? rules.arSpan : 0) +
                              (rules.differenceInputs ? rules.differenceSpan : 0);
    range.DefaultFromSeries(in.series, b);
    range.DefaultFromSeries(in.series, b + span);
  }
  range.SetSmplMask(Interpreter().optionValues[kBoxSmpl]);
  if (range.first != kEmptyRangeMarker && range.first != kEntryNotGiven && range.last >= range.first) {
    range.MaskMissing(y, 0);
    range.MaskMissing(y, k);
    for (const BoxJenkinsInput& in : m.inputs) {
      if (!limits(in)) continue;
      const std::int32_t span = in.numerator.highestLag + (rules.lsPath ? rules.arSpan : 0) +
                                (rules.differenceInputs ? rules.differenceSpan : 0);
      range.MaskMissing(in.series, in.shift);
      range.MaskMissing(in.series, in.shift + span);
    }
    TrimMask(range);
  }
  range.ApplySmplDefaults();
  return range;
}

bool Empty(const EntryRange& range) {
  return range.first == kEmptyRangeMarker || range.last == kEmptyRangeMarker || range.last < range.first ||
         range.CountIncluded() < 1;
}

EntryRange EstimationRange(SERIES* y, const BoxJenkinsModel& m, const RangeRules& rules) {
  const EntryRange given = RangeFromParameters(2);
  const EntryRange range = DefaultedRange(y, m, rules);
  if (Empty(range)) {
    if (range.first != kEmptyRangeMarker && range.last != kEmptyRangeMarker && range.last < range.first &&
        given.first != kEntryNotGiven && given.last != kEntryNotGiven)
      RaiseReversedRange(range.first, range.last);
    // A range that the lags alone emptied: they reach back further than
    // the data go.
    RangeRules noLags = rules;
    noLags.arSpan = noLags.differenceSpan = 0;
    const EntryRange data = DefaultedRange(y, m, noLags);
    if (rules.arSpan + rules.differenceSpan > 0 && !Empty(data)) RaiseBeyondTheData(m, data.last - data.first + 1);
    RaiseEmptyRange();
  }
  if (rules.lsPath && range.mask && range.HasExclusions()) RaiseError(1420, "BOXJENK without MAXL");
  return range;
}

// tau over [lo, hi] with tau = 0 before the range and (differencing)(tau)
// = 1 from its start: a constant in the differenced model is mu tau in
// levels.
std::vector<double> DifferencingTrend(const BoxJenkinsModel& m) {
  std::vector<double> tau(static_cast<std::size_t>(m.hi - m.lo + 1), 0.0);
  for (std::int32_t t = m.range.first; t <= m.hi; ++t) {
    double v = 1.0;
    for (std::size_t j = 0; j < m.difference.lags.size(); ++j) {
      const std::int32_t s = t - m.difference.lags[j];
      if (m.difference.lags[j] > 0 && s >= m.lo) v -= m.difference.weights[j] * tau[static_cast<std::size_t>(s - m.lo)];
    }
    tau[static_cast<std::size_t>(t - m.lo)] = v;
  }
  return tau;
}

void Label(std::vector<std::string>& labels, const char* part, const LagList& list) {
  for (const std::int32_t lag : list.lags) labels.push_back(LagLabel(part, lag));
}

// The labels and starting values of the ARMA part (and, off the GLS path,
// the constant and the inputs).
void BuildParameters(BoxJenkinsModel& m, bool includeInputs) {
  m.labels.clear();
  if (m.hasConstant) m.labels.emplace_back("CONSTANT");
  Label(m.labels, "AR", m.ar);
  Label(m.labels, "SAR", m.sar);
  Label(m.labels, "MA", m.ma);
  Label(m.labels, "SMA", m.sma);
  for (const GlsTransfer& g : m.glsTransfers) {
    const std::string d = "D_" + std::string(g.series->DisplayName());
    for (const std::int32_t lag : g.denominator.lags) m.labels.push_back(LagLabel(d.c_str(), lag));
  }
  if (includeInputs)
    for (const BoxJenkinsInput& in : m.inputs) {
      const std::string name = in.series->DisplayName();
      if (!in.transfer) {
        m.labels.push_back(in.shift == 0 ? name.substr(0, kLabelBytes - 1) : LagLabel(name.c_str(), in.shift));
        continue;
      }
      const std::string n = "N_" + name;
      std::string d = n;
      d[0] = 'D';
      for (const std::int32_t lag : in.numerator.lags) m.labels.push_back(LagLabel(n.c_str(), lag + in.shift));
      for (const std::int32_t lag : in.denominator.lags) m.labels.push_back(LagLabel(d.c_str(), lag));
    }
  m.parameters.assign(m.labels.size(), 0.1);
  std::size_t k = m.hasConstant ? 1 : 0;
  auto fill = [&](const LagList& list, double total) {
    for (std::size_t i = 0; i < list.lags.size(); ++i) m.parameters[k++] = total / static_cast<double>(list.lags.size());
  };
  fill(m.ar, 0.8);
  fill(m.sar, 0.7);
  fill(m.ma, 0.3);
  fill(m.sma, 0.2);
}

// METHOD=INITIAL: the non-seasonal AR and MA coefficients from the
// autocovariances of w.
void InitialGuess(BoxJenkinsModel& m, std::vector<double>& x) {
  LagList ar = m.ar, ma = m.ma;
  const std::int32_t lags = ma.highestLag + ar.highestLag;
  std::vector<double> gamma(static_cast<std::size_t>(lags) + 1, 0.0);
  std::int32_t usable = 0;
  ComputeAutocorrelations(m.Series(m.w), m.range, lags, 1, gamma.data(), nullptr, nullptr, 1, &usable);
  ArmaInitialEstimates(ar, ma, gamma.data(), 50);
  std::size_t k = m.hasConstant ? 1 : 0;
  for (const double v : ar.weights) x[k++] = v;
  k += m.sar.lags.size();
  for (const double v : ma.weights) x[k++] = v;
}

const char* kTitle = "Box-Jenkins";

}  // namespace

constexpr InstructionDeclaration kBoxjenkDeclaration{
    kCodeBoxjenk,
    "BOXJENK",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(BOXJENK_OPTIONS),
    {},
    {},
    {"FOR", "STE", "LIK"}};

void ExecuteBOXJENK() {
  SERIES* y = SeriesField(1);
  if (!y) RaiseError(1422, "BOXJENK");
  const std::int32_t periods = CalendarPeriods();
  const std::int32_t spanOption = OptionInteger(kBoxSpan);
  const std::int32_t s = spanOption != 0 ? spanOption : periods;
  RequireLagInBounds("SPAN", s, 1);
  const int outliers = OptionChoice(kBoxOutliers);
  const bool glsPath = OptionSwitch(kBoxGls) || outliers != kOutNone;
  const bool mlPath = OptionSwitch(kBoxMaxl) || glsPath;
  int method = OptionChoice(kBoxMethod);
  const bool demean = OptionSwitch(kBoxDemean);

  BoxJenkinsModel m;
  m.ar = LagListFromOption(kBoxAr, 1, false);
  m.ma = LagListFromOption(kBoxMa, 1, false);
  m.sar = LagListFromOption(kBoxSar, s, false);
  m.sma = LagListFromOption(kBoxSma, s, false);
  const std::int32_t d = OptionInteger(kBoxDiffs), seasonalD = OptionInteger(kBoxSdiffs);
  RequireLagInBounds("DIFFS", d);
  RequireLagInBounds("SDIFFS", seasonalD);
  m.gls = glsPath ? 1 : 0;
  m.lsPath = mlPath ? 0 : 1;
  m.arSpan = m.ar.highestLag + m.sar.highestLag;
  m.maSpan = m.ma.highestLag + m.sma.highestLag;
  m.differenceSpan = d + seasonalD * s;
  m.differenceInputs = OptionSwitch(kBoxApplyDiffs) || glsPath;
  ReadInputs(m, OptionSwitch(kBoxRegressors) || OptionSwitch(kBoxGls), OptionInteger(kBoxInputs));
  if (glsPath) SplitTransferNumerators(m);

  RangeRules rules;
  rules.lsPath = m.lsPath != 0;
  rules.differenceInputs = m.differenceInputs != 0;
  rules.differenceSpan = m.differenceSpan;
  rules.arSpan = m.arSpan;
  const EntryRange given = RangeFromParameters(2);
  m.range = EstimationRange(y, m, rules);
  if (mlPath && given.first != kEntryNotGiven && m.differenceSpan > 0) {
    bool gaps = m.range.mask != nullptr;
    for (std::int32_t t = m.range.first; t <= m.range.last && !gaps; ++t)
      gaps = EntryUnusable(y, t, m.differenceSpan) != 0;
    // Gaps the differencing would reach: the differencing moves into the
    // state, where every present value of y is observed and the inputs
    // stay undifferenced (so their range needs no differencing span).
    m.differenceInState = gaps ? 1 : 0;
    if (gaps && rules.differenceInputs) {
      rules.differenceInputs = false;
      m.range = EstimationRange(y, m, rules);
    }
  }

  // The arrays reach back to what the recursions and filters read: into
  // the series' values before the range (by least squares the range starts
  // after the AR span), never past its first one.
  const std::int32_t inputReach = InputReach(m);
  EntrySpan defined{};
  const std::int32_t dataFirst = std::min(y->DefinedRange(defined), m.range.first);
  const std::int64_t available = static_cast<std::int64_t>(m.range.last) - std::max(dataFirst, 1) + 1;
  if (ModelReach(m) > available) RaiseBeyondTheData(m, available);
  m.difference = BuildDifferencePolynomial(d, seasonalD, s);
  RecordLagExtremes(m.difference);
  m.lo = m.range.first - m.arSpan - m.maSpan - inputReach - 1;
  m.hi = m.range.last;
  const std::int32_t rawFirst = m.lo - m.differenceSpan;
  // The mean of the differenced series; DEM takes it out below.
  double mean = 0.0;
  {
    const std::vector<double> raw = RawSeries(y, rawFirst, m.hi, 0);
    // w itself, or in the state form (w = y) the series the mean is taken from.
    std::vector<double> differenced = Differenced(raw, rawFirst, m.lo, m.hi, m.difference, true);
    double sum = 0.0;
    std::int32_t count = 0;
    double first = 0.0;
    bool moves = false;
    const double* w = differenced.data() - m.lo;
    for (std::int32_t t = m.range.first; t <= m.range.last; ++t)
      if ((!m.range.mask || m.range.Flag(t)) && !IsNA(w[t])) {
        if (count == 0) first = w[t];
        moves = moves || w[t] != first;
        sum += w[t];
        ++count;
      }
    // A series that never moves (after its differencing) leaves nothing
    // for the model to describe: any fit of it would be exact. (One
    // observation is the degrees of freedom's fault, told below.)
    if (count >= 2 && !moves) RaiseError(1407);
    mean = count > 0 ? sum / count : 0.0;
    m.w = m.differenceInState ? Differenced(raw, rawFirst, m.lo, m.hi, m.difference, false) : std::move(differenced);
  }
  // Sized once here: every evaluation of the objective fills it.
  m.u.assign(m.w.size(), NAValue);
  if (m.differenceInState) m.trend = DifferencingTrend(m);
  // On the GLS path the constant is the first regression column.
  const bool constant = OptionSwitch(kBoxConstant);
  if (glsPath && constant) {
    BoxJenkinsInput in;
    in.series = SeriesByNumber(0);
    in.numerator = SingleLag(0);
    m.inputs.insert(m.inputs.begin(), in);
  }
  m.hasConstant = constant && !glsPath ? 1 : 0;
  for (BoxJenkinsInput& in : m.inputs) {
    const std::int32_t shift = glsPath ? in.shift : 0;
    const std::vector<double> raw = RawSeries(in.series, rawFirst, m.hi, shift);
    in.data = Differenced(raw, rawFirst, m.lo, m.hi, m.difference, m.differenceInputs != 0 && !m.differenceInState);
    // In the state form the constant of the differenced model is a trend.
    if (m.differenceInState && SeriesNumber(in.series) == 0) in.data = m.trend;
    in.levels = RawSeries(in.series, rawFirst, m.hi, in.shift);
    in.levelsFirst = rawFirst;
    in.lag = in.shift;
    if (in.label.empty()) {
      const std::string name = SeriesNumber(in.series) == 0 ? std::string("CONSTANT") : std::string(in.series->DisplayName());
      in.label = in.shift == 0 ? name.substr(0, kLabelBytes - 1) : LagLabel(name.c_str(), in.shift);
    }
    // A denominator's filtered input off the GLS path; the standardised
    // errors of a GLS column.
    if (!glsPath && !in.denominator.lags.empty()) in.filtered.assign(in.data.size(), NAValue);
    if (glsPath) in.gls.assign(in.data.size(), 0.0);
    if (glsPath) in.shift = 0;
  }
  LoadGlsTransfers(m, rawFirst);
  if (glsPath) {
    m.trial.assign(m.w.size(), 0.0);
    m.glsDependent.assign(m.w.size(), 0.0);
  }

  // In the state form the mean is a multiple of the trend the differencing
  // turns into 1.
  if (demean)
    for (std::size_t i = 0; i < m.w.size(); ++i)
      if (!IsNA(m.w[i])) m.w[i] -= m.differenceInState ? mean * m.trend[i] : mean;

  {
    const EvaluatorStateScope restore;
    Evaluator().entry = m.range.first;
    const double sv = OptionFormulaValue(kBoxSv, NAValue);
    if (OptionWritten(kBoxSv) && !IsNA(sv)) {
      m.varianceGiven = 1;
      m.variance = sv;
    }
  }

  BuildParameters(m, !glsPath);
  std::vector<double>& x = m.parameters;
  // Parameters that outnumber the observations leave no degrees of freedom:
  // refused before any work (on the GLS path the regression columns count).
  const std::int64_t observations = m.range.CountIncluded();
  const std::int64_t parameters =
      static_cast<std::int64_t>(x.size()) + (glsPath ? static_cast<std::int64_t>(m.inputs.size()) : 0) +
      OptionInteger(kBoxDfc);
  if (observations <= parameters) RaiseError(3211, static_cast<long>(observations), static_cast<long>(parameters));
  const auto armaCount = m.ArmaCount();
  if (OptionWritten(kBoxInitial)) {
    MATRIX* ini = OptionArray(kBoxInitial);
    std::int32_t rows = 0, cols = 0;
    if (ini) ini->GetData(&rows, &cols);
    const std::int32_t count = ini ? ini->ElementCount() : 0;
    if (!ini || count < 1) RaiseError(601, OptionWord(kBoxInitial).c_str());
    const OperandView view = MakeOperandView(ini);
    const auto total = std::min<std::int32_t>(count, static_cast<std::int32_t>(x.size()));
    for (std::int32_t i = 0; i < total; ++i)
      x[static_cast<std::size_t>(i)] = view.kind == 1 || view.cols == 1 ? ViewReal(view, i, 0) : ViewReal(view, 0, i);
  }

  if (mlPath) PrepareArimaStateSpace(m);
  ArimaRun run;
  run.model = &m;
  run.path = glsPath ? kPathGls : (mlPath ? kPathLikelihood : kPathLeastSquares);
  OptimizerState state;
  run.state = &state;
  ArimaSettings settings;
  settings.subiterations = OptionInteger(kBoxSubiterations);
  const double cv = OptionRealValue(kBoxCvcrit, NAValue);
  settings.cvCrit = IsNA(cv) ? 0.0 : cv;
  settings.t0 = OptionRealValue(kBoxT0, 0.0);
  settings.trace = OptionSwitch(kBoxTrace) ? 1 : 0;
  const std::int32_t iterations = OptionInteger(kBoxIterations);

  std::vector<double> covariance;
  if (OptionWritten(kBoxPmethod)) {
    const int preliminary = OptionChoice(kBoxPmethod);
    OptimizerState first;
    run.state = &first;
    if (preliminary == kArimaInitial) InitialGuess(m, x);
    else RunArimaMethod(run, preliminary, OptionInteger(kBoxPiters), settings, x, nullptr, false);
    run.state = &state;
  }
  if (method == kArimaInitial) InitialGuess(m, x);
  RunArimaMethod(run, method, iterations, settings, x, &covariance, false);

  OutlierSearch search;
  if (outliers != kOutNone) {
    search.ao = outliers == kOutAO || outliers == kOutStandard || outliers == kOutAll;
    search.ls = outliers == kOutLS || outliers == kOutStandard || outliers == kOutAll;
    search.tc = outliers == kOutTC || outliers == kOutAll;
    std::int32_t usable = 0;
    const double* w = m.Series(m.w);
    for (std::int32_t t = m.range.first; t <= m.range.last; ++t)
      if ((!m.range.mask || m.range.Flag(t)) && !IsNA(w[t])) ++usable;
    const double critical = OptionRealValue(kBoxCritical, NAValue);
    search.critical = OptionWritten(kBoxCritical) && !IsNA(critical) ? critical : OutlierCriticalValue(usable);
    search.decay = std::pow(0.7, 12.0 / static_cast<double>(periods > 0 ? periods : 12));
    search.print = OptionSwitch(kBoxPrint) ? 1 : 0;
    search.trace = settings.trace;
    search.method = method;
    search.iterations = iterations;
    search.settings = settings;
    SearchOutliers(run, search, x);
  }

  // The final pass.
  ReleaseArimaBuffers(run);
  m.finalPass = 1;
  std::vector<double> residuals(static_cast<std::size_t>(m.range.last - m.range.first + 1), NAValue);
  double* e = residuals.data() - m.range.first;
  const bool evaluated = ArimaResiduals(x.data(), e, run) != 0;
  if (!evaluated) std::fill(residuals.begin(), residuals.end(), NAValue);
  for (std::int32_t t = m.range.first; t <= m.range.last; ++t)
    if (m.range.mask && !m.range.Flag(t)) e[t] = NAValue;

  // The coefficient vector of the report: on the GLS path the regression
  // coefficients first, then the ARMA parameters.
  std::vector<double> coefficients = x;
  std::vector<std::string> labels = m.labels;
  if (glsPath) OrderRegressionFirst(m, x, coefficients, labels);
  const auto n = static_cast<std::int32_t>(coefficients.size());
  if (glsPath && evaluated) covariance = GlsCovariance(run, x);

  // The report counts the entries that carry an innovation: in the state
  // form the diffuse start is no observation of the fit.
  const EntryRange shown = evaluated ? InnovationEntries(m) : m.range;
  if (shown.mask)
    for (std::int32_t t = shown.first; t <= shown.last; ++t)
      if (!shown.Flag(t)) e[t] = NAValue;

  const bool print = OptionSwitch(kBoxPrint) && method != kArimaEvaluate;
  RegWork w;
  InitRegWork(w);
  w.regressorCount = n;
  AllocRegWork(w, 0);
  for (std::int32_t i = 0; i < n; ++i) {
    std::strncpy(LabelAt(w, i), labels[static_cast<std::size_t>(i)].c_str(), kLabelBytes - 1);
    LabelAt(w, i)[kLabelBytes - 1] = '\0';
    w.coefficients[i] = coefficients[static_cast<std::size_t>(i)];
  }
  const bool hasCovariance =
      (method == kArimaGauss || method == kArimaBfgs) &&
      covariance.size() == static_cast<std::size_t>(PackedSize(n));
  for (std::ptrdiff_t j = 0; j < PackedSize(n); ++j) w.covariance[j] = hasCovariance ? covariance[static_cast<std::size_t>(j)] : 0.0;
  w.capabilities = kCapabilities;
  w.testDistribution = 1;
  w.leastSquaresFit = 1;
  w.hasCovariance = hasCovariance ? 1 : 0;
  w.varianceKind = m.varianceGiven ? 1 : 0;
  if (m.varianceGiven) w.sigmaSq = m.variance;
  w.dfCorrection = OptionInteger(kBoxDfc);
  w.rankAdjustment = 0;
  w.rank = n;
  w.range = shown;
  w.dependent = y;
  w.dependentData = m.Series(m.w);
  w.residuals = e;
  const double logL = mlPath && evaluated ? ArimaLogLikelihood(m) : NAValue;
  w.logLikelihood = logL;
  w.freeParameters = n + (m.varianceGiven ? 0 : 1) + (demean ? 1 : 0);

  const std::string title = OptionWritten(kBoxTitle) ? OptionText(kBoxTitle) : std::string(kTitle);
  char methodText[96];
  const char* engineName = OptimizerMethodName(state.method - 1);
  if (method == kArimaInitial) std::snprintf(methodText, sizeof methodText, "%s", engineName);
  else std::snprintf(methodText, sizeof methodText, mlPath ? "ML %s" : "LS %s", engineName);

  auto* out = new REGOUT(print ? 1 : 0);
  out->WriteHeader(w, print ? 1 : 0, title.c_str(), methodText);
  if (method != kArimaInitial && method != kArimaEvaluate && x.size() > 0) {
    char convergence[1024];
    if (FormatConvergenceReport(&state, convergence, sizeof convergence) > 0) out->AddTextLines(convergence);
  }
  // The covariance is sigma^2 times the inverse cross products of the
  // residuals' derivatives: the information matrix as Gauss-Newton forms it.
  if (hasCovariance) out->WriteStdErrorType(w, "With Information Matrix (Gauss-Newton) Standard Errors");
  out->WriteDependentLine(w, 0);
  ComputeFitSums(w, e, w.dependentData, shown);
  out->WriteObservationLines(w, shown, degreesrow::kDegreesRow);
  out->WriteStatistics(w);
  out->WriteLogLikelihood(w);
  out->WriteDurbinWatson(e, shown);
  out->WriteLjungBoxQ(e, shown, armaCount);
  REGTABLEOUTPUT table;
  FillRegTableOutput(w, table);
  if (glsPath) table.trailingRows = static_cast<std::int32_t>(x.size());
  out->WriteCoefficientTable(table);
  if (print) {
    out->FitColumns(0, 5);
    OutputReport(out, out->Title());
  }
  PublishStdErrors(w);
  PublishRegressionResults(w, OptionSwitch(kBoxVcv) ? 1 : 0, kPublishFlags);
  Publish("%CONVCRIT", state.criterionValue);
  Publish("%CVCRIT", state.criterionValue);
  PublishInteger("%ITERS", state.iterationsDone);
  PublishInteger("%CONVERGED", state.status == 1 ? 1 : 0);
  SetResidualSeries(w, SeriesField(4), e, shown);
  Publish("%FUNCVAL", mlPath ? logL : w.rss);

  BoxjenkFinish finish;
  finish.model = &m;
  finish.run = &run;
  finish.x = &x;
  finish.residuals = e;
  finish.dependent = y;
  finish.variance = w.seesq;
  finish.mean = mean;
  finish.decay = search.decay;
  finish.demean = demean;
  finish.glsPath = glsPath;
  finish.method = method;
  FinishBoxjenkOutputs(finish);
}
