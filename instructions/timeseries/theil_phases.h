#pragma once
// THEIL's options in their table order, and its dump phase.
#include "language/statements/instruction_declaration.h"

namespace theiloption {
#define THEIL_OPTIONS(X) \
  X(kOptPrint, "PRI", kSwitchOption, 0) \
  X(kOptWindow, "WIN", typeid_::kString, 0) \
  X(kOptModel, "MOD", typeid_::kModel, 0) \
  X(kOptSteps, "STE", typeid_::kInteger, -32766) \
  X(kOptFrom, "FRO", typeid_::kInteger, -32766) \
  X(kOptTo, "TO", typeid_::kInteger, -32766) \
  X(kOptOrigins, "EST", typeid_::kInteger, 1) \
  X(kOptSetUp, "SET", kSwitchOption, 0) \
  X(kOptIterations, "ITE", typeid_::kInteger, 50) \
  X(kOptDamping, "DAM", typeid_::kReal, 0) \
  X(kOptCvcrit, "CVC", typeid_::kReal, 0) \
  X(kOptTrace, "TRA", kSwitchOption, 0) \
  X(kOptDump, "DUM", kSwitchOption, 0) \
  X(kOptReplace, "REP", kSwitchOption, 0) \
  X(kOptTitle, "TIT", typeid_::kString, 0) \
  X(kOptForecasts, "FOR", typeid_::kSeriesOrVectorSeriesReal, 0)
ZOLT_OPTION_ENUM(TheilOption, THEIL_OPTIONS);
}  // namespace theiloption

// The table of the set-up turned into mean error, mean absolute error, root
// mean square error and Theil's U for every equation and step, printed
// unless PRINT is written off; with REPLACE the statistics overwrite the
// sums. 1303 before a set-up.
void DumpTheilStatistics();
