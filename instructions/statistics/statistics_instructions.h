#pragma once
// Handlers of the instructions that describe series: moments and
// fractiles, correlations, densities, the bootstrap and summary tables.

// STA..: moments, tests and fractiles of one series.
void ExecuteSTATS();
// SST: sums, means, products, extremes or fractiles of expressions.
void ExecuteSST();
// EXT..: the smallest and largest value of a series and their entries.
void ExecuteEXTREMUM();
// MVS: statistics over a window moving along a series.
void ExecuteMVS();
// COR..: autocorrelations of a series.
void ExecuteCORRELATE();
// CRO..: cross-correlations of two series.
void ExecuteCROSS();
// BOO..: a bootstrap sample of entry numbers.
void ExecuteBOOT();
// DEN..: kernel density or histogram of a series.
void ExecuteDENSITY();
// TAB..: observations, mean, standard error and extremes of series.
void ExecuteTABLE();
// Makes the dispatcher run these handlers.
void RegisterStatisticsInstructions();
