/*
 * Sizes the work record of the state-space engine and supplies small functions that it calls
 * through pointers. AllocKalmanWork must run before a caller installs slots, hooks or a stateStep,
 * because it resets the whole record. The input callbacks turn an entry and a context into a data
 * pointer, and ShiftStateStep replaces a dense transition by a shift.
 */
#include "estimation/state_space/kalman_work.h"

#include <algorithm>
#include <cstddef>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "numerics/matrix/sym_packed.h"

namespace {

// A zero count still yields one zeroed element.
double* Doubles(std::ptrdiff_t count) {
  auto* d = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(std::max<std::ptrdiff_t>(count, 1)),
                                              sizeof(double)));
  std::fill(d, d + std::max<std::ptrdiff_t>(count, 1), 0.0);
  return d;
}

}  // namespace

void AllocKalmanWork(KalmanWork* work, std::int32_t n, std::int32_t k, std::int32_t p, std::int32_t r) {
  *work = KalmanWork{};
  work->stateCount = n;
  work->controlCount = k;
  work->obsCount = p;
  work->shockCount = r;
  const std::ptrdiff_t nn = static_cast<std::ptrdiff_t>(n) * n;
  work->x = Doubles(n);
  work->P = Doubles(nn);
  work->Pinf = Doubles(nn);
  work->nn1 = Doubles(nn);
  work->nn2 = Doubles(nn);
  work->shockVariance = Doubles(nn);
  work->nvec1 = Doubles(n);
  work->nvec2 = Doubles(n);
  work->nvec3 = Doubles(n);
  work->nvec4 = Doubles(n);
  // nr and rpack serve the larger of r and n: with n = 4 and r = 1 they hold 16 and PackedSize(4)
  // doubles.
  const std::int32_t shocks = std::max(r, n);
  work->nr = Doubles(static_cast<std::ptrdiff_t>(n) * shocks);
  work->rpack = Doubles(PackedSize(shocks));
  if (p > 0) {
    work->v = Doubles(p);
    work->V = Doubles(PackedSize(p));
    work->PC = Doubles(static_cast<std::ptrdiff_t>(n) * p);
    work->CP = Doubles(static_cast<std::ptrdiff_t>(n) * p);
    work->yUsed = Doubles(p);
    work->svUsed = Doubles(static_cast<std::ptrdiff_t>(p) * p);
    work->used = static_cast<std::int32_t*>(MemAllocTemp(static_cast<std::size_t>(p), sizeof(std::int32_t)));
    work->pvec = Doubles(p);
    work->ppack = Doubles(PackedSize(p));
    work->ldl = Doubles(static_cast<std::ptrdiff_t>(p) * p);
    work->seq = Doubles(static_cast<std::ptrdiff_t>(p) * (2 * n + 4));
  }
  if (k > 0) {
    const std::ptrdiff_t m = std::max(n, k);
    work->kk = Doubles(m * m + 2 * static_cast<std::ptrdiff_t>(n) * k);
  }
  AllocQZWork(n, shocks, &work->qz);
}

double* ConstantDataCallback(std::int32_t, void* context) { return static_cast<double*>(context); }

double* UnitScalarCallback(std::int32_t, void*) {
  static double one = 1.0;
  one = 1.0;
  return &one;
}

double* ArrayEntryCallback(std::int32_t entry, void* context) {
  double* x = static_cast<double*>(context) + entry;
  return IsNA(*x) ? nullptr : x;
}

double* EntryStorageCallback(std::int32_t entry, void* context) {
  auto* s = static_cast<EntryStorage*>(context);
  // A default record has first 0 and last -1, so no entry is present. With first 5 and size 3,
  // entry 7 starts at data + 6.
  if (entry < s->first || entry > s->last) return nullptr;
  return s->data + static_cast<std::ptrdiff_t>(entry - s->first) * s->size;
}

void ShiftStateStep(const KalmanWork& w, const double*, double* x) {
  const std::int32_t n = w.stateCount;
  double last = 0.0;
  // The sum comes before the shift, which overwrites the values it reads. With n = 3 and
  // shiftOrder = 2, {a, b, c} becomes {b, c, w1 c + w2 b}.
  for (std::int32_t k = 1; k <= w.shiftOrder; ++k) last += w.shiftWeights[k] * x[n - k];
  for (std::int32_t i = 0; i + 1 < n; ++i) x[i] = x[i + 1];
  x[n - 1] = last;
}
