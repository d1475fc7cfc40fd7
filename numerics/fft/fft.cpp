#include "numerics/fft/fft.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/app/eapplication.h"
#include "numerics/fft/general_transform.h"
#include "numerics/fft/transform_in_place.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Butterflies: the r-point transform X_p = sum_j x_j exp(-2 pi i j p / r).
// x_p comes from load(p, re, im) and X_p goes to store(p, re, im); the
// callers read and write the arrays (with twiddles) so that the values
// stay in registers.
struct Butterfly2 {
  static constexpr int kRadix = 2;
  template <class Load, class Store>
  [[gnu::always_inline]] static void Apply(Load load, Store store) {
    double r0, i0, r1, i1;
    load(0, r0, i0);
    load(1, r1, i1);
    store(0, r0 + r1, i0 + i1);
    store(1, r0 - r1, i0 - i1);
  }
};

struct Butterfly3 {
  static constexpr int kRadix = 3;
  template <class Load, class Store>
  [[gnu::always_inline]] static void Apply(Load load, Store store) {
    constexpr double c = -0.8660254037844386;
    double r0, i0, r1, i1, r2, i2;
    load(0, r0, i0);
    load(1, r1, i1);
    load(2, r2, i2);
    const double sr = r1 + r2, si = i1 + i2;
    const double a = r0 - sr / 2.0, b = i0 - si / 2.0;
    const double u = c * (r1 - r2), v = c * (i1 - i2);
    store(0, r0 + sr, i0 + si);
    store(1, a - v, b + u);
    store(2, a + v, b - u);
  }
};

struct Butterfly4 {
  static constexpr int kRadix = 4;
  template <class Load, class Store>
  [[gnu::always_inline]] static void Apply(Load load, Store store) {
    double r0, i0, r1, i1, r2, i2, r3, i3;
    load(0, r0, i0);
    load(1, r1, i1);
    load(2, r2, i2);
    load(3, r3, i3);
    const double ar = r0 + r2, ai = i0 + i2, br = r0 - r2, bi = i0 - i2;
    const double cr = r1 + r3, ci = i1 + i3, dr = r1 - r3, di = i1 - i3;
    store(0, ar + cr, ai + ci);
    store(2, ar - cr, ai - ci);
    // (b) -/+ i (d)
    store(1, br + di, bi - dr);
    store(3, br - di, bi + dr);
  }
};

struct Butterfly5 {
  static constexpr int kRadix = 5;
  template <class Load, class Store>
  [[gnu::always_inline]] static void Apply(Load load, Store store) {
    constexpr double c72 = 0.309016994374947, c36 = 0.809016994374947;
    constexpr double s36 = 0.587785252292473, s72 = 0.951056516295154;
    double r0, i0, r1, i1, r2, i2, r3, i3, r4, i4;
    load(0, r0, i0);
    load(1, r1, i1);
    load(2, r2, i2);
    load(3, r3, i3);
    load(4, r4, i4);
    const double t1r = r1 + r4, t1i = i1 + i4, t2r = r2 + r3, t2i = i2 + i3;
    const double t3r = r1 - r4, t3i = i1 - i4, t4r = r2 - r3, t4i = i2 - i3;
    const double a1r = r0 + c72 * t1r - c36 * t2r, a1i = i0 + c72 * t1i - c36 * t2i;
    const double a2r = r0 - c36 * t1r + c72 * t2r, a2i = i0 - c36 * t1i + c72 * t2i;
    const double b1r = s72 * t3r + s36 * t4r, b1i = s72 * t3i + s36 * t4i;
    const double b2r = s36 * t3r - s72 * t4r, b2i = s36 * t3i - s72 * t4i;
    store(0, r0 + t1r + t2r, i0 + t1i + t2i);
    // a -/+ i b
    store(1, a1r + b1i, a1i - b1r);
    store(4, a1r - b1i, a1i + b1r);
    store(2, a2r + b2i, a2i - b2r);
    store(3, a2r - b2i, a2i + b2r);
  }
};

// Offsets between exact evaluations of the twiddle; the rotations in
// between add no more than a few units of rounding.
constexpr std::int64_t kTwiddleAnchor = 32;

// Twiddles exp(-i q angle) for consecutive q, by rotation re-anchored on
// an exact value every kTwiddleAnchor steps.
class TwiddleWalk {
 public:
  explicit TwiddleWalk(double angle)
      : angle_(angle), stepRe_(std::cos(angle)), stepIm_(-std::sin(angle)) {}
  // Moves to offset q (q = 0 or the previous offset plus 1).
  void Advance(std::int64_t q) {
    if (q % kTwiddleAnchor == 0) {
      re = std::cos(angle_ * static_cast<double>(q));
      im = -std::sin(angle_ * static_cast<double>(q));
    } else {
      const double next = re * stepRe_ - im * stepIm_;
      im = re * stepIm_ + im * stepRe_;
      re = next;
    }
  }
  double re = 1.0, im = 0.0;

 private:
  double angle_, stepRe_, stepIm_;
};

// Stages with at most this many groups walk the offsets outermost and need
// no twiddle table.
constexpr std::int64_t kFewGroups = 16;
// Points of a block that stays in the cache while its stages run (16 bytes
// each).
constexpr std::int64_t kCacheBlock = 1 << 12;

// A forward stage replaces each group's points by their butterfly times the
// twiddles w^p; the inverse stage undoes it (up to the factor r): conjugate
// twiddles first, then the conjugate butterfly, which is the butterfly with
// real and imaginary parts exchanged.
template <class B, bool Inverse>
[[gnu::always_inline]] inline void RunButterfly(double* re, double* im, std::int64_t d, std::int64_t s,
                                                bool twiddled, double wr, double wi) {
  constexpr int r = B::kRadix;
  double pr[r], pi[r];  // w^p, constant-indexed after inlining
  pr[0] = 1.0;
  pi[0] = 0.0;
  for (int p = 1; p < r; ++p) {
    pr[p] = twiddled ? pr[p - 1] * wr - pi[p - 1] * wi : 1.0;
    pi[p] = twiddled ? pr[p - 1] * wi + pi[p - 1] * wr : 0.0;
  }
  if (Inverse) {
    B::Apply(
        [&](int p, double& a, double& b) {
          const double xr = re[d + p * s], xi = im[d + p * s];
          // conj(w^p) x, exchanged.
          b = pr[p] * xr + pi[p] * xi;
          a = pr[p] * xi - pi[p] * xr;
        },
        [&](int p, double a, double b) {
          re[d + p * s] = b;
          im[d + p * s] = a;
        });
  } else {
    B::Apply(
        [&](int p, double& a, double& b) {
          a = re[d + p * s];
          b = im[d + p * s];
        },
        [&](int p, double a, double b) {
          re[d + p * s] = pr[p] * a - pi[p] * b;
          im[d + p * s] = pr[p] * b + pi[p] * a;
        });
  }
}

template <class B, bool Inverse>
void RunStage(double* re, double* im, std::int64_t s, std::int64_t span, std::int64_t n) {
  TwiddleWalk walk(kTwoPi / static_cast<double>(span));
  if (n / span <= kFewGroups) {
    for (std::int64_t q = 0; q < s; ++q) {
      walk.Advance(q);
      for (std::int64_t d = q; d < n; d += span)
        RunButterfly<B, Inverse>(re, im, d, s, q != 0, walk.re, walk.im);
    }
    return;
  }
  // Many small groups: the twiddles of the s offsets are tabled once and
  // the arrays are visited group by group.
  std::vector<double> table(2 * static_cast<std::size_t>(s));
  for (std::int64_t q = 0; q < s; ++q) {
    walk.Advance(q);
    table[2 * q] = walk.re;
    table[2 * q + 1] = walk.im;
  }
  for (std::int64_t start = 0; start < n; start += span)
    for (std::int64_t q = 0; q < s; ++q)
      RunButterfly<B, Inverse>(re, im, start + q, s, q != 0, table[2 * q], table[2 * q + 1]);
}

template <bool Inverse>
void RunRadixStage(int radix, double* re, double* im, std::int64_t s, std::int64_t span, std::int64_t n) {
  switch (radix) {
    case 5: RunStage<Butterfly5, Inverse>(re, im, s, span, n); break;
    case 4: RunStage<Butterfly4, Inverse>(re, im, s, span, n); break;
    case 3: RunStage<Butterfly3, Inverse>(re, im, s, span, n); break;
    default: RunStage<Butterfly2, Inverse>(re, im, s, span, n); break;
  }
}

void YieldIf(bool yield) {
  if (yield && EApplication::Instance()) EApplication::Instance()->Yield(1);
}

// Output k takes the scrambled position whose digits (one per stage,
// counted down from the factor) enumerate k.
void UnscrambleByCounters(const double* re, const double* im, Complex* output, std::int64_t n, FftStage* stages,
                          int count) {
  for (int i = 0; i < count; ++i) stages[i].counter = stages[i].factor;
  std::int64_t e = 0;
  for (std::int64_t k = 0; k < n; ++k) {
    output[k] = {re[e], im[e]};
    for (int i = 0; i < count; ++i) {
      if (stages[i].counter-- != 1) {
        e += stages[i].sub;
        break;
      }
      stages[i].counter = stages[i].factor;
      e -= stages[i].sub * (stages[i].factor - 1);
    }
  }
}

// The scrambled positions of the digits of stages [first, last) as they
// enumerate 0, 1, ... (the first stage's digit counting fastest).
std::vector<std::int64_t> DigitOffsets(const FftStage* stages, int first, int last) {
  std::vector<std::int64_t> offsets{0};
  for (int i = first; i < last; ++i) {
    const std::size_t size = offsets.size();
    offsets.resize(size * static_cast<std::size_t>(stages[i].factor));
    for (std::int64_t d = stages[i].factor - 1; d >= 0; --d)
      for (std::size_t j = size; j-- > 0;)
        offsets[static_cast<std::size_t>(d) * size + j] = offsets[j] + d * stages[i].sub;
  }
  return offsets;
}

// Outputs in natural order read the scrambled positions all over the
// arrays; taken one at a time each read misses the cache once n passes it.
// The first stages' digits are the low digits of k and the high ones of
// the position, the last stages' the reverse, so a tile of outputs whose
// low digits run over A values and whose high digits run over B values
// reads A runs of B neighbouring positions and writes B runs of A
// neighbouring outputs: every cache line it touches is used whole.
constexpr std::int64_t kTileLow = 32;
constexpr std::int64_t kTileHigh = 16;

void Unscramble(const double* re, const double* im, Complex* output, std::int64_t n, FftStage* stages, int count) {
  int low = 0, high = count;
  std::int64_t lowSize = 1, highSize = 1;
  while (low < high && lowSize < kTileLow) lowSize *= stages[low++].factor;
  while (high > low && highSize < kTileHigh) highSize *= stages[--high].factor;
  if (lowSize < kTileLow || highSize < kTileHigh) {
    UnscrambleByCounters(re, im, output, n, stages, count);
    return;
  }
  const std::vector<std::int64_t> lowOffsets = DigitOffsets(stages, 0, low);
  const std::vector<std::int64_t> highOffsets = DigitOffsets(stages, high, count);
  const std::int64_t middleSize = n / (lowSize * highSize);
  for (int i = low; i < high; ++i) stages[i].counter = stages[i].factor;
  std::int64_t middleOffset = 0;
  for (std::int64_t m = 0; m < middleSize; ++m) {
    for (std::int64_t h = 0; h < highSize; ++h) {
      Complex* out = output + lowSize * (m + middleSize * h);
      const double* tileRe = re + middleOffset + highOffsets[static_cast<std::size_t>(h)];
      const double* tileIm = im + middleOffset + highOffsets[static_cast<std::size_t>(h)];
      for (std::int64_t l = 0; l < lowSize; ++l) {
        const std::int64_t at = lowOffsets[static_cast<std::size_t>(l)];
        out[l] = {tileRe[at], tileIm[at]};
      }
    }
    for (int i = low; i < high; ++i) {
      if (stages[i].counter-- != 1) {
        middleOffset += stages[i].sub;
        break;
      }
      stages[i].counter = stages[i].factor;
      middleOffset -= stages[i].sub * (stages[i].factor - 1);
    }
  }
}

}  // namespace

void FFTGeneralRadix(double* re, double* im, double* cosines, double* sines, double* workRe, double* workIm,
                     std::int64_t r, std::int64_t n) {
  for (std::int64_t k = 0; k < r; ++k) {
    const double t = kTwoPi * static_cast<double>(k) / static_cast<double>(r);
    cosines[k] = std::cos(t);
    sines[k] = -std::sin(t);
  }
  for (std::int64_t start = 0; start + r <= n; start += r) {
    for (std::int64_t j = 0; j < r; ++j) {
      workRe[j] = re[start + j];
      workIm[j] = im[start + j];
    }
    for (std::int64_t p = 0; p < r; ++p) {
      double sumRe = 0.0, sumIm = 0.0;
      std::int64_t index = 0;
      for (std::int64_t j = 0; j < r; ++j) {
        sumRe += workRe[j] * cosines[index] - workIm[j] * sines[index];
        sumIm += workIm[j] * cosines[index] + workRe[j] * sines[index];
        index += p;
        if (index >= r) index -= r;
      }
      re[start + p] = sumRe;
      im[start + p] = sumIm;
    }
  }
}

int RunForwardStages(double* re, double* im, std::int64_t n, FftStage* stages, bool yield) {
  int count = 0;
  std::int64_t span = n;
  static constexpr int kRadices[] = {5, 4, 3, 2};
  for (int radix : kRadices) {
    YieldIf(yield);
    for (; span % radix == 0; span /= radix) stages[count++] = {radix, span / radix, 0};
  }
  const int radixStages = count;
  // Stages over spans too large for the cache sweep the whole array; the
  // rest run block by block, each block staying in the cache.
  auto runRadix = [](const FftStage& stage, double* blockRe, double* blockIm, std::int64_t length) {
    RunRadixStage<false>(static_cast<int>(stage.factor), blockRe, blockIm, stage.sub, stage.factor * stage.sub,
                         length);
  };
  int i = 0;
  for (; i < radixStages && stages[i].factor * stages[i].sub > kCacheBlock; ++i) runRadix(stages[i], re, im, n);
  if (i < radixStages) {
    const std::int64_t block = stages[i].factor * stages[i].sub;
    for (std::int64_t start = 0; start < n; start += block)
      for (int j = i; j < radixStages; ++j) runRadix(stages[j], re + start, im + start, block);
  }
  // The general stage transforms independent runs of consecutive points.
  if (span > 1) {
    stages[count++] = {span, 1, 0};
    GeneralTransformBlocks(re, im, span, n);
  }
  return count;
}

void RunInverseStages(double* re, double* im, std::int64_t n, const FftStage* stages, int count) {
  for (int i = count - 1; i >= 0; --i) {
    const FftStage& stage = stages[i];
    RunRadixStage<true>(static_cast<int>(stage.factor), re, im, stage.sub, stage.sub * stage.factor, n);
  }
}

void TransformInPlace(double* re, double* im, Complex* output, std::int64_t n, bool yield) {
  if (n < 1) return;
  FftStage stages[kMaxFftStages];
  const int count = RunForwardStages(re, im, n, stages, yield);
  Unscramble(re, im, output, n, stages, count);
}

void FFTMixedRadix(double* re, double* im, Complex* output, std::int32_t n) {
  TransformInPlace(re, im, output, n, true);
}

void DFTFirstFrequencies(const double* re, const double* im, Complex* output, std::int32_t n, std::int32_t m) {
  if (n < 1) return;
  const double c = std::cos(kTwoPi / n), s = std::sin(kTwoPi / n);
  double fr = 1.0, fi = 0.0;  // exp(-2 pi i k / n)
  for (std::int32_t k = 0; k < m; ++k) {
    double pr = 1.0, pi = 0.0;  // exp(-2 pi i j k / n)
    double sumRe = 0.0, sumIm = 0.0;
    for (std::int32_t j = 0; j < n; ++j) {
      sumRe += re[j] * pr - im[j] * pi;
      sumIm += im[j] * pr + re[j] * pi;
      const double next = pr * fr - pi * fi;
      pi = pr * fi + pi * fr;
      pr = next;
    }
    output[k] = {sumRe, sumIm};
    const double next = fr * c + fi * s;
    fi = fi * c - fr * s;
    fr = next;
  }
}

std::int64_t RegularFftLength(std::int64_t n) {
  std::int64_t best = 1;
  while (best < n) best *= 2;
  for (std::int64_t p5 = 1; p5 < best; p5 *= 5)
    for (std::int64_t p35 = p5; p35 < best; p35 *= 3) {
      std::int64_t m = p35;
      while (m < n) m *= 2;
      best = std::min(best, m);
    }
  return best;
}
