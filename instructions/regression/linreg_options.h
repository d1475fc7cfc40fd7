/*
 * Keeps the option table and the names of its slots in a single list, from which the declaration
 * builds its rows and the enum its numbers. ExecuteLINREG and the covariance code then read
 * options by those names.
 */
#pragma once
// Option slots of LINREG, in the order of its option table.
#include "instructions/fields/option_groups.h"

namespace linreg {

// Choices are numbered from 1 in the order of their words, and code elsewhere compares those
// numbers. For UPD, NON is 1 and CON is 3; for FOR, F is 1 and CHI is 2. Reordering the words
// would change the meaning without any compile error.
#define LINREG_OPTIONS(X) \
  ZOLT_REGRESSION_LIST_OPTIONS(X, kOptEntries, kOptEquation, kOptLast, kOptPrint, kOptVcv) \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kOptSmpl, kOptSpread, kOptWeight) \
  X(kOptDfc, "DFC", typeid_::kInteger, 0) \
  X(kOptDefine, "DEF", typeid_::kEquationByAddress, 0) \
  X(kOptFrml, "FRM", typeid_::kVarFrmlReal, 0) \
  X(kOptInstruments, "INS", kSwitchOption, 0) \
  X(kOptWmatrix, "WMA", typeid_::kSymmetricReal, 0) \
  X(kOptIwmatrix, "IWM", typeid_::kSymmetricReal, 0) \
  X(kOptRobust, "ROB", kSwitchOption, 0) \
  X(kOptLags, "LAG", typeid_::kReal, 0) \
  X(kOptLwindow, "LWI", kChoiceOption, 0, "NEW BAR DAM PAR QUA FLA PAN WHI DM1 DM2") \
  X(kOptLwform, "LWF", typeid_::kVectorReal, 0) \
  X(kOptDamp, "DAM", typeid_::kReal, 0) \
  X(kOptUnravel, "UNR", kSwitchOption, 0) \
  X(kOptCmoment, "CMO", kSwitchOption, 0) \
  X(kOptCreate, "CRE", kSwitchOption, 0) \
  X(kOptScale, "SCA", kSwitchOption, 1) \
  X(kOptCoeffs, "COE", typeid_::kVectorReal, 0) \
  X(kOptCovmat, "COV", typeid_::kSymmetricReal, 0) \
  X(kOptResiduals, "RES", typeid_::kSeriesReal, 0) \
  X(kOptRegcorr, "REG", typeid_::kInteger, 0) \
  X(kOptTitle, "TIT", typeid_::kString, 0) \
  X(kOptWindow, "WIN", typeid_::kString, 0) \
  X(kOptOptimal, "OPT", kSwitchOption, 0) \
  X(kOptCluster, "CLU", typeid_::kFormulaReal, 0) \
  X(kOptForm, "FOR", kChoiceOption, 0, "F CHI") \
  X(kOptZumean, "ZUM", typeid_::kVectorReal, 0) \
  X(kOptCenter, "CEN", kSwitchOption, 0) \
  X(kOptZudep, "ZUD", kSwitchOption, 1) \
  X(kOptUpdate, "UPD", kChoiceOption, 0, "NON ONC CON") \
  X(kOptJrobust, "JRO", kChoiceOption, 0, "STA DIS") \
  X(kOptIters, "ITE", typeid_::kInteger, 0) \
  X(kOptTrace, "TRA", kSwitchOption, 0) \
  X(kOptCvcrit, "CVC", typeid_::kReal, 0) \
  X(kOptLikelihood, "LIK", typeid_::kSeriesRealByAddress, 0) \
  X(kOptShuffle, "SHU", typeid_::kSeriesInteger, 0)
// A slot is a row's position, so inserting a row shifts those after it. The entries, equation and
// last-regression slots are also tied to shared constants by a static_assert in the instruction's
// source.
ZOLT_OPTION_ENUM(Option, LINREG_OPTIONS);

}  // namespace linreg
