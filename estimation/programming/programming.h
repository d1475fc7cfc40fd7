#pragma once
// Linear and quadratic programming on dense row-major data. Rows: the
// first e are equalities, the last g of the others greater-or-equal, the
// rest less-or-equal. Failures are result codes the caller reports:
// 0 success, 1601 no feasible point or a singular basis, 1602 no bounded
// solution, 1603 the quadratic subproblem failed (or a singular basis in
// the second phase), 1604 iteration limit of the linear solver, 1605
// iteration limit of the quadratic solver. Multipliers are the change of
// the minimum per unit increase of each row's right-hand side.
#include <cstdint>

namespace lpcode {
inline constexpr std::int32_t kSuccess = 0;
inline constexpr std::int32_t kInfeasible = 1601;
inline constexpr std::int32_t kUnbounded = 1602;
inline constexpr std::int32_t kSubproblem = 1603;
inline constexpr std::int32_t kLinearLimit = 1604;
inline constexpr std::int32_t kQuadraticLimit = 1605;
}  // namespace lpcode

// Minimises c'x over x >= 0 and the rows (A m x n, b m) by the two-phase
// revised simplex on a factored basis. With feasibleOnly the first phase's
// point is returned. x (n) and multipliers (m) are written; *minimum is
// c'x (NA on failure); *iterations the iterations of both phases.
void LinearProgram(const double* c, double* x, const double* A, const double* b, std::int32_t n, std::int32_t m,
                   std::int32_t e, std::int32_t g, std::int32_t* code, std::int32_t iterationLimit,
                   int feasibleOnly, double* minimum, double* multipliers, double tolerance,
                   std::int32_t* iterations);

// Minimises x'Qx/2 + c'x (Q n x n, its symmetric part used) over the rows
// and x_j >= 0 for j < k, by an active-set method started at the linear
// solver's feasible point. With trace the start and every iteration are
// printed. x, *minimum, multipliers (m) and *iterations are written.
void QuadraticProgram(const double* c, const double* A, const double* b, std::int32_t n, std::int32_t m,
                      std::int32_t e, std::int32_t g, std::int32_t k, std::int32_t* code,
                      std::int32_t iterationLimit, int trace, double* minimum, double* multipliers,
                      double tolerance, double* x, const double* Q, std::int32_t* iterations);

// The values in one common format of width 12, five to a line, then a
// blank line.
void PrintVectorCompact(const double* values, std::int32_t count);
