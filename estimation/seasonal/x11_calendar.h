#pragma once
// Calendar effects of the X11 engine: the irregular regressed on
// trading-day and holiday regressors (with an additive-outlier search when
// holidays are present, or a screen of extreme irregulars with trading day
// alone); the fitted effect becomes the calendar factors TD.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::int32_t kX11MaxOutliers = 50;

struct X11Regressor {
  std::int32_t kind;   // 0 base column, 1 additive outlier
  std::int32_t index;  // column number or outlier index
};

struct X11CalendarWork {
  std::int32_t baseCount = 0;
  std::int32_t outlierMode = 3;  // 1 holidays: outlier search; 3 trading day alone: extreme screen
  std::vector<double*> columns;  // base regressors over the working span
  std::vector<std::string> names;
  double *residuals = nullptr, *days = nullptr, *y = nullptr;
  double* previousFactors = nullptr;  // calendar factors of the previous iteration
  double* screenTable = nullptr;      // B14/C14: irregulars excluded as extreme, NA elsewhere
  std::vector<std::int32_t> monthType;
  std::vector<std::int32_t> include;  // 1 where an entry enters the regression
  std::vector<X11Regressor> list;
  std::vector<double> xx, xy, beta, row, absolute;
  std::vector<double> baseXX, baseXy;  // the base regressors' sums, once per regression
  double yy = 0;
  std::int32_t used = 0;              // entries in the sums
  std::vector<std::int32_t> isOutlier;  // scratch of the outlier search
  std::vector<const double*> pointers;
};

// Counts and allocates the work area (none without calendar regressors).
void X11PrepareRegression();
// 1 when calendar factors were written into TD, 0 when none are asked
// for (TD then holds the base value).
int X11CalendarEffects(std::int32_t pass);
void X11TradingDayExtremes(const double* irregular, std::int32_t start, std::int32_t end, std::int32_t pass);
void X11CalendarRegression(std::int32_t pass);
double X11RegressorValue(std::int32_t t, std::int32_t k);
