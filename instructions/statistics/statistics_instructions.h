#pragma once
// Handlers of the instructions that prepare or summarise data for
// regressions: summary tables, data matrices, the instrument list, initial
// ARMA values, intervention dummies and encoded series.

// TAB..: observations, mean, standard error and extremes of series.
void ExecuteTABLE();
// MAK..: a data matrix from a regressor list, an equation or the last
// regression.
void ExecuteMAKE();
// INS..: sets, extends or reduces the instrument list.
void ExecuteINSTRUMENTS();
// INI..: initial ARMA coefficients of an equation.
void ExecuteINI();
// DUM..: intervention and calendar-window dummies.
void ExecuteDUMMY();
// ENC..: series that are weighted sums of series and lags.
void ExecuteENCODE();
