#include "estimation/filters/fractional_difference.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "numerics/complex/complex.h"
#include "numerics/fft/fft.h"

void FractionalDifference(const SampleRange& range, double fill, const double* source, double* out, double d) {
  if (range.last < range.first) return;
  const std::int64_t n = static_cast<std::int64_t>(range.last) - range.first + 1;
  if (d == 0.0) {
    for (std::int32_t t = range.first; t <= range.last; ++t) out[t] = source[t];
    return;
  }
  const auto k = static_cast<std::int32_t>(std::floor(std::log2(static_cast<double>(n)) + 0.999999));
  const std::int64_t length = std::int64_t{2} << k;
  std::vector<double> re(static_cast<std::size_t>(length), fill), im(static_cast<std::size_t>(length), 0.0);
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int32_t t = range.first + static_cast<std::int32_t>(i);
    re[static_cast<std::size_t>(i)] = (range.mask && !range.Flag(t)) ? fill : source[t];
  }
  std::vector<Complex> spectrum(static_cast<std::size_t>(length));
  FFTMixedRadix(re.data(), im.data(), spectrum.data(), static_cast<std::int32_t>(length));

  // The transfer function at N - j is the conjugate of that at j, so half
  // the frequencies are computed. The inverse transforms the conjugate
  // divided by N, filled straight into the work arrays.
  const double scale = 1.0 / static_cast<double>(length);
  const std::int64_t half = length / 2;
  for (std::int64_t j = 0; j <= half; ++j) {
    const double a = std::numbers::pi * static_cast<double>(j) / static_cast<double>(length);
    const double magnitude = std::pow(2.0 * std::sin(a), d);
    const double phase = d * (std::numbers::pi / 2.0 - a);
    double fr = 0.0, fi = 0.0;
    if (std::isfinite(phase) && std::isfinite(magnitude)) {
      fr = magnitude * std::cos(phase);
      fi = magnitude * std::sin(phase);
    }
    const auto put = [&](std::int64_t at, double gr, double gi) {
      const Complex x = spectrum[static_cast<std::size_t>(at)];
      re[static_cast<std::size_t>(at)] = (x.re * gr - x.im * gi) * scale;
      im[static_cast<std::size_t>(at)] = -(x.re * gi + x.im * gr) * scale;
    };
    put(j, fr, fi);
    if (j != 0 && j != half) put(length - j, fr, -fi);
  }
  FFTMixedRadix(re.data(), im.data(), spectrum.data(), static_cast<std::int32_t>(length));
  for (std::int64_t i = 0; i < n; ++i) out[range.first + i] = spectrum[static_cast<std::size_t>(i)].re;
}
