// The active-set quadratic solver: from the linear solver's feasible point,
// each iteration minimises over the null space of the active rows by
// projected conjugate gradients, steps to the nearest blocking row, and
// frees the active inequality with the most negative multiplier.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/report/number_formatter.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/programming/programming.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

// The rows in one <= form: equalities, the bounds -x_j <= 0, then the
// inequality rows (greater-or-equal rows negated).
struct RowSet {
  // Row r is a bound when equalities <= r < equalities + bounds, and then concerns variable r -
  // equalities. The solver relies on this layout when it clamps variables to zero.
  std::int32_t n = 0;
  std::int32_t count = 0;
  std::int32_t equalities = 0;
  std::int32_t bounds = 0;
  std::vector<double> a;        // count x n, row-major
  std::vector<double> b;
  std::vector<std::int32_t> source;  // original row, -1 for a bound
  std::vector<double> sign;          // original = sign x this row
  const double* Row(std::int32_t r) const { return a.data() + static_cast<std::size_t>(r) * n; }
};

RowSet BuildRows(const double* A, const double* b, std::int32_t n, std::int32_t m, std::int32_t e, std::int32_t g,
                 std::int32_t k) {
  RowSet rows;
  rows.n = n;
  rows.equalities = e;
  rows.bounds = k;
  // Appends one row with its values and right-hand side multiplied by sign. A null values pointer
  // gives a row of zeros, to be filled in by the caller.
  auto add = [&](const double* values, double rhs, std::int32_t source, double sign) {
    for (std::int32_t j = 0; j < n; ++j) rows.a.push_back(values ? sign * values[j] : 0.0);
    rows.b.push_back(sign * rhs);
    rows.source.push_back(source);
    rows.sign.push_back(sign);
    ++rows.count;
  };
  for (std::int32_t i = 0; i < e; ++i) add(A + static_cast<std::size_t>(i) * n, b[i], i, 1.0);
  // Writes x_j >= 0 as -x_j <= 0: with n = 2, the bound on variable 0 is the row (-1, 0) with
  // right-hand side 0.
  for (std::int32_t j = 0; j < k; ++j) {
    add(nullptr, 0.0, -1, 1.0);
    rows.a[static_cast<std::size_t>(rows.count - 1) * n + j] = -1.0;
  }
  // The last g rows are negated to fit the common form, so x >= 2 is stored as -x <= -2, with sign
  // -1 to turn its multiplier back at the end.
  for (std::int32_t i = e; i < m; ++i) add(A + static_cast<std::size_t>(i) * n, b[i], i, i >= m - g ? -1.0 : 1.0);
  return rows;
}

double Dot(const double* a, const double* b, std::int32_t n) {
  double s = 0.0;
  for (std::int32_t j = 0; j < n; ++j) s += a[j] * b[j];
  return s;
}

void MultiplyQ(const std::vector<double>& Q, const double* v, double* out, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) out[i] = Dot(Q.data() + static_cast<std::size_t>(i) * n, v, n);
}

// Projection onto the null space of the active rows: v - A'(AA')^+ A v.
class Projector {
 public:
  // Holds references to the rows and the active list; both must outlive the projector and stay
  // unchanged, since the inverse is computed once, here, for this list.
  Projector(const RowSet& rows, const std::vector<std::int32_t>& active)
      : rows_(rows), active_(active), p_(static_cast<std::int32_t>(active.size())) {
    // AA' is symmetric, so only its lower triangle is stored, row after row: entry (i, j) with j
    // <= i sits at i(i + 1)/2 + j, and SymPackedFactor then works in that same array.
    inverse_.assign(static_cast<std::size_t>(p_) * (p_ + 1) / 2, 0.0);
    for (std::int32_t i = 0; i < p_; ++i)
      for (std::int32_t j = 0; j <= i; ++j)
        inverse_[static_cast<std::size_t>(i) * (i + 1) / 2 + j] =
            Dot(rows.Row(active[static_cast<std::size_t>(i)]), rows.Row(active[static_cast<std::size_t>(j)]), rows.n);
    if (p_ > 0) SymPackedFactor(inverse_.data(), p_, kPackedInverse, nullptr, nullptr);
  }
  // (AA')^+ A v into coefficients (p).
  void Coefficients(const double* v, std::vector<double>& out) {
    av_.resize(static_cast<std::size_t>(p_));
    for (std::int32_t i = 0; i < p_; ++i) av_[static_cast<std::size_t>(i)] = Dot(rows_.Row(active_[static_cast<std::size_t>(i)]), v, rows_.n);
    out.assign(static_cast<std::size_t>(p_), 0.0);
    for (std::int32_t i = 0; i < p_; ++i)
      for (std::int32_t j = 0; j < p_; ++j) {
        // Entries above the diagonal are read from their mirror image: (1, 3) is taken from (3, 1)
        // at 3 * 4 / 2 + 1 = 7.
        const std::int32_t hi = std::max(i, j), lo = std::min(i, j);
        out[static_cast<std::size_t>(i)] += inverse_[static_cast<std::size_t>(hi) * (hi + 1) / 2 + lo] * av_[static_cast<std::size_t>(j)];
      }
  }
  void Project(double* v) {
    // Without active rows nothing restricts the direction, and v stays as it is.
    if (p_ == 0) return;
    Coefficients(v, coefficients_);
    for (std::int32_t i = 0; i < p_; ++i) {
      const double* a = rows_.Row(active_[static_cast<std::size_t>(i)]);
      for (std::int32_t j = 0; j < rows_.n; ++j) v[j] -= coefficients_[static_cast<std::size_t>(i)] * a[j];
    }
  }

 private:
  const RowSet& rows_;
  const std::vector<std::int32_t>& active_;
  std::int32_t p_;
  std::vector<double> inverse_;
  // Scratch of Coefficients and Project, kept between calls.
  std::vector<double> av_;
  std::vector<double> coefficients_;
};

// Minimises d'Qd/2 + gradient'd subject to a'd = 0 on the active rows by
// projected conjugate gradients; lambda receives the active rows'
// multipliers (Qd + gradient + A'lambda = 0). 0 on failure: curvature
// that is not positive along a search direction, or a residual left above
// the tolerance after the iteration limit.
int ConstrainedConjugateGradient(const RowSet& rows, const std::vector<std::int32_t>& active,
                                 const std::vector<double>& Q, const double* gradient, double* d,
                                 std::vector<double>& lambda, std::int32_t limit, double tolerance) {
  const std::int32_t n = rows.n;
  Projector projector(rows, active);
  std::vector<double> r(gradient, gradient + n), p(static_cast<std::size_t>(n)), qp(static_cast<std::size_t>(n));
  std::fill(d, d + n, 0.0);
  // Projecting the gradient first puts the residual, and so the first direction, in the null
  // space. As d starts at zero and only adds such directions, a'd stays zero on the active rows up
  // to rounding.
  projector.Project(r.data());
  // The floor of 1 turns the relative test into an absolute one for small gradients. rr is a
  // squared length, hence the squared tolerance in target. If the projected gradient is already
  // that small, the loop is skipped and d stays zero.
  const double start = std::max(1.0, Dot(r.data(), r.data(), n));
  const double target = tolerance * tolerance * start;
  for (std::int32_t j = 0; j < n; ++j) p[static_cast<std::size_t>(j)] = -r[static_cast<std::size_t>(j)];
  double rr = Dot(r.data(), r.data(), n);
  std::int32_t iteration = 0;
  while (rr > target && iteration < limit) {
    MultiplyQ(Q, p.data(), qp.data(), n);
    const double curvature = Dot(p.data(), qp.data(), n);
    // Without positive curvature the step length rr / curvature would not lead to a minimum along
    // p. Written as a negation, the test also stops on NaN.
    if (!(curvature > 0.0)) return 0;
    const double alpha = rr / curvature;
    for (std::int32_t j = 0; j < n; ++j) {
      d[j] += alpha * p[static_cast<std::size_t>(j)];
      r[static_cast<std::size_t>(j)] += alpha * qp[static_cast<std::size_t>(j)];
    }
    // Q p generally leaves the null space, so the residual is projected again on each pass before
    // it forms the next direction.
    projector.Project(r.data());
    const double next = Dot(r.data(), r.data(), n);
    // next / rr is the share of the old direction that is kept; rr must still hold the previous
    // squared length here and is replaced only afterwards.
    for (std::int32_t j = 0; j < n; ++j)
      p[static_cast<std::size_t>(j)] = -r[static_cast<std::size_t>(j)] + next / rr * p[static_cast<std::size_t>(j)];
    rr = next;
    ++iteration;
  }
  if (rr > target) {
    PrintOutput("## Warning : The conjugate gradient method did not converge in %d iterations\n", iteration);
    // The final test is looser: the residual must have fallen by the
    // square root of the tolerance.
    if (rr > tolerance * start) return 0;
  }
  // Multipliers from the full gradient at the subproblem's solution.
  std::vector<double> full(static_cast<std::size_t>(n));
  MultiplyQ(Q, d, full.data(), n);
  // At the solution A'lambda = -(Qd + gradient), so the negated full gradient goes through
  // Coefficients to give lambda. Its entries stand in the order of the active list, which the
  // caller uses to match them to rows.
  for (std::int32_t j = 0; j < n; ++j) full[static_cast<std::size_t>(j)] = -(full[static_cast<std::size_t>(j)] + gradient[j]);
  projector.Coefficients(full.data(), lambda);
  return 1;
}

double Objective(const std::vector<double>& Q, const double* c, const double* x, std::int32_t n) {
  std::vector<double> qx(static_cast<std::size_t>(n));
  MultiplyQ(Q, x, qx.data(), n);
  return 0.5 * Dot(x, qx.data(), n) + Dot(c, x, n);
}

}  // namespace

void QuadraticProgram(const double* c, const double* A, const double* b, std::int32_t n, std::int32_t m,
                      std::int32_t e, std::int32_t g, std::int32_t k, std::int32_t* code,
                      std::int32_t iterationLimit, int trace, double* minimum, double* multipliers,
                      double tolerance, double* x, const double* Q, std::int32_t* iterations) {
  *iterations = 0;
  *minimum = NAValue;
  std::fill(multipliers, multipliers + m, 0.0);
  // x'Qx depends only on the symmetric part of Q, and the gradient Sx + c used below holds only
  // for a symmetric matrix. Mirrored entries 4 and 0 both become 2.
  std::vector<double> S(static_cast<std::size_t>(n) * n);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j)
      S[static_cast<std::size_t>(i) * n + j] =
          0.5 * (Q[static_cast<std::size_t>(i) * n + j] + Q[static_cast<std::size_t>(j) * n + i]);
  const RowSet rows = BuildRows(A, b, n, m, e, g, k);

  {
    // The linear solver runs for its feasible point alone. Its minimum, multipliers and iteration
    // count go into throwaway locals, while a failure code reaches the caller through code.
    std::vector<double> zeros(static_cast<std::size_t>(m));
    double ignored = 0.0;
    std::int32_t lpIterations = 0;
    LinearProgram(c, x, A, b, n, m, e, g, code, iterationLimit, 1, &ignored, zeros.data(), tolerance, &lpIterations);
    if (*code != lpcode::kSuccess) return;
  }
  if (trace) {
    PrintOutput("Initial feasible solution x = \n");
    PrintVectorCompact(x, n);
  }

  std::vector<char> isActive(static_cast<std::size_t>(rows.count), 0);
  for (std::int32_t r = 0; r < rows.count; ++r) {
    const bool equality = r < rows.equalities;
    // Equalities are active from the start and are not freed later; any other row starts active if
    // the initial point lies on it within the tolerance.
    if (equality || std::fabs(rows.b[static_cast<std::size_t>(r)] - Dot(rows.Row(r), x, n)) <= tolerance)
      isActive[static_cast<std::size_t>(r)] = 1;
  }
  double F = Objective(S, c, x, n);
  // A variable whose bound is active sits exactly at 0.
  auto clampActiveBounds = [&] {
    // Removes the rounding drift that a step leaves in variables whose bound is active.
    for (std::int32_t r = rows.equalities; r < rows.equalities + rows.bounds; ++r)
      if (isActive[static_cast<std::size_t>(r)]) x[r - rows.equalities] = 0.0;
  };
  std::vector<double> gradient(static_cast<std::size_t>(n)), d(static_cast<std::size_t>(n)), lambda;
  std::vector<std::int32_t> active;
  // In exact arithmetic conjugate gradients finish in at most n steps, so 2n + 1 leaves room for
  // rounding even when the caller's limit is small.
  const std::int32_t cgLimit = std::max(iterationLimit, 2 * n + 1);
  for (;;) {
    // On this exit x holds the last point reached, while *minimum stays NA and the multipliers
    // stay zero.
    if (*iterations >= iterationLimit) {
      *code = lpcode::kQuadraticLimit;
      return;
    }
    ++*iterations;
    if (trace) {
      PrintOutput("Number of iterations = %d\n", *iterations);
      PrintOutput("Objective function = %14.8lf\n", F);
      PrintOutput("x = \n");
      PrintVectorCompact(x, n);
    }
    MultiplyQ(S, x, gradient.data(), n);
    for (std::int32_t j = 0; j < n; ++j) gradient[static_cast<std::size_t>(j)] += c[j];
    active.clear();
    for (std::int32_t r = 0; r < rows.count; ++r)
      if (isActive[static_cast<std::size_t>(r)]) active.push_back(r);
    // More than n rows in n variables cannot be linearly independent, so such an active set is
    // given up before the projector is built.
    if (static_cast<std::int32_t>(active.size()) > n) {
      *code = lpcode::kSubproblem;
      return;
    }
    // The inner tolerance is a hundred times tighter, so errors in d and lambda stay small against
    // the tests below that use the outer one.
    if (!ConstrainedConjugateGradient(rows, active, S, gradient.data(), d.data(), lambda, cgLimit,
                                      0.01 * tolerance)) {
      *code = lpcode::kSubproblem;
      return;
    }
    const double dNorm = std::sqrt(Dot(d.data(), d.data(), n));
    if (dNorm / n > tolerance) {
      // A step of 1 reaches the subproblem's minimum; an inactive row that the direction runs into
      // shortens it.
      double alpha = 1.0;
      std::int32_t blocking = -1;
      for (std::int32_t r = 0; r < rows.count; ++r) {
        if (isActive[static_cast<std::size_t>(r)]) continue;
        const double ad = Dot(rows.Row(r), d.data(), n);
        if (!(ad > tolerance)) continue;
        // The share of d that uses up the row's remaining slack. For x <= 3 at x = 1 with d = 4 it
        // is (3 - 1) / 4 = 0.5, and x stops at 3. A row already slightly exceeded would give a
        // negative share, which is raised to 0 so that x does not move backwards.
        const double limit = (rows.b[static_cast<std::size_t>(r)] - Dot(rows.Row(r), x, n)) / ad;
        if (limit < alpha) {
          alpha = std::max(0.0, limit);
          blocking = r;
        }
      }
      for (std::int32_t j = 0; j < n; ++j) x[j] += alpha * d[static_cast<std::size_t>(j)];
      clampActiveBounds();
      F = Objective(S, c, x, n);
      // A blocked step stops short of the point lambda was computed for, so the row joins the
      // active set and the subproblem is solved again before any multiplier is judged.
      if (blocking >= 0) {
        isActive[static_cast<std::size_t>(blocking)] = 1;
        continue;
      }
    }
    // At the subproblem's minimum: free the active inequality with the
    // most negative multiplier, or stop.
    std::int32_t leaving = -1;
    // Starting at -tolerance lets multipliers that are negative only through rounding count as
    // zero; otherwise rows could be freed and taken back in turn.
    double mostNegative = -tolerance;
    for (std::size_t i = 0; i < active.size(); ++i) {
      if (active[i] < rows.equalities) continue;
      if (lambda[i] < mostNegative) {
        mostNegative = lambda[i];
        leaving = active[i];
      }
    }
    if (leaving >= 0) {
      // One row is freed at a time, as the other multipliers were computed with it active and
      // change once it is gone.
      isActive[static_cast<std::size_t>(leaving)] = 0;
      continue;
    }
    break;
  }
  clampActiveBounds();
  *minimum = Objective(S, c, x, n);
  // The loop ends with active and lambda from its last pass, so they describe the final point.
  // Bounds have source -1 and report nothing. Minimising x^2 / 2 with x >= 2 gives lambda = 2 on
  // the stored row -x <= -2, and the multiplier is -(-1) * 2 = 2, the slope of b^2 / 2 at b = 2.
  for (std::size_t i = 0; i < active.size(); ++i) {
    const std::int32_t source = rows.source[static_cast<std::size_t>(active[i])];
    // lambda >= 0 prices a <= row; the minimum falls as its bound rises.
    if (source >= 0) multipliers[source] = -rows.sign[static_cast<std::size_t>(active[i])] * lambda[i];
  }
  *code = lpcode::kSuccess;
}

void PrintVectorCompact(const double* values, std::int32_t count) {
  char format[16];
  // One format is chosen from all the values together, so the columns line up. In the loop %Y
  // takes two arguments, the format and the value, and %s takes the separator.
  ChooseFixedFormat(values, nullptr, 1, count, 12, format);
  for (std::int32_t i = 0; i < count; ++i) PrintOutput("%Y%s", format, values[i], (i + 1) % 5 == 0 ? "\n" : " ");
  PrintOutput("\n\n");
}
