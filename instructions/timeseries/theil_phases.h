#pragma once
// THEIL's options in their table order, and its dump phase.
#include "language/statements/instruction_declaration.h"

namespace theiloption {
#define THEIL_OPTIONS(X) \
  X(kOptPrint, "PRI", kSwitchOption, 0) \
  X(kOptWindow, "WIN", 5, 0) \
  X(kOptModel, "MOD", 7, 0) \
  X(kOptSteps, "STE", 1, -32766) \
  X(kOptFrom, "FRO", 1, -32766) \
  X(kOptTo, "TO", 1, -32766) \
  X(kOptOrigins, "EST", 1, 1) \
  X(kOptSetUp, "SET", kSwitchOption, 0) \
  X(kOptIterations, "ITE", 1, 50) \
  X(kOptDamping, "DAM", 2, 0) \
  X(kOptCvcrit, "CVC", 2, 0) \
  X(kOptTrace, "TRA", kSwitchOption, 0) \
  X(kOptDump, "DUM", kSwitchOption, 0) \
  X(kOptReplace, "REP", kSwitchOption, 0) \
  X(kOptTitle, "TIT", 5, 0) \
  X(kOptForecasts, "FOR", 458, 0)
ZOLT_OPTION_ENUM(TheilOption, THEIL_OPTIONS);
}  // namespace theiloption

// The table of the set-up turned into mean error, mean absolute error, root
// mean square error and Theil's U for every equation and step, printed
// unless PRINT is written off; with REPLACE the statistics overwrite the
// sums. 1303 before a set-up.
void DumpTheilStatistics();
