#include "numerics/fft/chirp_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/memory/ememory.h"
#include "core/memory/system_memory.h"
#include "numerics/fft/transform_in_place.h"

namespace {

// exp(i pi j^2 / r), with j^2 reduced modulo 2r so the angle stays exact
// (j < r < 2^31, so j^2 fits in 64 bits).
Complex Chirp(std::int64_t j, std::int64_t r) {
  const std::int64_t reduced = (j * j) % (2 * r);
  const double t = M_PI * static_cast<double>(reduced) / static_cast<double>(r);
  return {std::cos(t), std::sin(t)};
}

}  // namespace

void ChirpTransformBlocks(double* re, double* im, std::int64_t r, std::int64_t n) {
  std::int64_t size = 1;
  while (size < 2 * r - 1) size *= 2;
  const std::size_t count = static_cast<std::size_t>(size);
  // One block for the chirp (r Complex) and four arrays of the padded size.
  const std::size_t doubles = 4 * count + 2 * static_cast<std::size_t>(r);
  auto* scratch = static_cast<double*>(MemAllocTemp(doubles, sizeof(double)));
  AdviseLargePages(scratch, doubles * sizeof(double));
  auto* chirp = reinterpret_cast<Complex*>(scratch + 4 * count);
  double* kernelRe = scratch;
  double* kernelIm = scratch + count;
  double* workRe = scratch + 2 * count;
  double* workIm = scratch + 3 * count;
  for (std::int64_t j = 0; j < r; ++j) chirp[j] = Chirp(j, r);

  // Spectrum of the circular kernel b_j = chirp(|j|). Spectra stay in the
  // transform's digit-reversed order: products are taken pointwise and the
  // inverse stages return to natural order, so nothing is unscrambled.
  std::fill(kernelRe, kernelRe + size, 0.0);
  std::fill(kernelIm, kernelIm + size, 0.0);
  for (std::int64_t j = 0; j < r; ++j) {
    kernelRe[j] = chirp[j].re;
    kernelIm[j] = chirp[j].im;
    if (j > 0) {
      kernelRe[size - j] = chirp[j].re;
      kernelIm[size - j] = chirp[j].im;
    }
  }
  FftStage stages[kMaxFftStages];
  const int stageCount = RunForwardStages(kernelRe, kernelIm, size, stages, false);

  const double scale = 1.0 / static_cast<double>(size);
  for (std::int64_t start = 0; start + r <= n; start += r) {
    // a_j = x_j conj(chirp_j), zero padded.
    std::fill(workRe + r, workRe + size, 0.0);
    std::fill(workIm + r, workIm + size, 0.0);
    for (std::int64_t j = 0; j < r; ++j) {
      const double xr = re[start + j], xi = im[start + j];
      workRe[j] = xr * chirp[j].re + xi * chirp[j].im;
      workIm[j] = xi * chirp[j].re - xr * chirp[j].im;
    }
    RunForwardStages(workRe, workIm, size, stages, false);
    for (std::int64_t j = 0; j < size; ++j) {
      const double ar = workRe[j], ai = workIm[j];
      workRe[j] = ar * kernelRe[j] - ai * kernelIm[j];
      workIm[j] = ar * kernelIm[j] + ai * kernelRe[j];
    }
    RunInverseStages(workRe, workIm, size, stages, stageCount);
    // X_k = conj(chirp_k) (a * b)_k.
    for (std::int64_t k = 0; k < r; ++k) {
      const double cr = workRe[k] * scale, ci = workIm[k] * scale;
      re[start + k] = cr * chirp[k].re + ci * chirp[k].im;
      im[start + k] = ci * chirp[k].re - cr * chirp[k].im;
    }
  }
}
