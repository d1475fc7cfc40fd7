#pragma once
// The state-space engine's work record: a linear Gaussian model
//   x(t) = A x(t-1) + Z + F w(t) (+ B u(t)),  w ~ N(0, SW)
//   y(t) = MU + C' x(t) + v(t),               v ~ N(0, SV)
// whose matrices come entry by entry from (callback, context) pairs, and
// whose per-entry results go back through output callbacks. The engine
// raises nothing: status and a missing logLResult tell the caller.
//
// Layouts: input matrices are dense by columns (symmetric ones full);
// variances written to outputs are packed lower triangles by rows (the
// SYMMETRIC storage), vectors plain, the gain n x p by columns.
#include <cstdint>

#include "numerics/kernels/sample_range.h"
#include "numerics/matrix/qz_work.h"

struct KalmanWork;

// Returns the data of the item at the entry, or null when it is absent
// (or, for inputs, missing there).
using KalmanCallback = double* (*)(std::int32_t entry, void* context);

double* ConstantDataCallback(std::int32_t entry, void* context);  // the context itself

struct KalmanSlot {
  KalmanCallback call = nullptr;
  void* context = nullptr;
  // Fixed data skips the call: the filter asks for every item at every entry.
  double* At(std::int32_t entry) const {
    if (call == ConstantDataCallback) return static_cast<double*>(context);
    return call ? call(entry, context) : nullptr;
  }
  bool Installed() const { return call != nullptr; }
};

enum KalmanInput : int {
  kInA, kInB, kInQ, kInR, kInF, kInSW, kInSV, kInC, kInY, kInX0, kInSX0, kInSH0, kInG, kInZ, kInMU,
  kInDiscount,
  kInScaleDiscount,  // scalar discount of the variance scale (variance mode 3)
  kInputCount
};

enum KalmanOutput : int {
  kOutState,              // n: filtered, smoothed or simulated state
  kOutVariance,           // packed n: its variance
  kOutPrediction,         // p: predicted observations
  kOutMeasure,            // p: prediction errors (filter), smoothed or drawn measurement errors
  kOutMeasureVariance,    // packed p
  kOutShock,              // r: smoothed or drawn state shocks
  kOutShockVariance,      // packed r
  kOutGain,               // n x p
  kOutSimulated,          // p: simulated observations
  kOutFeedback,           // n x k: control feedback (KalmanControl)
  kOutStandardised,       // p: each prediction error over the square root of its variance (filter; NA where none)
  kOutputCount
};

enum KalmanMode : std::int32_t {
  kKalmanFilter = 0, kKalmanSmoothPass = 1, kKalmanControlled = 2, kKalmanSimulate = 3, kKalmanConditional = 4
};

enum KalmanPresample : std::int32_t {
  kPresampleErgodic = 1, kPresampleBefore = 2, kPresampleAt = 3, kPresampleDiffuse = 4, kPresampleRestricted = 5
};

enum KalmanVariance : std::int32_t { kVarianceKnown = 1, kVarianceConcentrated = 2, kVarianceChiSquared = 3 };

// Transition operations: x <- A x and P <- A P A' (dense by columns).
using KalmanStateStep = void (*)(const KalmanWork& work, const double* A, double* x);
using KalmanVarianceStep = void (*)(const KalmanWork& work, const double* A, double* P);

// Per-entry hooks: at the start of the entry (before the prediction), after
// the update, and in the smoother.
using KalmanStartHook = void (*)(std::int32_t entry, const double* state, std::int32_t n, void* context);
using KalmanStateHook = void (*)(std::int32_t entry, const double* state, const double* variance, std::int32_t n,
                                 void* context);

struct KalmanWork {
  std::int32_t mode = kKalmanFilter;
  std::int32_t stateCount = 0;    // n
  std::int32_t controlCount = 0;  // k
  std::int32_t obsCount = 0;      // p
  std::int32_t shockCount = 0;    // r
  std::int32_t observedNow = 0;
  std::int32_t restrictionRows = 0;  // g: rows of G
  std::int32_t likelihoodStart = 0;
  std::int32_t lastDiffuseEntry = 0;
  std::int32_t dataEnd = 0;
  std::int32_t dataLimit = 0;
  std::int32_t diffuseRank = 0;
  std::int32_t periodsCounted = 0;
  std::int32_t periodsFailed = 0;
  double logL = 0.0;
  double sumLogDet = 0.0;
  double sumLogDiffuse = 0.0;  // the log F-inf of the diffuse steps, inside sumLogDet
  double sumConst = 0.0;
  double observationsCounted = 0.0;
  double sumQuad = 0.0;
  double scaleSum = 0.0;  // running nu s^2 (variance mode 3)
  double scaleDf = 0.0;   // running nu
  std::int32_t varianceCount = 0;
  std::int32_t discountLength = 1;  // 1 (scalar) or n

  // State, its variance and diffuse part (dense n x n), and work arrays.
  double* x = nullptr;
  double* P = nullptr;
  double* Pinf = nullptr;
  double* v = nullptr;       // p: prediction errors of the used observables
  double* V = nullptr;       // packed p: their variance, then its inverse factor
  double* PC = nullptr;      // n x p: P C, then P C L'^-1
  double* CP = nullptr;      // n x p: the used columns of C, when some are left out
  const double* loadings = nullptr;  // the used columns of C: C itself or CP
  double* yUsed = nullptr;   // p
  double* svUsed = nullptr;  // p x p dense
  std::int32_t* used = nullptr;  // p: indexes of the used observables
  double* nn1 = nullptr;     // n x n scratch
  double* nn2 = nullptr;     // n x n scratch
  double* nvec1 = nullptr;   // n scratch
  double* nvec2 = nullptr;   // n scratch
  double* nvec3 = nullptr;   // n scratch
  double* nvec4 = nullptr;   // n scratch
  double* pvec = nullptr;    // p scratch
  double* ppack = nullptr;   // packed p scratch
  double* nr = nullptr;      // n x r scratch
  double* rpack = nullptr;   // packed r scratch
  double* ldl = nullptr;     // p x p: unit lower factor of SV for the diffuse steps
  double* seq = nullptr;     // p x (2n + 4): per-observable quantities of a diffuse entry
  double* kk = nullptr;      // max(n, k)^2 + n k scratch of the control recursion
  double* shockVariance = nullptr;  // n x n: F SW F' when both are fixed for the pass
  bool fixedShockVariance = false;

  KalmanStateStep stateStep = nullptr;        // set by the caller to replace the A-based pair
  KalmanVarianceStep varianceStep = nullptr;
  // The weights of ShiftStateStep, [1..shiftOrder] (shiftOrder <= n).
  const double* shiftWeights = nullptr;
  std::int32_t shiftOrder = 0;

  KalmanSlot inputs[kInputCount];
  KalmanSlot outputs[kOutputCount];
  KalmanStartHook startHook = nullptr;
  KalmanStateHook updateHook = nullptr;
  KalmanStateHook smoothHook = nullptr;
  void* hookContext = nullptr;

  // Per-entry arrays indexed by entry (null when not wanted).
  double* cumulativeLogL = nullptr;
  double* runningVariance = nullptr;
  double* runningDf = nullptr;

  double logLResult = 0.0;
  double varianceResult = 0.0;
  double meanLogDet = 0.0;
  std::int32_t status = 0;
  std::int32_t varianceMode = kVarianceKnown;
  std::int32_t presampleMode = kPresampleBefore;
  double priorDf = 0.0;
  double priorScale = 0.0;
  std::int32_t extraCount = 0;
  QZWork qz;

  // Set by the smoother's forward pass: per-entry records.
  double* records = nullptr;
  double* diffuseRecords = nullptr;
  std::int32_t recordFirst = 0;
  bool recordDiffuse = false;
  // Feedback matrices of the control recursion (n x k per entry), kept
  // for the controlled filter (mode 2) and the controlled path.
  double* feedback = nullptr;
  std::int32_t feedbackFirst = 0;
  std::int32_t feedbackLast = -1;
};

// Sizes and allocates every array from the temporary pool, clears the
// callbacks and results, prepares the Schur work area for n.
void AllocKalmanWork(KalmanWork* work, std::int32_t n, std::int32_t k, std::int32_t p, std::int32_t r);

// Ready-made input callbacks (and ConstantDataCallback above).
double* UnitScalarCallback(std::int32_t entry, void* context);    // the constant 1.0
double* ArrayEntryCallback(std::int32_t entry, void* context);    // &array[entry], null when missing
// Storage of entry t among fixed-size records.
struct EntryStorage {
  double* data = nullptr;  // record of entry `first` at data
  std::int32_t first = 0;
  std::int32_t last = -1;
  std::int32_t size = 0;  // doubles per record
};
double* EntryStorageCallback(std::int32_t entry, void* context);

// The transition of a state that holds a value and its forecasts (an ARMA
// model in state-space form): every element moves up one place and the
// last becomes the sum over k = 1..shiftOrder of shiftWeights[k] x(n - k),
// taken in that order. A caller installs it as stateStep with its weights;
// a settled filter then applies it without a call.
void ShiftStateStep(const KalmanWork& work, const double* A, double* x);

void KalmanFilterForward(KalmanWork* work, const SampleRange& range);
void KalmanSmooth(KalmanWork* work, const SampleRange& range);
void KalmanSimulate(KalmanWork* work, const SampleRange& range);
void KalmanConditionalSimulate(KalmanWork* work, const SampleRange& range);
void KalmanControl(KalmanWork* work, const SampleRange& range);
void KalmanControlPath(KalmanWork* work, const double* x0, const SampleRange& range);
