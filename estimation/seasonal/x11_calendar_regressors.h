#pragma once
// Calendar regressors of the X11 engine over working indices first..last:
// the Easter window share, the window regressors of holidays that fall on
// the n-th weekday of a month, and the trading-day weekday counts.
#include <cstdint>

// Easter as a day of March (32 = 1 April) in a Gregorian year.
std::int32_t X11EasterDayOfMarch(std::int32_t year);
// Share of the b days before Easter falling in the entry's month less its
// long-run share (February to April; 0 in other months). 1 <= b <= 25.
void X11EasterRegressor(double* column, std::int32_t first, std::int32_t last, std::int32_t window);
// endDay 0: the window ends the day before the holiday.
void X11HolidayRegressor(double* column, std::int32_t first, std::int32_t last, std::int32_t holidayMonth,
                         std::int32_t weekday, std::int32_t occurrence, std::int32_t window,
                         std::int32_t adjacentMonth, std::int32_t endDay);
// columns[0..5]: Monday .. Saturday counts less the Sunday count; with
// leapYear, columns[6]: days - 28.25 for periods shorter than 30 days.
void X11TradingDayRegressors(double* const* columns, bool leapYear, std::int32_t first, std::int32_t last,
                             double* days);
