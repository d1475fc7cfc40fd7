// EIGEN and QZ: eigenvalues and eigenvectors of a square matrix, and the
// generalised real Schur form of a pair of matrices.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/app/eapplication.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "instructions/matrices/matrix_instructions.h"
#include "language/interpreter/field_text.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"
#include "numerics/complex/complex.h"
#include "numerics/complex/complex_eigen.h"
#include "numerics/linalg/sym_eigen.h"
#include "numerics/matrix/qz_work.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// The same list builds the enum and the rows of the declaration, so option indexes and declared
// options stay in step. Choice words count from 1 in the order written, and SortKey and
// DmatrixChoice depend on that order: in "ABS REA IMA", REA is 2.
#define EIGEN_OPTIONS(X) \
  X(kOptScale, "SCA", kSwitchOption, 0) \
  X(kOptExplain, "EXP", typeid_::kVarRectangularReal, 0) \
  X(kOptComplexValues, "CVA", typeid_::kVarVectorComplex, 0) \
  X(kOptComplexVectors, "CVE", typeid_::kVarRectangularComplex, 0) \
  X(kOptSort, "SOR", kChoiceOption, 0, "ABS REA IMA") \
  X(kOptGeneralized, "GEN", typeid_::kSymmetricReal, 0) \
  X(kOptDmatrix, "DMA", kChoiceOption, 1, "EIG IDE")
ZOLT_OPTION_ENUM(EigenOption, EIGEN_OPTIONS);
enum SortKey : int { kSortModulus = 1, kSortReal = 2, kSortImaginary = 3 };
enum DmatrixChoice : int { kDmatrixIdentity = 2 };
#define QZ_OPTIONS(X) \
  X(kOptQzValues, "CVA", typeid_::kVarVectorComplex, 0) \
  X(kOptRealParts, "EVA", typeid_::kVarVectorReal, 0) \
  X(kOptQ, "Q", typeid_::kVarRectangularReal, 0) \
  X(kOptZ, "Z", typeid_::kVarRectangularReal, 0) \
  X(kOptLambda, "LAM", typeid_::kVarRectangularReal, 0) \
  X(kOptOmega, "OME", typeid_::kVarRectangularReal, 0) \
  X(kOptBlock, "BLO", kChoiceOption, 0, "BEL ABO REA IMA") \
  X(kOptCutoff, "CUT", typeid_::kFormulaReal, 0) \
  X(kOptSize, "SIZ", typeid_::kVarInteger, 0)
ZOLT_OPTION_ENUM(QzOption, QZ_OPTIONS);
// The numbers follow the order of the BLOCK words. ExecuteQZ takes 0 to mean that no reordering
// was asked for.
enum BlockRule : int { kBelow = 1, kAbove = 2, kRealRoots = 3, kComplexRoots = 4 };

using Index = std::int64_t;

// The storage mode of SYMMETRIC arrays (PACKED and MATRIX arrays share
// the layout but not the meaning).
constexpr int kSymmetricStorage = 3;

std::size_t Cells(std::int32_t n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n); }
// A lower triangle held by rows: element (i,j), counted from 0 with j <= i, is at i(i+1)/2 + j.
// For n = 3 that makes 6 cells, with (2,1) at 4. The casts come before the product so that a large
// n does not overflow 32 bits.
std::size_t PackedCells(std::int32_t n) { return static_cast<std::size_t>(n) * (static_cast<std::size_t>(n) + 1) / 2; }

// The n x n matrix of parameter k, checked square (603 with the
// instruction's name) after 403 when it is left out, 615 when it is null
// and 601 when it has no data.
MATRIX& SquareParameter(int k, const char* instruction, const char* what, std::int32_t& n) {
  if (!FieldGiven(k)) RaiseError(403, instruction, what);
  MATRIX& m = RequireMatrix(static_cast<MATRIX*>(ObjectField(k)));
  std::int32_t rows = 0, cols = 0;
  m.GetData(&rows, &cols);
  // A vector may report no columns; it counts as one column, so only a one-element vector passes
  // the square check.
  if (m.StorageMode() == storagemode::kVector && cols < 1) cols = 1;
  if (m.Transposed()) std::swap(rows, cols);
  if (rows != cols) RaiseError(603, static_cast<long>(rows), static_cast<long>(cols), instruction, "NxN");
  n = rows;
  return m;
}

// The elements of m (n x n, any storage) held by columns.
std::vector<double> DenseCopy(MATRIX& m, std::int32_t n) {
  std::vector<double> dense(Cells(n));
  // Only untransposed rectangular storage already has the wanted layout and can be copied whole.
  // Everything else goes through ElementAddress, which counts from 1, while the copy puts row i,
  // column j (from 0) at j*n + i.
  if (m.StorageMode() == storagemode::kRectangular && !m.Transposed()) {
    if (n > 0) std::memcpy(dense.data(), m.Data(), dense.size() * sizeof(double));
    return dense;
  }
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < n; ++i)
      dense[static_cast<std::size_t>(j) * n + i] = *static_cast<const double*>(m.ElementAddress(i + 1, j + 1));
  return dense;
}

// Dimensions a given output (a null one is not asked for) and copies the
// values in.
template <class T>
void Store(MATRIX* out, const T* values, std::int32_t rows, std::int32_t cols) {
  if (!out) return;
  // An empty result still dimensions the output, so that it does not keep its former shape. The
  // copy is by bytes, so T must be the element type of the output array.
  void* data = out->Dimension(rows, cols);
  const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  if (count > 0) std::memcpy(data, values, count * sizeof(T));
}

MATRIX* ParameterOutput(int k) { return FieldGiven(k) ? &RequireMatrix(static_cast<MATRIX*>(ObjectField(k))) : nullptr; }
MATRIX* OptionOutput(int index) {
  return OptionWritten(index) ? &RequireMatrix(static_cast<MATRIX*>(OptionField(index))) : nullptr;
}

void YieldToInterface() {
  if (EApplication* app = EApplication::Instance()) app->Yield(0);
}

// The generalised problem A x = lambda B x as the ordinary one of
// L^-1 A L^-T, B = L L': the packed A is replaced by it and the packed
// L^-1 returned.
std::vector<double> ReduceGeneralized(std::vector<double>& packedA, std::int32_t n) {
  MATRIX& b = RequireMatrix(static_cast<MATRIX*>(OptionField(kOptGeneralized)));
  std::int32_t rows = 0, cols = 0;
  b.GetData(&rows, &cols);
  if (rows != n || cols != n)
    RaiseError(603, static_cast<long>(rows), static_cast<long>(cols), "EIGEN", "NxN matching the matrix");
  // The factoring overwrites its argument, so it works on a copy and the user's B keeps its
  // values.
  std::vector<double> inverse(PackedCells(n));
  std::memcpy(inverse.data(), b.Data(), inverse.size() * sizeof(double));
  // Without a full-rank factor there is no L^-1.
  if (SymPackedFactor(inverse.data(), n, kPackedFactorInvert, nullptr, nullptr) < n) RaiseError(614);
  std::vector<double> dense(Cells(n)), right(Cells(n)), both(Cells(n));
  // The products below need the full square, so each packed element is written to both halves.
  for (Index i = 0; i < n; ++i)
    for (Index j = 0; j <= i; ++j) dense[j * n + i] = dense[i * n + j] = packedA[i * (i + 1) / 2 + j];
  // First right = A L^-T, then both = L^-1 right. The result has the eigenvalues of the pair and
  // is symmetric, so the symmetric solver can take it.
  MatrixTimesLowerPackedTranspose(dense.data(), inverse.data(), right.data(), n, n);
  LowerPackedTimesVectors(inverse.data(), right.data(), both.data(), n, n);
  // Rounding can leave the two halves of the product slightly different; their average goes back
  // into packed form, so that neither half is preferred.
  for (Index i = 0; i < n; ++i)
    for (Index j = 0; j <= i; ++j) packedA[i * (i + 1) / 2 + j] = 0.5 * (both[j * n + i] + both[i * n + j]);
  return inverse;
}

// SYMMETRIC storage: Householder tridiagonal form and QL, eigenvalues
// decreasing.
void SymmetricEigen(MATRIX& a, std::int32_t n) {
  // All work is done on this copy, and a is not read again, so an output may name the input array.
  std::vector<double> packed(PackedCells(n));
  if (n > 0) std::memcpy(packed.data(), a.Data(), packed.size() * sizeof(double));
  const bool generalized = OptionWritten(kOptGeneralized);
  std::vector<double> inverse;
  if (generalized) inverse = ReduceGeneralized(packed, n);

  std::vector<double> vectors(Cells(n)), values(static_cast<std::size_t>(n)), off(static_cast<std::size_t>(n));
  // The reduction leaves its transformation in vectors, the diagonal in values and the
  // off-diagonal in off. The QL step then turns the first two, in place, into eigenvectors and
  // eigenvalues, so the three arrays must pass between the calls unchanged.
  SymTridiagonalize(packed.data(), n, vectors.data(), values.data(), off.data());
  YieldToInterface();
  const std::int32_t failed = SymTridiagonalQL(n, vectors.data(), values.data(), off.data());
  if (failed != 0) RaiseError(1509, "EIGEN", static_cast<long>(failed));

  // This has to come before the vectors are transformed back or scaled below, because the shares
  // need the unit-length eigenvectors. It also relies on the diagonal of packed having survived
  // the reduction.
  if (MATRIX* explain = OptionOutput(kOptExplain)) {
    // Share of the diagonal element of variable i that eigenvector j
    // accounts for, in the matrix decomposed: each row sums to 1.
    std::vector<double> shares(Cells(n));
    for (Index j = 0; j < n; ++j)
      for (Index i = 0; i < n; ++i) {
        // For the matrix with rows (2,1) and (1,2) the eigenvalues are 3 and 1 and every squared
        // element is 0.5, so each row has shares 0.5*3/2 = 0.75 and 0.5*1/2 = 0.25. A zero
        // diagonal has no shares and gives NA.
        const double v = vectors[j * n + i], diagonal = packed[i * (i + 1) / 2 + i];
        shares[j * n + i] = diagonal != 0.0 ? v * v * values[j] / diagonal : NAValue;
      }
    Store(explain, shares.data(), n, n);
  }
  MATRIX* vectorOut = ParameterOutput(3);
  if (vectorOut) {
    // The solver found y for L^-1 A L^-T; x = L^-T y is the vector that satisfies A x = lambda B
    // x. Each column is copied to y first because the product is written over it.
    if (generalized) {
      std::vector<double> y(static_cast<std::size_t>(n));
      for (Index j = 0; j < n; ++j) {
        double* column = vectors.data() + j * n;
        std::copy(column, column + n, y.begin());
        LowerPackedTransposeTimesVector(inverse.data(), y.data(), column, n);
      }
    }
    if (OptionSwitch(kOptScale) || OptionChoice(kOptDmatrix) == kDmatrixIdentity) {
      for (Index j = 0; j < n; ++j) {
        // Without GENERALIZED, and with no negative eigenvalue, the scaled vectors times their own
        // transpose give the matrix back; the minus sign cancels in that product. Eigenvalue 4
        // with vector (0.6, 0.8) becomes (-1.2, -1.6). A zero or negative eigenvalue gives a
        // column of zeros.
        const double factor = values[j] > 0.0 ? -std::sqrt(values[j]) : 0.0;
        for (Index i = 0; i < n; ++i) vectors[j * n + i] *= factor;
      }
    }
  }
  Store(ParameterOutput(2), values.data(), n, 1);
  Store(vectorOut, vectors.data(), n, n);
}

// Any other storage: the complex Hessenberg QR, eigenvalues ordered by a
// decreasing key.
void GeneralEigen(MATRIX& a, std::int32_t n) {
  // The solver is complex while the input is real, so the imaginary part starts at zero. A real
  // matrix can still have complex eigenvalues.
  std::vector<double> hr = DenseCopy(a, n), hi(Cells(n), 0.0), zr(Cells(n)), zi(Cells(n));
  std::vector<double> ortr(static_cast<std::size_t>(n)), orti(ortr.size()), wr(ortr.size()), wi(ortr.size());
  // ortr and orti carry details of the reduction into the QR step, along with hr and hi, so
  // nothing may change them in between.
  ComplexHessenbergReduce(n, hr.data(), hi.data(), ortr.data(), orti.data());
  YieldToInterface();
  const std::int32_t failed =
      ComplexHessenbergQR(n, ortr.data(), orti.data(), hr.data(), hi.data(), wr.data(), wi.data(), zr.data(), zi.data());
  if (failed != 0) RaiseError(1509, "EIGEN", static_cast<long>(failed));

  const std::int32_t sort = OptionChoice(kOptSort);
  // Without a SORT choice the key is the modulus, like ABS. Its square gives the same order
  // without a root: -3 has key 9 and comes before 2 with key 4.
  const auto key = [&](Index k) {
    if (sort == kSortReal) return wr[k];
    if (sort == kSortImaginary) return wi[k];
    return wr[k] * wr[k] + wi[k] * wi[k];
  };
  // A selection sort, which needs at most n-1 exchanges of whole columns. Both parts of the value
  // and both parts of the vector must move together, or values and vectors would no longer match.
  // Column k starts at k*n.
  for (Index k = 0; k + 1 < n; ++k) {
    Index best = k;
    for (Index l = k + 1; l < n; ++l)
      if (key(l) > key(best)) best = l;
    if (best == k) continue;
    std::swap(wr[k], wr[best]);
    std::swap(wi[k], wi[best]);
    std::swap_ranges(zr.begin() + k * n, zr.begin() + (k + 1) * n, zr.begin() + best * n);
    std::swap_ranges(zi.begin() + k * n, zi.begin() + (k + 1) * n, zi.begin() + best * n);
  }

  if (MATRIX* out = OptionOutput(kOptComplexValues)) {
    std::vector<Complex> values(static_cast<std::size_t>(n));
    for (Index k = 0; k < n; ++k) values[k] = {wr[k], wi[k]};
    Store(out, values.data(), n, 1);
  }
  if (MATRIX* out = OptionOutput(kOptComplexVectors)) {
    std::vector<Complex> vectors(Cells(n));
    for (std::size_t k = 0; k < vectors.size(); ++k) vectors[k] = {zr[k], zi[k]};
    Store(out, vectors.data(), n, n);
  }
  // The positional outputs are real and receive only the real parts; the imaginary parts are
  // available through CVALUES and CVECTORS alone.
  Store(ParameterOutput(2), wr.data(), n, 1);
  Store(ParameterOutput(3), zr.data(), n, n);
  // A warning rather than an error, since the other results are valid and already stored.
  if (OptionWritten(kOptExplain)) ReportWarning(405, "EXPLAIN option", "RECTANGULAR");
}

void SetIdentity(double* m, std::int32_t n) {
  std::fill(m, m + Cells(n), 0.0);
  for (Index i = 0; i < n; ++i) m[i * n + i] = 1.0;
}

// Flags of the eigenvalues the BLOCK rule moves to the top.
void SelectBlock(QZWork& qz, std::int32_t n, int rule, double cutoff) {
  for (Index k = 0; k < n; ++k) {
    const double modulus = std::sqrt(qz.alphaRe[k] * qz.alphaRe[k] + qz.alphaIm[k] * qz.alphaIm[k]);
    // Tests |alpha/beta| < cutoff without dividing, so a zero beta needs no special case: such an
    // infinite root is not below and counts as above. With alpha = 3+4i, beta = 10 and cutoff 1,
    // 10 > 5 makes the root below. A modulus exactly at the cutoff counts as above.
    const bool below = std::fabs(qz.beta[k]) * cutoff > modulus;
    bool selected = false;
    switch (rule) {
      case kBelow: selected = below; break;
      case kAbove: selected = !below; break;
      case kRealRoots: selected = qz.alphaIm[k] == 0.0; break;
      default: selected = qz.alphaIm[k] != 0.0; break;
    }
    qz.select[k] = selected ? 1 : 0;
  }
}

}  // namespace

constexpr InstructionDeclaration kEigenDeclaration{
    kCodeEigen,
    "EIGEN",
    {typeid_::kMatrixReal, typeid_::kVarVectorReal, typeid_::kVarRectangularReal},
    ZOLT_OPTION_ROWS(EIGEN_OPTIONS),
    {}};

void ExecuteEIGEN() {
  std::int32_t n = 0;
  MATRIX& a = SquareParameter(1, "EIGEN", "matrix", n);
  // SymmetricEigen copies the array as a packed triangle, so only symmetric storage may go there;
  // a rectangular array takes the general path even when its values are symmetric.
  if (a.StorageMode() == kSymmetricStorage)
    SymmetricEigen(a, n);
  else
    GeneralEigen(a, n);
}

constexpr InstructionDeclaration kQzDeclaration{
    kCodeQz, "QZ", {typeid_::kRectangularReal, typeid_::kRectangularReal}, ZOLT_OPTION_ROWS(QZ_OPTIONS), {}};

void ExecuteQZ() {
  std::int32_t n = 0;
  MATRIX& a = SquareParameter(1, "QZ", "A matrix", n);
  const std::vector<double> dense = DenseCopy(a, n);
  QZWork qz;
  AllocQZWork(n, 0, &qz);
  std::int32_t info = 0;
  if (FieldGiven(2)) {
    MATRIX& b = RequireMatrix(static_cast<MATRIX*>(ObjectField(2)));
    std::int32_t rows = 0, cols = 0;
    b.GetData(&rows, &cols);
    if (b.Transposed()) std::swap(rows, cols);
    if (rows != n || cols != n)
      RaiseError(603, static_cast<long>(rows), static_cast<long>(cols), "QZ", "NxN matching A");
    const std::vector<double> second = DenseCopy(b, n);
    if (n > 0) info = QZSchurOfPencil(dense.data(), second.data(), n, &qz);
  } else if (n > 0) {
    // With no second matrix B is the identity. T is then already triangular, Q starts as the
    // identity and H is A itself, so the pair routine can start at once and its roots are the
    // ordinary eigenvalues of A.
    SetIdentity(qz.Q, n);
    SetIdentity(qz.T, n);
    std::copy(dense.begin(), dense.begin() + static_cast<std::ptrdiff_t>(n) * n, qz.H);
    info = QZSchurOfPair(n, &qz);
  }
  if (info != 0) RaiseError(1509, "QZ", static_cast<long>(info));

  // Reordering comes before any output is stored, so that the roots and all four matrices describe
  // the same order.
  const std::int32_t rule = OptionChoice(kOptBlock);
  if (rule != 0 && n > 0) {
    double cutoff = OptionFormulaValue(kOptCutoff, 1.0);
    // A CUTOFF that evaluates to NA is treated like one left out: the unit circle divides the
    // roots.
    if (IsNA(cutoff)) cutoff = 1.0;
    SelectBlock(qz, n, rule, cutoff);
    std::int32_t selected = 0;
    const std::int32_t failed = QZMoveSelectedFirst(n, &qz, &selected);
    if (failed != 0) RaiseError(1510, "QZ", static_cast<long>(failed));
    // The count exists only after a reordering; without BLOCK the SIZE variable is left as it was.
    if (OptionWritten(kOptSize)) StoreIntegerOption(kOptSize, selected);
  }

  if (MATRIX* out = OptionOutput(kOptQzValues)) {
    std::vector<Complex> values(static_cast<std::size_t>(n));
    // A zero beta is an infinite root and is reported as NA in both parts. Otherwise alpha = 6 and
    // beta = 2 give 3.
    for (Index k = 0; k < n; ++k)
      values[k] = qz.beta[k] == 0.0 ? Complex{NAValue, NAValue}
                                    : Complex{qz.alphaRe[k] / qz.beta[k], qz.alphaIm[k] / qz.beta[k]};
    Store(out, values.data(), n, 1);
  }
  if (MATRIX* out = OptionOutput(kOptRealParts)) {
    std::vector<double> values(static_cast<std::size_t>(n));
    // Both members of a conjugate pair show the same real part here: 2+3i and 2-3i each give 2.
    for (Index k = 0; k < n; ++k) values[k] = qz.beta[k] == 0.0 ? NAValue : qz.alphaRe[k] / qz.beta[k];
    Store(out, values.data(), n, 1);
  }
  Store(OptionOutput(kOptQ), qz.Q, n, n);
  Store(OptionOutput(kOptZ), qz.Z, n, n);
  Store(OptionOutput(kOptLambda), qz.H, n, n);
  Store(OptionOutput(kOptOmega), qz.T, n, n);
}
