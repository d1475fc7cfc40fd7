#pragma once
// The real Schur form of a transition matrix A from the generalised Schur
// (QZ) routines applied to the pair (A, I), with its roots classified as unit
// roots or stable, and the reordering that moves the unit roots first.
#include <cstdint>

// Working storage of the Schur computations, from the calling thread's
// temporary pool (valid until that level is popped). Dense n x n arrays are
// held by columns.
struct QZWork {
  std::int32_t n = 0;
  std::int32_t m = 0;
  double* Q = nullptr;        // left orthogonal matrix
  double* Z = nullptr;        // right orthogonal matrix
  double* H = nullptr;        // A, then the quasi-triangular Schur form S
  double* T = nullptr;        // I, then the triangular second matrix
  double* alphaRe = nullptr;  // generalised eigenvalues (alphaRe + i alphaIm) / beta
  double* alphaIm = nullptr;
  double* beta = nullptr;
  double* work = nullptr;       // max(4n+32, n^2): LAPACK work, then the covariance
  double* small = nullptr;      // n+4: scratch of small systems
  double* shockWork = nullptr;  // m
  double* loading = nullptr;    // m x n: B' Q
  std::int32_t* ints = nullptr;    // n+6: integer work
  std::int32_t* select = nullptr;  // n: 1 for a unit root, 0 for a stable root
  std::int32_t stableCount = 0;
};

// Fills record with arrays for order n and m shocks.
void AllocQZWork(std::int32_t n, std::int32_t m, QZWork* record);

// Generalised real Schur form of the pair (H, T) in the record, T upper
// triangular and Q the left factor so far: H becomes quasi upper
// triangular, T upper triangular, Q and Z accumulate the transformations
// (Z from the identity), with the eigenvalues (alphaRe + i alphaIm) / beta.
// Returns LAPACK's code of the QZ iteration (0 when it converged).
std::int32_t QZSchurOfPair(std::int32_t n, QZWork* qz);

// Generalised real Schur form of the pencil (A, B) of order n, B any
// square matrix: B = Q0 R by a QR decomposition, then the pair (Q0' A, R)
// as in QZSchurOfPair. On return A = Q H Z' and B = Q T Z'. Returns
// LAPACK's code of the QZ iteration.
std::int32_t QZSchurOfPencil(const double* A, const double* B, std::int32_t n, QZWork* qz);

// Reorders the Schur form so that the eigenvalues with select = 1 (a
// complex pair goes with either flag) come first, updating H, T, Q, Z and
// the eigenvalues; *selected receives the size of the leading block. The
// workspace is the routine's own size query (more than the record's when
// it asks for more). Returns LAPACK's code (0 when the pair could be
// reordered).
std::int32_t QZMoveSelectedFirst(std::int32_t n, QZWork* qz, std::int32_t* selected);

// Schur form of the pair (A, I) in the record (A is read only) and select by
// the threshold: a root is a unit root when its modulus exceeds threshold *
// beta. Returns the number of stable roots (also stored in the record).
std::int32_t QZSchurAndClassify(const double* A, std::int32_t n, double threshold, QZWork* qz);

// When some but not all roots are stable, reorders the Schur form so that the
// unit roots (select = 1) come first, updating H, T, Q and Z.
void QZMoveUnitRootsFirst(std::int32_t n, QZWork* qz);

// QZSchurAndClassify with the threshold 0.999999.
std::int32_t QZPrepare(const double* A, std::int32_t n, QZWork* qzwork);

// After QZPrepare on the same record: returns 0 and writes nothing when no
// root is stable; writes the n x n identity when all are; otherwise reorders
// and writes out (stableCount x n), the transpose of the last stableCount
// columns of Q. Returns stableCount.
std::int32_t QZReorderStable(double* out, std::int32_t n, QZWork* qzwork);
