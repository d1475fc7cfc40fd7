// INV (RECTANGULAR and SYMMETRIC), %SOLVE and %EIGDECOMP of 200 x 200 and
// 1000 x 1000 matrices evaluated as a compiled COMPUTE runs them (X =
// F(A), the result written into X), beside the bare LAPACK calls on the
// same data: dgetrf + dgetri, dpotrf + dpotri, dgesv, dsyevd. OpenBLAS
// runs on one thread on both sides.
#include <benchmark/benchmark.h>
#include <cblas.h>
#include <lapacke.h>

#include <random>
#include <vector>

#include "core/precision/relative_precision.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/opcodes.h"
#include "language/values/matrix_value.h"
#include "language/values/type_table.h"
#include "language/values/value_factory.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// Times X = F(args) run by the evaluator beside LAPACK calls on equal data. Data builds the
// operands, Program copies them into matrices and assembles the code words that Run evaluates, and
// the kind number in each registration selects the matching case in BM_Compute and BM_Lapack.
constexpr int kVectorReal = 14, kRectangularReal = 15, kSymmetricReal = 16;
constexpr int kInverse = 184, kEigen = 198, kSolve = 200;

// A well-conditioned general matrix and a positive definite one (B B' +
// n I), column-major, fixed seed.
struct Data {
  // An empty general tells Program to invert spd as a symmetric matrix instead.
  std::vector<double> general, spd, rhs;
  explicit Data(int n) {
    std::mt19937_64 engine(2024);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    general.resize(static_cast<std::size_t>(n) * n);
    for (double& x : general) x = u(engine);
    // The shift keeps the matrix far from singular: at n = 200 it adds 50 to the diagonal, while
    // the eigenvalues of the random part reach only about sqrt(n/3), or 8.
    for (int k = 0; k < n; ++k) general[static_cast<std::size_t>(k) * n + k] += n / 4.0;
    rhs.resize(static_cast<std::size_t>(n));
    for (double& x : rhs) x = u(engine);
    std::vector<double> b(static_cast<std::size_t>(n) * n);
    for (double& x : b) x = u(engine);
    spd.resize(b.size());
    cblas_dgemm(CblasColMajor, CblasNoTrans, CblasTrans, n, n, n, 1.0, b.data(), n, b.data(), n, 0.0, spd.data(), n);
    // B B' has no negative eigenvalue, so adding n to the diagonal lifts each one to at least
    // about n, and the Cholesky factorization in BM_Lapack succeeds.
    for (int k = 0; k < n; ++k) spd[static_cast<std::size_t>(k) * n + k] += n;
  }
};

// Permanent matrices as variables are, and the compiled X = F(args).
struct Program {
  TypeTable types;
  std::vector<MATRIX*> values;
  std::vector<std::int32_t> code;

  // The type table is made current before the first matrix is created, and the header words are
  // filled in last, once the code length is known.
  Program(int n, int function, const Data& d) {
    SetCurrentTypeTable(&types);
    InstallMatrixValues();
    MeasureRelativePrecision();
    const int resultType = function == kEigen ? types.FindOrAdd(1, kRectangularReal)
                           : function == kSolve ? kVectorReal
                                                : function == kInverse && d.general.empty() ? kSymmetricReal
                                                                                             : kRectangularReal;
    code = {0, 0, ExpressionBlock::kOpensTemporaryLevel, 0};
    // X is pushed ahead of the arguments, so it lies beneath the function's result when
    // kStoreMatrix runs. It gets no dimensions here.
    Push(Make(resultType, 0, 0, nullptr), resultType);
    if (function == kSolve) {
      Push(Make(kRectangularReal, n, n, d.general.data()), kRectangularReal);
      Push(Make(kVectorReal, n, 1, d.rhs.data()), kVectorReal);
    } else if (resultType == kRectangularReal) {
      Push(Make(kRectangularReal, n, n, d.general.data()), kRectangularReal);
    } else {
      // kEigen also lands here, as its result type comes from FindOrAdd, so it works on the same
      // spd data as dsyevd.
      Push(Make(kSymmetricReal, n, n, d.spd.data()), kSymmetricReal);
    }
    code.push_back(function);
    code.push_back(op::kStoreMatrix);
    // Word 1 is the index of kEnd and word 0 the total length. With two-word pointers, an inverse
    // has 4 header words, two pushes of 4 and 2 operations, giving 14 and 15.
    code[1] = static_cast<std::int32_t>(code.size());
    code.push_back(op::kEnd);
    code[0] = static_cast<std::int32_t>(code.size());
  }
  ~Program() {
    for (MATRIX* m : values) delete m;
    SetCurrentTypeTable(nullptr);
  }
  // Each matrix is recorded in values, which the destructor deletes. A null full returns it
  // without dimensions or data.
  MATRIX* Make(int typeId, int rows, int cols, const double* full) {
    auto* m = static_cast<MATRIX*>(CreateValueOfType(kPoolPermanent, typeId));
    values.push_back(m);
    if (!full) return m;
    auto* x = static_cast<double*>(m->Dimension(rows, cols));
    if (typeId == kSymmetricReal) {
      // Only the lower triangle is copied, from column-major input: with 3 rows, element (2, 1) is
      // read from full[1 * 3 + 2], which is full[5].
      for (int i = 0; i < rows; ++i)
        for (int j = 0; j <= i; ++j) x[PackedIndex(i, j)] = full[static_cast<std::size_t>(j) * rows + i];
    } else {
      std::copy(full, full + static_cast<std::size_t>(rows) * cols, x);
    }
    return m;
  }
  // Appends the opcode, the matrix address spread over kPointerWords words, then the type. The
  // code holds the bare address, so m must outlive every Run.
  void Push(MATRIX* m, int typeId) {
    code.push_back(op::kPushVariable);
    code.resize(code.size() + ExpressionBlock::kPointerWords);
    StorePointer(&code[code.size() - ExpressionBlock::kPointerWords], m);
    code.push_back(typeId);
  }
  void Run() {
    int type = 0;
    EvaluateExpression(type, ExpressionBlock{code.data()});
  }
};

// kind: 0 INV of a RECTANGULAR, 1 INV of a SYMMETRIC, 2 %SOLVE, 3 %EIGDECOMP.
void BM_Compute(benchmark::State& state, int kind) {
  openblas_set_num_threads(1);
  const int n = static_cast<int>(state.range(0));
  Data d(n);
  if (kind == 1) d.general.clear();  // picks the SYMMETRIC argument
  static const int kFunctions[] = {kInverse, kInverse, kSolve, kEigen};
  Program p(n, kFunctions[kind], d);
  for (auto _ : state) p.Run();
}

void BM_Lapack(benchmark::State& state, int kind) {
  openblas_set_num_threads(1);
  const int n = static_cast<int>(state.range(0));
  const Data d(n);
  std::vector<double> a, b, w(static_cast<std::size_t>(n));
  std::vector<lapack_int> pivots(static_cast<std::size_t>(n));
  for (auto _ : state) {
    // The routines overwrite their input, so each pass starts from a new copy, and that copying is
    // part of the measured time.
    a = kind == 0 || kind == 2 ? d.general : d.spd;
    switch (kind) {
      case 0:
        LAPACKE_dgetrf(LAPACK_COL_MAJOR, n, n, a.data(), n, pivots.data());
        // Needs the LU factors and pivots that dgetrf has just left in a and pivots.
        LAPACKE_dgetri(LAPACK_COL_MAJOR, n, a.data(), n, pivots.data());
        break;
      case 1:
        LAPACKE_dpotrf(LAPACK_COL_MAJOR, 'L', n, a.data(), n);
        // Works from the Cholesky factor in the lower triangle, so both calls must name the same
        // triangle; the upper one is not mirrored.
        LAPACKE_dpotri(LAPACK_COL_MAJOR, 'L', n, a.data(), n);
        break;
      case 2:
        // dgesv replaces the right-hand side with the solution, so it is restored as well.
        b = d.rhs;
        LAPACKE_dgesv(LAPACK_COL_MAJOR, n, 1, a.data(), n, pivots.data(), b.data(), n);
        break;
      default:
        // With 'V' the eigenvectors replace a, and the eigenvalues go to w in ascending order.
        LAPACKE_dsyevd(LAPACK_COL_MAJOR, 'V', 'L', n, a.data(), n, w.data());
        break;
    }
    benchmark::DoNotOptimize(a.data());
  }
}

BENCHMARK_CAPTURE(BM_Compute, InvRectangular, 0)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lapack, DgetrfDgetri, 0)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compute, InvSymmetric, 1)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lapack, DpotrfDpotri, 1)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compute, Solve, 2)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lapack, Dgesv, 2)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Compute, EigDecomp, 3)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lapack, Dsyevd, 3)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
