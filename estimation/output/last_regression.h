#pragma once
// The program-wide copy of the latest estimate that later instructions
// (tests, forecasts, LINREG with LAS) read back. Its arrays live in
// permanent memory; a full reset forgets it.
#include <cstdint>

#include "estimation/output/reg_work.h"

class EQUATION;

// Whether an estimate has been saved since the last reset.
bool LastRegressionExists();
// Whether the saved estimate can serve as an equation (capability 8): its
// terms, dependent variable and range are kept, as forecasts need them.
bool LastRegressionForecastable();
// The saved image (its arrays are the permanent copies).
const RegWork& LastRegressionImage();
// The saved image when one exists whose capabilities include all of
// `bits` (any nonzero capabilities for 0); else error 1401.
const RegWork& UsableLastRegression(std::int32_t bits);
// Copies the record into the program-wide image; its arrays only when the
// record's capabilities exceed 1.
void SaveLastRegression(const RegWork& w);
// The saved image into w with temporary arrays for its regressors, the
// range's mask rebuilt from the saved exclusions.
void RestoreLastRegression(RegWork& w);
// The same with permanent arrays and the residuals read from %RESIDS.
void RestoreLastRegressionPermanent(RegWork& w);
// The saved arrays into w's arrays (at most w's capacity terms).
void CopyLastRegressionArrays(RegWork& w);
// w's arrays into the saved image's buffers.
void CopyArraysToLastRegression(const RegWork& w);
// The saved range's exclusion list replaced by that of the range's mask.
void SaveLastRegressionExclusions(const SampleRange& range);
// Keeps the equation's terms and coefficients (its defaults when it has
// none) as the last equation.
void SaveLastCoefficients(const EQUATION& equation);
// Forgets everything (the session reset).
void ForgetLastRegression();
// Frees the saved estimate's buffers; afterwards none exists (RELEASE).
void ReleaseLastRegression();
// The saved estimate's range with its mask rebuilt from the saved
// exclusions (temporary memory); false when no estimate is saved.
bool LastRegressionRange(SampleRange& range);
// New entry range of the saved estimate, its exclusions dropped.
void SetLastRegressionRange(std::int32_t first, std::int32_t last);
