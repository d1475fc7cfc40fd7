#pragma once
// The GARCH model record: the layout of the parameter vector, the mean
// model, the per-entry arrays the variance recursions carry, and the hooks
// through which an evaluation reaches the language (current entry,
// formulas, output targets, a user density).
#include <cstdint>
#include <string>
#include <vector>

// Kinds of coefficient blocks.
namespace garchkind {
inline constexpr int kNone = 0;
inline constexpr int kPacked = 1;    // one per element of the packed n x n matrix
inline constexpr int kDiagonal = 2;  // one per series
inline constexpr int kFull = 3;      // n x n, rows first
inline constexpr int kLower = 4;     // lower triangle, packed by rows
inline constexpr int kVech = 6;      // m x m, rows first
}  // namespace garchkind

// The MV choices (one series runs as DVE).
namespace garchform {
inline constexpr int kDVE = 1, kBEK = 2, kDIA = 3, kCC = 4, kDCC = 5, kVEC = 6, kADC = 7, kEWM = 8, kTBE = 9,
                     kDBE = 10, kCHO = 11;
}  // namespace garchform

// The VARIANCES choices of the diagonal-variance family.
namespace garchvariance {
inline constexpr int kSimple = 1, kVarma = 2, kExponential = 3, kSpillover = 4, kKoutmos = 5;
}  // namespace garchvariance

struct GarchBlock {
  int kind = garchkind::kNone;
  std::int32_t stride = 0;  // coefficients of one lag
};

// One equation of the mean model.
struct GarchEquation {
  std::string name;            // dependent series name (16 characters at most)
  std::int32_t key = -1;       // index of the first coefficient, -1 for a constant-only mean
  std::int32_t regressors = 0; // coefficients of this equation
  const double* y = nullptr;   // dependent data by entry
  std::vector<const double*> columns;  // regressor data by entry; null: the constant
  bool constantOnly = false;
  std::int32_t offset = 0;     // of its first coefficient in the parameter vector
  std::vector<double> residualStore;   // entries base..t1
  double* residuals = nullptr;         // indexed by entry
};

struct GarchModel;

// What an evaluation asks of the instruction; any may be null.
struct GarchHooks {
  void* context = nullptr;
  // Start of an evaluation (STA).
  void (*start)(void* context) = nullptr;
  // After entry t's variance (outputs of H, HAD) and after its residuals
  // (outputs of u, UAD). h is the packed H_t (exp of log h already taken).
  void (*afterVariance)(std::int32_t t, const double* h, void* context) = nullptr;
  void (*afterResiduals)(std::int32_t t, const double* u, void* context) = nullptr;
  // A user log density of u given H (packed), NA when it has none.
  double (*density)(const double* h, const double* u, std::int32_t n, void* context) = nullptr;
  // Sets the language's current entry.
  void (*setEntry)(std::int32_t t, void* context) = nullptr;
};

struct GarchModel {
  // Range and sizes.
  std::int32_t t0 = 0, t1 = -1;
  std::int32_t n = 1, m = 1;
  std::int32_t P = 1, Q = 1;
  std::int32_t base = 0;  // first entry of the per-entry arrays
  int form = garchform::kDVE;
  int variances = garchvariance::kSimple;
  bool asymmetric = false;
  bool exponential = false;  // one series: E-GARCH; diagonal family: exponential variances
  bool condition = false;    // CON
  int integrated = 0;        // 0 none, 1 NODRIFT, 2 DRIFT
  bool engle = false;        // ENG (DCC)
  int xbe = 1;               // 1 COM, 2 SEP
  bool keepAsymmetric = false;
  std::string title;
  std::string suffix;

  // Density.
  int distribution = 1;  // 1 normal, 2 t, 3 GED
  double fixedShape = 0.0;
  bool shapeEstimated = false;
  double shape = 0.0;  // in use at the current evaluation

  // Blocks and layout.
  GarchBlock C, A, B, D;
  std::int32_t cSize = 0;
  std::int32_t meanCount = 0, shiftRegressors = 0, correlationCount = 0, parmsetCount = 0;
  std::int32_t offC = 0, offA = 0, offB = 0, offD = 0, offShift = 0, offCorr = 0, offShape = 0, offPar = 0;
  std::int32_t parameterCount = 0;
  std::vector<std::string> labels;

  // Mean model and shifts.
  std::vector<GarchEquation> equations;
  bool constantMean = false;
  std::vector<const double*> shiftColumns;  // by entry; null: the constant series

  // Signs of SIG (empty: none).
  std::vector<double> signs;

  // Per-entry arrays (m per entry from base to t1).
  std::vector<double> variance, outer, asym;
  std::vector<double> presample;  // S, packed m
  std::vector<double> expectedAsym;  // the presample asymmetric products, packed m

  // Work.
  std::vector<double> h, u, work, work2;
  std::vector<double> q, qbar;  // DCC/ADC

  GarchHooks hooks;

  double* VarianceAt(std::int32_t t) { return variance.data() + static_cast<std::ptrdiff_t>(t - base) * m; }
  double* OuterAt(std::int32_t t) { return outer.data() + static_cast<std::ptrdiff_t>(t - base) * m; }
  double* AsymAt(std::int32_t t) { return asym.data() + static_cast<std::ptrdiff_t>(t - base) * m; }
  std::int32_t Entries() const { return t1 - t0 + 1; }
  bool DiagonalFamily() const;
  bool StandardForm() const;  // element-by-element recursion (one series, DVE, EWM)
};

// Block descriptors, correlation count, title and suffix for the form.
// Raises 210 for EXP outside the diagonal family; warns 209 where EXP is
// dropped.
void SetGarchForm(GarchModel& g);
// Offsets and the parameter count from the block descriptors and counts.
void LayoutGarchParameters(GarchModel& g);
// Labels of the variance, correlation and shape parameters (the mean and
// parameter-set labels are the caller's), into g.labels at their offsets.
// shiftLabels: one per shift regressor.
void MakeGarchModelLabels(GarchModel& g, const std::vector<std::string>& shiftLabels);
// The labels of one block.
void MakeGarchLabels(std::vector<std::string>& out, std::int32_t n, std::int32_t lags, int kind, const char* name);
// Per-entry arrays for the range.
void AllocateGarchArrays(GarchModel& g, std::int32_t largestMeanLag);
// Initial variance parameters from the presample (mean coefficients are the
// caller's).
void GarchInitialValues(GarchModel& g, double* x);
// Expected asymmetric products of the presample.
void ComputeExpectedAsymmetry(GarchModel& g);

// Mean-model residuals of entry t into g.u and the equations' arrays.
void GarchResiduals(GarchModel& g, const double* x, std::int32_t t);
// Minus the log likelihood at x, NA when it cannot be evaluated;
// contributions (T entries from t0, or null) receive the per-entry log
// likelihood.
double GarchEvaluate(GarchModel& g, double* x, double* contributions);
// Whether GarchPlainEvaluateWithScores covers the model and the
// parameters `params`: one series with a constant mean, normal errors and
// nothing to call per entry (no CONDITION or parameter set; the standard
// form without integration or asymmetry, or the exponential form).
bool GarchPlainScoresAvailable(const GarchModel& g, const std::vector<std::int32_t>& params);
// For such a model, GarchEvaluate at x in the same sweep as the per-entry
// scores (derivatives of the log likelihood) of the parameters `params`,
// by the variance's own derivative recursion: their sums into totals,
// their sums of squares into squares and, when rows is given, each
// parameter's T scores into rows[j]. NA, with the scores unfinished, where
// the likelihood has no value. Without contributions the value's logarithms
// are taken in blocks: it then agrees with GarchEvaluate's to rounding, not
// to the bit.
double GarchPlainEvaluateWithScores(GarchModel& g, const double* x, const std::vector<std::int32_t>& params,
                                    double* contributions, double* totals, double* squares, double* const* rows);
// Applies the integration rule to x (the last ARCH, else GARCH, coefficient
// of each element makes the element's sum exactly 1); the indexes adjusted
// go to `adjusted` when given.
void ApplyGarchIntegration(const GarchModel& g, double* x, std::vector<std::int32_t>* adjusted);
// The other A and B coefficients of the element of an adjusted coefficient.
std::vector<std::int32_t> GarchIntegrationPartners(const GarchModel& g, std::int32_t adjusted);
// Log density of u given packed H (H may be overwritten).
double GarchLogDensity(GarchModel& g, double* h, const double* u);
