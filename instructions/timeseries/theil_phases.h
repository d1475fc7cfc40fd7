#pragma once
// THEIL's options in their table order, and its dump phase.

namespace theiloption {
enum TheilOption : int {
  kOptPrint, kOptWindow, kOptModel, kOptSteps, kOptFrom, kOptTo, kOptOrigins, kOptSetUp, kOptIterations,
  kOptDamping, kOptCvcrit, kOptTrace, kOptDump, kOptReplace, kOptTitle, kOptForecasts
};
}  // namespace theiloption

// The table of the set-up turned into mean error, mean absolute error, root
// mean square error and Theil's U for every equation and step, printed
// unless PRINT is written off; with REPLACE the statistics overwrite the
// sums. 1303 before a set-up.
void DumpTheilStatistics();
