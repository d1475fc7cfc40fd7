#pragma once
// A univariate ARIMA model with seasonal factors, a constant, regressors
// and transfer-function inputs:
//   (1 - A(L))(1 - S(L^s)) [w - mu - inputs] = (1 + M(L))(1 + N(L^s)) a,
//   w = (1 - L)^d (1 - L^s)^D y,
// or, when gaps keep w from being formed, y itself with the differencing
// carried in the state (its unit roots start diffuse),
// its conditional least-squares residuals, its exact Gaussian likelihood
// through the state-space engine (the variance concentrated out), and the
// GLS step that estimates the regression part inside each likelihood
// evaluation. Every series array is indexed by entry over [lo, hi].
#include <cstdint>
#include <string>
#include <vector>

#include "estimation/filters/lag_list.h"
#include "estimation/state_space/kalman_work.h"
#include "language/interpreter/entry_range.h"
#include "numerics/matrix/qz_work.h"

class SERIES;

// Kinds of regression columns on the GLS path.
enum ArimaColumnKind : std::int32_t { kColumnInput = 1, kColumnAO = 2, kColumnLS = 3, kColumnTC = 4 };

struct BoxJenkinsInput {
  SERIES* series = nullptr;  // null for an outlier column
  LagList numerator;         // lag 0 first for transfer functions
  LagList denominator;       // empty for plain regressors
  std::vector<double> data;      // the input over [lo, hi], differenced when asked
  std::vector<double> filtered;  // data / (1 - denominator)
  std::vector<double> gls;       // the standardised prediction errors of the column (GLS path)
  std::int32_t shift = 0;
  int transfer = 0;
  std::int32_t kind = kColumnInput;  // outlier kind on the GLS path
  std::int32_t entry = 0;            // entry of an outlier
  std::string label;                 // its label as a regression column
  std::vector<double> levels;        // the undifferenced values at lag shift, from levelsFirst
  std::int32_t levelsFirst = 0;
  std::int32_t lag = 0;              // the regressor's lag (GLS columns carry it in their data)
  std::int32_t transferGroup = -1;   // its GlsTransfer on the GLS path, or -1
};

// A transfer input with a denominator on the GLS path: its numerator terms
// are regression columns of the input filtered by the denominator, whose
// coefficients the optimiser varies after the ARMA part.
struct GlsTransfer {
  SERIES* series = nullptr;
  LagList denominator;
  std::vector<double> levels;    // the input over [first, hi]
  std::vector<double> filtered;  // levels / (1 - denominator)
  std::int32_t first = 0;
};

struct BoxJenkinsModel {
  LagList ar, sar, ma, sma, difference;
  LagList arProduct, maProduct;
  std::vector<BoxJenkinsInput> inputs;  // plain regressors and transfer inputs, then outliers
  std::vector<GlsTransfer> glsTransfers;
  std::vector<double> parameters;
  std::vector<std::string> labels;
  double mu = 0.0;
  int hasConstant = 0;   // CONSTANT is a parameter of the ARMA vector (LS and ML paths)
  int gls = 0;           // regression part by GLS (GLS or an outlier search)
  int finalPass = 0;
  int varianceGiven = 0;
  double variance = 1.0;  // the SV value
  int differenceInputs = 0;
  // ML over gaps: w = y and the transition holds the differencing; the
  // constant then multiplies `trend`, which the differencing turns into 1.
  int differenceInState = 0;
  std::vector<double> trend;
  EntryRange range;           // the estimation range
  std::int32_t lo = 0, hi = 0;  // the entries the arrays hold
  std::int32_t arSpan = 0, maSpan = 0, differenceSpan = 0;
  int lsPath = 1;
  std::vector<double> w;       // the differenced dependent series
  std::vector<double> u;       // w less the mean part (sized with w, NA until computed)
  std::vector<double> trial;   // GLS path: the regression residuals
  // State-space work of the ML path.
  KalmanWork kalman;
  std::int32_t stateCount = 0;
  std::vector<double> phi;     // phi[k], k = 1..stateCount: the autoregressive coefficient of lag k
  std::vector<double> psi;     // shock loadings
  std::vector<double> shockVariance;  // dense r x r
  std::vector<double> initialVariance;  // dense r x r
  std::vector<double> diffuseVariance;  // dense r x r: the unit-root directions (state form)
  QZWork qz;                            // the Schur form behind them
  std::vector<double> loading;  // (1, 0, ..., 0)
  // The filter's standardised errors go straight to the caller's array.
  // The errors themselves are kept only where they are read again: their
  // variances and the gains by the GLS replay, the errors also by the
  // innovation count of the state form.
  EntryStorage standardised;
  EntryStorage errors, errorVariances, gains;
  std::vector<double> replay;  // the state of StandardisedColumn
  // GLS results.
  std::vector<double> regression;     // coefficients of the columns
  std::vector<double> inverseXX;      // packed inverse of the filtered cross products
  std::vector<double> glsDependent;   // filtered dependent series (GLS path)
  double meanLogDet = 0.0;

  double* Series(std::vector<double>& v) { return v.data() - lo; }
  std::int32_t ArmaCount() const {
    return static_cast<std::int32_t>(ar.lags.size() + sar.lags.size() + ma.lags.size() + sma.lags.size());
  }
};

// raw (indexed by entry from rawFirst) differenced over [lo, hi] (or
// copied when apply is false), indexed by entry from lo.
std::vector<double> Differenced(const std::vector<double>& raw, std::int32_t rawFirst, std::int32_t lo, std::int32_t hi,
                                const LagList& difference, bool apply);

// The parameters copied into the lag lists, the products rebuilt and the
// transfer inputs filtered (on the GLS path their columns rebuilt); 0 when
// a filtered value overflows.
int ApplyArimaParameters(BoxJenkinsModel& m, const double* x);

// u(t) = w(t) - mu - (input effects)(t) for t from `from` on; NA where a
// value it needs is missing. u is sized with w before the first call.
void ComputeMeanPart(BoxJenkinsModel& m, std::int32_t from);

// Conditional least-squares residuals into e (indexed by entry) over the
// range; 0 when the evaluation fails.
int ArimaLeastSquaresResiduals(BoxJenkinsModel& m, const double* x, double* e);

// Allocates the state-space work for the model's largest state.
void PrepareArimaStateSpace(BoxJenkinsModel& m);
// The state-space form at the current lag lists: transition, loadings,
// shock and initial variances; 0 when the AR part is not stationary or the
// MA part not invertible.
int SetUpArimaStateSpace(BoxJenkinsModel& m);
// Filters series y (indexed by entry, NA missing) over the range: its
// standardised prediction errors v/sqrt(f) land in z (indexed by entry, 0
// where an entry has none), the errors, variances and gains in the model
// where it keeps them. Returns 0 when the filter fails.
int FilterArimaSeries(BoxJenkinsModel& m, const double* y, double* z);

// Exact-likelihood residuals g v/sqrt(f) (g = exp(meanLogDet / 2) during
// estimation, 1 or sqrt(SV) in the final pass) into e; 0 on failure.
int ArimaLikelihoodResiduals(BoxJenkinsModel& m, const double* x, double* e);

// The GLS step: filters every column and the dependent series, regresses,
// and leaves the residuals (scaled as ArimaLikelihoodResiduals does) in e;
// 0 on failure. x holds the ARMA parameters only.
int GLSRegressionStep(BoxJenkinsModel& m, const double* x, double* e);
// Filtered standardised errors of a column into z (indexed by entry); 0 on
// failure. The state-space form must be set up.
int StandardisedColumn(BoxJenkinsModel& m, const double* column, double* z);
// One entry of that recursion: value c at entry t updates the replayed
// state x (after its transition); returns the standardised error (0 off
// the likelihood).
double ReplayStep(const BoxJenkinsModel& m, std::int32_t t, double c, double* x);

// The estimation range less, in the state form, the entries the last
// filter pass left without an innovation (the diffuse start): a copy with
// a mask of its own.
EntryRange InnovationEntries(const BoxJenkinsModel& m);

// The exact log likelihood of the last evaluation (GLS path: from the
// regression's residual sum of squares).
double ArimaLogLikelihood(const BoxJenkinsModel& m);
