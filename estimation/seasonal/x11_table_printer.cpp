/*
 * Prints one working series as a page of text: a title, period names, a row per calendar year,
 * then column averages and a summary where the layout has them. A constant catalogue gives a table
 * its title, lowest print level and layout; layout and decomposition mode together settle scaling,
 * cell format and totals. Values enter the row, column and whole-table sums unscaled, so
 * percentages are formed only on output. Mode, formats, calendar and first entry come from the
 * engine's global record, which must be filled before the call.
 */
#include "estimation/seasonal/x11_table_printer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/seasonal/x11_state.h"

namespace {

// kSeries prints row totals, column averages and the summary in the series' own units. kRatios has
// row averages instead of totals, and kFactors is the same without the column averages. kValues
// prints cells alone, and kWeights adds only row averages to them.
enum Layout : std::int32_t { kSeries, kRatios, kFactors, kValues, kWeights };

struct X11TableDef {
  std::int32_t level;  // 0: the table is never printed
  const char* title;
  std::int32_t layout;
};

// The null title is what suppresses these tables: level 0 would pass the print level test, since
// print levels start at 1.
constexpr X11TableDef kNone{0, nullptr, kSeries};

// Rows by iteration (B, C, D), then table number 1-20.
constexpr X11TableDef kTables[3][20] = {
    {{2, "B1. (Prior Adjusted) Original Series", kSeries},
     {4, "B2. Preliminary trend cycle, B iteration", kSeries},
     {5, "B3. Unmodified SI ratios, B iteration", kRatios},
     {5, "B4. Replacement values for extremes of SI component", kValues},
     {5, "B5. Preliminary seasonal factors, B iteration", kRatios},
     {5, "B6. Preliminary seasonally adjusted series, B iteration", kSeries},
     {5, "B7. Preliminary trend cycle, B iteration", kSeries},
     {5, "B8. Unmodified SI ratios, B iteration", kRatios},
     {5, "B9. Replacement values for extremes of SI component", kValues},
     {4, "B10. Seasonal factors, B iteration", kRatios},
     {5, "B11. Seasonally adjusted data, B iteration", kSeries},
     kNone,
     {4, "B13. Irregular component, B iteration", kRatios},
     {4, "B14. Extreme Irregular Values Excluded From Trading Day Regression", kValues},
     kNone,
     {4, "B16. Trading Day Adjustment Factors Derived From Regression Coefficients", kFactors},
     {4, "B17. Preliminary weights for irregular component", kWeights},
     kNone,
     {5, "B19. Adjusted Original Series", kSeries},
     {4, "B20. Preliminary extreme value adjustment factors", kFactors}},
    {{4, "C1. Modified original data, C iteration", kSeries},
     {5, "C2. Preliminary trend cycle, C iteration", kSeries},
     kNone,
     {5, "C4. Modified SI ratios, C iteration", kRatios},
     {5, "C5. Preliminary seasonal factors, C iteration", kRatios},
     {5, "C6. Preliminary seasonally adjusted series, C iteration", kSeries},
     {4, "C7. Preliminary trend cycle, C iteration", kSeries},
     kNone,
     kNone,
     {4, "C10. Seasonal factors, C iteration", kRatios},
     {5, "C11. Seasonally adjusted data, C iteration", kSeries},
     kNone,
     {4, "C13. Irregular component, C iteration", kRatios},
     {3, "C14. Extreme Irregular Values Excluded From Trading Day Regression", kValues},
     kNone,
     {2, "C16. Adjustment Factors Derived From Regression Coefficients", kFactors},
     {2, "C17. Final weights for irregular component", kWeights},
     kNone,
     {5, "C19. Adjusted Original Series", kSeries},
     {4, "C20. Final extreme value adjustment factors", kFactors}},
    {{4, "D1. Modified original data, D iteration", kSeries},
     {5, "D2. Preliminary trend cycle, D iteration", kSeries},
     kNone,
     {5, "D4. Modified SI ratios, D iteration", kRatios},
     {5, "D5. Preliminary seasonal factors, D iteration", kFactors},
     {5, "D6. Preliminary seasonally adjusted series, D iteration", kSeries},
     {4, "D7. Preliminary trend cycle, D iteration", kSeries},
     {2, "D8. Final unmodified SI ratios", kRatios},
     {2, "D9. Final replacement values for SI ratios", kValues},
     {2, "D10. Final seasonal factors", kFactors},
     {2, "D11. Final seasonally adjusted data", kSeries},
     {3, "D12. Final trend cycle", kSeries},
     {3, "D13. Final irregular component", kRatios},
     kNone,
     kNone,
     {4, "D16. Combined adjustment factors", kRatios},
     kNone,
     kNone,
     kNone,
     kNone}};

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Padded to six characters so that a heading cell is 12 wide, matching an 11-character value and
// its separator.
constexpr const char* kQuarterNames[] = {"  Q1  ", "  Q2  ", "  Q3  ", "  Q4  "};

struct Sums {
  double sum = 0, squares = 0, minimum = 0, maximum = 0;
  std::int64_t count = 0;
  // The count is tested before it is raised, so the first value sets both extremes and the initial
  // zeros never act as data.
  void Add(double v) {
    minimum = count ? std::min(minimum, v) : v;
    maximum = count ? std::max(maximum, v) : v;
    sum += v;
    squares += v * v;
    ++count;
  }
  double Mean() const { return count ? sum / count : NAValue; }
};

}  // namespace

// Iteration and table number are turned into 0-based indices without a range check, so they must
// stay within 1-3 and 1-20.
void X11PrintTable(std::int32_t iteration, std::int32_t table, const double* x, std::int32_t from,
                   std::int32_t to) {
  const X11State& g = X11Global();
  const X11TableDef& def = kTables[iteration - 1][table - 1];
  if (!def.title || g.printLevel < def.level) return;
  const std::int32_t p = g.periods;
  // Any period count but 12 takes the quarterly names and widths, and there are only four quarter
  // names.
  const bool monthly = p == 12;
  // Weights are percentages in every mode, the other non-series layouts in every mode but
  // ADDITIVE: a ratio of 1.05 prints as 105.000 in a monthly table.
  const bool percent = def.layout == kWeights || (def.layout != kSeries && g.mode != kX11Additive);
  const double scale = percent ? 100.0 : 1.0;
  // LOGADD series are held as logarithms and are exponentiated before printing and summing, which
  // is why their factors can be shown as percentages. Weights are not logarithms and stay as they
  // are.
  const bool logValues = g.mode == kX11LogAdd && def.layout != kWeights;
  const char* cell = percent ? (monthly ? "%8.3lf" : "%11.4lf") : g.cellFormat.c_str();
  const char* blank = monthly ? "         " : "            ";  // an empty cell and its separator
  const bool rowTotal = def.layout == kSeries;
  const bool rowAverage = def.layout == kRatios || def.layout == kFactors || def.layout == kWeights;

  PrintOutput("%s\n", def.title);
  PrintOutput(" Year");
  for (std::int32_t j = 0; j < p; ++j) PrintOutput("    %s  ", monthly ? kMonthNames[j] : kQuarterNames[j]);
  PrintOutput(rowAverage ? "     Avge\n" : rowTotal ? "    Total\n" : "\n");

  std::vector<Sums> columns(static_cast<std::size_t>(p));
  Sums all;
  // Rows start at period 0, so the first may begin before `from`, even at a negative index. With
  // from = 0 in March, rowStart is -2: two blank cells are printed and x is first read at index 0.
  for (std::int32_t rowStart = from - g.PeriodOf(from); rowStart <= to; rowStart += p) {
    // The year is looked up from an entry inside the span, because rowStart itself may precede it.
    PrintOutput(" %4d  ", static_cast<int>(g.calendar.EntryToDate(g.first + std::max(rowStart, from)).year));
    Sums row;
    for (std::int32_t j = 0; j < p && rowStart + j <= to; ++j) {
      const std::int32_t t = rowStart + j;
      if (t < from) {
        PrintOutput("%s", blank);
        continue;
      }
      double v = x[t];
      if (!IsNA(v) && logValues) v = std::exp(v);
      // NA is handed on unscaled so that multiplying by 100 cannot alter the marker; it fills its
      // cell but enters no sum or average.
      PrintOutput("%Y ", cell, IsNA(v) ? v : v * scale);
      if (IsNA(v)) continue;
      row.Add(v);
      columns[j].Add(v);
      all.Add(v);
    }
    if (rowTotal || rowAverage) {
      // The last row may stop before its final period, so the total is placed by column. A full
      // monthly row of 8-character cells ends there too: 7 + 12 * 9 = 115.
      PrintOutput(monthly ? "%115t" : "%53t");
      PrintOutput("%Y", cell, rowTotal ? row.sum : row.Mean() * scale);
    }
    PrintOutput("\n");
  }
  if (def.layout == kSeries || def.layout == kRatios) {
    PrintOutput("\n Avge  ");
    for (std::int32_t j = 0; j < p; ++j) {
      const double mean = columns[j].Mean();
      PrintOutput("%Y ", cell, IsNA(mean) ? mean : mean * scale);
    }
    PrintOutput("\n");
  }
  if (def.layout != kValues && def.layout != kWeights) {
    const double mean = all.Mean();
    const double base = percent ? 1.0 : 0.0;
    double variance = all.count ? all.squares / all.count - mean * mean : NAValue;
    // Moves the variance from the mean to the neutral value, 1 for ratios and 0 for differences.
    // For 0.9 and 1.2 the mean is 1.05, and 0.0225 + 0.0025 = 0.025 is the mean square distance
    // from 1.
    if (def.layout != kSeries) variance += (mean - base) * (mean - base);
    PrintOutput("\n     Table Total %Y", g.totalFormat.c_str(), all.sum * scale);
    PrintOutput("%35tMean%50t%Y", cell, mean * scale);
    // Rounding can leave the variance of a nearly constant table slightly below zero, hence the
    // floor before the root.
    PrintOutput("%65tStd. Deviation%80t%Y\n", cell, std::sqrt(std::max(variance, 0.0)) * scale);
    PrintOutput("%35tMinimum%50t%Y", cell, all.minimum * scale);
    PrintOutput("%65tMaximum%80t%Y\n", cell, all.maximum * scale);
  }
  PrintOutput("\f");
}
