/*
 * Computes the real Schur form of a transition matrix, or the QZ form of a general pencil, through
 * LAPACK and reorders it. Both entry paths load H, an upper triangular T and a starting Q into the
 * QZWork record, then share QZSchurOfPair, which overwrites them with the Schur factors and fills
 * Z. The record carries state between calls: classification writes select and stableCount, and the
 * reordering reads them. The order is therefore AllocQZWork, QZPrepare, QZReorderStable.
 */
#include "numerics/matrix/qz_work.h"

#include <lapacke.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/memory/ememory.h"
#include "numerics/kernels/vec_kernels.h"
#include "numerics/matrix/dense_products.h"
#include "numerics/matrix/orthogonalisation.h"

namespace {

using Index = std::ptrdiff_t;

// Requests at least one element, so an order or shock count of zero still makes a non-empty
// request.
double* Doubles(Index count) {
  return static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(std::max<Index>(count, 1)), sizeof(double)));
}

std::int32_t* Ints(Index count) {
  return static_cast<std::int32_t*>(
      MemAllocTemp(static_cast<std::size_t>(std::max<Index>(count, 1)), sizeof(std::int32_t)));
}

void SetIdentity(double* M, std::int32_t n) {
  VecZero(M, n * n);
  for (Index i = 0; i < n; ++i) M[i * n + i] = 1.0;
}

// The length passed to LAPACK, 72 for n = 10. AllocQZWork sizes the record's buffer from the same
// formula, so the two cannot be changed apart.
Index WorkLength(std::int32_t n) { return 4 * static_cast<Index>(n) + 32; }

}  // namespace

void AllocQZWork(std::int32_t n, std::int32_t m, QZWork* record) {
  const Index square = static_cast<Index>(n) * n;
  record->n = n;
  record->m = m;
  record->Q = Doubles(square);
  record->Z = Doubles(square);
  record->H = Doubles(square);
  record->T = Doubles(square);
  record->alphaRe = Doubles(n);
  record->alphaIm = Doubles(n);
  record->beta = Doubles(n);
  // The 4n + 32 term decides up to n = 8, where both are 64; above that n * n is larger.
  record->work = Doubles(std::max(WorkLength(n), square));
  record->small = Doubles(static_cast<Index>(n) + 4);
  record->shockWork = Doubles(m);
  record->loading = Doubles(static_cast<Index>(n) * m);
  record->ints = Ints(static_cast<Index>(n) + 6);
  record->select = Ints(n);
  // Until a classification has run, a count of zero makes QZReorderStable return without touching
  // its output.
  record->stableCount = 0;
}

std::int32_t QZSchurOfPair(std::int32_t n, QZWork* qz) {
  // 'V' multiplies the reduction onto the Q already in the record, while 'I' starts Z from the
  // identity. This step brings H to Hessenberg form, which the iteration below requires.
  LAPACKE_dgghrd_work(LAPACK_COL_MAJOR, 'V', 'I', n, 1, n, qz->H, n, qz->T, n, qz->Q, n, qz->Z, n);
  return LAPACKE_dhgeqz_work(LAPACK_COL_MAJOR, 'S', 'V', 'V', n, 1, n, qz->H, n, qz->T, n, qz->alphaRe,
                             qz->alphaIm, qz->beta, qz->Q, n, qz->Z, n, qz->work,
                             static_cast<lapack_int>(WorkLength(n)));
}

std::int32_t QZSchurOfPencil(const double* A, const double* B, std::int32_t n, QZWork* qz) {
  double* tau = Doubles(n);
  double* scratch = Doubles(n);
  // Multiplying the pencil by Q0' from the left makes its second matrix the triangular R. Q0 stays
  // in Q, so the later accumulation yields the complete left factor.
  QRDecompose(B, n, n, qz->Q, qz->T, tau, scratch);
  MatrixMultiplyAT(qz->Q, A, qz->H, n, n, n);  // H = Q0' A
  return QZSchurOfPair(n, qz);
}

std::int32_t QZMoveSelectedFirst(std::int32_t n, QZWork* qz, std::int32_t* selected) {
  lapack_int m = 0;
  double pl = 0.0, pr = 0.0, dif[2] = {0.0, 0.0};
  double workSize = 0.0;
  lapack_int intSize = 0;
  // Lengths of -1 make this a size query: it only sets workSize and intSize and reorders nothing.
  LAPACKE_dtgsen_work(LAPACK_COL_MAJOR, 0, 1, 1, qz->select, n, qz->H, n, qz->T, n, qz->alphaRe, qz->alphaIm,
                      qz->beta, qz->Q, n, qz->Z, n, &m, &pl, &pr, dif, &workSize, -1, &intSize, -1);
  Index lwork = std::max<Index>(WorkLength(n), static_cast<Index>(workSize));
  Index liwork = std::max<Index>(static_cast<Index>(n) + 6, static_cast<Index>(intSize));
  // The record's own arrays are used when they are long enough; the comparisons must match the
  // sizes given in AllocQZWork.
  double* work = lwork > WorkLength(n) ? Doubles(lwork) : qz->work;
  std::int32_t* ints = liwork > static_cast<Index>(n) + 6 ? Ints(liwork) : qz->ints;
  // Job 0 only reorders, so pl, pr and dif are arguments the call demands but whose values are not
  // used.
  const lapack_int info = LAPACKE_dtgsen_work(LAPACK_COL_MAJOR, 0, 1, 1, qz->select, n, qz->H, n, qz->T, n,
                                              qz->alphaRe, qz->alphaIm, qz->beta, qz->Q, n, qz->Z, n, &m, &pl, &pr,
                                              dif, work, static_cast<lapack_int>(lwork), ints,
                                              static_cast<lapack_int>(liwork));
  *selected = m;
  return info;
}

std::int32_t QZSchurAndClassify(const double* A, std::int32_t n, double threshold, QZWork* qz) {
  VecCopy(A, qz->H, n * n);
  SetIdentity(qz->T, n);
  SetIdentity(qz->Q, n);
  // The information code is not inspected: NA input gives NA results.
  QZSchurOfPair(n, qz);
  std::int32_t stable = 0;
  for (Index i = 0; i < n; ++i) {
    const double modulus = std::sqrt(qz->alphaRe[i] * qz->alphaRe[i] + qz->alphaIm[i] * qz->alphaIm[i]);
    // Comparing with threshold * beta avoids a division, so beta = 0 needs no special case. With
    // threshold 0.999999, alpha = 0.6 + 0.8i and beta = 1 has modulus 1 and is a unit root.
    qz->select[i] = modulus > threshold * qz->beta[i] ? 1 : 0;
    if (qz->select[i] == 0) ++stable;
  }
  qz->stableCount = stable;
  return stable;
}

void QZMoveUnitRootsFirst(std::int32_t n, QZWork* qz) {
  // With no stable root, or only stable ones, there is nothing to separate.
  if (qz->stableCount <= 0 || qz->stableCount >= n) return;
  std::int32_t selected = 0;
  QZMoveSelectedFirst(n, qz, &selected);
}

std::int32_t QZPrepare(const double* A, std::int32_t n, QZWork* qzwork) {
  return QZSchurAndClassify(A, n, 0.999999, qzwork);
}

std::int32_t QZReorderStable(double* out, std::int32_t n, QZWork* qzwork) {
  const std::int32_t stable = qzwork->stableCount;
  if (stable == 0) return 0;
  if (stable == n) {
    SetIdentity(out, n);
    return stable;
  }
  // select keeps describing the order before this call, so reordering the same record again needs
  // a new QZPrepare first.
  QZMoveUnitRootsFirst(n, qzwork);
  for (Index i = 0; i < stable; ++i) {
    // The stable roots now sit last. For n = 3 and two stable roots, rows 0 and 1 of out come from
    // columns 1 and 2 of Q.
    for (Index d = 0; d < n; ++d) out[d * stable + i] = qzwork->Q[(n - stable + i) * n + d];
  }
  return stable;
}
