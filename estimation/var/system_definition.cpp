/*
 * Holds the process's one system definition and the range saved with it, both handed out by
 * reference, so callers change the shared objects directly. DefinitionFromModel works apart from
 * them and returns a definition of its own by value.
 */
#include "estimation/var/system_definition.h"

#include <algorithm>

#include "core/messages/errors.h"
#include "language/values/equation_value.h"
#include "language/values/model_value.h"

namespace {

SystemDefinition processSystem;
SavedSystemRange savedRange;

}  // namespace

void ForgetProcessSystem() {
  // Fresh objects also bring tightness, decay and prior weights back to their defaults, which
  // Reset leaves as they are.
  processSystem = SystemDefinition();
  savedRange = SavedSystemRange();
}

void SystemDefinition::Reset() {
  equations.clear();
  variables.clear();
  lags.clear();
  deterministicItems.clear();
  kalmanMatrices.clear();
  tvaryingMatrices.clear();
  errorCorrectionEquations.clear();
  state = systemstate::kOpen;
  kalmanState = 1;
  varianceConcentrated = 1;
  hasErrorCorrection = 0;
  likelihoodMatrix = nullptr;
  priorType = priortype::kNone;
  isVar = 0;
}

SystemDefinition& ProcessSystem() { return processSystem; }

SavedSystemRange& SavedRangeOfSystem() { return savedRange; }

SystemDefinition DefinitionFromModel(MODEL* model) {
  SystemDefinition d;
  d.Reset();
  for (std::int32_t i = 0; i < model->memberCount; ++i) {
    // Checked before the cast below, which relies on the member being an equation.
    if (model->members[i].kind != memberkind::kEquation) RaiseError(1114);
    auto* equation = static_cast<EQUATION*>(model->members[i].object);
    d.equations.push_back(equation);
    d.variables.push_back(equation->dependent);
  }
  d.state = systemstate::kComplete;
  d.kalmanState = 0;
  d.model = model;
  if (model->errorCorrection) {
    d.hasErrorCorrection = 1;
    for (std::int32_t e = 0; e < model->errorCorrectionCount; ++e)
      d.errorCorrectionEquations.push_back(model->errorCorrectionEquations[e]);
    // Only terms on the system's dependent variables count. A largest lag of 3 gives lags 1, 2, 3,
    // even if 2 never occurs; 0 gives none.
    std::int32_t largest = 0;
    for (EQUATION* eq : d.equations)
      for (std::int32_t t = 0; t < eq->termCount; ++t)
        if (std::find(d.variables.begin(), d.variables.end(), eq->terms[t].variable) != d.variables.end())
          largest = std::max(largest, eq->terms[t].lag);
    for (std::int32_t l = 1; l <= largest; ++l) d.lags.push_back(l);
  }
  return d;
}
