#pragma once
// The work list from which equations are built and combined: terms with
// coefficients, a dependent series and a variance.
#include <cstdint>
#include <vector>

#include "language/values/regressor_term.h"

class EQUATION;
class SERIES;

class TermList {
 public:
  struct Term {
    double coefficient;
    SERIES* variable;
    std::int32_t lag;
  };

  // Emptied; with an equation, its dependent, variance and terms.
  void Init(const EQUATION* equation);
  // Adds to the term with the same variable and lag (any lag for the
  // intercept, series #0), or appends a new term.
  void AddTerm(double coefficient, SERIES* variable, std::int32_t lag);
  // Every term of the equation, scaled and shifted; a plain copy into a
  // list without a dependent takes the equation's dependent and variance.
  void AddEquation(const EQUATION& equation, std::int32_t lagShift, double scale);
  // coefficient[i] x scale (negated on request) at lagOffset + lags[i].
  void AddLagPolynomial(SERIES* variable, std::int32_t lagOffset, const std::int32_t* lags,
                        const double* coefficients, std::int32_t count, bool negate, double scale);
  // Into the equation (a new temporary one when null). Reordered: the
  // intercept first, each variable's terms together in order of first
  // appearance by ascending lag, MA terms last, terms without a variable
  // dropped.
  EQUATION* StoreInEquation(EQUATION* equation, bool reorder);
  // The (variable, lag) pairs in a temporary array.
  RegressorTerm* GetVariableLags() const;

  std::vector<Term> terms;
  SERIES* dependent = nullptr;
  double variance = 0;
};

// The process-wide list VADD and VREPLACE work in.
TermList& WorkTermList();

// The equation MODIFY selected for VADD and VREPLACE to edit; kept across
// instructions until the full reset clears it.
struct EquationSelection {
  EQUATION* equation = nullptr;
  bool selected = false;
};
EquationSelection& SelectedForEditing();

// Operations on arrays of (variable, lag) pairs; results in temporary
// memory with their count.
RegressorTerm* UnionOfTerms(const RegressorTerm* a, std::int32_t na, const RegressorTerm* b, std::int32_t nb,
                            std::int32_t& count);
RegressorTerm* DifferenceOfTerms(const RegressorTerm* a, std::int32_t na, const RegressorTerm* b,
                                 std::int32_t nb, std::int32_t& count);
RegressorTerm* DistinctVariables(const RegressorTerm* pairs, std::int32_t n, std::int32_t& count);
std::int32_t* LagsOfVariable(const SERIES* variable, const RegressorTerm* pairs, std::int32_t n,
                             std::int32_t& count);
// 1-based positions in a of the pairs in b (exclude false) or not in b.
std::int32_t* MarkTerms(bool exclude, const RegressorTerm* a, std::int32_t na, const RegressorTerm* b,
                        std::int32_t nb, std::int32_t& count);
