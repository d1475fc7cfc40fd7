// The forecasting engine's set-up: the working range, the equations from
// cards or from a model, the dependent variables' marks and the solution
// controls.
#include <algorithm>
#include <cstring>
#include <new>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/forecast/forecast_engine.h"
#include "estimation/output/last_regression.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/model_value.h"
#include "language/values/series_table.h"
#include "core/messages/range_errors.h"

namespace {

// The working state of a forecast is built here: the range is settled, a work record is made for
// each equation or formula, and the dependents are marked so that regressors solved within the set
// can be told from data. SetRange comes first, because the arrays and output spans are sized from
// its result. Cards and equation lists without a model also need `count` set beforehand.
// PrepareTerms then relies on the finished records. The arrays come from temporary memory and are
// addressed by entry number, not from zero.
void CopyName(char* out, const char* name) {
  const char* from = name ? name : "";
  const std::size_t n = strnlen(from, 16);
  std::memcpy(out, from, n);
  out[n] = '\0';
}

// The value a model member starts its solution from: the dependent's value
// at `first`, else the nearest defined value before or after; NA without
// data.
double StartingValue(SERIES* s, std::int32_t first) {
  EntrySpan defined;
  if (s->DefinedRange(defined) == kEntryEmpty) return NAValue;
  const double* d = s->RealData();
  // With data on 5 to 20, a start of 12 reads entry 12, a start of 25 reads entry 20 and a start
  // of 2 reads entry 5. The value at an entry inside the range can itself be NA, which the caller
  // tests for.
  if (defined.first <= first && defined.last >= first) return d[first];
  if (defined.last < first) return d[defined.last];
  return d[defined.first];
}

}  // namespace

// The pointer is shifted so that index `first` lands on span.first: with first = 1 and a span from
// 101, data + 100 makes out[1] entry 101. Without a series or with an empty span the result is
// null.
double* ForecastOutput::Data(std::int32_t first) const {
  if (!series || span.last < span.first) return nullptr;
  auto* data = reinterpret_cast<double*>(series->PrepareForWrite(span));
  return data + (span.first - first);
}

// The returned pointer is moved back by `from`, so it is indexed by entry: from 101 to 112 gives
// twelve values at [101] to [112]. It is not the start of the block and must not be used to
// release it. An empty range still allocates one element.
double* ForecastEngine::NewArray(std::int32_t from, std::int32_t to, double value) {
  const std::int32_t n = std::max(to - from + 1, 1);
  auto* block = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(n), sizeof(double)));
  std::fill(block, block + n, value);
  return block - from;
}

void ForecastEngine::SetRange(const char* instruction, int mode, std::int32_t steps, std::int32_t from,
                              std::int32_t to) {
  std::int32_t start = kEntryNotGiven, end = kEntryNotGiven;
  const SmplState& smpl = Smpl();
  // The defaults are tried in order: the SMPL range, the engine's default range, then the entry
  // after the last regression, which supplies a start but no end.
  if (smpl.smplGiven) {
    start = smpl.start;
    end = smpl.end;
  } else if (defaultRange) {
    start = defaultRange->first;
    end = defaultRange->last;
  } else if (LastRegressionExists()) {
    start = LastRegressionImage().range.last + 1;
  }
  if (from != kEntryNotGiven) start = from;
  if (to != kEntryNotGiven) end = to;
  // Steps are applied last and so override an end given by `to`: a start of 101 with 12 steps ends
  // at 112.
  if (steps != kEntryNotGiven && start != kEntryNotGiven) end = start + steps - 1;
  if (start == kEntryNotGiven) RaiseError(403, instruction, "FROM option or start parameter");
  if (end == kEntryNotGiven) RaiseError(403, instruction, "TO or STEPS option or steps parameter");
  outputStart = start;
  periodCount = end - start + 1;
  // An end one before the start is accepted as an empty range of zero periods; anything shorter is
  // an error.
  if (periodCount < 0) RaiseReversedRange(start, end);
  // Relative mode numbers the working range from 1, so 101 to 112 becomes 1 to 12, while
  // outputStart keeps the 101.
  range.first = mode == forecastrange::kRelative ? 1 : start;
  range.last = range.first + periodCount - 1;
  skip = 0;
}

void ForecastEngine::SetupFromCards(const ForecastCard* cards, int cardMode, std::int32_t start) {
  equations = static_cast<ForecastEquationWork*>(
      MemAllocTemp(static_cast<std::size_t>(std::max(count, 1)), sizeof(ForecastEquationWork)));
  for (std::int32_t i = 0; i < count; ++i) {
    // The block is raw memory, so the record is constructed in place to give its fields their
    // initial values before they are set.
    ForecastEquationWork& w = *new (&equations[i]) ForecastEquationWork;
    const ForecastCard& card = cards[i];
    w.InitFromEquation(card.equation);
    const std::int32_t outFirst = card.given[2] ? card.entry : start;
    const EntrySpan span{outFirst, outFirst + periodCount - 1};
    if (card.given[1] && card.series) {
      // The emptied modes blank the whole series here, so old values outside the forecast span do
      // not survive.
      if (cardMode == cardmode::kEmptied || cardMode == cardmode::kEmptiedRelative) card.series->FillWithMissing();
      w.result = {card.series, span};
    }
    if (cardMode == cardmode::kErrorSeries && card.given[3] && card.fourthSeries) w.errors = {card.fourthSeries, span};
    // The fourth field holds an error series in one mode and a column number from 1 in the others:
    // 3 gives column index 2. With no number, or zero, the equation's own position is used.
    const bool column = cardMode != cardmode::kErrorSeries && card.given[3] && !card.fourthSeries && card.fourth != 0;
    w.shockColumn = column ? card.fourth - 1 : i;
  }
}

void ForecastEquationWork::InitFromEquation(EQUATION* e) {
  e->CheckDefined(true);
  code = nullptr;
  equation = e;
  residualSeries = e->series;
  terms = e->terms;
  coefficients = e->Coefficients();
  termCount = std::max(e->termCount, 0);
  identity = e->identity;
  dependent = e->dependent;
  if (!dependent) RaiseError(1326, e->Name());
  // The pointer stays null for a dependent without storage, so code that reads actuals must test
  // it.
  dependentData = dependent && dependent->HasStorage() ? dependent->RealData() : nullptr;
  shocks = nullptr;
  variance = e->variance;
  termData = static_cast<const double**>(MemAllocTemp(static_cast<std::size_t>(std::max(termCount, 1)),
                                                      sizeof(double*)));
  std::fill(termData, termData + std::max(termCount, 1), nullptr);
  CopyName(name, dependent->Name());
}

void ForecastEngine::SetupFromModel(MODEL* m, bool bindResults) {
  if (!m) return;
  // From here on the substituted model is used, so its equations set the count and the members.
  if (m->errorCorrection) m = m->SubstituteErrorCorrection();
  model = m;
  count = m->EquationCount();
  // `kind` starts at -1 for no members seen and becomes 0 for equations alone, 1 for formulas
  // alone and 2 for a mixture. Solve uses the exact linear solution for 0 and sweeps otherwise.
  kind = -1;
  equations = static_cast<ForecastEquationWork*>(
      MemAllocTemp(static_cast<std::size_t>(std::max(count, 1)), sizeof(ForecastEquationWork)));
  for (std::int32_t i = 0; i < count; ++i) {
    ForecastEquationWork& w = *new (&equations[i]) ForecastEquationWork;
    const ModelMember& member = m->members[i];
    if (member.kind == memberkind::kEquation) {
      w.InitFromEquation(static_cast<EQUATION*>(member.object));
      // Once a mixture is found, 2 is kept: equation, formula, equation gives 0, 2, 2.
      kind = kind == 1 ? 2 : (kind == -1 ? 0 : kind);
    } else {
      auto* f = static_cast<FRML*>(member.object);
      w.code = f->Block().words;
      w.frame = f->Frame();
      w.identity = f->identity;
      w.dependent = f->dependent;
      w.variance = f->variance;
      w.termData = nullptr;
      if (!w.dependent) RaiseError(1326, f->Name());
      CopyName(w.name, w.dependent->Name());
      kind = kind == 0 ? 2 : (kind == -1 ? 1 : kind);
    }
    w.shockColumn = i;
    w.solution = NewArray(range.first, range.last, 0);
    w.saved = NewArray(range.first, range.last, 0);
    double v = StartingValue(w.dependent, range.first);
    if (IsNA(v)) {
      if (trace && kind != 0) ReportWarning(1318, w.dependent->Name());
      v = 0;
    }
    if (member.result && bindResults) w.result = {member.result, {range.first, range.last}};
    // The iterative solution writes trial values into the dependent's own data, so the range must
    // exist there before the pointer is taken.
    if (periodCount > 0) w.dependent->MakeRangeAvailable({range.first, range.last}, "Using");
    w.dependentData = w.dependent->RealData();
    // The whole range gets the starting value, though the sweeps later replace the guess for the
    // next entry with the solution just found.
    for (std::int32_t t = range.first; t <= range.last; ++t) w.solution[t] = v;
  }
  // A model without members counts as linear.
  if (kind == -1) kind = 0;
}

void ForecastEngine::SetupDependentsOnly(MODEL* m, EQUATION* const* listed) {
  if (m) count = m->EquationCount();
  model = m;
  equations = static_cast<ForecastEquationWork*>(
      MemAllocTemp(static_cast<std::size_t>(std::max(count, 1)), sizeof(ForecastEquationWork)));
  for (std::int32_t i = 0; i < count; ++i) {
    ForecastEquationWork& w = *new (&equations[i]) ForecastEquationWork;
    const bool isEquation = !m || m->members[i].kind == memberkind::kEquation;
    if (isEquation) {
      // Without a model, `listed` must supply `count` equations.
      EQUATION* e = m ? static_cast<EQUATION*>(m->members[i].object) : listed[i];
      e->CheckDefined(false);
      w.equation = e;
      w.dependent = e->dependent;
      if (!w.dependent) RaiseError(1326, e->Name());
    } else {
      auto* f = static_cast<FRML*>(m->members[i].object);
      w.dependent = f->dependent;
      if (!w.dependent) RaiseError(1326, f->Name());
    }
    CopyName(w.name, w.dependent->Name());
    w.shockColumn = i;
    // Nothing has been solved at this point, so the solution is NA until a caller fills it.
    w.solution = NewArray(range.first, range.last, NAValue);
  }
}

void ForecastEngine::PrepareTerms(int termMode) {
  // The marks come first because they also settle shockCount and reset the lag maxima.
  MarkDependents();
  ScanTerms(termMode);
  PrepareLagData(termMode);
}

void ForecastEngine::MarkDependents() {
  // Only the marks of the set's own series are read: they are cleared
  // first, so marks left by an earlier set never count.
  for (std::int32_t i = 0; i < count; ++i) {
    const ForecastEquationWork& w = equations[i];
    w.dependent->equationIndex = -1;
    for (std::int32_t k = 0; k < w.termCount; ++k)
      if (w.terms[k].variable) w.terms[k].variable->equationIndex = -1;
  }
  shockCount = identityCount = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    ForecastEquationWork& w = equations[i];
    // A mark already set in this pass means two equations share a dependent; the error gives both
    // positions counted from 1.
    const std::int32_t previous = w.dependent->equationIndex;
    if (previous >= 0)
      RaiseError(1301, static_cast<long>(previous + 1), static_cast<long>(i + 1), w.dependent->Name());
    // shockCount is the position after the last non-identity, not a tally, so identities have to
    // come last. For equation, identity, equation it is 3 with one identity; the sum of 4 exceeds
    // the three equations and AllocShockArrays raises an error.
    if (w.identity) ++identityCount;
    else shockCount = i + 1;
    w.dependent->equationIndex = i;
    w.maxLagUsed = w.maxMALag = 0;
  }
}

void ForecastEngine::SetSolveControls(const double* dampingValue, const double* criterion, std::int32_t limit) {
  dampingOn = 0;
  damping = 1;
  // Damping above 1 is ignored, and smaller values are raised to at least 0.01, since a factor of
  // zero would freeze the iterates.
  if (dampingValue && *dampingValue <= 1) {
    dampingOn = 1;
    damping = std::max(*dampingValue, 0.01);
  }
  // The floor of 1e-10 keeps the criterion positive, so the strict test in the sweeps can succeed
  // when nothing changes.
  convergence = criterion ? std::max(*criterion, 1e-10) : 1e-5;
  iterationLimit = limit;
}
