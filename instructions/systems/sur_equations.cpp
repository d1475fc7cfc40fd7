/*
 * Gathers the equations of a system from a MODEL or from supplementary cards, then gives each
 * coefficient its place in one system vector. ReadSurEquations must run first: it fills the
 * equation records, the term table and the term counts that PlaceSurCoefficients reads. Both walk
 * the equations and their terms in the same order, so termIndex and position line up entry for
 * entry.
 */
#include "instructions/systems/sur_equations.h"

#include <algorithm>

#include "core/messages/errors.h"
#include "estimation/regressors/term_data.h"
#include "language/expressions/value_cell.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/type_key.h"

namespace {

// The record borrows the equation's term array instead of copying it, so it holds only while that
// array stays in place.
SurEquation RecordOf(EQUATION* e) {
  e->CheckDefined(false);
  SurEquation r;
  r.equation = e;
  r.dependent = e->dependent;
  r.terms = e->terms;
  r.termCount = e->termCount;
  return r;
}

}  // namespace

void ReadSurEquations(SurSystem& system, void* model, std::int32_t count, void* residualList) {
  auto& list = system.equations;
  if (model) {
    auto* m = static_cast<MODEL*>(model);
    for (std::int32_t i = 0; i < m->EquationCount(); ++i) {
      if (m->members[i].kind != memberkind::kEquation) RaiseError(1311, "SUR");
      list.push_back(RecordOf(static_cast<EQUATION*>(m->members[i].object)));
    }
  } else {
    const int fields[] = {typeid_::kEquation, typeid_::kSeriesReal, typeid_::kSeriesReal, 0};
    for (std::int32_t card = 0; card < count; ++card) {
      ValueCell cells[3] = {};
      ReadCardFields(card, fields, cells);
      if (cells[0].typeId == 0 || !cells[0].value.object) RaiseError(702, "equation", 1L);
      SurEquation r = RecordOf(static_cast<EQUATION*>(cells[0].value.object));
      if (cells[1].typeId) r.residualSeries = static_cast<SERIES*>(cells[1].value.object);
      if (cells[2].typeId) r.coefficientSeries = static_cast<SERIES*>(cells[2].value.object);
      list.push_back(r);
    }
  }
  const auto q = static_cast<std::int32_t>(list.size());
  if (residualList) {
    auto* res = static_cast<MATRIX*>(residualList);
    res->Dimension(q, 1);
    // A series in RES replaces the one from the card; a null element leaves the card's series
    // standing.
    for (std::int32_t i = 0; i < q; ++i)
      if (auto* s = static_cast<SERIES*>(res->VectorElement(i + 1))) list[static_cast<std::size_t>(i)].residualSeries = s;
  }
  // All dependent variables enter the table before any regressor, which gives them its lowest
  // indices. Equations with the same dependent variable share one entry.
  for (SurEquation& e : list) {
    if (!e.dependent) RaiseError(1326, e.equation->Name());
    RefuseConstantDependent(e.dependent, "SUR");
    e.dependentTerm = system.table.FindOrAdd(RegressorTerm{e.dependent, 0});
  }
  // The minimum starts from a real count, since a start of 0 could never rise.
  system.fewestTerms = q > 0 ? list[0].termCount : 0;
  for (const SurEquation& e : list) {
    for (std::int32_t a = 0; a < e.termCount; ++a) system.termIndex.push_back(system.table.FindOrAdd(e.terms[a]));
    system.totalTerms += e.termCount;
    system.fewestTerms = std::min(system.fewestTerms, e.termCount);
    system.mostTerms = std::max(system.mostTerms, e.termCount);
  }
}

// With equations of 3 and 2 terms and shared {1}, position becomes 0, 1, 2, 0, 3 and K is 4.
void PlaceSurCoefficients(SurSystem& system, const std::vector<std::int32_t>& shared) {
  std::vector<std::int32_t> list = shared;
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  const std::int32_t most = system.mostTerms;
  // Dropping positions beyond the longest equation means that each shared place kept is held by at
  // least one equation; otherwise K would count a coefficient without a term.
  list.erase(std::remove_if(list.begin(), list.end(), [most](std::int32_t p) { return p < 1 || p > most; }),
             list.end());
  std::int32_t next = static_cast<std::int32_t>(list.size());
  system.positionTerms.assign(list.size(), RegressorTerm{});
  std::vector<bool> seen(list.size(), false);
  system.position.clear();
  for (const SurEquation& e : system.equations) {
    for (std::int32_t a = 0; a < e.termCount; ++a) {
      const auto at = std::lower_bound(list.begin(), list.end(), a + 1);
      if (at != list.end() && *at == a + 1) {
        const auto p = static_cast<std::size_t>(at - list.begin());
        if (!seen[p]) system.positionTerms[p] = e.terms[a];
        seen[p] = true;
        system.position.push_back(static_cast<std::int32_t>(p));
      } else {
        system.position.push_back(next++);
        system.positionTerms.push_back(e.terms[a]);
      }
    }
  }
  system.K = next;
}
