#include "estimation/filters/fractional_difference.h"

#include <cmath>
#include <numbers>

#include "estimation/filters/work_array.h"
#include "numerics/complex/complex.h"
#include "numerics/fft/fft.h"

namespace {

Complex Mul(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
Complex Conj(Complex a) { return {a.re, -a.im}; }

// cos and sin of j * step for j = 0, 1, 2, ... by rotation, recomputed
// exactly every 64 steps so that rounding cannot build up.
class Rotation {
 public:
  explicit Rotation(double step) : step_(step), turn_{std::cos(step), std::sin(step)} {}
  Complex At(std::int64_t j) {
    if (j % 64 == 0 || j != next_) {
      const double a = step_ * static_cast<double>(j);
      current_ = {std::cos(a), std::sin(a)};
    } else {
      current_ = Mul(current_, turn_);
    }
    next_ = j + 1;
    return current_;
  }

 private:
  double step_;
  Complex turn_;
  Complex current_{1.0, 0.0};
  std::int64_t next_ = 0;
};

}  // namespace

// The transform of N real points is taken as one complex transform of the
// N/2 pairs (even, odd), unpacked; the spectrum of the real result is
// Hermitian, so its inverse is packed back the same way. Both are the
// N-point transforms, at half the cost. Frequencies j and N/2 - j are
// handled together: their angles A and pi/2 - A share sines and cosines.
void FractionalDifference(const SampleRange& range, double fill, const double* source, double* out, double d) {
  if (range.last < range.first) return;
  const std::int64_t n = static_cast<std::int64_t>(range.last) - range.first + 1;
  if (d == 0.0) {
    for (std::int32_t t = range.first; t <= range.last; ++t) out[t] = source[t];
    return;
  }
  const auto k = static_cast<std::int32_t>(std::floor(std::log2(static_cast<double>(n)) + 0.999999));
  const std::int64_t length = std::int64_t{2} << k, half = length / 2;
  const auto value = [&](std::int64_t i) {
    if (i >= n) return fill;
    const std::int32_t t = range.first + static_cast<std::int32_t>(i);
    return (range.mask && !range.Flag(t)) ? fill : source[t];
  };
  const auto size = static_cast<std::size_t>(half);
  WorkArray<double> re(size), im(size);
  WorkArray<Complex> w(size);
  for (std::int64_t i = 0; i < half; ++i) {
    re[static_cast<std::size_t>(i)] = value(2 * i);
    im[static_cast<std::size_t>(i)] = value(2 * i + 1);
  }
  FFTMixedRadix(re.get(), im.get(), w.get(), static_cast<std::int32_t>(half));

  // Z_j = (W_j + conj W_(M-j))/2 - i e^(-2iA) (W_j - conj W_(M-j))/2 is
  // the N-point transform (M = N/2, A = pi j/N).
  const auto unpack = [](Complex a, Complex b, Complex twiddle) {
    const Complex sum{(a.re + b.re) / 2.0, (a.im - b.im) / 2.0};
    const Complex odd = Mul({(a.im + b.im) / 2.0, -(a.re - b.re) / 2.0}, twiddle);
    return Complex{sum.re + odd.re, sum.im + odd.im};
  };
  // V_j = E_j + i O_j, E_j = (Y_j + conj Y_(M-j))/2 and O_j = (Y_j -
  // conj Y_(M-j)) e^(2iA)/2, stored conjugated and divided by M: the
  // inverse is then the forward transform.
  const double scale = 1.0 / static_cast<double>(half);
  const auto pack = [&](std::int64_t at, Complex a, Complex b, Complex twiddle) {
    const Complex even{(a.re + b.re) / 2.0, (a.im - b.im) / 2.0};
    const Complex odd = Mul({(a.re - b.re) / 2.0, (a.im + b.im) / 2.0}, twiddle);
    re[static_cast<std::size_t>(at)] = (even.re - odd.im) * scale;
    im[static_cast<std::size_t>(at)] = -(even.im + odd.re) * scale;
  };
  // The transfer function (1 - e^(-2 pi i j/N))^d = (2 sin A)^d e^(i d
  // (pi/2 - A)); at N/2 - j it is (2 cos A)^d e^(i d A).
  const double step = std::numbers::pi / static_cast<double>(length);
  Rotation angle(step), turn(-d * step);
  const Complex quarter{std::cos(d * std::numbers::pi / 2.0), std::sin(d * std::numbers::pi / 2.0)};
  for (std::int64_t j = 0; j <= half / 2; ++j) {
    const std::int64_t m = half - j;
    const Complex r = angle.At(j), rotor = turn.At(j);
    const double s = r.im, c = r.re;
    const double cos2 = 1.0 - 2.0 * s * s, sin2 = 2.0 * s * c;
    const Complex wj = w[static_cast<std::size_t>(j)], wm = w[static_cast<std::size_t>(m % half)];
    // At j = 0 the factor is 0 (d > 0 here).
    const double mj = j == 0 ? 0.0 : std::pow(2.0 * s, d), mm = std::pow(2.0 * c, d);
    const Complex fj = Mul(quarter, rotor), fm = Conj(rotor);
    const Complex yj = Mul(unpack(wj, wm, {cos2, -sin2}), {mj * fj.re, mj * fj.im});
    const Complex ym = m == j ? yj : Mul(unpack(wm, wj, {-cos2, -sin2}), {mm * fm.re, mm * fm.im});
    pack(j, yj, ym, {cos2, sin2});
    if (m != j && m < half) pack(m, ym, yj, {-cos2, sin2});
  }
  FFTMixedRadix(re.get(), im.get(), w.get(), static_cast<std::int32_t>(half));
  // The transform of the conjugated V is the conjugate of (even sample +
  // i odd sample).
  for (std::int64_t i = 0; i < n; ++i) {
    const Complex v = w[static_cast<std::size_t>(i >> 1)];
    out[range.first + i] = (i & 1) ? -v.im : v.re;
  }
}
