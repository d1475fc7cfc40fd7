#pragma once
// Handlers of the regression instructions; they take no arguments and read
// the current option and parameter arrays.
#include "language/statements/instruction_declaration.h"

// LINREG: least squares and the regression created from given values.
void ExecuteLINREG();
extern const InstructionDeclaration kLinregDeclaration;
// VCV: the covariance matrix of a list of series.
void ExecuteVCV();
extern const InstructionDeclaration kVcvDeclaration;
// RATIO: the likelihood-ratio test of two covariance matrices.
void ExecuteRATIO();
extern const InstructionDeclaration kRatioDeclaration;
// CMOM: the cross-product matrix of a list, saved for LINREG(CMO).
void ExecuteCMO();
extern const InstructionDeclaration kCmoDeclaration;
// MCO..: the robust middle matrix of regressors times residuals.
void ExecuteMCO();
extern const InstructionDeclaration kMcoDeclaration;
// SUM..: value and standard error of a combination or function of the
// coefficients of the last regression.
void ExecuteSUM();
extern const InstructionDeclaration kSumDeclaration;
// EXC..: Wald test that regressors of the last regression are excluded.
void ExecuteEXC();
extern const InstructionDeclaration kExcDeclaration;
// TEST: Wald test that chosen coefficients equal given values.
void ExecuteTEST();
extern const InstructionDeclaration kTestDeclaration;
// RESTRICT and MRESTRICT: tests of linear restrictions R b = r and the
// restricted regression.
void ExecuteRESTRICT();
extern const InstructionDeclaration kRestrictDeclaration;
void ExecuteMRESTRICT();
extern const InstructionDeclaration kMrestrictDeclaration;
// CDF: significance level of a given statistic.
void ExecuteCDF();
extern const InstructionDeclaration kCdfDeclaration;
// PRJ: the projection of the last regression over a range.
void ExecutePRJ();
extern const InstructionDeclaration kPrjDeclaration;
// RREG: least absolute deviations and quantile regression.
void ExecuteRREG();
extern const InstructionDeclaration kRregDeclaration;
// NPREG: nonparametric regression of one series on another.
void ExecuteNPREG();
extern const InstructionDeclaration kNpregDeclaration;
// LQPROG: linear and quadratic programming.
void ExecuteLQPROG();
extern const InstructionDeclaration kLqprogDeclaration;
// NNL..: trains a neural network into a memory vector.
void ExecuteNNL();
extern const InstructionDeclaration kNnlDeclaration;
// NNTEST: runs or validates a stored neural network.
void ExecuteNNTEST();
extern const InstructionDeclaration kNntestDeclaration;
// AR1: regression with first-order autoregressive errors.
void ExecuteAR1();
extern const InstructionDeclaration kAr1Declaration;
// ITERATE: re-estimates an equation (Gauss-Newton with MA terms).
void ExecuteITERATE();
extern const InstructionDeclaration kIterateDeclaration;
// RLS: recursive least squares with its histories.
void ExecuteRLS();
extern const InstructionDeclaration kRlsDeclaration;
// STWISE: stepwise selection of regressors and the chosen fit.
void ExecuteSTWISE();
extern const InstructionDeclaration kStwiseDeclaration;
// INS..: sets, extends or reduces the instrument list.
void ExecuteINSTRUMENTS();
extern const InstructionDeclaration kInstrumentsDeclaration;
// INI..: initial ARMA coefficients of an equation.
void ExecuteINI();
extern const InstructionDeclaration kIniDeclaration;
// Installs these handlers.
void RegisterRegressionInstructions();
