// The state and variances the filter starts from.
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/memory/ememory.h"
#include "estimation/state_space/kalman_dense.h"
#include "estimation/state_space/kalman_internal.h"
#include "numerics/matrix/ergodic_variance.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace kalman {
namespace {

// A count of zero or less still asks for one element, so an empty model never requests a block of
// size zero.
double* TempDoubles(std::ptrdiff_t count) {
  return static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(double)));
}

// Zero mean and zero finite variance, with the identity as diffuse variance, so the rank equals
// the number of states. Ergodic and Restricted also fall back to this start when an input they
// need is absent.
void FullyDiffuse(KalmanWork& w) {
  const std::int32_t n = w.stateCount;
  Zero(w.x, n);
  Zero(w.P, static_cast<std::ptrdiff_t>(n) * n);
  Identity(w.Pinf, n);
  w.diffuseRank = n;
}

// Ergodic mean and variance through the Schur form of A; unit roots give
// the diffuse part.
void Ergodic(KalmanWork& w, std::int32_t t0) {
  const std::int32_t n = w.stateCount;
  const double* A = w.inputs[kInA].At(t0);
  const double* SW = w.inputs[kInSW].At(t0);
  if (!A || !SW) {
    FullyDiffuse(w);
    return;
  }
  const double* F = w.inputs[kInF].At(t0);
  const double* Z = w.inputs[kInZ].At(t0);
  // With F the shock variance has the order of the shocks; without F the shocks enter the states
  // directly, so SW is n x n.
  const std::int32_t r = F ? w.shockCount : n;
  double* swPacked = w.rpack;
  Pack(SW, swPacked, r);
  const std::ptrdiff_t pn = PackedSize(n);
  double* sx = TempDoubles(pn);
  double* sd = TempDoubles(pn);
  Zero(sx, pn);
  Zero(sd, pn);
  // The shared workspace is told the shock order of this call, since r depends on whether F is
  // present at t0.
  w.qz.m = r;
  w.diffuseRank = SolveErgodicVariance(A, swPacked, F, Z, n, r, sx, sd, w.x, &w.qz);
  if (!Z) {
    // The mean of a model without intercept is 0 whatever the unit roots.
    Zero(w.x, n);
  }
  Unpack(sx, w.P, n);
  // sd is unpacked just when the solver reports a positive diffuse rank; otherwise the diffuse
  // variance is zero.
  if (w.diffuseRank > 0) Unpack(sd, w.Pinf, n);
  else Zero(w.Pinf, static_cast<std::ptrdiff_t>(n) * n);
}

// G x stationary, the rest diffuse: the projected system through the
// ergodic solver for g states.
void Restricted(KalmanWork& w, std::int32_t t0) {
  // The method works on y = (G G')^-1 G x, which has g elements and gives back the part of x in
  // the row space of G as G' y. Its transition is Wm A G', so the ergodic solver can treat y as a
  // small model of its own. G is stored by columns: row i, column k is G[k * g + i].
  const std::int32_t n = w.stateCount, g = w.restrictionRows;
  const double* G = w.inputs[kInG].At(t0);
  const double* A = w.inputs[kInA].At(t0);
  const double* SW = w.inputs[kInSW].At(t0);
  // The projection needs between 1 and n restriction rows as well as a transition and a shock
  // variance; anything else starts fully diffuse.
  if (!G || !A || !SW || g <= 0 || g > n) {
    FullyDiffuse(w);
    return;
  }
  const double* F = w.inputs[kInF].At(t0);
  const double* Z = w.inputs[kInZ].At(t0);
  const std::int32_t r = F ? w.shockCount : n;
  // (G G')^-1 by the packed inverse.
  double* ggInv = TempDoubles(PackedSize(g));
  // Only the lower triangle is built, which is what the packed inverse takes. The inverse replaces
  // it in place and serves twice: for Wm here and for Pinf at the end.
  for (std::int32_t i = 0; i < g; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      double s = 0.0;
      for (std::int32_t k = 0; k < n; ++k) s += G[k * g + i] * G[k * g + j];
      ggInv[PackedIndex(i, j)] = s;
    }
  SymPackedFactor(ggInv, g, kPackedInverse, nullptr, nullptr);
  // Wm = (G G')^-1 G, g x n.
  double* Wm = TempDoubles(static_cast<std::ptrdiff_t>(g) * n);
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < g; ++i) {
      double s = 0.0;
      for (std::int32_t k = 0; k < g; ++k) s += ggInv[PackedIndex(i, k)] * G[j * g + k];
      Wm[j * g + i] = s;
    }
  // Ag = Wm A G' (g x g), Fg = Wm F (g x r) or Wm, Zg = Wm Z.
  double* WA = TempDoubles(static_cast<std::ptrdiff_t>(g) * n);
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t i = 0; i < g; ++i) {
      double s = 0.0;
      for (std::int32_t k = 0; k < n; ++k) s += Wm[k * g + i] * A[j * n + k];
      WA[j * g + i] = s;
    }
  double* Ag = TempDoubles(static_cast<std::ptrdiff_t>(g) * g);
  for (std::int32_t j = 0; j < g; ++j)
    for (std::int32_t i = 0; i < g; ++i) {
      double s = 0.0;
      for (std::int32_t k = 0; k < n; ++k) s += WA[k * g + i] * G[k * g + j];
      Ag[j * g + i] = s;
    }
  double* Fg = TempDoubles(static_cast<std::ptrdiff_t>(g) * r);
  for (std::int32_t j = 0; j < r; ++j)
    for (std::int32_t i = 0; i < g; ++i) {
      double s = 0.0;
      if (F) {
        for (std::int32_t k = 0; k < n; ++k) s += Wm[k * g + i] * F[j * n + k];
      } else {
        // Without F its place is taken by the identity and r equals n, so Fg is just a copy of Wm.
        s = Wm[j * g + i];
      }
      Fg[j * g + i] = s;
    }
  double* Zg = nullptr;
  if (Z) {
    Zg = TempDoubles(g);
    MatVec(Wm, Z, Zg, g, n);
  }
  double* swPacked = w.rpack;
  Pack(SW, swPacked, r);
  // The reduced system has g states, so it gets a workspace of its own dimensions instead of w.qz.
  QZWork qz;
  AllocQZWork(g, r, &qz);
  double* Vg = TempDoubles(PackedSize(g));
  double* mg = TempDoubles(g);
  Zero(Vg, PackedSize(g));
  Zero(mg, g);
  // No diffuse output is requested here: the diffuse part comes from the projection below, and its
  // rank from n - g.
  SolveErgodicVariance(Ag, swPacked, Fg, Zg, g, r, Vg, nullptr, mg, &qz);
  // x = G' m, P = G' V G, Pinf = I - G' (G G')^-1 G.
  for (std::int32_t i = 0; i < n; ++i) {
    double s = 0.0;
    // Without an intercept the loop does not run, so the mean is 0 and mg is not read.
    for (std::int32_t k = 0; k < g && Z; ++k) s += G[i * g + k] * mg[k];
    w.x[i] = s;
  }
  // With n = 2 and G = [1 1], G G' is 2 and its inverse 0.5, so Pinf is 0.5 on the diagonal and
  // -0.5 off it: the sum of the states is stationary, their difference diffuse, and the rank is 2
  // - 1 = 1.
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) {
      double s = 0.0, d = 0.0;
      for (std::int32_t a = 0; a < g; ++a)
        for (std::int32_t b = 0; b < g; ++b) {
          s += G[i * g + a] * Vg[PackedIndex(a, b)] * G[j * g + b];
          d += G[i * g + a] * ggInv[PackedIndex(a, b)] * G[j * g + b];
        }
      w.P[j * n + i] = s;
      w.Pinf[j * n + i] = (i == j ? 1.0 : 0.0) - d;
    }
  w.diffuseRank = n - g;
}

}  // namespace

void Presample(KalmanWork& w, std::int32_t t0) {
  const std::int32_t n = w.stateCount;
  const std::ptrdiff_t nn = static_cast<std::ptrdiff_t>(n) * n;
  // Cleared before the mode is chosen, because the path with given starting values sets them only
  // when SH0 is present.
  w.diffuseRank = 0;
  Zero(w.Pinf, nn);
  switch (w.presampleMode) {
    case kPresampleErgodic:
      Ergodic(w, t0);
      return;
    case kPresampleDiffuse:
      FullyDiffuse(w);
      return;
    case kPresampleRestricted:
      Restricted(w, t0);
      return;
    default:
      break;
  }
  // The remaining modes take the start from the caller's inputs; a missing mean or variance counts
  // as zero.
  const double* X0 = w.inputs[kInX0].At(t0);
  const double* SX0 = w.inputs[kInSX0].At(t0);
  if (X0) Copy(X0, w.x, n);
  else Zero(w.x, n);
  if (SX0) Copy(SX0, w.P, nn);
  else Zero(w.P, nn);
  if (const double* SH0 = w.inputs[kInSH0].At(t0)) {
    Copy(SH0, w.Pinf, nn);
    // The factorisation is run on a packed copy for its rank alone; the factor in out is dropped
    // and w.Pinf keeps SH0 as given.
    double* packed = TempDoubles(PackedSize(n));
    Pack(SH0, packed, n);
    double* out = TempDoubles(nn);
    auto* flags = static_cast<std::int32_t*>(MemAllocTemp(static_cast<std::size_t>(n), sizeof(std::int32_t)));
    w.diffuseRank = FactorPSD(packed, n, out, nullptr, flags);
  }
}

}  // namespace kalman
