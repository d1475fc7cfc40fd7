// The forecasting engine's solution: exact period-by-period solution of a
// linear set, Gauss-Seidel sweeps for a set with formulas.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/forecast/forecast_engine.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/expression_block.h"
#include "language/values/regressor_term.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"

namespace {

// The set is solved forward in time, one period after another. A linear set is solved exactly,
// first its recursive equations and then a simultaneous block through a prepared inverse; a set
// with formulas is swept until the relative changes are small. During sweeps the trial values sit
// in the dependent series themselves, so formulas and lags read them there, and scope objects put
// the actual values and the evaluator's state back. Terms, lag data and starting values must be
// ready first.
constexpr double kExplosionLimit = 1e100;

// The formula's value at the evaluator's current entry; NA for anything
// but a number.
double FormulaValue(const ForecastEquationWork& w) {
  EvaluatorState& state = Evaluator();
  std::int32_t* const savedFrame = state.frame;
  if (w.frame) state.frame = w.frame;
  // The destructor puts the frame back on return and also when an exception unwinds the call.
  struct FrameRestore {
    EvaluatorState& state;
    std::int32_t* frame;
    ~FrameRestore() { state.frame = frame; }
  } restore{state, savedFrame};
  const TempLevelScope level;
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{w.code});
  const ValueCell& cell = EvaluationResult();
  if (type == typeid_::kReal) return cell.value.real;
  if (type == typeid_::kInteger) return cell.value.integer;
  return NAValue;
}

// While a period is solved by sweeps the dependent series hold the
// iterates: they get their actual values back however the solution ends.
struct BorrowedDependents {
  ForecastEquationWork* equations;
  std::int32_t count;
  std::int32_t first;
  std::int32_t reached;  // the last entry whose actual values are saved
  ~BorrowedDependents() {
    for (std::int32_t i = 0; i < count; ++i) {
      ForecastEquationWork& w = equations[i];
      // `saved` is filled one entry at a time, so the restore must stop at `reached`. Entries
      // already restored in static mode just get the same value again.
      for (std::int32_t t = first; t <= reached; ++t) w.dependentData[t] = w.saved[t];
    }
  }
};

// The evaluator's entry and the panel lag check as they were.
struct EvaluatorScope {
  std::int32_t entry = Evaluator().entry;
  PanelLagScope lagCheck{true};
  ~EvaluatorScope() { Evaluator().entry = entry; }
};

// A regressor taken from the data (not solved for) with no value leaves the
// equation NA from that entry on: say which term, at which entry of the
// forecast, once per equation.
void WarnMissingRegressor(ForecastEquationWork& w, std::int32_t t) {
  for (std::int32_t k = 0; k < w.termCount; ++k) {
    const SERIES* s = w.terms[k].variable;
    // Terms solved within the set and moving-average terms are passed over, since they are not
    // missing data.
    if (!s || s->equationIndex >= 0 || s->number == kMovingAverageSeries) continue;
    // The term's pointer is read at t although the lag may be nonzero, so the lag must already be
    // built into it.
    if (!w.termData[k] || !IsNA(w.termData[k][t])) continue;
    // The mark is set only when a missing term is found; otherwise a later entry searches again.
    w.naWarned = 1;
    const std::int32_t lag = w.terms[k].lag;
    std::string term = s->DisplayName();
    if (lag != 0) term += "{" + std::to_string(lag) + "}";
    ReportWarning(1880, term, WorkspaceCalendar().EntryToText(t, true), w.name);
    return;
  }
}

}  // namespace

void ForecastEngine::Solve() {
  if (kind == 0) SolveLinear();
  else SolveIteratively();
}

void ForecastEngine::SolveLinear() {
  const std::int32_t m = blockSize;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    for (std::int32_t i = 0; i < count; ++i) {
      ForecastEquationWork& w = equations[i];
      double c = w.LinearValue(t);
      if (IsNA(c) && !w.naWarned) WarnMissingRegressor(w, t);
      if (w.shocks) c += w.shocks[t];
      // Equations past recursiveCount depend on one another, so their values are collected as the
      // right-hand side and solved together below. The block size must equal the number of these
      // equations.
      if (i >= recursiveCount) {
        blockRhs[i - recursiveCount] = c;
        continue;
      }
      w.solution[t] = c;
      // The shock has already been added, so static mode can reuse its place for the actual value
      // minus the forecast.
      if (staticMode && w.shocks) w.shocks[t] = w.dependentData ? w.dependentData[t] - c : NAValue;
    }
    for (std::int32_t r = 0; r < m; ++r) {
      const double* row = blockInverse + static_cast<std::size_t>(r) * m;
      double x = 0;
      for (std::int32_t c = 0; c < m; ++c) x += row[c] * blockRhs[c];
      // NaN is stored as NAValue so that later IsNA tests recognise it.
      if (std::isnan(x)) x = NAValue;
      ForecastEquationWork& w = equations[recursiveCount + r];
      w.solution[t] = x;
      if (staticMode && w.shocks) w.shocks[t] = w.dependentData ? w.dependentData[t] - x : NAValue;
    }
  }
}

void ForecastEngine::SolveIteratively() {
  const EvaluatorScope scope;
  double worst = 0;
  bool exploded = false;
  {
    // Starting `reached` one before the range means nothing is restored until a period has been
    // fully saved.
    BorrowedDependents borrowed{equations, count, range.first, range.first - 1};
    for (std::int32_t t = range.first; t <= range.last && !exploded; ++t) {
      Evaluator().entry = t;
      for (std::int32_t i = 0; i < count; ++i) {
        ForecastEquationWork& w = equations[i];
        // The actual value has to be saved before the starting guess overwrites it.
        w.saved[t] = w.dependentData[t];
        w.dependentData[t] = w.solution[t];
      }
      borrowed.reached = t;
      double delta = 0;
      for (std::int32_t sweep = 1; sweep <= iterationLimit && !exploded; ++sweep) {
        delta = 0;
        for (std::int32_t i = 0; i < count; ++i) {
          ForecastEquationWork& w = equations[i];
          const double old = w.dependentData[t];
          const double x = w.IsFormula() ? FormulaValue(w) : w.LinearValue(t);
          if (!IsNA(x) && std::fabs(x) > kExplosionLimit) {
            ReportWarning(1307, w.name, WorkspaceCalendar().EntryToText(t, true));
            exploded = true;
            break;
          }
          if (IsNA(x) && !w.naWarned) {
            w.naWarned = 1;
            ReportWarning(1319, w.name, WorkspaceCalendar().EntryToText(t, true), static_cast<long>(sweep));
          }
          // NA is passed through without adding the shock.
          double h = w.shocks && !IsNA(x) ? x + w.shocks[t] : x;
          if (!IsNA(h) && !IsNA(old)) {
            // The change is relative to both sizes: from 100 to 102 it is 2 / 202, about 0.0099.
            // The 1e-8 floor avoids dividing by zero. NA values add nothing, so they do not hold
            // up convergence.
            delta = std::max(delta, std::fabs(h - old) / std::max(std::fabs(h) + std::fabs(old), 1e-8));
            // Damping comes after the change is measured, so small steps do not pass for
            // convergence: a factor of 0.5 moves 100 towards 102 by just 1.
            if (dampingOn) h = damping * (h - old) + old;
          }
          // The new value is stored at once, so later equations in the same sweep already use it.
          w.dependentData[t] = h;
        }
        if (delta < convergence) break;
      }
      if (exploded) break;
      worst = std::max(worst, delta);
      for (std::int32_t i = 0; i < count; ++i) {
        ForecastEquationWork& w = equations[i];
        w.solution[t] = w.dependentData[t];
        if (staticMode) {
          if (w.shocks) w.shocks[t] = w.saved[t] - w.solution[t];
          // With the actual value back in place, the next period's lags read data; outside static
          // mode they read the forecast.
          w.dependentData[t] = w.saved[t];
        }
        // The solution becomes the next period's starting guess.
        if (t < range.last) w.solution[t + 1] = w.solution[t];
      }
    }
  }
  const double criterion = exploded ? NAValue : worst;
  // With no sweeps allowed `worst` stays 0, so the limit is tested too and the solution is not
  // reported as converged.
  const std::int32_t converged = !exploded && iterationLimit > 0 && worst < convergence ? 1 : 0;
  if (!exploded && worst > convergence) ReportWarning(1308, static_cast<long>(iterationLimit), worst);
  SetReservedScalar("%CVCRIT", &criterion);
  SetReservedScalar("%CONVERGED", &converged);
}
