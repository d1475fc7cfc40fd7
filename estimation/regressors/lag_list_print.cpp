/*
 * Walks the terms once and prints as it goes, holding back the end of a run of consecutive lags
 * until the run breaks, the series changes or the list ends. The current series, the last lag and
 * the run length are the whole state. CloseRun prints what is still pending.
 */
#include "estimation/regressors/lag_list_print.h"

#include "core/text/format.h"
#include "language/values/series_value.h"

namespace {

// Closes a run of lags: one lag needs nothing more, two show the last lag,
// longer ones "to" the last lag.
void CloseRun(std::int32_t runLength, std::int32_t lastLag) {
  if (runLength == 2)
    PrintOutput(" %ld", static_cast<long>(lastLag));
  else if (runLength > 2)
    PrintOutput(" to %ld", static_cast<long>(lastLag));
}

}  // namespace

void PrintLagList(const RegressorTerm* terms, std::int32_t n) {
  const SERIES* series = nullptr;
  std::int32_t lastLag = 0;
  std::int32_t runLength = 0;
  bool lagsShown = false;
  for (std::int32_t i = 0; i < n; ++i) {
    const RegressorTerm& term = terms[i];
    // The i == 0 test catches a first term with a null variable, which would equal the initial
    // series.
    if (i == 0 || term.variable != series) {
      if (i > 0) CloseRun(runLength, lastLag);
      series = term.variable;
      const char* name = series ? series->DisplayName() : "";
      lagsShown = term.lag != 0;
      if (lagsShown)
        PrintOutput("\n%s%17tLag(s) %ld", name, static_cast<long>(term.lag));
      else
        PrintOutput("\n%s", name);
      lastLag = term.lag;
      runLength = 1;
      continue;
    }
    // A leading lag 0 is printed once a second term of the series turns up: lags 0, 2 give "Lag(s)
    // 0 2".
    if (!lagsShown) {
      PrintOutput("%17tLag(s) 0");
      lagsShown = true;
    }
    if (term.lag == lastLag + 1) {
      lastLag = term.lag;
      ++runLength;
      continue;
    }
    // A gap or a repeated lag ends the run: after 1, 2, 3 a lag 5 prints " to 3 5", after 1, 2 it
    // prints " 2 5".
    if (runLength == 1)
      PrintOutput(" %ld", static_cast<long>(term.lag));
    else
      PrintOutput(runLength == 2 ? " %ld %ld" : " to %ld %ld", static_cast<long>(lastLag),
                  static_cast<long>(term.lag));
    lastLag = term.lag;
    runLength = 1;
  }
  if (n > 0) CloseRun(runLength, lastLag);
  PrintOutput("\n");
}
