#pragma once
// Publishing an estimate in the reserved variables (%BETA, %XX, %SEESQ,
// %NOBS ...) and the covariance report.
#include <cstdint>

struct RegWork;

// Flags of PublishRegressionResults.
namespace publishbits {
inline constexpr std::int32_t kCoefficients = 0x01;  // %BETA, %BETASYS, %XX, %XXSYS
inline constexpr std::int32_t kFitStatistics = 0x02; // %SEESQ, %SIGMASQ, %RSS, %SSERROR, %NDF
inline constexpr std::int32_t kCounts = 0x04;        // %NOBS, %NMISS
inline constexpr std::int32_t kExclusions = 0x08;    // the range's exclusions kept with the last regression
inline constexpr std::int32_t kStdErrors = 0x20;     // %STDERRS, %TSTATS
inline constexpr std::int32_t kSaveLast = 0x40;      // SaveLastRegression
}  // namespace publishbits

void PublishRegressionResults(RegWork& w, int showCovariance, std::int32_t flags);
// Standard errors and t-statistics from the covariance diagonal, into the
// record and %STDERRS, %TSTATS.
void PublishStdErrors(RegWork& w);
// Forgets the last estimate: the saved regression, its residuals in
// %RESIDS and the reserved variables the standard publishing and the
// optimiser set (reals NA, counts 0, arrays empty).
void ClearEstimationResults();
// The covariance (below the diagonal) and correlation (above) report of
// the coefficients.
void ShowCoefficientVCV(const RegWork& w);
// A matrix report of a packed matrix with labels (33 bytes each), to the
// output; with the correlation flag the upper triangle holds correlations.
void ShowMatrixReport(const char* title, const char* labels, const double* packed, std::int32_t n, int correlation);
// Reserved scalars.
void PublishReservedReal(const char* name, double value);
void PublishReservedInteger(const char* name, std::int32_t value);
// Reserved arrays: an n x 1 vector, and an n x n symmetric from the leading
// block of a packed matrix (missing names are left alone).
void PublishReservedVector(const char* name, const double* values, std::int32_t n);
void PublishReservedSymmetric(const char* name, const double* packed, std::int32_t n);
// A rows x cols rectangular array from values by columns.
void PublishReservedRectangular(const char* name, const double* values, std::int32_t rows, std::int32_t cols);
// The same into a RECTANGULAR given by an option (nothing for null).
void StoreRectangular(void* matrix, const double* values, std::int32_t rows, std::int32_t cols);
// An n x n packed symmetric into a SYMMETRIC given by an option (nothing
// for null).
void StoreSymmetric(void* matrix, const double* packed, std::int32_t n);
