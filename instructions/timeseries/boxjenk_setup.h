#pragma once
// BOXJENK's shared pieces: the option slots, the model set-up from the
// options and cards, the outlier search and the stored equations.
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/arima/arima_estimation.h"
#include "estimation/arima/arima_model.h"

class EQUATION;

enum BoxjenkOption : int {
  kBoxPrint, kBoxVcv, kBoxDfc, kBoxIterations, kBoxTrace, kBoxDefine, kBoxInputs, kBoxConstant, kBoxAr, kBoxMa,
  kBoxSar, kBoxSma, kBoxInitial, kBoxSpan, kBoxDiffs, kBoxSdiffs, kBoxApplyDiffs, kBoxCvcrit, kBoxSubiterations,
  kBoxRegressors, kBoxEntries, kBoxMethod, kBoxPmethod, kBoxPiters, kBoxMaxl, kBoxDemean, kBoxDerives, kBoxSmpl,
  kBoxTitle, kBoxOutliers, kBoxGls, kBoxCritical, kBoxMean, kBoxForecast, kBoxAdjust, kBoxSteps, kBoxLikelihood,
  kBoxSv, kBoxT0
};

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
