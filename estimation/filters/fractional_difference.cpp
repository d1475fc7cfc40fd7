#include "estimation/filters/fractional_difference.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "estimation/filters/work_array.h"
#include "numerics/complex/complex.h"
#include "numerics/fft/fft.h"

namespace {

Complex Mul(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }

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

// The N-point transform of n real values followed by zeros up to N
// (N = 2 * half), as one complex transform of the half pairs (even, odd);
// the caller unpacks it.
void PairTransform(const std::function<double(std::int64_t)>& value, std::int64_t half, double* re, double* im,
                   Complex* out) {
  for (std::int64_t i = 0; i < half; ++i) {
    re[static_cast<std::size_t>(i)] = value(2 * i);
    im[static_cast<std::size_t>(i)] = value(2 * i + 1);
  }
  FFTMixedRadix(re, im, out, static_cast<std::int32_t>(half));
}

}  // namespace

// The binomial weights of (1-L)^d up to lag n-1 multiply the values in
// the frequency domain. The transform length N is at least 2n, so the
// product is the linear convolution y(t) = sum over j < n of w_j x(t-j):
// nothing wraps round from later entries, and lags before the range read
// the fill value there. Real transforms of N points are taken as complex
// transforms of the N/2 pairs (even, odd), unpacked; the spectrum of the
// real result is Hermitian, so its inverse is packed back the same way.
// Frequencies j and N/2 - j are handled together: their angles A and
// pi/2 - A share sines and cosines.
void FractionalDifference(const SampleRange& range, double fill, const double* source, double* out, double d) {
  if (range.last < range.first) return;
  const std::int64_t n = static_cast<std::int64_t>(range.last) - range.first + 1;
  if (d == 0.0) {
    for (std::int32_t t = range.first; t <= range.last; ++t) out[t] = source[t];
    return;
  }
  const auto k = static_cast<std::int32_t>(std::floor(std::log2(static_cast<double>(n)) + 0.999999));
  const std::int64_t length = std::int64_t{2} << k, half = length / 2;
  const auto size = static_cast<std::size_t>(half);
  WorkArray<double> re(size), im(size);
  WorkArray<Complex> w(size), h(size);
  // The weights first, by w_j = w_(j-1) (j - 1 - d)/j from w_0 = 1.
  {
    WorkArray<double> weights(static_cast<std::size_t>(n));
    weights[0] = 1.0;
    for (std::int64_t j = 1; j < n; ++j)
      weights[static_cast<std::size_t>(j)] =
          weights[static_cast<std::size_t>(j - 1)] * (static_cast<double>(j - 1) - d) / static_cast<double>(j);
    PairTransform([&](std::int64_t i) { return i < n ? weights[static_cast<std::size_t>(i)] : 0.0; }, half, re.get(),
                  im.get(), h.get());
  }
  PairTransform(
      [&](std::int64_t i) {
        if (i >= n) return fill;
        const std::int32_t t = range.first + static_cast<std::int32_t>(i);
        return (range.mask && !range.Flag(t)) ? fill : source[t];
      },
      half, re.get(), im.get(), w.get());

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
  Rotation angle(std::numbers::pi / static_cast<double>(length));
  for (std::int64_t j = 0; j <= half / 2; ++j) {
    const std::int64_t m = half - j;
    const Complex r = angle.At(j);
    const double s = r.im, c = r.re;
    const double cos2 = 1.0 - 2.0 * s * s, sin2 = 2.0 * s * c;
    const auto at = [](const WorkArray<Complex>& a, std::int64_t i) { return a[static_cast<std::size_t>(i)]; };
    const std::int64_t mw = m % half;
    const Complex yj = Mul(unpack(at(w, j), at(w, mw), {cos2, -sin2}), unpack(at(h, j), at(h, mw), {cos2, -sin2}));
    const Complex ym = m == j ? yj
                              : Mul(unpack(at(w, mw), at(w, j), {-cos2, -sin2}),
                                    unpack(at(h, mw), at(h, j), {-cos2, -sin2}));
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
