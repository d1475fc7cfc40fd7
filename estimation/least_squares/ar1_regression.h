#pragma once
// Regression with first-order autoregressive errors: least squares (or
// instrumental variables) on quasi-differenced data at a given rho, the
// objective that chooses rho (sum of squares or minus the concentrated
// exact likelihood), the grid search, the Cochrane-Orcutt and
// Beach-MacKinnon iterations and the per-individual rhos of panel data.
#include <cstdint>

#include "estimation/covariance/cov_work.h"
#include "estimation/output/reg_work.h"
#include "language/interpreter/entry_range.h"

// How rho is chosen.
namespace ar1method {
inline constexpr std::int32_t kCochraneOrcutt = 1;
inline constexpr std::int32_t kHildrethLu = 2;
inline constexpr std::int32_t kBeachMacKinnon = 3;
inline constexpr std::int32_t kMaximumLikelihood = 4;
inline constexpr std::int32_t kPraisWinsten = 5;
inline constexpr std::int32_t kInputRho = 6;
}  // namespace ar1method

// Passes of the rho iterations before they give up with a warning.
inline constexpr std::int32_t kAr1IterationLimit = 100;

struct Ar1Work {
  EntryRange range{};
  // Regressors (fit.columnData, fit.rows), coefficients (n, then rho),
  // packed covariance over n + 1 and the dependent data.
  RegWork fit{};
  CovWork instruments{};  // with useInstruments: Z rows, Z'X in G, weight W
  double criterion = 1e-5;
  double rhoMin = 5e10, rhoMax = -5e10;
  std::int32_t individuals = 0;
  double* rhoByEntry = nullptr;           // by entry (panelMode 1)
  double* structuralResiduals = nullptr;  // u = y - X b, by entry
  double* ar1Residuals = nullptr;         // e, NA where none, by entry
  std::int32_t method = ar1method::kHildrethLu;
  std::int32_t panelMode = 0;  // 0 none, 1 one rho per individual, 2 common rho
  std::int32_t period = 0;
  std::int32_t useInstruments = 0;
  std::int32_t likelihood = 0;
  std::int32_t keepFirst = 0;
  double* zy = nullptr;  // m, Z'y or Z'e
  std::int32_t passes = 0;
};

// Work arrays by entry over the range (zeroed) and the instrument sums;
// call after the range, fit and instruments are set.
void AllocAr1Buffers(Ar1Work& w);
// The regression at rho (per entry in panelMode 1 when rho is nonzero):
// the packed inverse of the transformed cross products (n + 1 columns with
// the lagged structural residual when augmenting) in fit.covariance; when
// solving, the coefficients and the structural residuals.
void Ar1TransformedRegression(Ar1Work& w, double rho, bool augment, bool solve);
// Solves at rho and returns the sum of squared transformed residuals (or
// the instruments' criterion), or with likelihood minus the concentrated
// log likelihood; the residuals e go to ar1Residuals.
double Ar1Objective(Ar1Work& w, double rho);
// Grids of 10, 40 and 160 steps from 0.9999 down, then a line
// minimisation in the bracket of the best point.
double Ar1GridSearch(Ar1Work& w);
// Cochrane-Orcutt (method 1) or Beach-MacKinnon (method 3) from rho 0
// until rho moves by at most the criterion; after kAr1IterationLimit
// passes warning 1433 and the last rho.
double Ar1IterateRho(Ar1Work& w);
// One rho per individual from the least-squares residuals into rhoByEntry,
// with rhoMin, rhoMax and individuals.
void Ar1IndividualRhos(Ar1Work& w);
