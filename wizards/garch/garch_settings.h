#pragma once
// What the two GARCH wizards remember while the program runs: one set of
// values for everything they share, so that a setting made in one shows
// in the other.
#include "wizards/framework/wizard_setup.h"

struct GarchSettings {
  int q = 1;  // lagged u squared
  int p = 1;  // lagged variance
  // The mean model: 0 none, 1 the constant only, 2 other regressors.
  int meanModel = 1;
  int showOutput = 1;
  int iterations = 200;
  int preliminaryIterations = 10;
  int igarch = 0;
  int distribution = 0;
  int asymmetric = 0;
  int showVcv = 0;
  int robust = 0;
  int lagWindow = 0;
  int method = 0;
  int preliminaryMethod = 0;
  double lags = 0;
  double shape = 0;
  int modelType = 0;  // univariate: the E-GARCH choice
  int multivariateModel = 0;
  int univariateModels = 0;
  int standardization = 0;
};
inline constexpr auto& SavedGarchSettings = SavedWizardSettings<GarchSettings>;

// The choices of the wizards' drop-down lists, items separated by "\n".
inline constexpr const char* kGarchIgarchChoices = "No\nWith Drift\nWithout Drift";
inline constexpr const char* kGarchDistributionChoices = "Normal\nStudent t\nGED";
inline constexpr const char* kGarchMethodChoices = "BFGS\nBHHH\nSimplex\nGenetic";
inline constexpr const char* kGarchPreliminaryChoices = "None\nSimplex\nGenetic\nBFGS\nBHHH";
inline constexpr const char* kGarchLagWindowChoices =
    "Truncated\nNewey-West(Bartlett)\nParzen\nQuadratic Spectral";
inline constexpr const char* kGarchModelTypeChoices = "Simple\nE-GARCH with asymmetry\nE-GARCH w/o asymmetry";
inline constexpr const char* kGarchMultivariateChoices =
    "Simple (Diagonal VECH)\nBEKK\nCC (Constant Correlation)\nDCC (Dynamic Conditional)\nAsymmetric DCC\n"
    "Triangular BEKK\nDiagonal BEKK\nCholeski\nFull VECH\nDiagonal\nEWMA";
inline constexpr const char* kGarchUnivariateModelChoices = "Simple\nVARMA\nExponential\nSpillover\nKoutmos E-GARCH";
inline constexpr const char* kGarchStandardizationChoices = "Choleski\nEigen";
