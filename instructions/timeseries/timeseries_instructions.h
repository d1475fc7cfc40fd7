#pragma once
// Handlers of the time-series instructions built so far; they take no
// arguments and read the current option and parameter arrays.
#include "language/statements/instruction_declaration.h"

// DLM: filter, smoother, simulation or control of a state-space model.
void ExecuteDLM();
extern const InstructionDeclaration kDlmDeclaration;

// GARCH: univariate and multivariate conditional-variance models.
void ExecuteGARCH();
extern const InstructionDeclaration kGarchDeclaration;
// FORECAST: forecasts of a model or of equations on cards.
void ExecuteFORECAST();
extern const InstructionDeclaration kForecastDeclaration;
// ERRORS: forecast standard errors and variance decompositions.
void ExecuteERRORS();
extern const InstructionDeclaration kErrorsDeclaration;
// IMPULSE: responses of a linear model to orthogonalised or given shocks.
void ExecuteIMPULSE();
extern const InstructionDeclaration kImpulseDeclaration;
// HISTORY: historical decomposition into a base forecast and shocks.
void ExecuteHISTORY();
extern const InstructionDeclaration kHistoryDeclaration;
// BOXJENK: ARIMA and transfer-function models, with an outlier search.
void ExecuteBOXJENK();
extern const InstructionDeclaration kBoxjenkDeclaration;
// ESMOOTH: exponential smoothing with given or estimated constants.
void ExecuteESMOOTH();
extern const InstructionDeclaration kEsmoothDeclaration;
// CVMODEL: structural models of a covariance matrix.
void ExecuteCVMODEL();
extern const InstructionDeclaration kCvmodelDeclaration;
// DSGE: steady state, linearisation and solution of a model with leads.
void ExecuteDSGE();
extern const InstructionDeclaration kDsgeDeclaration;
// X11: seasonal adjustment of a monthly or quarterly series.
void ExecuteX11();
extern const InstructionDeclaration kX11Declaration;
// THEIL: forecast error statistics over many forecast origins.
void ExecuteTHEIL();
extern const InstructionDeclaration kTheilDeclaration;
// SIMULATE: one simulated path with normal shocks through a factor.
void ExecuteSIMULATE();
extern const InstructionDeclaration kSimulateDeclaration;
// STEPS: dynamic multi-step forecasts and their errors.
void ExecuteSTEPS();
extern const InstructionDeclaration kStepsDeclaration;
// UFORECAST: forecasts of a single equation.
void ExecuteUFORECAST();
extern const InstructionDeclaration kUforecastDeclaration;

// Installs the handlers with the dispatcher.
void RegisterTimeseriesInstructions();
