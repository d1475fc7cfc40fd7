#pragma once
// The X11 seasonal adjustment engine's one record: the settings the X11
// instruction fills and the working series of the decomposition. The
// working series are indexed 0 .. count - 1, index 0 being the first
// adjusted entry; the engine is not re-entrant.
#include <cstdint>
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/text/na_value.h"

enum X11Mode : std::int32_t { kX11Mult = 1, kX11Additive = 2, kX11PseudoAdd = 3, kX11LogAdd = 4 };
enum X11PrintLevel : std::int32_t { kX11None = 1, kX11Short = 2, kX11Standard = 3, kX11Long = 4, kX11Full = 5 };

struct X11CalendarWork;

struct X11State {
  // Settings.
  std::int32_t mode = kX11Mult;
  std::int32_t printLevel = kX11None;
  std::string cellFormat = "%8.2lf";
  std::string totalFormat = "%14.2lf";
  double lowerLimit = 1.5, upperLimit = 2.5;
  std::int32_t graduate = 1;
  std::int32_t tradingDay = 0;
  double tdSigmaLimit = 2.5;
  std::int32_t easterWindow = 0, laborDayWindow = 0, thanksgivingWindow = 0;
  double criticalValue = NAValue;  // NA: computed by the calendar regression, then kept
  std::int32_t periods = 12;
  CalendarScheme calendar;
  // Entry numbers of the report span and the last entry of the working
  // span (the leads follow the report span).
  std::int32_t first = 1, last = 1, workLast = 1;

  // Working series, count = workLast - first + 1 values each.
  std::int32_t count = 0;
  double* O = nullptr;
  double* PF = nullptr;  // null without prior factors
  double *A = nullptr, *W = nullptr, *T = nullptr, *SI = nullptr, *S = nullptr, *I = nullptr, *Wt = nullptr,
         *R = nullptr, *SA = nullptr, *TD = nullptr, *D8 = nullptr, *CF = nullptr;
  double* scratch = nullptr;  // the centred averages of the seasonal normalisation
  // One value per year: one period pulled out of a series and its smoothing.
  double *yearValues = nullptr, *yearSmooth = nullptr;
  X11CalendarWork* calendarWork = nullptr;
  // Size of the irregular's variation: 1 for ratios and logarithms, the
  // mean absolute value of the series in ADDITIVE mode.
  double irregularScale = 1;  // null without calendar regressors

  // Period (0 .. P-1) and calendar year of working index i.
  std::int32_t PeriodOf(std::int32_t i) const { return (firstPeriod + i) % periods; }
  std::int32_t YearIndexOf(std::int32_t i) const { return (firstPeriod + i) / periods; }
  std::int32_t firstPeriod = 0;  // period of index 0, from 0
  // Index of the report span's last entry.
  std::int32_t LastReport() const { return last - first; }
  // 1 in MULT and PSEUDOADD, 0 in ADDITIVE and LOGADD.
  double Base() const { return mode == kX11Mult || mode == kX11PseudoAdd ? 1.0 : 0.0; }
  bool Additive() const { return mode == kX11Additive || mode == kX11LogAdd; }
};

// The one record (a plain global: the engine reads it in its inner loops).
inline X11State x11GlobalState;
inline X11State& X11Global() { return x11GlobalState; }
