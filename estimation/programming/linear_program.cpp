// The two-phase revised simplex: the basis is factored afresh (LAPACK LU)
// at every iteration; entering columns are priced by reduced cost scaled
// with 1 + |B^-1 a_j|, and the leaving row by the ratio test widened by
// the tolerance.
#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "core/text/na_value.h"
#include "estimation/programming/programming.h"
#include "numerics/linalg/lapack_loader.h"

namespace {

// The problem in standard form: structural columns, one slack per
// inequality row, one artificial per row; rows whose right-hand side is
// negative (only equalities may have one) enter negated.
class StandardForm {
 public:
  // Columns run structural, slack, artificial. With n = 2, m = 3 and e = 1 there are 7: 0 and 1
  // are structural, 2 and 3 are the slacks of rows 1 and 2, and 4 to 6 are the artificials of rows
  // 0 to 2.
  StandardForm(const double* A, const double* b, std::int32_t n, std::int32_t m, std::int32_t e, std::int32_t g)
      : n_(n), m_(m), slackCount_(m - e), dense_(static_cast<std::size_t>(m) * n), rhs_(b, b + m), sign_(m, 1.0),
        slackSign_(m, 0.0) {
    for (std::int32_t i = 0; i < m; ++i) {
      // Negation makes the right-hand side non-negative, so the all-artificial starting basis, an
      // identity matrix, starts at non-negative values. The slack flips with its row: a
      // less-or-equal row with b = -2 becomes -a'x - s = 2.
      if (b[i] < 0.0) sign_[i] = -1.0;
      rhs_[i] *= sign_[i];
      // Turns row-major A into column-major storage, so that Column and Dot read one contiguous
      // stretch.
      for (std::int32_t j = 0; j < n; ++j)
        dense_[static_cast<std::size_t>(j) * m + i] = sign_[i] * A[static_cast<std::size_t>(i) * n + j];
      if (i >= e) slackSign_[i] = sign_[i] * (i >= m - g ? -1.0 : 1.0);
    }
  }
  std::int32_t Columns() const { return n_ + slackCount_ + m_; }
  bool Artificial(std::int32_t j) const { return j >= n_ + slackCount_; }
  // Column j into out (m values).
  void Column(std::int32_t j, double* out) const {
    if (j < n_) {
      std::copy_n(dense_.data() + static_cast<std::size_t>(j) * m_, m_, out);
      return;
    }
    std::fill(out, out + m_, 0.0);
    if (j < n_ + slackCount_) {
      // The slacks follow the inequality rows, which start at m_ - slackCount_. With n = 2, m = 3
      // and e = 1, column 3 lands in row 3 - 2 + (3 - 2) = 2.
      const std::int32_t row = m_ - slackCount_ + (j - n_);
      out[row] = slackSign_[row];
    } else {
      out[j - n_ - slackCount_] = 1.0;
    }
  }
  // y'a_j.
  double Dot(std::int32_t j, const double* y) const {
    if (j < n_) {
      const double* a = dense_.data() + static_cast<std::size_t>(j) * m_;
      double s = 0.0;
      for (std::int32_t i = 0; i < m_; ++i) s += a[i] * y[i];
      return s;
    }
    if (j < n_ + slackCount_) {
      const std::int32_t row = m_ - slackCount_ + (j - n_);
      return slackSign_[row] * y[row];
    }
    return y[j - n_ - slackCount_];
  }
  const double* Rhs() const { return rhs_.data(); }
  double RowSign(std::int32_t i) const { return sign_[static_cast<std::size_t>(i)]; }

 private:
  std::int32_t n_, m_, slackCount_;
  std::vector<double> dense_;  // column-major m x n
  std::vector<double> rhs_;
  std::vector<double> sign_;
  std::vector<double> slackSign_;
};

// One simplex run over a basis and a cost vector.
class Simplex {
 public:
  // Keeps a reference to the form, which must outlive this object. Factor has to run before Step,
  // and again after each Exchange, because the factors, x_B and prices describe the basis as it
  // was when last factored.
  Simplex(const StandardForm& form, std::int32_t m, double tolerance)
      : form_(form), m_(m), tol_(tolerance), basis_(static_cast<std::size_t>(m)), lu_(static_cast<std::size_t>(m) * m),
        pivots_(static_cast<std::size_t>(m)), xB_(static_cast<std::size_t>(m)), y_(static_cast<std::size_t>(m)),
        isBasic_(static_cast<std::size_t>(form.Columns()), 0) {
    const std::int32_t first = form.Columns() - m;
    for (std::int32_t i = 0; i < m; ++i) {
      basis_[static_cast<std::size_t>(i)] = first + i;
      isBasic_[static_cast<std::size_t>(first + i)] = 1;
    }
  }

  // Factors the basis and computes x_B and the prices of cost. false when
  // the factorisation rejects the basis.
  bool Factor(const std::vector<double>& cost) {
    for (std::int32_t i = 0; i < m_; ++i)
      form_.Column(basis_[static_cast<std::size_t>(i)], lu_.data() + static_cast<std::size_t>(i) * m_);
    if (m_ == 0) return true;
    // A positive result means an exactly zero pivot. The test below also rejects a nearly singular
    // basis by the spread of the diagonal of U: pivots of 1 and 1e-14 fail, since 1e-14 is not
    // above 1e-13.
    if (LAPACKE_dgetrf_work(LAPACK_COL_MAJOR, m_, m_, lu_.data(), m_, pivots_.data()) != 0) return false;
    double largest = 0.0, smallest = std::numeric_limits<double>::infinity();
    for (std::int32_t i = 0; i < m_; ++i) {
      const double d = std::fabs(lu_[static_cast<std::size_t>(i) * m_ + i]);
      largest = std::max(largest, d);
      smallest = std::min(smallest, d);
    }
    if (!(smallest > 1e-13 * largest)) return false;
    std::copy_n(form_.Rhs(), m_, xB_.data());
    LAPACKE_dgetrs_work(LAPACK_COL_MAJOR, 'N', m_, 1, lu_.data(), m_, pivots_.data(), xB_.data(), m_);
    // The prices solve B'y = c_B, hence the transposed solve on the same factors. Step then gets a
    // reduced cost as c_j - y'a_j without forming B^-1.
    for (std::int32_t i = 0; i < m_; ++i) y_[static_cast<std::size_t>(i)] = cost[static_cast<std::size_t>(basis_[static_cast<std::size_t>(i)])];
    LAPACKE_dgetrs_work(LAPACK_COL_MAJOR, 'T', m_, 1, lu_.data(), m_, pivots_.data(), y_.data(), m_);
    return true;
  }

  // Solves B u = columns (m x count, in place).
  void SolveColumns(double* columns, std::int32_t count) const {
    // Reuses the factors of the last Factor call, so one factorisation serves all the candidate
    // columns of a step.
    if (m_ == 0 || count == 0) return;
    LAPACKE_dgetrs_work(LAPACK_COL_MAJOR, 'N', m_, count, const_cast<double*>(lu_.data()), m_,
                        const_cast<lapack_int*>(pivots_.data()), columns, m_);
  }

  // One pricing and exchange. 0: exchanged; 1: optimal; 2: unbounded.
  int Step(const std::vector<double>& cost) {
    const std::int32_t columns = form_.Columns();
    candidates_.clear();
    reduced_.clear();
    for (std::int32_t j = 0; j < columns; ++j) {
      // Artificials are skipped, so one that has left the basis cannot come back in either phase.
      if (isBasic_[static_cast<std::size_t>(j)] || form_.Artificial(j)) continue;
      const double r = cost[static_cast<std::size_t>(j)] - form_.Dot(j, y_.data());
      // Only a column below -tolerance can enter: scaling never makes a
      // smaller one reach it.
      if (r < -tol_) {
        candidates_.push_back(j);
        reduced_.push_back(r);
      }
    }
    if (candidates_.empty()) return 1;
    const auto count = static_cast<std::int32_t>(candidates_.size());
    // All candidates are solved in one block, because the scaled price needs the length of each
    // B^-1 a_j and the winner's column is needed again for the ratio test.
    block_.resize(static_cast<std::size_t>(count) * m_);
    for (std::int32_t c = 0; c < count; ++c)
      form_.Column(candidates_[static_cast<std::size_t>(c)], block_.data() + static_cast<std::size_t>(c) * m_);
    SolveColumns(block_.data(), count);
    std::int32_t best = -1;
    double bestValue = 0.0;
    for (std::int32_t c = 0; c < count; ++c) {
      const double* u = block_.data() + static_cast<std::size_t>(c) * m_;
      double norm = 0.0;
      for (std::int32_t i = 0; i < m_; ++i) norm += u[i] * u[i];
      // A reduced cost of -0.5 with a column of length 3 scores -0.5 / 4 = -0.125. On a tie the
      // lower column index stays, since the comparison is strict.
      const double scaled = reduced_[static_cast<std::size_t>(c)] / (1.0 + std::sqrt(norm));
      if (best < 0 || scaled < bestValue) {
        best = c;
        bestValue = scaled;
      }
    }
    // Scaling shrinks the score, so a column that passed the first test can still fall short here;
    // the basis then counts as optimal.
    if (!(bestValue < -tol_)) return 1;
    const double* u = block_.data() + static_cast<std::size_t>(best) * m_;
    std::int32_t leaving = -1;
    double bestRatio = 0.0;
    for (std::int32_t i = 0; i < m_; ++i) {
      // Only rows whose basic variable falls as the entering one grows can limit the step, and a
      // pivot within the tolerance of zero is not used.
      if (!(u[i] > tol_)) continue;
      // The added tolerance separates rows at level zero by pivot size: with tolerance 1e-6,
      // pivots 1 and 4 give ratios 1e-6 and 2.5e-7, so the larger pivot leaves. The absolute value
      // keeps a slightly negative level from producing a negative ratio.
      const double ratio = (std::fabs(xB_[static_cast<std::size_t>(i)]) + tol_) / u[i];
      if (leaving < 0 || ratio < bestRatio) {
        leaving = i;
        bestRatio = ratio;
      }
    }
    // No basic variable limits the entering one, so the cost can fall without end. With m = 0 a
    // column that passes the pricing ends here at once.
    if (leaving < 0) return 2;
    Exchange(leaving, candidates_[static_cast<std::size_t>(best)]);
    return 0;
  }

  // Changes only the basis list and its flags, which must agree; the factors stay those of the old
  // basis until Factor runs.
  void Exchange(std::int32_t row, std::int32_t column) {
    isBasic_[static_cast<std::size_t>(basis_[static_cast<std::size_t>(row)])] = 0;
    basis_[static_cast<std::size_t>(row)] = column;
    isBasic_[static_cast<std::size_t>(column)] = 1;
  }

  // Artificials still basic at a zero level are exchanged for a structural
  // or slack column with a non-zero entry in their row of B^-1 A; a row
  // with none is redundant and keeps its artificial (at zero).
  void DriveOutArtificials(const std::vector<double>& cost) {
    std::vector<double> z(static_cast<std::size_t>(m_));
    for (std::int32_t row = 0; row < m_; ++row) {
      if (!form_.Artificial(basis_[static_cast<std::size_t>(row)])) continue;
      // An exchange for an earlier row leaves the factors stale, so they are rebuilt for each row
      // treated. The cost only feeds the prices, which are not used here. If the factorisation
      // fails, the remaining artificials stay basic.
      if (!Factor(cost)) return;
      std::fill(z.begin(), z.end(), 0.0);
      // Solving B'z = e_row gives z as that row of B^-1, so z'a_j is the entry column j would have
      // as pivot in this row.
      z[static_cast<std::size_t>(row)] = 1.0;
      LAPACKE_dgetrs_work(LAPACK_COL_MAJOR, 'T', m_, 1, lu_.data(), m_, pivots_.data(), z.data(), m_);
      std::int32_t chosen = -1;
      // Starting at the tolerance treats smaller entries as zero; beyond that the largest entry
      // wins, which keeps the new basis well away from singular.
      double largest = tol_;
      for (std::int32_t j = 0; j < form_.Columns(); ++j) {
        if (isBasic_[static_cast<std::size_t>(j)] || form_.Artificial(j)) continue;
        const double v = std::fabs(form_.Dot(j, z.data()));
        if (v > largest) {
          largest = v;
          chosen = j;
        }
      }
      // The artificial sits at zero within the tolerance, so swapping it moves the point by no
      // more than about that, whatever the sign of the pivot.
      if (chosen >= 0) Exchange(row, chosen);
    }
  }

  const std::vector<std::int32_t>& Basis() const { return basis_; }
  const std::vector<double>& BasicValues() const { return xB_; }
  const std::vector<double>& Prices() const { return y_; }

 private:
  const StandardForm& form_;
  std::int32_t m_;
  double tol_;
  std::vector<std::int32_t> basis_;
  std::vector<double> lu_;
  std::vector<lapack_int> pivots_;
  std::vector<double> xB_;
  std::vector<double> y_;
  std::vector<char> isBasic_;
  std::vector<std::int32_t> candidates_;
  std::vector<double> reduced_;
  std::vector<double> block_;
};

// Runs phase one: minimises the sum of the artificials. Returns the code.
std::int32_t FindFeasibleBasis(Simplex& simplex, const StandardForm& form, std::int32_t m, double tol,
                               std::int32_t limit, std::int32_t* iterations) {
  // Only artificials cost anything, so the minimum is zero exactly when the rows can be met
  // without them.
  std::vector<double> cost(static_cast<std::size_t>(form.Columns()), 0.0);
  for (std::int32_t j = 0; j < form.Columns(); ++j)
    if (form.Artificial(j)) cost[static_cast<std::size_t>(j)] = 1.0;
  std::int32_t done = 0;
  for (;;) {
    if (!simplex.Factor(cost)) return lpcode::kInfeasible;
    const int step = simplex.Step(cost);
    if (step == 1) break;
    if (step == 2) return lpcode::kInfeasible;
    ++*iterations;
    // The count is local to this phase, so the second phase gets the full limit again, while
    // *iterations adds up over both.
    if (++done > limit) return lpcode::kLinearLimit;
  }
  // These values come from the Factor call just before the final Step, so they match the basis
  // that Step found optimal. An artificial above the tolerance means some row cannot be met.
  for (std::int32_t i = 0; i < m; ++i)
    if (form.Artificial(simplex.Basis()[static_cast<std::size_t>(i)]) &&
        std::fabs(simplex.BasicValues()[static_cast<std::size_t>(i)]) > tol)
      return lpcode::kInfeasible;
  simplex.DriveOutArtificials(cost);
  return lpcode::kSuccess;
}

}  // namespace

void LinearProgram(const double* c, double* x, const double* A, const double* b, std::int32_t n, std::int32_t m,
                   std::int32_t e, std::int32_t g, std::int32_t* code, std::int32_t iterationLimit,
                   int feasibleOnly, double* minimum, double* multipliers, double tolerance,
                   std::int32_t* iterations) {
  *iterations = 0;
  *minimum = NAValue;
  // Cleared before any exit, so a failure leaves zeros in x and the multipliers beside the NA
  // minimum.
  std::fill(x, x + n, 0.0);
  std::fill(multipliers, multipliers + m, 0.0);
  if (iterationLimit < 1) {
    *code = lpcode::kLinearLimit;
    return;
  }
  const StandardForm form(A, b, n, m, e, g);
  Simplex simplex(form, m, tolerance);
  // Declared ahead of both phases and alive until return, so it spans the LAPACK calls of each.
  const lapackloader::SerialSection serial;
  *code = FindFeasibleBasis(simplex, form, m, tolerance, iterationLimit, iterations);
  if (*code != lpcode::kSuccess) return;

  // Slacks and artificials cost nothing now, so an artificial kept for a redundant row does not
  // affect the objective.
  std::vector<double> cost(static_cast<std::size_t>(form.Columns()), 0.0);
  std::copy_n(c, n, cost.data());
  if (!feasibleOnly) {
    std::int32_t done = 0;
    for (;;) {
      if (!simplex.Factor(cost)) {
        *code = lpcode::kSubproblem;
        return;
      }
      const int step = simplex.Step(cost);
      if (step == 1) break;
      if (step == 2) {
        *code = lpcode::kUnbounded;
        return;
      }
      ++*iterations;
      if (++done > iterationLimit) {
        *code = lpcode::kLinearLimit;
        return;
      }
    }
  } else if (!simplex.Factor(cost)) {
    *code = lpcode::kInfeasible;
    return;
  }
  // In both branches the last action on the basis was a successful Factor, so the values and
  // prices belong to it; with feasibleOnly that call is needed because driving out artificials
  // left the old factors behind.
  for (std::int32_t i = 0; i < m; ++i) {
    const std::int32_t j = simplex.Basis()[static_cast<std::size_t>(i)];
    // Nonbasic variables keep the zero set at the start, and tiny negative basic values from
    // rounding are lifted to zero.
    if (j < n) x[j] = std::max(0.0, simplex.BasicValues()[static_cast<std::size_t>(i)]);
  }
  double value = 0.0;
  for (std::int32_t j = 0; j < n; ++j) value += c[j] * x[j];
  *minimum = value;
  // Prices refer to the rows as negated in the form. For b = -2 the form holds 2, so raising b by
  // one lowers the form's value by one, and a price of 3 becomes a multiplier of -3.
  for (std::int32_t i = 0; i < m; ++i) multipliers[i] = form.RowSign(i) * simplex.Prices()[static_cast<std::size_t>(i)];
}
