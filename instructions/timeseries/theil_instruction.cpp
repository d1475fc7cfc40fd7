// THEIL: out-of-sample forecast errors of a model over many forecast
// origins, in three phases: the set-up (SET) keeps the equations and clears
// the table, each pass forecasts from one or more origins and adds every
// step's error to the table, the dump (DUMP) prints the statistics.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/forecast/forecast_engine.h"
#include "estimation/forecast/theil_settings.h"
#include "estimation/output/last_regression.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/theil_phases.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/type_conversion.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"

namespace {

using namespace theiloption;

// Fills the process-wide record that later passes and the dump work from. Whatever is stored in it
// has to outlive this instruction, hence the copies into permanent memory.
void SetUp() {
  ClearTheilAccumulators();
  TheilSettings& s = ProcessTheil();
  if (auto* model = static_cast<MODEL*>(OptionField(kOptModel))) {
    // A temporary model would not last until the later passes, so the record gets its own copy,
    // and modelCopied notes that. Other models are kept by pointer.
    if (model->IsTemporary()) {
      MODEL* copy = MODEL::Create(-1);
      copy->CopyFrom(*model);
      s.modelCopied = 1;
      model = copy;
    }
    s.model = model;
    s.count = model->EquationCount();
  } else {
    std::int32_t n = 0;
    const std::int32_t* numbers = ReadCardNumberList(0, n, typeid_::kEquation, true);
    // The card list is copied for the same reason. An empty list still allocates one element, so
    // the request is never for zero bytes.
    s.equations = static_cast<std::int32_t*>(MemAllocPerm(static_cast<std::size_t>(std::max(n, 1)), sizeof(std::int32_t)));
    std::copy(numbers, numbers + n, s.equations);
    s.count = n;
  }
  // The defaults 1 and 1e-5 are stored too, but a pass hands damping and criterion to the engine
  // only when these flags say they were written.
  s.dampingGiven = OptionWritten(kOptDamping) ? 1 : 0;
  s.damping = OptionRealValue(kOptDamping, 1);
  s.criterionGiven = OptionWritten(kOptCvcrit) ? 1 : 0;
  s.criterion = OptionRealValue(kOptCvcrit, 1e-5);
  s.iterationLimit = OptionInteger(kOptIterations);
  s.trace = OptionSwitch(kOptTrace) ? 1 : 0;
  // The option wins over the second parameter. The fallback of 0 fails the test below, so a set-up
  // without steps raises 403.
  const std::int32_t steps = OptionWritten(kOptSteps) ? OptionInteger(kOptSteps) : IntegerParameter(2, 0);
  if (steps < 1) RaiseError(403, "THEIL", "steps parameter or STEPS option");
  s.steps = steps;
  // Zero means no limit, and Pass tests for it before trimming its range.
  s.lastEntry = OptionWritten(kOptTo) ? OptionInteger(kOptTo) : IntegerParameter(3, 0);
  s.origins = OptionInteger(kOptOrigins);
  // The table has a row of sums for each equation and step, so count and steps must already be in
  // the record.
  MakeTheilTable();
  // Until this is set, both a pass and the dump stop with error 1303.
  s.setUp = 1;
}

// The engine set up from the record for forecasts of first .. first+h-1.
void PrepareTheilForecast(ForecastEngine& e, const TheilSettings& s, std::int32_t first, std::int32_t h,
                          bool trace) {
  e.trace = trace ? 1 : 0;
  e.SetRange("THEIL", forecastrange::kDynamic, h, first, kEntryNotGiven);
  // Cards are built in temporary memory from the stored numbers, with only the equation marked as
  // given. A model skips this, and SetupFromModel takes it instead.
  if (!s.model) {
    auto* cards = static_cast<ForecastCard*>(MemAllocTemp(static_cast<std::size_t>(std::max(s.count, 1)),
                                                           sizeof(ForecastCard)));
    for (std::int32_t i = 0; i < s.count; ++i) {
      cards[i] = ForecastCard{};
      // Equations are looked up again for every origin, so one that no longer exists is caught
      // here; the error gives its position counted from 1.
      cards[i].equation = EquationByNumber(s.equations[i]);
      if (!cards[i].equation) RaiseError(1302, static_cast<long>(i + 1));
      cards[i].given[0] = true;
    }
    e.count = s.count;
    e.SetupFromCards(cards, cardmode::kPlain, first);
  }
  // The engine takes addresses, and a null one stands for a control that was not written.
  const double damping = s.damping, criterion = s.criterion;
  e.SetSolveControls(s.dampingGiven ? &damping : nullptr, s.criterionGiven ? &criterion : nullptr, s.iterationLimit);
  e.SetupFromModel(s.model, false);
  e.PrepareTerms(termmode::kDynamic);
  e.BindTermData(termmode::kDynamic);
}

// With forecasts supplied, only the equations' dependent variables are
// needed: the equations need no coefficients.
void PrepareSuppliedForecasts(ForecastEngine& e, const TheilSettings& s, std::int32_t first, std::int32_t h) {
  e.SetRange("THEIL", forecastrange::kDynamic, h, first, kEntryNotGiven);
  std::vector<EQUATION*> listed;
  // With a model the list stays empty, as the dependent variables come from the model.
  if (!s.model) {
    for (std::int32_t i = 0; i < s.count; ++i) {
      listed.push_back(EquationByNumber(s.equations[i]));
      if (!listed.back()) RaiseError(1302, static_cast<long>(i + 1));
    }
    e.count = s.count;
  }
  e.SetupDependentsOnly(s.model, listed.data());
}

// An absent series reads as missing, so the caller needs no null test and the error computed from
// it is skipped.
double ValueAt(const SERIES* s, std::int32_t t) { return s ? s->StoredValue(t) : NAValue; }

// The series of FOR, one per equation; empty without the option.
std::vector<SERIES*> SuppliedForecasts(std::int32_t n) {
  std::vector<SERIES*> out;
  const OptionValue& o = Interpreter().optionValues[kOptForecasts];
  if (!o.given) return out;
  // A negative type marks text still to be evaluated. It is evaluated on each pass, and its result
  // supplies both type and object.
  const int type = o.type < 0 ? EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value)) : o.type;
  void* object = o.type < 0 ? EvaluationResult().value.object : reinterpret_cast<void*>(o.value);
  if (type <= 0 || !object) return out;
  // A single series becomes a list of one; otherwise the object is a vector whose elements count
  // from 1.
  if (TypeKind(DereferenceType(type)) == typekind::kSeries) {
    out.push_back(static_cast<SERIES*>(object));
  } else {
    auto* vector = static_cast<MATRIX*>(object);
    for (std::int32_t i = 1; i <= vector->Rows(); ++i) out.push_back(static_cast<SERIES*>(vector->VectorElement(i)));
  }
  // Series are matched to equations by position, so the counts must agree: two equations with one
  // series raise 1312 with 2 and 1.
  if (static_cast<std::int32_t>(out.size()) != n) RaiseError(1312, static_cast<long>(n), static_cast<long>(out.size()));
  return out;
}

// Step-1 errors of the pass's earlier origins, by equation: the presample
// shocks of moving-average terms at later origins.
struct OneStepErrors {
  // The first origin of the pass, held in slot 0 of every row of byEquation.
  std::int32_t first = 0;
  std::vector<std::vector<double>> byEquation;
  // Must run after the terms are prepared, which gives the shock arrays, and before Solve, which
  // uses them.
  void Restore(ForecastEngine& e, std::int32_t origin) const {
    for (std::int32_t i = 0; i < e.count; ++i) {
      ForecastEquationWork& w = e.equations[i];
      if (!w.shocks || w.maxMALag == 0) continue;
      // With first 100, origin 103 and maxMALag 2, entries 101 and 102 are filled from slots 1 and
      // 2. A longer lag stops at first, and at the first origin the loop is empty.
      for (std::int32_t t = std::max(first, origin - w.maxMALag); t < origin; ++t)
        w.shocks[t] = byEquation[static_cast<std::size_t>(i)][static_cast<std::size_t>(t - first)];
    }
  }
};

// Adds to the sums without clearing them, so successive passes accumulate until the next set-up.
void Pass() {
  TheilSettings& s = ProcessTheil();
  if (!s.setUp) RaiseError(1303);
  std::int32_t origin = OptionWritten(kOptFrom) ? OptionInteger(kOptFrom) : IntegerParameter(1, kEntryNotGiven);
  // Without FROM or a parameter, forecasting starts just after the range of the last regression.
  if (origin == kEntryNotGiven) {
    if (!LastRegressionExists()) RaiseError(403, "THEIL", "FROM option or start parameter");
    origin = LastRegressionImage().range.last + 1;
  }
  // The last entry reached by the last origin: origin 101, 4 steps and 10 origins give 113, since
  // origin 110 forecasts 110 to 113.
  std::int32_t last = origin + s.steps + s.origins - 2;
  if (s.lastEntry != 0) last = std::min(last, s.lastEntry);
  if (origin > last) return;
  const std::vector<SERIES*> supplied = SuppliedForecasts(s.count);
  const bool print = OptionSwitch(kOptPrint);
  const std::string window = OptionText(kOptWindow);
  const bool trace = s.trace || OptionSwitch(kOptTrace);
  // Slot k belongs to the origin k entries after the first. The slots start as missing, and the
  // size is held at zero for a negative number of origins.
  OneStepErrors oneStep{origin, std::vector<std::vector<double>>(static_cast<std::size_t>(s.count),
                                                                  std::vector<double>(static_cast<std::size_t>(std::max(s.origins, 0)), NAValue))};
  for (std::int32_t k = 0; k < s.origins && origin <= last; ++k, ++origin) {
    // The horizon shrinks near the end: if the limit is 111, origin 110 gets 2 steps and not 4.
    const std::int32_t h = std::min(s.steps, last - origin + 1);
    // Each origin's forecasts in a level of their own.
    const TempLevelScope level;
    // Declared after the memory level, so the engine is destroyed before that level is closed.
    ForecastEngine e;
    if (supplied.empty()) {
      PrepareTheilForecast(e, s, origin, h, trace);
      oneStep.Restore(e, origin);
      e.Solve();
    } else {
      PrepareSuppliedForecasts(e, s, origin, h);
      // Supplied values go where Solve would have left its forecasts, so printing and the sums
      // below work alike for both sources.
      for (std::int32_t i = 0; i < e.count; ++i)
        for (std::int32_t t = origin; t < origin + h; ++t)
          e.equations[i].solution[t] = ValueAt(supplied[static_cast<std::size_t>(i)], t);
    }
    if (print) e.PrintForecasts(forecastreport::kDates, window.empty() ? nullptr : window.c_str());
    for (std::int32_t i = 0; i < e.count; ++i) {
      const ForecastEquationWork& w = e.equations[i];
      // The actual value just before the origin is the no-change forecast for all steps from that
      // origin.
      const double y0 = ValueAt(w.dependent, origin - 1);
      for (std::int32_t step = 1; step <= h; ++step) {
        const std::int32_t t = origin + step - 1;
        const double a = ValueAt(w.dependent, t);
        const double f = w.solution[t];
        const double error = IsNA(a) || IsNA(f) ? NAValue : a - f;
        // Stored before the missing test, so a missing error also reaches later origins as
        // missing.
        if (step == 1) oneStep.byEquation[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] = error;
        if (IsNA(error)) continue;
        // With y0 10, actual 12 and forecast 11, the error, absolute and squared sums each grow by
        // 1, the no-change sum by 4 and the count by 1.
        double* sums = s.Sums(i, step);
        sums[theilsum::kErrors] += error;
        sums[theilsum::kAbsoluteErrors] += std::fabs(error);
        sums[theilsum::kSquaredErrors] += error * error;
        if (!IsNA(y0)) sums[theilsum::kSquaredNoChange] += (a - y0) * (a - y0);
        sums[theilsum::kCount] += 1;
      }
    }
  }
}

}  // namespace

constexpr InstructionDeclaration kTheilDeclaration{
    kCodeTheil,
    "THEIL",
    {typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(THEIL_OPTIONS),
    {}};

// SETUP is tested before DUMP, so it wins if both are on; with neither, the instruction is a
// forecasting pass.
void ExecuteTHEIL() {
  if (OptionSwitch(kOptSetUp)) SetUp();
  else if (OptionSwitch(kOptDump)) DumpTheilStatistics();
  else Pass();
}
