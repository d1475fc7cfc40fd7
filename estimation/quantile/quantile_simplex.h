#pragma once
// Quantile regression (least absolute deviations at tau = 0.5) by a
// vertex-following simplex on a dense tableau: each vertex fits K "basic"
// observations exactly; each iteration frees the basic observation whose
// direction lowers the check-function sum fastest and moves to the best
// point of that line, a weighted median or quantile of breakpoints.
#include <cstdint>

struct OptimizerState;

// rho_tau(u): u tau for u >= 0, u (tau - 1) below.
double QuantileCheck(double u, double tau);

// Exchange on the tableau T (rows x columns, column-major) at row n and
// column b. 0 (T unchanged) when T(n, b) is 0, else 1.
int QuantilePivot(double* T, std::int64_t rows, std::int32_t columns, std::int32_t b, std::int64_t n);

// Minimises sum rho_tau(y_i - x_i'beta) over G rows of K regressors.
// data: G rows of K + 1 doubles stored column by column (the regressors,
// then the dependent). *tableau receives the (G + K) x (K + 2) tableau
// (temporary pool): beta_k = -T(G + k, K) and the residuals T(i, K), i < G,
// in data order (column K + 1 is the search's scratch). state->iterations is the iteration limit; iterationsDone,
// status (1 at a vertex proven optimal, ties included; 0 when the limit
// stopped the search, or for a rank-deficient design that leaves a column
// no exchange) and criterionValue (the best
// rate of descent still offered: 0 at the optimum, else the last best gain)
// are written. Returns the objective at the final vertex.
double QuantileSimplexSolve(const double* data, std::int64_t G, std::int32_t K, double** tableau,
                            OptimizerState* state, double tau);

// The same solve in a tableau the caller has filled, saving the copy:
// from QuantileTableau (temporary pool), with the data in the observation
// rows of each column (T(i, j) at T[j (G + K) + i], i < G, the dependent
// in column K). The coefficient rows are set here.
double* QuantileTableau(std::int64_t G, std::int32_t K);
double QuantileSimplexSolveInTableau(double* T, std::int64_t G, std::int32_t K, OptimizerState* state, double tau);
