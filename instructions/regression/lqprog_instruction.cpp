// LQPROG: a linear program, or a quadratic one when Q is given, solved by
// the programming engines; the minimum, the multipliers and a convergence
// flag are published and the solution printed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/output/publish.h"
#include "estimation/programming/programming.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"

namespace {

// The same list is expanded for the option enum and for the option rows of the declaration, so an
// option is added, removed or moved in this one place.
#define LQPROG_OPTIONS(X) \
  X(kLqprogIters, "ITE", typeid_::kInteger, -1) \
  X(kLqprogCvcrit, "CVC", typeid_::kReal, 0) \
  X(kLqprogTrace, "TRA", kSwitchOption, 0) \
  X(kLqprogPrint, "PRI", kSwitchOption, 1) \
  X(kLqprogEqualities, "EQU", typeid_::kInteger, 0) \
  X(kLqprogFeasible, "FEA", kSwitchOption, 0) \
  X(kLqprogInitial, "INI", typeid_::kVectorReal, 0) \
  X(kLqprogGreater, "GE", typeid_::kInteger, 0) \
  X(kLqprogNonNegative, "NNE", typeid_::kInteger, -1) \
  X(kLqprogA, "A", typeid_::kRectangularReal, 0) \
  X(kLqprogB, "B", typeid_::kVectorReal, 0) \
  X(kLqprogC, "C", typeid_::kVectorReal, 0) \
  X(kLqprogQ, "Q", typeid_::kSymmetricReal, 0)
ZOLT_OPTION_ENUM(LqprogOption, LQPROG_OPTIONS);
constexpr double kDefaultTolerance = 1e-8;

// The array of parameter k, else of the option; null when neither is given.
MATRIX* ArrayInput(int parameter, int option) {
  // The positional parameter is looked at first, so when both forms are given the option is
  // ignored.
  if (FieldGiven(parameter)) return &RequireMatrix(static_cast<MATRIX*>(ObjectField(parameter)));
  if (OptionWritten(option)) return &RequireMatrix(static_cast<MATRIX*>(OptionField(option)));
  return nullptr;
}

// Rows and columns as the user sees them (601 without data).
std::pair<std::int32_t, std::int32_t> Shape(MATRIX& m) {
  std::int32_t rows = 0, cols = 0;
  m.GetData(&rows, &cols);
  // A vector that reports no columns counts as one column. This comes before the swap, so a
  // transposed vector of 5 elements reads as 1 x 5 and not 0 x 5.
  if (m.StorageMode() == storagemode::kVector && cols < 1) cols = 1;
  if (m.Transposed()) std::swap(rows, cols);
  return {rows, cols};
}

// The elements row by row.
std::vector<double> RowMajor(MATRIX& m, std::int32_t rows, std::int32_t cols) {
  // ElementAddress counts from 1 and the output from 0: in a 2 x 3 array, element (2, 1) lands at
  // 1 * 3 + 0 = 3.
  std::vector<double> out(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < cols; ++j)
      out[static_cast<std::size_t>(i) * cols + j] = *static_cast<const double*>(m.ElementAddress(i + 1, j + 1));
  return out;
}

// A vector of the given length, or zeros without one.
std::vector<double> VectorInput(MATRIX* m, std::int32_t length) {
  std::vector<double> out(static_cast<std::size_t>(length), 0.0);
  if (!m) return out;
  // A row or a column of the right length, whatever its storage.
  const auto [rows, cols] = Shape(*m);
  // Only a shape that is neither length x 1 nor 1 x length reaches this call, which is made for
  // its check alone; the returned pointer is not used.
  if (!((rows == length && cols == 1) || (rows == 1 && cols == length))) m->GetDataChecked(length, 1);
  // A single row is walked across its columns, anything else down its first column, so row and
  // column vectors give the same result.
  for (std::int32_t i = 0; i < length; ++i)
    out[static_cast<std::size_t>(i)] = *static_cast<const double*>(m->ElementAddress(rows == 1 ? 1 : i + 1, rows == 1 ? i + 1 : 1));
  return out;
}

}  // namespace

constexpr InstructionDeclaration kLqprogDeclaration{
    kCodeLqprog,
    "LQPROG",
    {typeid_::kVarVectorReal, typeid_::kVectorReal, typeid_::kRectangularReal, typeid_::kVectorReal,
     typeid_::kSymmetricReal},
    ZOLT_OPTION_ROWS(LQPROG_OPTIONS),
    {},
    {},
    {"INI"}};

void ExecuteLQPROG() {
  // Field 1 receives the solution; fields 2 to 5 hold c, A, b and Q, each with an option of its
  // own as the alternative.
  MATRIX* aInput = ArrayInput(3, kLqprogA);
  MATRIX* qInput = ArrayInput(5, kLqprogQ);
  // The number of variables is taken from A or Q, so at least one of them has to be there before c
  // can be sized.
  if (!aInput && !qInput) RaiseError(210, "LQPROG", "A (or A parameter)");
  std::int32_t n = 0, m = 0;
  std::vector<double> A;
  // Without A, m stays 0: there are no constraint rows, b and the multipliers are empty, and n
  // comes from Q below.
  if (aInput) {
    const auto [rows, cols] = Shape(*aInput);
    m = rows;
    n = cols;
    A = RowMajor(*aInput, m, n);
  }
  std::vector<double> Q;
  if (qInput) {
    const auto [rows, cols] = Shape(*qInput);
    // Q has to be square and, next to A, as wide as A has columns. With a 2 x 3 A, only a 3 x 3 Q
    // passes.
    if (rows != cols || (aInput && rows != n)) RaiseError(603, static_cast<long>(rows), static_cast<long>(cols), "LQPROG", "NxN");
    if (!aInput) n = rows;
    Q = RowMajor(*qInput, n, n);
  }
  // An omitted c or b becomes zeros of the length fixed by A or Q, which is why both are read
  // after the two matrices.
  const std::vector<double> c = VectorInput(ArrayInput(2, kLqprogC), n);
  const std::vector<double> b = VectorInput(ArrayInput(4, kLqprogB), m);

  const bool quadratic = qInput != nullptr;
  const std::int32_t given = OptionWritten(kLqprogNonNegative) ? OptionInteger(kLqprogNonNegative) : -1;
  // NNEG limits the nonnegative variables only in the quadratic case. With n = 5, a value of 2
  // gives 2, 9 is cut to 5, and a negative or omitted value means all 5; a linear program counts
  // all n.
  const std::int32_t bounded = quadratic && given >= 0 ? std::min(given, n) : n;
  const std::int32_t iterations = OptionWritten(kLqprogIters) ? OptionInteger(kLqprogIters) : -1;
  // Without a positive ITERS the limit grows with the problem but stays at 20 or more: m = 3 and
  // bounded = 5 give 20, m = 30 and bounded = 10 give 40.
  const std::int32_t limit = iterations >= 1 ? iterations : std::max(20, m + bounded);
  const double cvcrit = OptionRealValue(kLqprogCvcrit, 0.0);
  const double tolerance = cvcrit > 0.0 ? cvcrit : kDefaultTolerance;
  const std::int32_t e = OptionWritten(kLqprogEqualities) ? OptionInteger(kLqprogEqualities) : 0;
  // The equalities are the first e rows. There can be no more of them than rows or variables, and
  // GE can claim only the m - e rows that remain: with m = 4, n = 3 and e = 2, g may run from 0 to
  // 2.
  if (e < 0 || e > std::min(m, n)) RaiseError(1501, "EQUALITIES", static_cast<long>(e), 0L, static_cast<long>(std::min(m, n)));
  const std::int32_t g = OptionWritten(kLqprogGreater) ? OptionInteger(kLqprogGreater) : 0;
  if (g < 0 || g > m - e) RaiseError(1501, "GE", static_cast<long>(g), 0L, static_cast<long>(m - e));
  // Rows after the equalities need a nonnegative right-hand side; equality rows may have a
  // negative one. The error gives the row counted from 1.
  for (std::int32_t i = e; i < m; ++i)
    if (b[static_cast<std::size_t>(i)] < 0.0) RaiseError(1606, static_cast<long>(i + 1));

  const bool feasibleOnly = OptionSwitch(kLqprogFeasible);
  std::vector<double> x(static_cast<std::size_t>(n), 0.0);
  std::vector<double> multipliers(static_cast<std::size_t>(m), 0.0);
  std::int32_t code = 0, done = 0;
  double minimum = NAValue;
  // FEASIBLE sends a problem with Q to the linear engine too, since only a feasible point is
  // wanted and the objective plays no part in the choice of engine.
  const bool linear = !quadratic || feasibleOnly;
  if (linear)
    LinearProgram(c.data(), x.data(), A.data(), b.data(), n, m, e, g, &code, limit, feasibleOnly ? 1 : 0, &minimum,
                  multipliers.data(), tolerance, &done);
  else
    QuadraticProgram(c.data(), A.data(), b.data(), n, m, e, g, bounded, &code, limit, OptionSwitch(kLqprogTrace) ? 1 : 0,
                     &minimum, multipliers.data(), tolerance, x.data(), Q.data(), &done);

  // The solution is stored before the return code is looked at, so the output vector is
  // dimensioned and filled even when the engine reports a problem.
  if (FieldGiven(1)) {
    auto* out = static_cast<double*>(RequireMatrix(static_cast<MATRIX*>(ObjectField(1))).Dimension(n, 1));
    std::copy(x.begin(), x.end(), out);
  }
  // A nonzero code turns %FUNCVAL into NA and %CONVERGED into 0, while the multipliers are
  // published as the engine left them. The program can therefore test the outcome after the
  // warning below.
  const double funcval = code == 0 ? minimum : NAValue;
  SetReservedScalar("%FUNCVAL", &funcval);
  PublishReservedVector("%LAGRANGE", multipliers.data(), m);
  const std::int32_t converged = code == 0 ? 1 : 0;
  SetReservedScalar("%CONVERGED", &converged);
  if (code != 0) {
    ReportWarning(code);
    return;
  }
  if (!OptionSwitch(kLqprogPrint)) return;
  if (feasibleOnly) {
    PrintOutput("Initial feasible solution x=\n");
  } else {
    if (linear) {
      PrintOutput("In LPROG, minimum = %14.8lf\n", minimum);
    } else {
      PrintOutput("QPROG converges at %d iterations\n", done);
      PrintOutput("minimum = %14.8lf\n", minimum);
    }
    PrintOutput("Solution x =\n");
  }
  PrintVectorCompact(x.data(), n);
  PrintOutput("Lagrange Multipliers\n");
  PrintVectorCompact(multipliers.data(), m);
}
