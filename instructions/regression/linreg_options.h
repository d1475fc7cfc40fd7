#pragma once
// Option slots of LINREG, in the order of its option table.
#include "instructions/fields/option_groups.h"

namespace linreg {

#define LINREG_OPTIONS(X) \
  ZOLT_REGRESSION_LIST_OPTIONS(X, kOptEntries, kOptEquation, kOptLast, kOptPrint, kOptVcv) \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kOptSmpl, kOptSpread, kOptWeight) \
  X(kOptDfc, "DFC", 1, 0) \
  X(kOptDefine, "DEF", 52, 0) \
  X(kOptFrml, "FRM", 435, 0) \
  X(kOptInstruments, "INS", kSwitchOption, 0) \
  X(kOptWmatrix, "WMA", 16, 0) \
  X(kOptIwmatrix, "IWM", 16, 0) \
  X(kOptRobust, "ROB", kSwitchOption, 0) \
  X(kOptLags, "LAG", 2, 0) \
  X(kOptLwindow, "LWI", kChoiceOption, 0, "NEW BAR DAM PAR QUA FLA PAN WHI DM1 DM2") \
  X(kOptLwform, "LWF", 14, 0) \
  X(kOptDamp, "DAM", 2, 0) \
  X(kOptUnravel, "UNR", kSwitchOption, 0) \
  X(kOptCmoment, "CMO", kSwitchOption, 0) \
  X(kOptCreate, "CRE", kSwitchOption, 0) \
  X(kOptScale, "SCA", kSwitchOption, 1) \
  X(kOptCoeffs, "COE", 14, 0) \
  X(kOptCovmat, "COV", 16, 0) \
  X(kOptResiduals, "RES", 23, 0) \
  X(kOptRegcorr, "REG", 1, 0) \
  X(kOptTitle, "TIT", 5, 0) \
  X(kOptWindow, "WIN", 5, 0) \
  X(kOptOptimal, "OPT", kSwitchOption, 0) \
  X(kOptCluster, "CLU", 45, 0) \
  X(kOptForm, "FOR", kChoiceOption, 0, "F CHI") \
  X(kOptZumean, "ZUM", 14, 0) \
  X(kOptCenter, "CEN", kSwitchOption, 0) \
  X(kOptZudep, "ZUD", kSwitchOption, 1) \
  X(kOptUpdate, "UPD", kChoiceOption, 0, "NON ONC CON") \
  X(kOptJrobust, "JRO", kChoiceOption, 0, "STA DIS") \
  X(kOptIters, "ITE", 1, 0) \
  X(kOptTrace, "TRA", kSwitchOption, 0) \
  X(kOptCvcrit, "CVC", 2, 0) \
  X(kOptLikelihood, "LIK", 48, 0) \
  X(kOptShuffle, "SHU", 26, 0)
ZOLT_OPTION_ENUM(Option, LINREG_OPTIONS);

}  // namespace linreg
