#pragma once
// Handlers of the time-series instructions built so far; they take no
// arguments and read the current option and parameter arrays.

// DLM: filter, smoother, simulation or control of a state-space model.
void ExecuteDLM();

// GARCH: univariate and multivariate conditional-variance models.
void ExecuteGARCH();
// FORECAST: forecasts of a model or of equations on cards.
void ExecuteFORECAST();
// ERRORS: forecast standard errors and variance decompositions.
void ExecuteERRORS();
// IMPULSE: responses of a linear model to orthogonalised or given shocks.
void ExecuteIMPULSE();
// HISTORY: historical decomposition into a base forecast and shocks.
void ExecuteHISTORY();
// BOXJENK: ARIMA and transfer-function models, with an outlier search.
void ExecuteBOXJENK();
// ESMOOTH: exponential smoothing with given or estimated constants.
void ExecuteESMOOTH();
// CVMODEL: structural models of a covariance matrix.
void ExecuteCVMODEL();
// DSGE: steady state, linearisation and solution of a model with leads.
void ExecuteDSGE();
// X11: seasonal adjustment of a monthly or quarterly series.
void ExecuteX11();
// THEIL: forecast error statistics over many forecast origins.
void ExecuteTHEIL();
// SIMULATE: one simulated path with normal shocks through a factor.
void ExecuteSIMULATE();
// STEPS: dynamic multi-step forecasts and their errors.
void ExecuteSTEPS();
// UFORECAST: forecasts of a single equation.
void ExecuteUFORECAST();

// Installs the handlers with the dispatcher.
void RegisterTimeseriesInstructions();
