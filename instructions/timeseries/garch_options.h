/*
 * Defines GARCH's options once, as a macro table that is expanded in two places. ZOLT_OPTION_ENUM
 * turns it into the slot numbers used with OptionWritten, OptionField and their relatives, and
 * kGarchDeclaration in garch_instruction.cpp turns it into the rows of the instruction's option
 * table. Because both follow the order of the macro, a slot number is also a row position, and
 * adding or moving a row changes the two together.
 */
#pragma once
// The option slots of GARCH, in the order of its option table.
#include "instructions/fields/option_groups.h"

// Each row gives slot, keyword, value type, default and, for a choice, its words. Choices count
// from 1, so METHOD's default 2 is BFG and DISTRIB's default 1 is NOR; a default of 0, as for I,
// means no choice. P and Q default to -1 so that an order left out can be told from an order of 0.
#define GARCH_OPTIONS(X) \
  X(kGarchPrint, "PRI", kSwitchOption, 1) \
  X(kGarchVcv, "VCV", kSwitchOption, 0) \
  X(kGarchTrace, "TRA", kSwitchOption, 0) \
  X(kGarchIters, "ITE", typeid_::kInteger, 200) \
  X(kGarchMethod, "MET", kChoiceOption, 2, "BHH BFG SIM GEN ANN GA CG EVA") \
  X(kGarchPmethod, "PME", kChoiceOption, 3, "BHH BFG SIM GEN ANN GA CG") \
  X(kGarchPiters, "PIT", typeid_::kInteger, 0) \
  X(kGarchParmset, "PAR", typeid_::kParmset, 0) \
  X(kGarchCvcrit, "CVC", typeid_::kReal, 0) \
  X(kGarchSubiters, "SUB", typeid_::kInteger, 30) \
  X(kGarchHessian, "HES", typeid_::kSymmetricReal, 0) \
  ZOLT_ROBUST_LAG_WINDOW_OPTIONS(X, kGarchRobust, kGarchLags, kGarchLwindow, kGarchLwform, kGarchDamp) \
  X(kGarchDerives, "DER", typeid_::kVarVectorSeriesReal, 0) \
  X(kGarchInitial, "INI", typeid_::kVectorReal, 0) \
  X(kGarchPresample, "PRE", typeid_::kSymmetricReal, 0) \
  X(kGarchHmatrices, "HMA", typeid_::kVarSeriesSymmetricReal, 0) \
  X(kGarchP, "P", typeid_::kInteger, -1) \
  X(kGarchQ, "Q", typeid_::kInteger, -1) \
  X(kGarchDist, "DIS", kChoiceOption, 1, "NOR T GED") \
  X(kGarchAsymmetric, "ASY", kSwitchOption, 0) \
  X(kGarchShape, "SHA", typeid_::kReal, 0) \
  X(kGarchExp, "EXP", kSwitchOption, 0) \
  X(kGarchMv, "MV", kChoiceOption, 1, "DVE BEK DIA CC DCC VEC ADC EWM TBE DBE CHO") \
  X(kGarchMean, "MEA", kSwitchOption, 1) \
  X(kGarchHseries, "HSE", typeid_::kSeriesRealByAddress, 0) \
  X(kGarchResids, "RES", typeid_::kSeriesRealByAddress, 0) \
  X(kGarchRvectors, "RVE", typeid_::kSeriesVectorRealByAddress, 0) \
  X(kGarchRseries, "RSE", typeid_::kVectorSeriesRealByAddress, 0) \
  X(kGarchModel, "MOD", typeid_::kModel, 0) \
  X(kGarchReg, "REG", kSwitchOption, 0) \
  X(kGarchXreg, "XRE", kSwitchOption, 0) \
  X(kGarchEquation, "EQU", typeid_::kEquation, 0) \
  X(kGarchCondition, "CON", kSwitchOption, 0) \
  X(kGarchVariances, "VAR", kChoiceOption, 1, "SIM VAR EXP SPI KOU") \
  X(kGarchI, "I", kChoiceOption, 0, "NOD DRI") \
  X(kGarchTitle, "TIT", typeid_::kString, 0) \
  X(kGarchMvhseries, "MVH", typeid_::kVarSymmetricSeriesReal, 0) \
  X(kGarchAnalytic, "ANA", kSwitchOption, 0) \
  X(kGarchCluster, "CLU", typeid_::kFormulaReal, 0) \
  X(kGarchHadjust, "HAD", typeid_::kFormulaAny, 0) \
  X(kGarchUadjust, "UAD", typeid_::kFormulaAny, 0) \
  X(kGarchStart, "STA", typeid_::kFormulaAny, 0) \
  X(kGarchSigns, "SIG", typeid_::kVectorReal, 0) \
  X(kGarchVech, "VEC", typeid_::kVarHashRectangularReal, 0) \
  X(kGarchLikelihood, "LIK", typeid_::kSeriesRealByAddress, 0) \
  X(kGarchFactorby, "FAC", kChoiceOption, 1, "CHO EIG") \
  X(kGarchStdresids, "STD", typeid_::kVectorSeriesRealByAddress, 0) \
  X(kGarchDensity, "DEN", typeid_::kFunctionAnyToReal, 0) \
  X(kGarchT0, "T0", typeid_::kReal, 0) \
  X(kGarchFmean, "FME", typeid_::kFormulaAny, 0) \
  X(kGarchFh, "FH", typeid_::kFormulaAny, 0) \
  X(kGarchFvariance, "FVA", typeid_::kFormulaAny, 0) \
  X(kGarchEngle, "ENG", kSwitchOption, 0) \
  X(kGarchXbekk, "XBE", kChoiceOption, 1, "COM SEP")
// The generated constants are used directly as option indexes, for instance into
// Interpreter().optionValues in ReadGarchDensity.
ZOLT_OPTION_ENUM(GarchOption, GARCH_OPTIONS);

// The METHOD choice of evaluation only.
inline constexpr int kGarchMethodEvaluate = 8;
