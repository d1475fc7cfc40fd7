#pragma once
// The option slots of GARCH, in the order of its option table.
#include "instructions/fields/option_groups.h"

#define GARCH_OPTIONS(X) \
  X(kGarchPrint, "PRI", kSwitchOption, 1) \
  X(kGarchVcv, "VCV", kSwitchOption, 0) \
  X(kGarchTrace, "TRA", kSwitchOption, 0) \
  X(kGarchIters, "ITE", 1, 200) \
  X(kGarchMethod, "MET", kChoiceOption, 2, "BHH BFG SIM GEN ANN GA CG EVA") \
  X(kGarchPmethod, "PME", kChoiceOption, 3, "BHH BFG SIM GEN ANN GA CG") \
  X(kGarchPiters, "PIT", 1, 0) \
  X(kGarchParmset, "PAR", 8, 0) \
  X(kGarchCvcrit, "CVC", 2, 0) \
  X(kGarchSubiters, "SUB", 1, 30) \
  X(kGarchHessian, "HES", 16, 0) \
  ZOLT_ROBUST_LAG_WINDOW_OPTIONS(X, kGarchRobust, kGarchLags, kGarchLwindow, kGarchLwform, kGarchDamp) \
  X(kGarchDerives, "DER", 434, 0) \
  X(kGarchInitial, "INI", 14, 0) \
  X(kGarchPresample, "PRE", 16, 0) \
  X(kGarchHmatrices, "HMA", 443, 0) \
  X(kGarchP, "P", 1, -1) \
  X(kGarchQ, "Q", 1, -1) \
  X(kGarchDist, "DIS", kChoiceOption, 1, "NOR T GED") \
  X(kGarchAsymmetric, "ASY", kSwitchOption, 0) \
  X(kGarchShape, "SHA", 2, 0) \
  X(kGarchExp, "EXP", kSwitchOption, 0) \
  X(kGarchMv, "MV", kChoiceOption, 1, "DVE BEK DIA CC DCC VEC ADC EWM TBE DBE CHO") \
  X(kGarchMean, "MEA", kSwitchOption, 1) \
  X(kGarchHseries, "HSE", 48, 0) \
  X(kGarchResids, "RES", 48, 0) \
  X(kGarchRvectors, "RVE", 444, 0) \
  X(kGarchRseries, "RSE", 445, 0) \
  X(kGarchModel, "MOD", 7, 0) \
  X(kGarchReg, "REG", kSwitchOption, 0) \
  X(kGarchXreg, "XRE", kSwitchOption, 0) \
  X(kGarchEquation, "EQU", 6, 0) \
  X(kGarchCondition, "CON", kSwitchOption, 0) \
  X(kGarchVariances, "VAR", kChoiceOption, 1, "SIM VAR EXP SPI KOU") \
  X(kGarchI, "I", kChoiceOption, 0, "NOD DRI") \
  X(kGarchTitle, "TIT", 5, 0) \
  X(kGarchMvhseries, "MVH", 447, 0) \
  X(kGarchAnalytic, "ANA", kSwitchOption, 0) \
  X(kGarchCluster, "CLU", 45, 0) \
  X(kGarchHadjust, "HAD", 57, 0) \
  X(kGarchUadjust, "UAD", 57, 0) \
  X(kGarchStart, "STA", 57, 0) \
  X(kGarchSigns, "SIG", 14, 0) \
  X(kGarchVech, "VEC", 449, 0) \
  X(kGarchLikelihood, "LIK", 48, 0) \
  X(kGarchFactorby, "FAC", kChoiceOption, 1, "CHO EIG") \
  X(kGarchStdresids, "STD", 445, 0) \
  X(kGarchDensity, "DEN", 450, 0) \
  X(kGarchT0, "T0", 2, 0) \
  X(kGarchFmean, "FME", 57, 0) \
  X(kGarchFh, "FH", 57, 0) \
  X(kGarchFvariance, "FVA", 57, 0) \
  X(kGarchEngle, "ENG", kSwitchOption, 0) \
  X(kGarchXbekk, "XBE", kChoiceOption, 1, "COM SEP")
ZOLT_OPTION_ENUM(GarchOption, GARCH_OPTIONS);

// The METHOD choice of evaluation only.
inline constexpr int kGarchMethodEvaluate = 8;
