#pragma once
// What the GARCH instruction keeps besides the model during a run: its
// compiled formulas, the output targets the evaluations write, the mean
// model's terms and the dependent series.
#include <cstdint>
#include <vector>

#include "estimation/garch/garch_estimate.h"
#include "estimation/garch/garch_model.h"
#include "estimation/optimization/parmset.h"
#include "language/expressions/value_cell.h"
#include "language/interpreter/entry_range.h"
#include "language/values/regressor_term.h"

class EQUATION;
class HASH;
class MATRIX;
class MODEL;
class SERIES;

struct GarchRun {
  GarchModel model;
  GarchEstimation estimation;
  BoundParmset parmset;
  EntryRange range;
  std::vector<SERIES*> dependents;
  std::vector<std::vector<RegressorTerm>> terms;  // per equation
  std::vector<RegressorTerm> shiftTerms;
  EQUATION* equation = nullptr;  // EQU
  MODEL* modelValue = nullptr;   // MOD
  // A MOD with cointegrating vectors is taken in differences: `terms`
  // then only hold the level data each equation reads (for the range),
  // and these the differenced dependents and regressors over the range.
  bool errorCorrection = false;
  std::vector<std::vector<double>> differencedData;      // owned, from the range's start
  std::vector<const double*> differencedDependents;      // by entry
  std::vector<std::vector<const double*>> differencedColumns;  // by entry, per equation
  std::vector<std::vector<std::string>> differencedLabels;

  // Compiled formulas (null when not given).
  std::int32_t* start = nullptr;
  std::int32_t* hAdjust = nullptr;
  std::int32_t* uAdjust = nullptr;

  // Output targets written during every evaluation.
  double* hSeries = nullptr;   // HSE
  double* rSeries = nullptr;   // RES
  std::vector<double*> mvh;    // MVH, packed element order
  std::vector<double*> rse;    // RSE
  SERIES* hMatrices = nullptr; // HMA
  SERIES* rVectors = nullptr;  // RVE
  std::vector<double> hCopy;   // H_t by entry (m each) for the outputs after the estimation
  std::vector<SERIES*> pinned;

  // User density (DEN): the function, whether it takes (SYMMETRIC, VECTOR)
  // rather than (REAL, REAL), and the two argument arrays.
  bool density = false;
  bool densityMatrices = false;
  ValueCell densityFunction{};
  MATRIX* densityH = nullptr;
  MATRIX* densityU = nullptr;

};

// Evaluates one of the run's compiled formulas at the current entry
// (nothing for null).
void RunGarchFormula(std::int32_t* words);
// The heading row before coefficient `key` of the table (text into out,
// 256 bytes): 1 when there is one.
int GarchGroupHeader(const GarchModel& g, std::int32_t key, char* out);
// Reads DEN: the function and its argument types (1224 when unusable).
void ReadGarchDensity(GarchRun& run);
// Installs the hooks of the model onto the run's formulas and outputs.
void InstallGarchHooks(GarchRun& run);
// Prepares the per-evaluation output targets over the range.
void PrepareGarchOutputs(GarchRun& run);
// Report, saving into the EQUATION or MODEL, the outputs after the
// estimation, and the reserved variables.
void FinishGarch(GarchRun& run);
// Releases the pinned output series.
void ReleaseGarchOutputs(GarchRun& run);
