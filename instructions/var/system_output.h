#pragma once
// The per-equation output that ESTIMATE and KALMAN share: residuals, fit
// statistics, the equation's variance and residual series, the printed
// block of the equation and its block exclusion tests.
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/output/reg_work.h"
#include "language/interpreter/entry_range.h"

class EQUATION;
class MATRIX;
class REGOUT;
class SERIES;
struct SystemDefinition;

// What stays the same over the equations of one instruction.
struct SystemOutput {
  REGOUT* report = nullptr;
  const char* method = "";
  bool print = false;
  bool tests = false;           // block exclusion tests (a VAR)
  bool computeResiduals = true;
  EntryRange* range = nullptr;
  SERIES* residualBase = nullptr;     // equation i's residuals go to number + i
  MATRIX* residualArray = nullptr;    // VECTOR of SERIES, element i
  SERIES* coefficientBase = nullptr;  // coefficients to entries 1..k of number + i
  std::int32_t dfCorrection = 0;
  std::int32_t lagCount = 0;
  std::int32_t variableCount = 0;
  SERIES* const* variables = nullptr;
  // Rows under each equation's coefficient table (what its error-correction
  // terms are).
  const std::vector<std::string>* tableNotes = nullptr;
};

// One equation's estimate.
struct SystemEquationFit {
  EQUATION* equation = nullptr;
  SERIES* dependent = nullptr;
  const double* dependentData = nullptr;  // by entry
  const RegressorTerm* terms = nullptr;
  const char* labels = nullptr;           // 33 bytes each; null: from the terms
  ObsRowSource rows{};
  std::int32_t k = 0;
  double* coefficients = nullptr;
  const double* inverse = nullptr;        // packed k x k
  std::int32_t rank = 0;
  std::int32_t rankUsed = 0;              // the rank the degrees of freedom subtract
  bool scaled = true;                     // standard errors scaled by SEESQ
  bool storeInEquation = true;            // terms and coefficients kept in the equation
};

// Writes equation i's part of the report (the header and observation lines
// first, for i = 0) and its targets; returns the residuals (by entry) in
// temporary memory, or null when they are not computed. w receives the
// record the output was written from.
double* OutputSystemEquation(const SystemOutput& out, std::int32_t i, const SystemEquationFit& fit, RegWork& w);

// Equation i's residual target: the series numbered i after the base,
// else the array's element i; null when neither is given.
SERIES* ResidualTarget(SERIES* base, MATRIX* array, std::int32_t i);

