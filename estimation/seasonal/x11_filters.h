#pragma once
// The numerical building blocks of the X11 engine: the decomposition
// arithmetic by mode, the 2xP centred average, the seasonal moving averages,
// the Henderson trend filters with Musgrave end weights, the trend-cycle
// length rule and the repair of non-positive trends. Series are working
// series of X11Global() (index 0 = first adjusted entry); spans are
// inclusive index pairs.
#include <cstdint>
#include <vector>

// Kinds of X11Combine: 1 irregular from SI and S, 2 adjusted series, 3
// preliminary adjusted series, 4 SI ratios, 5 irregular from the adjusted
// series, 6 normalised factors, 7 calendar and extreme-value factors, 8
// prior adjustment, 9 copy.
void X11Combine(const double* a, const double* b, double* out, const double* r, std::int32_t first,
                std::int32_t last, std::int32_t kind);
void X11CentredAverage(const double* x, double* out, std::int32_t first, std::int32_t last, std::int32_t periods);
// Mean of the non-missing values of one period from firstOfPeriod in steps
// of P up to last; NA when there are none.
double X11PeriodMean(const double* x, std::int32_t firstOfPeriod, std::int32_t last, std::int32_t periods);
// table: `endRows` end rows then the symmetric row, `terms` values each.
void X11ApplyWeights(const double* x, double* out, const double* table, std::int32_t first, std::int32_t last,
                     std::int32_t terms, std::int32_t endRows, std::int32_t periods);

enum X11SeasonalKind : std::int32_t { kX11Filter3x3 = 1, kX11Filter3x5 = 2 };
// The weight table of a seasonal moving average over one period's values
// of `years` years (at least 5): terms and end rows through the pointers.
const double* X11SeasonalTable(std::int32_t kind, std::int32_t years, std::int32_t* terms, std::int32_t* endRows);
void X11SeasonalFilter(const double* si, double* out, std::int32_t first, std::int32_t last, std::int32_t kind);

std::vector<double> HendersonWeights(std::int32_t length);
// End row of `length` values for the symmetric filter w[0..n-1] when only
// its first m terms exist, with D = 4 / (pi R^2).
void MusgraveEndWeights(const double* w, std::int32_t n, std::int32_t m, double d, double* row,
                        std::int32_t length);
// Without end weights only first + (L-1)/2 .. last - (L-1)/2 are written.
void HendersonSmooth(const double* x, double* out, std::int32_t first, std::int32_t last, std::int32_t length,
                     bool withEnds, double endRatio);
// Trend-cycle of sa into trend; work receives the preliminary irregular.
void X11TrendCycle(const double* sa, double* trend, double* work, std::int32_t first, std::int32_t last,
                   std::int32_t pass);
void X11RepairTrend(double* trend, std::int32_t first, std::int32_t last);
