/*
 * Equations are built here by collecting terms in a TermList, where coefficients on the same
 * variable and lag are summed, then writing the list to an EQUATION, optionally in a fixed order.
 * The Add methods merge through AddTerm, and StoreInEquation leaves the list unchanged.
 * WorkTermList keeps its terms between calls, so Init must come first when old ones are unwanted.
 * The free functions do set operations on (variable, lag) arrays and return temporary memory sized
 * for the largest possible result.
 */
#include "language/values/term_list.h"

#include <algorithm>

#include "core/memory/ememory.h"
#include "language/values/equation_value.h"
#include "language/values/series_table.h"

namespace {

// Number 0 alone is not enough: the object must also be the one the series table now holds under
// that number, and not be deleted. A null pointer gives false.
bool IsIntercept(const SERIES* s) { return s && s->number == 0 && !s->deleted && SeriesByNumber(0) == s; }

bool Contains(const RegressorTerm* pairs, std::int32_t n, const RegressorTerm& t) {
  for (std::int32_t i = 0; i < n; ++i)
    if (SameTerm(pairs[i], t)) return true;
  return false;
}

template <class T>
T* TempArray(std::size_t n) {
  // One element more than asked, so that an empty input still requests a non-zero amount.
  return static_cast<T*>(MemAllocTemp(n + 1, sizeof(T)));
}

}  // namespace

void TermList::Init(const EQUATION* equation) {
  terms.clear();
  dependent = nullptr;
  variance = 0;
  if (!equation) return;
  dependent = equation->dependent;
  variance = equation->variance;
  const double* c = equation->Coefficients();
  // Terms are copied as they stand, without the merging AddTerm does; an equation with no
  // coefficient array gives zeros.
  for (std::int32_t i = 0; i < equation->termCount; ++i)
    terms.push_back({c ? c[i] : 0.0, equation->terms[i].variable, equation->terms[i].lag});
}

void TermList::AddTerm(double coefficient, SERIES* variable, std::int32_t lag) {
  // The merged term keeps the lag it was first given: an intercept of 2.0 at lag 0 plus 0.5 at lag
  // 1 becomes 2.5 at lag 0. A term whose sum reaches zero stays in the list.
  for (Term& t : terms)
    if (t.variable == variable && (t.lag == lag || IsIntercept(variable))) {
      t.coefficient += coefficient;
      return;
    }
  terms.push_back({coefficient, variable, lag});
}

void TermList::AddEquation(const EQUATION& equation, std::int32_t lagShift, double scale) {
  const double* c = equation.Coefficients();
  for (std::int32_t i = 0; i < equation.termCount; ++i)
    AddTerm((c ? c[i] : 0.0) * scale, equation.terms[i].variable, equation.terms[i].lag + lagShift);
  if (scale == 1.0 && lagShift == 0 && !dependent) {
    dependent = equation.dependent;
    variance = equation.variance;
  }
}

void TermList::AddLagPolynomial(SERIES* variable, std::int32_t lagOffset, const std::int32_t* lags,
                                const double* coefficients, std::int32_t count, bool negate, double scale) {
  // With lagOffset 1, lags 0 and 2, coefficients 0.5 and -0.2, negate set and scale 2, this adds
  // -1.0 at lag 1 and 0.4 at lag 3.
  for (std::int32_t i = 0; i < count; ++i)
    AddTerm((negate ? -coefficients[i] : coefficients[i]) * scale, variable, lagOffset + lags[i]);
}

EQUATION* TermList::StoreInEquation(EQUATION* equation, bool reorder) {
  if (!equation) equation = EQUATION::Create(MemCurrentTempLevel());
  std::vector<Term> out;
  if (!reorder) {
    out = terms;
  } else {
    SERIES* movingAverage = SeriesByNumber(kMovingAverageSeries);
    for (const Term& t : terms)
      if (IsIntercept(t.variable)) out.push_back(t);
    // Distinct variables in order of first appearance. The MA series is held back and appended
    // after the others; if it is null, the test on v below skips it.
    std::vector<SERIES*> order;
    for (const Term& t : terms)
      if (t.variable && !IsIntercept(t.variable) && t.variable != movingAverage &&
          std::find(order.begin(), order.end(), t.variable) == order.end())
        order.push_back(t.variable);
    order.push_back(movingAverage);
    for (SERIES* v : order) {
      const std::size_t first = out.size();
      for (const Term& t : terms)
        if (v && t.variable == v) out.push_back(t);
      // Only the slice just added for v is sorted, so the groups keep their places: y{2},
      // intercept, x{0}, y{1} come out as intercept, y{1}, y{2}, x{0}.
      std::stable_sort(out.begin() + static_cast<long>(first), out.end(),
                       [](const Term& a, const Term& b) { return a.lag < b.lag; });
    }
  }
  const auto n = static_cast<std::int32_t>(out.size());
  equation->SetTermCount(n);
  double* c = equation->Coefficients();
  for (std::int32_t i = 0; i < n; ++i) {
    equation->terms[i] = {out[static_cast<std::size_t>(i)].variable, out[static_cast<std::size_t>(i)].lag};
    c[i] = out[static_cast<std::size_t>(i)].coefficient;
  }
  equation->dependent = dependent;
  equation->variance = variance;
  return equation;
}

RegressorTerm* TermList::GetVariableLags() const {
  auto* out = TempArray<RegressorTerm>(terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) out[i] = {terms[i].variable, terms[i].lag};
  return out;
}

TermList& WorkTermList() {
  static TermList list;
  return list;
}

EquationSelection& SelectedForEditing() {
  static EquationSelection selection;
  return selection;
}

RegressorTerm* UnionOfTerms(const RegressorTerm* a, std::int32_t na, const RegressorTerm* b, std::int32_t nb,
                            std::int32_t& count) {
  auto* out = TempArray<RegressorTerm>(static_cast<std::size_t>(na + nb));
  count = 0;
  // a is copied whole and b is checked against a alone, so pairs repeated within either array stay
  // repeated.
  for (std::int32_t i = 0; i < na; ++i) out[count++] = a[i];
  for (std::int32_t i = 0; i < nb; ++i)
    if (!Contains(a, na, b[i])) out[count++] = b[i];
  return out;
}

RegressorTerm* DifferenceOfTerms(const RegressorTerm* a, std::int32_t na, const RegressorTerm* b,
                                 std::int32_t nb, std::int32_t& count) {
  auto* out = TempArray<RegressorTerm>(static_cast<std::size_t>(na));
  count = 0;
  for (std::int32_t i = 0; i < na; ++i)
    if (!Contains(b, nb, a[i])) out[count++] = a[i];
  return out;
}

RegressorTerm* DistinctVariables(const RegressorTerm* pairs, std::int32_t n, std::int32_t& count) {
  auto* out = TempArray<RegressorTerm>(static_cast<std::size_t>(n));
  count = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    bool seen = false;
    for (std::int32_t j = 0; j < count && !seen; ++j) seen = out[j].variable == pairs[i].variable;
    if (!seen) out[count++] = {pairs[i].variable, 0};
  }
  return out;
}

std::int32_t* LagsOfVariable(const SERIES* variable, const RegressorTerm* pairs, std::int32_t n,
                             std::int32_t& count) {
  auto* out = TempArray<std::int32_t>(static_cast<std::size_t>(n));
  count = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (pairs[i].variable == variable) out[count++] = pairs[i].lag;
  return out;
}

std::int32_t* MarkTerms(bool exclude, const RegressorTerm* a, std::int32_t na, const RegressorTerm* b,
                        std::int32_t nb, std::int32_t& count) {
  auto* out = TempArray<std::int32_t>(static_cast<std::size_t>(na));
  count = 0;
  // With a holding p, q, r and b holding q, exclude false gives 2 and exclude true gives 1, 3.
  for (std::int32_t i = 0; i < na; ++i)
    if (Contains(b, nb, a[i]) != exclude) out[count++] = i + 1;
  return out;
}
