#pragma once
// Handlers of the instructions that describe series: moments and
// fractiles, correlations, densities, the bootstrap and summary tables.
#include "language/statements/instruction_declaration.h"

// STA..: moments, tests and fractiles of one series.
void ExecuteSTATS();
extern const InstructionDeclaration kStatsDeclaration;
// SST: sums, means, products, extremes or fractiles of expressions.
void ExecuteSST();
extern const InstructionDeclaration kSstDeclaration;
// EXT..: the smallest and largest value of a series and their entries.
void ExecuteEXTREMUM();
extern const InstructionDeclaration kExtremumDeclaration;
// MVS: statistics over a window moving along a series.
void ExecuteMVS();
extern const InstructionDeclaration kMvsDeclaration;
// COR..: autocorrelations of a series.
void ExecuteCORRELATE();
extern const InstructionDeclaration kCorrelateDeclaration;
// CRO..: cross-correlations of two series.
void ExecuteCROSS();
extern const InstructionDeclaration kCrossDeclaration;
// BOO..: a bootstrap sample of entry numbers.
void ExecuteBOOT();
extern const InstructionDeclaration kBootDeclaration;
// DEN..: kernel density or histogram of a series.
void ExecuteDENSITY();
extern const InstructionDeclaration kDensityDeclaration;
// TAB..: observations, mean, standard error and extremes of series.
void ExecuteTABLE();
extern const InstructionDeclaration kTableDeclaration;
// Makes the dispatcher run these handlers.
void RegisterStatisticsInstructions();
