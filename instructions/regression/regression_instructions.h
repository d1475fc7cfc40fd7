#pragma once
// Handlers of the regression instructions; they take no arguments and read
// the current option and parameter arrays.

// LINREG: least squares and the regression created from given values.
void ExecuteLINREG();
// VCV: the covariance matrix of a list of series.
void ExecuteVCV();
// RATIO: the likelihood-ratio test of two covariance matrices.
void ExecuteRATIO();
// CMOM: the cross-product matrix of a list, saved for LINREG(CMO).
void ExecuteCMO();
// MCO..: the robust middle matrix of regressors times residuals.
void ExecuteMCO();
// SUM..: value and standard error of a combination or function of the
// coefficients of the last regression.
void ExecuteSUM();
// EXC..: Wald test that regressors of the last regression are excluded.
void ExecuteEXC();
// TEST: Wald test that chosen coefficients equal given values.
void ExecuteTEST();
// RESTRICT and MRESTRICT: tests of linear restrictions R b = r and the
// restricted regression.
void ExecuteRESTRICT();
void ExecuteMRESTRICT();
// CDF: significance level of a given statistic.
void ExecuteCDF();
// PRJ: the projection of the last regression over a range.
void ExecutePRJ();
// RREG: least absolute deviations and quantile regression.
void ExecuteRREG();
// NPREG: nonparametric regression of one series on another.
void ExecuteNPREG();
// LQPROG: linear and quadratic programming.
void ExecuteLQPROG();
// NNL..: trains a neural network into a memory vector.
void ExecuteNNL();
// NNTEST: runs or validates a stored neural network.
void ExecuteNNTEST();
// AR1: regression with first-order autoregressive errors.
void ExecuteAR1();
// ITERATE: re-estimates an equation (Gauss-Newton with MA terms).
void ExecuteITERATE();
// RLS: recursive least squares with its histories.
void ExecuteRLS();
// STWISE: stepwise selection of regressors and the chosen fit.
void ExecuteSTWISE();
// INS..: sets, extends or reduces the instrument list.
void ExecuteINSTRUMENTS();
// INI..: initial ARMA coefficients of an equation.
void ExecuteINI();
// Installs these handlers.
void RegisterRegressionInstructions();
