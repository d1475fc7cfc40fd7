#pragma once
// The equations of a linear system as SUR reads them: one record per
// equation, the table of their distinct terms (dependent variables first)
// and the place of each term's coefficient in the system vector, with
// shared positions first.
#include <cstdint>
#include <vector>

#include "estimation/regressors/term_table.h"
#include "estimation/systems/system_work.h"

class EQUATION;
class SERIES;

struct SurEquation {
  EQUATION* equation = nullptr;
  SERIES* dependent = nullptr;
  SERIES* residualSeries = nullptr;     // RES element or the card's, or null
  SERIES* coefficientSeries = nullptr;  // from the card, or null
  const RegressorTerm* terms = nullptr;
  std::int32_t termCount = 0;
  std::int32_t dependentTerm = 0;
  double* residuals = nullptr;  // by entry
};

struct SurSystem {
  std::vector<SurEquation> equations;
  TermTable table;
  std::vector<std::int32_t> termIndex;  // per term of every equation, in order
  std::int32_t K = 0;                   // system coefficients
  std::int32_t totalTerms = 0;
  std::int32_t fewestTerms = 0;
  std::int32_t mostTerms = 0;
  std::vector<std::int32_t> position;  // per term of every equation: its place in the system vector
  std::vector<RegressorTerm> positionTerms;  // per place: the first term that holds it
};

// The equations from the model, else one card each for `count` equations;
// RES (when written) gives their residual series. Fills the table.
void ReadSurEquations(SurSystem& system, void* model, std::int32_t count, void* residualList);
// Positions of the coefficients: those of `shared` (positions from 1)
// once for every equation, the others equation after equation.
void PlaceSurCoefficients(SurSystem& system, const std::vector<std::int32_t>& shared);
