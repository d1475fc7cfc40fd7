#pragma once
// The one system of linear equations (most often a vector autoregression)
// that SYSTEM ... END(SYSTEM) defines and ESTIMATE and KALMAN work on, with
// the range of its last estimate.
#include <cstdint>
#include <vector>

class EQUATION;
class MATRIX;
class MODEL;
class SERIES;

namespace systemstate {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kOpen = 1;       // after SYSTEM
inline constexpr std::int32_t kVariables = 2;  // after VARIABLES
inline constexpr std::int32_t kComplete = 3;   // after END(SYSTEM)
}  // namespace systemstate

namespace priortype {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kSymmetric = 1;
inline constexpr std::int32_t kGeneral = 2;
inline constexpr std::int32_t kCircular = 3;
inline constexpr std::int32_t kFull = 4;
}  // namespace priortype

// The range of the last estimate: kept across instructions, so its mask
// and weights are copies over first..last (empty when there are none).
struct SavedSystemRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::vector<std::int32_t> mask;
  std::vector<double> spread;
  std::vector<double> weights;
};

struct SystemDefinition {
  std::int32_t state = systemstate::kNone;
  // 1: Kalman matrices hold no estimate yet; 2: they do; 0: none (a
  // definition rebuilt from a MODEL).
  std::int32_t kalmanState = 0;
  double tightness = 0.2;
  double decay = 0.0;
  std::int32_t lagType = 1;  // 1 harmonic, 2 geometric
  std::int32_t priorType = priortype::kNone;
  std::int32_t crossProductsOnce = 0;
  std::int32_t isVar = 0;
  std::vector<EQUATION*> equations;
  std::vector<SERIES*> variables;
  std::vector<std::int32_t> lags;
  std::vector<std::int32_t> deterministicItems;  // regressor-list tokens, unexpanded
  std::int32_t deterministicTermCount = 0;
  std::int32_t termsPerEquation = 0;
  std::vector<MATRIX*> kalmanMatrices;
  std::vector<MATRIX*> tvaryingMatrices;
  std::int32_t hasErrorCorrection = 0;
  std::vector<EQUATION*> errorCorrectionEquations;
  MODEL* model = nullptr;
  MATRIX* likelihoodMatrix = nullptr;
  MATRIX* fullPrior = nullptr;
  std::int32_t varianceConcentrated = 1;
  std::int32_t constantVariances = 0;
  // variableCount rows of variableCount + 1: row i column j the relative
  // weight of variable j in equation i, the last column the prior mean of
  // the own first lag.
  std::vector<double> priorWeights;
  std::vector<double> variances;
  std::vector<SERIES*> varianceSeries;
  std::int32_t scalePrior = 1;
  std::int32_t printPrior = 1;

  std::int32_t EquationCount() const { return static_cast<std::int32_t>(equations.size()); }
  std::int32_t VariableCount() const { return static_cast<std::int32_t>(variables.size()); }
  std::int32_t LagCount() const { return static_cast<std::int32_t>(lags.size()); }
  double PriorWeight(std::int32_t i, std::int32_t j) const {
    return priorWeights[static_cast<std::size_t>(i) * (variables.size() + 1) + static_cast<std::size_t>(j)];
  }

  // Empties the lists; state 1, Kalman state 1, concentrated variances,
  // no prior, not a VAR, no likelihood matrix.
  void Reset();
};

// The process-wide definition (state 0 until the first SYSTEM and after
// each full reset).
SystemDefinition& ProcessSystem();
// State 0 and nothing kept: the full reset runs it once its permanent
// objects are gone.
void ForgetProcessSystem();
// The range of the system's last estimate.
SavedSystemRange& SavedRangeOfSystem();

// A definition of the model's equations (1114 when a member is not an
// equation): complete, without Kalman matrices, with the model's
// error-correction equations.
SystemDefinition DefinitionFromModel(MODEL* model);
