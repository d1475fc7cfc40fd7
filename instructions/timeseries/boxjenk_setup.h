#pragma once
// BOXJENK's shared pieces: the option slots, the model set-up from the
// options and cards, the outlier search and the stored equations.
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/arima/arima_estimation.h"
#include "estimation/arima/arima_model.h"
#include "language/statements/instruction_declaration.h"

class EQUATION;

#define BOXJENK_OPTIONS(X) \
  X(kBoxPrint, "PRI", kSwitchOption, 1) \
  X(kBoxVcv, "VCV", kSwitchOption, 0) \
  X(kBoxDfc, "DFC", typeid_::kInteger, 0) \
  X(kBoxIterations, "ITE", typeid_::kInteger, 100) \
  X(kBoxTrace, "TRA", kSwitchOption, 0) \
  X(kBoxDefine, "DEF", typeid_::kEquationByAddress, 0) \
  X(kBoxInputs, "INP", typeid_::kInteger, 0) \
  X(kBoxConstant, "CON", kSwitchOption, 0) \
  X(kBoxAr, "AR", typeid_::kElementArrayInteger, 0) \
  X(kBoxMa, "MA", typeid_::kElementArrayInteger, 0) \
  X(kBoxSar, "SAR", typeid_::kElementArrayInteger, 0) \
  X(kBoxSma, "SMA", typeid_::kElementArrayInteger, 0) \
  X(kBoxInitial, "INI", typeid_::kVectorReal, 0) \
  X(kBoxSpan, "SPA", typeid_::kInteger, 0) \
  X(kBoxDiffs, "DIF", typeid_::kInteger, 0) \
  X(kBoxSdiffs, "SDI", typeid_::kInteger, 0) \
  X(kBoxApplyDiffs, "APP", kSwitchOption, 0) \
  X(kBoxCvcrit, "CVC", typeid_::kReal, 0) \
  X(kBoxSubiterations, "SUB", typeid_::kInteger, 30) \
  X(kBoxRegressors, "REG", kSwitchOption, 0) \
  X(kBoxEntries, "ENT", typeid_::kInteger, 0) \
  X(kBoxMethod, "MET", kChoiceOption, 1, "GAU BFG SIM GEN ANN GA CG INI EVA") \
  X(kBoxPmethod, "PME", kChoiceOption, 0, "GAU BFG SIM GEN ANN GA CG INI") \
  X(kBoxPiters, "PIT", typeid_::kInteger, 0) \
  X(kBoxMaxl, "MAX", kSwitchOption, 0) \
  X(kBoxDemean, "DEM", kSwitchOption, 0) \
  X(kBoxDerives, "DER", typeid_::kVarVectorSeriesReal, 0) \
  X(kBoxSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kBoxTitle, "TIT", typeid_::kString, 0) \
  X(kBoxOutliers, "OUT", kChoiceOption, 1, "NON AO LS TC STA ALL") \
  X(kBoxGls, "GLS", kSwitchOption, 0) \
  X(kBoxCritical, "CRI", typeid_::kReal, 0) \
  X(kBoxMean, "MEA", typeid_::kEquationByAddress, 0) \
  X(kBoxForecast, "FOR", typeid_::kSeriesRealByAddress, 0) \
  X(kBoxAdjust, "ADJ", typeid_::kSeriesRealByAddress, 0) \
  X(kBoxSteps, "STE", typeid_::kInteger, 0) \
  X(kBoxLikelihood, "LIK", typeid_::kSeriesRealByAddress, 0) \
  X(kBoxSv, "SV", typeid_::kFormulaReal, 0) \
  X(kBoxT0, "T0", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(BoxjenkOption, BOXJENK_OPTIONS);

// OUT choices.
enum BoxjenkOutliers : int { kOutNone = 1, kOutAO, kOutLS, kOutTC, kOutStandard, kOutAll };

// What the outlier search needs besides the model.
struct OutlierSearch {
  bool ao = false, ls = false, tc = false;
  double critical = 0.0;
  double decay = 0.7;  // TC decay per period
  int print = 0;
  int trace = 0;
  int method = kArimaGauss;
  std::int32_t iterations = 100;
  ArimaSettings settings;
};

// Forward-addition passes, then backward-deletion passes, each accepted
// change followed by a re-estimation of x (the ARMA parameters) with the
// main method.
void SearchOutliers(ArimaRun& run, OutlierSearch& search, std::vector<double>& x);

// The pattern of an outlier at entry h over the model's arrays.
void MakeOutlierPattern(const BoxJenkinsModel& m, double* out, std::int32_t kind, std::int32_t h, double decay);
// Adds the outlier (kind, entry) as a regression column with its label.
void AddOutlierRegressor(BoxJenkinsModel& m, std::int32_t kind, std::int32_t entry, double decay);
// The value of column `row`'s regressor at an entry (outliers: their
// pattern without differencing; inputs: their data).
double OutlierEffect(const BoxJenkinsModel& m, std::int32_t row, std::int32_t entry, double decay);
// The label of an outlier: kind and the entry's date.
std::string OutlierLabel(std::int32_t kind, std::int32_t entry);

// DEF and MEA.
struct ArimaEquationParts {
  SERIES* dependent = nullptr;
  double constant = 0.0;
  bool hasConstant = false;
  const double* residuals = nullptr;  // by entry over the range, NA outside use
  double variance = 0.0;
};
// The report's coefficients and labels on the GLS path: the regression
// columns (inputs, regressors, outliers) first, then the ARMA parameters x.
void OrderRegressionFirst(const BoxJenkinsModel& m, const std::vector<double>& x, std::vector<double>& coefficients,
                          std::vector<std::string>& labels);
// The coefficient covariance of the GLS path, regression parameters first.
std::vector<double> GlsCovariance(ArimaRun& run, const std::vector<double>& x);

struct BoxjenkFinish {
  BoxJenkinsModel* model = nullptr;
  ArimaRun* run = nullptr;
  const std::vector<double>* x = nullptr;  // the optimiser's parameters
  const double* residuals = nullptr;
  SERIES* dependent = nullptr;
  double variance = 0.0;
  double mean = 0.0;
  double decay = 0.7;
  bool demean = false;
  bool glsPath = false;
  int method = kArimaGauss;
};
// DEF, MEA, ADJ and DER.
void FinishBoxjenkOutputs(const BoxjenkFinish& finish);

void StoreArimaEquation(const BoxJenkinsModel& m, const ArimaEquationParts& parts, EQUATION* equation);
void StoreArimaMeanEquation(const BoxJenkinsModel& m, const ArimaEquationParts& parts, EQUATION* equation);
