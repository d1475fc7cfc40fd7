#pragma once
// The report grid of the correlation instructions: a title, the data
// range, blocks of lag-indexed values in rows of ten lags or in columns,
// and the Ljung-Box Q-statistics below them.
#include <cstdint>
#include <string>

class SPREADREPORT;

// Rows 0 (title, spanning) and, for a dated or panel calendar, 1 (the
// frequency and the dates of first..last); returns the next free row.
std::int32_t AddReportHeading(SPREADREPORT* report, const char* title, std::int32_t first, std::int32_t last);

// One block of values for lags firstLag..lastLag (values[0] is the first
// lag's) starting at row. Column layout: the header row is row ("Lag" and
// the short label in column `block`), then a row per lag. Row layout: the
// long label row, then for every ten lags a row of lags over a row of
// values.
void AddLagBlock(SPREADREPORT* report, const double* values, std::int32_t firstLag, std::int32_t lastLag,
                 std::int32_t row, std::int32_t block, bool columns, const char* shortLabel,
                 const char* longLabel);

// "first to last", the statistic and its significance at the current row,
// which then advances.
void AddQStatisticRow(SPREADREPORT* report, std::int32_t firstLag, std::int32_t lastLag, double statistic,
                      double significance);

// The label row and the header row of the Q block at the current row.
void AddQStatisticHeader(SPREADREPORT* report, const char* label, const char* firstHeader);

// The number format of the lag blocks (rows up to lastValueRow): the
// picture when it is given and well formed, else a fixed format of width
// 8 over the values shown.
void FormatLagBlocks(SPREADREPORT* report, const char* picture, const double* values, std::int32_t count,
                     std::int32_t lastValueRow);

// The formats of the Q block's rows firstRow.. and the column fit.
void FinishReport(SPREADREPORT* report, std::int32_t firstQRow);

// Whether and how a lag report is made, from the instruction's PRINT,
// WINDOW and ORGANIZE options: made when printing is on or a window title
// is given; lags in columns when ORGANIZE asks, or by default in a window.
struct LagReportLayout {
  bool print = false;
  std::string window;
  bool columns = false;
  bool Wanted() const { return print || !window.empty(); }
};
LagReportLayout ReadLagReportLayout(int printOption, int windowOption, int organizeOption);

// Prints the report when asked (printing on, or a window title given).
void EmitReport(SPREADREPORT* report, const LagReportLayout& layout);
