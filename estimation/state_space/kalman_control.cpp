// The linear-quadratic control problem: the backward Riccati recursion for
// the feedback matrices, and the controlled path forward from a state.
#include <cstddef>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "estimation/state_space/kalman_dense.h"
#include "estimation/state_space/kalman_internal.h"
#include "numerics/matrix/sym_packed_factor.h"

// Steps backwards because the gain at t depends on S, the cost of everything from t on. An early
// return, on an empty range or without controls, leaves status 1 and a missing result. The gains
// stay in w.feedback, where KalmanControlPath reads them.
void KalmanControl(KalmanWork* work, const SampleRange& range) {
  using namespace kalman;
  KalmanWork& w = *work;
  const std::int32_t n = w.stateCount, k = w.controlCount;
  w.logLResult = NAValue;
  w.status = 1;
  if (range.last < range.first || k <= 0) return;
  const std::ptrdiff_t nn = static_cast<std::ptrdiff_t>(n) * n, nk = static_cast<std::ptrdiff_t>(n) * k;
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(range.last) - range.first + 1;
  w.feedback = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(count * nk), sizeof(double)));
  w.feedbackFirst = range.first;
  w.feedbackLast = range.last;
  double* S = w.nn2;
  Zero(S, nn);
  // The three scratch areas share w.kk, which must hold 2nk values plus a packed triangle of order
  // k.
  double* SB = w.kk;           // n x k
  double* G = w.kk + nk;       // n x k
  double* M = w.kk + 2 * nk;   // packed k, then its inverse
  auto* At = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(nn > 0 ? nn : 1), sizeof(double)));
  for (std::int32_t t = range.last; t >= range.first; --t) {
    // Q enters before the gain is formed, since the control at t acts on the state that Q(t)
    // penalises. With n = k = 1 and A = B = Q = R = 1, S = 1 and M = 2, so the gain is -0.5 and S
    // falls to 0.5.
    if (const double* Q = w.inputs[kInQ].At(t))
      for (std::ptrdiff_t i = 0; i < nn; ++i) S[i] += Q[i];
    const double* B = w.inputs[kInB].At(t);
    const double* A = w.inputs[kInA].At(t);
    double* stored = w.feedback + static_cast<std::ptrdiff_t>(t - range.first) * nk;
    if (!B) {
      Zero(stored, nk);
    } else {
      for (std::int32_t j = 0; j < k; ++j) MatVec(S, B + static_cast<std::ptrdiff_t>(j) * n, SB + j * n, n, n);
      const double* R = w.inputs[kInR].At(t);
      for (std::int32_t a = 0; a < k; ++a)
        for (std::int32_t b = 0; b <= a; ++b) {
          // Only the lower triangle of R is read; without R the control costs nothing.
          double s = R ? R[b * k + a] : 0.0;
          for (std::int32_t i = 0; i < n; ++i) s += B[a * n + i] * SB[b * n + i];
          M[PackedIndex(a, b)] = s;
        }
      SymPackedFactor(M, k, kPackedInverse, nullptr, nullptr);
      // G = -S B M^-1; S -= S B M^-1 B' S.
      for (std::int32_t b = 0; b < k; ++b)
        for (std::int32_t i = 0; i < n; ++i) {
          double s = 0.0;
          for (std::int32_t a = 0; a < k; ++a) s += SB[a * n + i] * M[PackedIndex(a, b)];
          G[b * n + i] = -s;
        }
      // S can be updated in place because the sums read only G and SB.
      for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i) {
          double s = 0.0;
          for (std::int32_t b = 0; b < k; ++b) s += G[b * n + i] * SB[b * n + j];
          S[j * n + i] += s;
        }
      // The stored gain is A'G, so its transpose times the state before the transition gives the
      // control; a null A counts as the identity.
      if (A) {
        for (std::int32_t b = 0; b < k; ++b) MatTVec(A, G + b * n, stored + b * n, n, n);
      } else {
        Copy(G, stored, nk);
      }
    }
    if (double* out = w.outputs[kOutFeedback].At(t)) Copy(stored, out, nk);
    if (A) {
      // S <- A' S A
      for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i) At[j * n + i] = A[i * n + j];
      // Sandwich forms A P A', so it takes the transpose to carry S back one transition.
      Sandwich(At, S, w.nn1, n);
    }
  }
  // S now weighs the state before the first transition: in the example above, x0 = 2 gives -(0.5 *
  // 4) = -2. Without x0 the result is 0.
  const double* x0 = w.inputs[kInX0].At(range.first);
  double value = 0.0;
  if (x0) {
    MatVec(S, x0, w.nvec1, n, n);
    for (std::int32_t i = 0; i < n; ++i) value -= x0[i] * w.nvec1[i];
  }
  w.logLResult = value;
  w.status = 0;
}

void KalmanControlPath(KalmanWork* work, const double* x0, const SampleRange& range) {
  using namespace kalman;
  KalmanWork& w = *work;
  const std::int32_t n = w.stateCount, k = w.controlCount;
  if (x0) Copy(x0, w.x, n);
  else Zero(w.x, n);
  double* next = w.nvec1;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    const double* A = w.inputs[kInA].At(t);
    const double* B = w.inputs[kInB].At(t);
    // The new state is built apart from w.x because the control below still needs the previous
    // one.
    if (A) MatVec(A, w.x, next, n, n);
    else Copy(w.x, next, n);
    // Entries outside the stored feedback move by A alone.
    if (B && w.feedback && t >= w.feedbackFirst && t <= w.feedbackLast && k > 0) {
      const double* G = w.feedback + static_cast<std::ptrdiff_t>(t - w.feedbackFirst) * n * k;
      double* uk = w.kk;
      MatTVec(G, w.x, uk, n, k);
      for (std::int32_t j = 0; j < k; ++j)
        for (std::int32_t i = 0; i < n; ++i) next[i] += B[j * n + i] * uk[j];
    }
    Copy(next, w.x, n);
    if (double* xo = w.outputs[kOutState].At(t)) Copy(w.x, xo, n);
  }
}
