#pragma once
// Option rows that many instructions share, declared once; each
// instruction that uses a group gives the names its handler reads the
// options by.
#include "language/statements/instruction_declaration.h"

// ENTRIES, EQUATION, LASTREG, PRINT and VCV: the regressions' list and
// output switches, first in their option lists.
#define ZOLT_REGRESSION_LIST_OPTIONS(X, entries, equation, last, print, vcv) \
  X(entries, "ENT", typeid_::kInteger, 0)                                    \
  X(equation, "EQU", typeid_::kEquation, 0)                                  \
  X(last, "LAS", kSwitchOption, 0)                                           \
  X(print, "PRI", kSwitchOption, 1)                                          \
  X(vcv, "VCV", kSwitchOption, 0)

// SMPL, SPREAD and WEIGHT: which entries enter and how they are weighted.
#define ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, smpl, spread, weight) \
  X(smpl, "SMP", typeid_::kFormulaReal, 0)                       \
  X(spread, "SPR", typeid_::kFormulaReal, 0)                     \
  X(weight, "WEI", typeid_::kFormulaReal, 0)

// ROBUSTERRORS and the lag window of the robust covariance: LAGS, LWINDOW,
// LWFORM and DAMP.
#define ZOLT_ROBUST_LAG_WINDOW_OPTIONS(X, robust, lags, lwindow, lwform, damp) \
  X(robust, "ROB", kSwitchOption, 0)                                           \
  X(lags, "LAG", typeid_::kReal, 0)                                            \
  X(lwindow, "LWI", kChoiceOption, 0, "NEW BAR DAM PAR QUA FLA PAN WHI")       \
  X(lwform, "LWF", typeid_::kVectorReal, 0)                                    \
  X(damp, "DAM", typeid_::kReal, 0)
