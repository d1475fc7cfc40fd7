/*
 * Finds the eigenvalues and eigenvectors of a general complex matrix, held by columns with real
 * and imaginary parts in separate arrays. ComplexHessenbergReduce comes first and overwrites the
 * matrix with its Hessenberg form plus what is left of the reflections. ComplexHessenbergQR needs
 * that output and the ortr and orti arrays unchanged: it rebuilds the unitary matrix, iterates to
 * triangular form and turns the triangle into eigenvectors. The matrix, ortr and orti are work
 * space and do not survive the call.
 */
#include "numerics/complex/complex_eigen.h"

#include <cmath>

#include "core/precision/relative_precision.h"

namespace {

// Element (i, j) of an n x n matrix held by columns.
struct ColumnMatrix {
  double* a;
  std::int64_t n;
  // The 64-bit n keeps j * n from overflowing: with n = 50000 the offsets pass 2^31.
  double& operator()(std::int64_t i, std::int64_t j) const { return a[j * n + i]; }
};

}  // namespace

// The length sqrt(a^2 + b^2) without squaring a or b, which could overflow or underflow. Each pass
// keeps p^2 + q^2 and shrinks q until it no longer counts. For 3 and 4, p goes 4, 4.9863, 5.0000.
double Pythag2(double a, double b) {
  double p = std::fmax(std::fabs(a), std::fabs(b));
  double q = std::fmin(std::fabs(a), std::fabs(b));
  // fmax and fmin drop a NaN when the other argument is a number, so p and q would hide it.
  if (std::isnan(a) || std::isnan(b)) return a + b;
  if (q == 0.0) return p;
  for (;;) {
    const double r = (q / p) * (q / p);
    const double t = 4.0 + r;
    // An infinite p gives r = 0 or NaN: stop then as well.
    if (!(t > 4.0)) break;
    const double s = r / t;
    p = p + 2.0 * s * p;
    q = s * q;
  }
  return p;
}

// Computes the larger part of the root directly and gets the other by division, which avoids
// cancellation. For -3 + 4i, s = sqrt(0.5 * (5 + 3)) = 2 becomes the imaginary part and 0.5 * (4 /
// 2) = 1 the real part. With xr = 0 both parts come from s, so zero is not divided by zero.
void ComplexSquareRootEISPACK(double xr, double xi, double* yr, double* yi) {
  double s = std::sqrt(0.5 * (Pythag2(xr, xi) + std::fabs(xr)));
  if (xr >= 0.0) *yr = s;
  if (xi < 0.0) s = -s;
  if (xr <= 0.0) *yi = s;
  if (xr < 0.0) *yr = 0.5 * (xi / *yi);
  if (xr > 0.0) *yi = 0.5 * (xi / *yr);
}

void ComplexDivideScaled(double ar, double ai, double br, double bi, double* cr, double* ci) {
  const double s = std::fabs(br) + std::fabs(bi);
  if (s == 0.0) return;
  const double ars = ar / s, ais = ai / s, brs = br / s, bis = bi / s;
  const double d = brs * brs + bis * bis;
  *cr = (ars * brs + ais * bis) / d;
  *ci = (ais * brs - ars * bis) / d;
}

// Step m clears column m - 1 below its subdiagonal with a reflection I - u u^H / h, applied from
// both sides so that the eigenvalues stay. For a real column 3, 4 the scale is 7, u becomes (8/7,
// 4/7), h is 40/49 and the new subdiagonal element is 3 * -(5/3) = -5.
void ComplexHessenbergReduce(std::int32_t n, double* arp, double* aip, double* ortr, double* orti) {
  const ColumnMatrix ar{arp, n}, ai{aip, n};
  const std::int32_t high = n - 1;
  for (std::int32_t m = 1; m <= high - 1; ++m) {
    double h = 0.0;
    ortr[m] = 0.0;
    orti[m] = 0.0;
    double scale = 0.0;
    for (std::int32_t i = m; i <= high; ++i) scale += std::fabs(ar(i, m - 1)) + std::fabs(ai(i, m - 1));
    // Nothing to clear: the zeros left in ortr[m] and orti[m] tell AccumulateReduction to skip
    // this step.
    if (scale == 0.0) continue;
    for (std::int32_t i = high; i >= m; --i) {
      ortr[i] = ar(i, m - 1) / scale;
      orti[i] = ai(i, m - 1) / scale;
      h += ortr[i] * ortr[i] + orti[i] * orti[i];
    }
    double g = std::sqrt(h);
    const double f = Pythag2(ortr[m], orti[m]);
    // A zero leading element has no phase to follow, so u starts with g; storing scale makes the
    // product with -g below give the right length.
    if (f == 0.0) {
      ortr[m] = g;
      ar(m, m - 1) = scale;
    } else {
      h += f * g;
      g /= f;
      ortr[m] *= 1.0 + g;
      orti[m] *= 1.0 + g;
    }
    // (I - u u^H / h) A
    for (std::int32_t j = m; j < n; ++j) {
      double fr = 0.0, fi = 0.0;
      for (std::int32_t i = high; i >= m; --i) {
        fr += ortr[i] * ar(i, j) + orti[i] * ai(i, j);
        fi += ortr[i] * ai(i, j) - orti[i] * ar(i, j);
      }
      fr /= h;
      fi /= h;
      for (std::int32_t i = m; i <= high; ++i) {
        ar(i, j) += -fr * ortr[i] + fi * orti[i];
        ai(i, j) += -fr * orti[i] - fi * ortr[i];
      }
    }
    // ... (I - u u^H / h)
    for (std::int32_t i = 0; i <= high; ++i) {
      double fr = 0.0, fi = 0.0;
      for (std::int32_t j = high; j >= m; --j) {
        fr += ortr[j] * ar(i, j) - orti[j] * ai(i, j);
        fi += ortr[j] * ai(i, j) + orti[j] * ar(i, j);
      }
      fr /= h;
      fi /= h;
      for (std::int32_t j = m; j <= high; ++j) {
        ar(i, j) += -fr * ortr[j] - fi * orti[j];
        ai(i, j) += fr * orti[j] - fi * ortr[j];
      }
    }
    // Takes the scale out of the first element of u. The others still stand unscaled in column m -
    // 1 below the subdiagonal, where AccumulateReduction picks them up, so they must not be
    // cleared.
    ortr[m] *= scale;
    orti[m] *= scale;
    ar(m, m - 1) *= -g;
    ai(m, m - 1) *= -g;
  }
}

namespace {

// Builds the unitary matrix of the reduction in (zr, zi) and makes the
// subdiagonal of (hr, hi) real.
void AccumulateReduction(std::int32_t n, double* ortr, double* orti, const ColumnMatrix& hr,
                         const ColumnMatrix& hi, const ColumnMatrix& zr, const ColumnMatrix& zi) {
  const std::int32_t high = n - 1;
  for (std::int32_t j = 0; j < n; ++j) {
    for (std::int32_t i = 0; i < n; ++i) zr(i, j) = zi(i, j) = 0.0;
    zr(j, j) = 1.0;
  }
  // Going from the last reflection to the first, step i finds z still an identity outside rows and
  // columns i and up, so the loops can start at i.
  for (std::int32_t i = high - 1; i >= 1; --i) {
    if (ortr[i] == 0.0 && orti[i] == 0.0) continue;
    if (hr(i, i - 1) == 0.0 && hi(i, i - 1) == 0.0) continue;
    // The negative of the h of the reduction step.
    const double norm = hr(i, i - 1) * ortr[i] + hi(i, i - 1) * orti[i];
    for (std::int32_t k = i + 1; k <= high; ++k) {
      ortr[k] = hr(k, i - 1);
      orti[k] = hi(k, i - 1);
    }
    // norm is negative (-5 * 8 = -40 for the column 3, 4 above), so the reflection is added, not
    // subtracted.
    for (std::int32_t j = i; j <= high; ++j) {
      double sr = 0.0, si = 0.0;
      for (std::int32_t k = i; k <= high; ++k) {
        sr += ortr[k] * zr(k, j) + orti[k] * zi(k, j);
        si += ortr[k] * zi(k, j) - orti[k] * zr(k, j);
      }
      sr /= norm;
      si /= norm;
      for (std::int32_t k = i; k <= high; ++k) {
        zr(k, j) += sr * ortr[k] - si * orti[k];
        zi(k, j) += sr * orti[k] + si * ortr[k];
      }
    }
  }
  // Multiplies row i by the conjugate of the subdiagonal's phase and column i by the phase, a
  // similarity that z follows. The column change also alters element (i + 1, i), so i must ascend.
  for (std::int32_t i = 1; i <= high; ++i) {
    if (hi(i, i - 1) == 0.0) continue;
    const std::int32_t last = i + 1 < high ? i + 1 : high;
    const double norm = Pythag2(hr(i, i - 1), hi(i, i - 1));
    const double yr = hr(i, i - 1) / norm, yi = hi(i, i - 1) / norm;
    hr(i, i - 1) = norm;
    hi(i, i - 1) = 0.0;
    for (std::int32_t j = i; j < n; ++j) {
      const double si = yr * hi(i, j) - yi * hr(i, j);
      hr(i, j) = yr * hr(i, j) + yi * hi(i, j);
      hi(i, j) = si;
    }
    for (std::int32_t j = 0; j <= last; ++j) {
      const double si = yr * hi(j, i) + yi * hr(j, i);
      hr(j, i) = yr * hr(j, i) - yi * hi(j, i);
      hi(j, i) = si;
    }
    for (std::int32_t j = 0; j <= high; ++j) {
      const double si = yr * zi(j, i) + yi * zr(j, i);
      zr(j, i) = yr * zr(j, i) - yi * zi(j, i);
      zi(j, i) = si;
    }
  }
}

// Eigenvectors of the triangular form by back substitution, carried back
// to the original matrix and scaled to unit length.
void BackSubstitute(std::int32_t n, const double* wr, const double* wi, const ColumnMatrix& hr,
                    const ColumnMatrix& hi, const ColumnMatrix& zr, const ColumnMatrix& zi) {
  double norm = 0.0;
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = i; j < n; ++j) norm += std::fabs(hr(i, j)) + std::fabs(hi(i, j));
  if (norm == 0.0) return;
  if (n > 1) {
    // Solves for the vector of root en with its last component set to 1, storing it over column
    // en. Going down from the last column leaves the columns still needed intact; the roots come
    // from wr and wi because the diagonal is overwritten.
    for (std::int32_t en = n - 1; en >= 1; --en) {
      const double xr = wr[en], xi = wi[en];
      hr(en, en) = 1.0;
      hi(en, en) = 0.0;
      for (std::int32_t i = en - 1; i >= 0; --i) {
        double zzr = 0.0, zzi = 0.0;
        for (std::int32_t j = i + 1; j <= en; ++j) {
          zzr += hr(i, j) * hr(j, en) - hi(i, j) * hi(j, en);
          zzi += hr(i, j) * hi(j, en) + hi(i, j) * hr(j, en);
        }
        double yr = xr - wr[i];
        const double yi = xi - wi[i];
        if (yr == 0.0 && yi == 0.0) yr = norm / 2.0;
        ComplexDivideScaled(zzr, zzi, yr, yi, &hr(i, en), &hi(i, en));
      }
    }
    // Column j of the product reads columns 0 to j of z, so the last column is replaced first.
    for (std::int32_t j = n - 1; j >= 0; --j) {
      for (std::int32_t i = 0; i < n; ++i) {
        double zzr = 0.0, zzi = 0.0;
        for (std::int32_t k = 0; k <= j; ++k) {
          zzr += zr(i, k) * hr(k, j) - zi(i, k) * hi(k, j);
          zzi += zr(i, k) * hi(k, j) + zi(i, k) * hr(k, j);
        }
        zr(i, j) = zzr;
        zi(i, j) = zzi;
      }
    }
  }
  for (std::int32_t j = 0; j < n; ++j) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) sum += zr(i, j) * zr(i, j) + zi(i, j) * zi(i, j);
    const double length = std::sqrt(sum);
    for (std::int32_t i = 0; i < n; ++i) {
      zr(i, j) /= length;
      zi(i, j) /= length;
    }
  }
}

}  // namespace

std::int32_t ComplexHessenbergQR(std::int32_t n, double* ortr, double* orti, double* hrp, double* hip,
                                 double* wr, double* wi, double* zrp, double* zip) {
  const ColumnMatrix hr{hrp, n}, hi{hip, n}, zr{zrp, n}, zi{zip, n};
  if (n < 1) return 0;
  AccumulateReduction(n, ortr, orti, hr, hi, zr, zi);
  // The count starts again for each root: with n = 4 each may take 120 iterations.
  const std::int64_t limit = 30 * static_cast<std::int64_t>(n);
  double tr = 0.0, ti = 0.0;
  for (std::int32_t en = n - 1; en >= 0;) {
    std::int64_t its = 0;
    const std::int32_t enm1 = en - 1;
    for (;;) {
      std::int32_t l = en;
      // Looks upward for a negligible subdiagonal element; rows l to en then form a block that can
      // be iterated alone. The subdiagonal is real, so hr is enough.
      for (; l > 0; --l) {
        const double tst = std::fabs(hr(l - 1, l - 1)) + std::fabs(hi(l - 1, l - 1)) +
                           std::fabs(hr(l, l)) + std::fabs(hi(l, l));
        if (IsNegligible(hr(l, l - 1), tst)) break;
      }
      if (l == en) break;
      // A nonzero result means no eigenvectors were formed. Only roots from the returned index on
      // are final (3 means wr[3] and up), as lower places of wr and wi hold rotations.
      if (its == limit) return en + 1;
      double sr, si;
      if (its == 10 || its == 20) {
        // Exceptional shift; the second term exists only below the top.
        sr = std::fabs(hr(en, enm1)) + (en >= 2 ? std::fabs(hr(enm1, en - 2)) : 0.0);
        si = 0.0;
      } else {
        sr = hr(en, en);
        si = hi(en, en);
        // The shift is the eigenvalue of the trailing 2 x 2 block nearer its last element. With
        // diagonal 4, 1 and off-diagonal product 4, y = 1.5, z = 2.5 and the shift is 1 - 4 / 4 =
        // 0 (the other root is 5). Turning z to the side of y keeps y + z from cancelling.
        double xr = hr(enm1, en) * hr(en, enm1);
        double xi = hi(enm1, en) * hr(en, enm1);
        if (xr != 0.0 || xi != 0.0) {
          const double yr = (hr(enm1, enm1) - sr) / 2.0;
          const double yi = (hi(enm1, enm1) - si) / 2.0;
          double zzr, zzi;
          ComplexSquareRootEISPACK(yr * yr - yi * yi + xr, 2.0 * yr * yi + xi, &zzr, &zzi);
          if (yr * zzr + yi * zzi < 0.0) {
            zzr = -zzr;
            zzi = -zzi;
          }
          ComplexDivideScaled(xr, xi, yr + zzr, yi + zzi, &xr, &xi);
          sr -= xr;
          si -= xi;
        }
      }
      // Rows above l are shifted too, since the whole triangle is needed for the vectors; tr and
      // ti collect the shifts to be added back when a root is found.
      for (std::int32_t i = 0; i <= en; ++i) {
        hr(i, i) -= sr;
        hi(i, i) -= si;
      }
      tr += sr;
      ti += si;
      ++its;
      // Reduce to triangle (rows).
      for (std::int32_t i = l + 1; i <= en; ++i) {
        // The rotation that removes s is kept for the column pass: its complex cosine in wr and
        // wi, its real sine in hi(i, i - 1). For a diagonal 3 and s = 4 these are 0.6 and 0.8, and
        // the diagonal becomes 5.
        const double s = hr(i, i - 1);
        hr(i, i - 1) = 0.0;
        const double norm = Pythag2(Pythag2(hr(i - 1, i - 1), hi(i - 1, i - 1)), s);
        const double xr = hr(i - 1, i - 1) / norm, xi = hi(i - 1, i - 1) / norm;
        wr[i - 1] = xr;
        wi[i - 1] = xi;
        hr(i - 1, i - 1) = norm;
        hi(i - 1, i - 1) = 0.0;
        hi(i, i - 1) = s / norm;
        // Runs to n, past the active block, so that the finished columns stay part of the same
        // triangular form.
        for (std::int32_t j = i; j < n; ++j) {
          const double yr = hr(i - 1, j), yi = hi(i - 1, j);
          const double zzr = hr(i, j), zzi = hi(i, j);
          hr(i - 1, j) = xr * yr + xi * yi + hi(i, i - 1) * zzr;
          hi(i - 1, j) = xr * yi - xi * yr + hi(i, i - 1) * zzi;
          hr(i, j) = xr * zzr - xi * zzi - hi(i, i - 1) * yr;
          hi(i, j) = xr * zzi + xi * zzr - hi(i, i - 1) * yi;
        }
      }
      // From here sr and si hold the phase that makes the last diagonal element real, no longer
      // the shift; the column pass ends by applying it to column en.
      si = hi(en, en);
      if (si != 0.0) {
        const double norm = Pythag2(hr(en, en), si);
        sr = hr(en, en) / norm;
        si /= norm;
        hr(en, en) = norm;
        hi(en, en) = 0.0;
        for (std::int32_t j = en + 1; j < n; ++j) {
          const double yr = hr(en, j), yi = hi(en, j);
          hr(en, j) = sr * yr + si * yi;
          hi(en, j) = sr * yi - si * yr;
        }
      }
      // Inverse operation (columns).
      for (std::int32_t j = l + 1; j <= en; ++j) {
        const double xr = wr[j - 1], xi = wi[j - 1];
        for (std::int32_t i = 0; i <= j; ++i) {
          const double yr = hr(i, j - 1);
          double yi = 0.0;
          const double zzr = hr(i, j), zzi = hi(i, j);
          // On row j, hi(j, j - 1) holds the sine and not an imaginary part, so it is neither read
          // as one nor overwritten.
          if (i != j) {
            yi = hi(i, j - 1);
            hi(i, j - 1) = xr * yi + xi * yr + hi(j, j - 1) * zzi;
          }
          hr(i, j - 1) = xr * yr - xi * yi + hi(j, j - 1) * zzr;
          hr(i, j) = xr * zzr + xi * zzi - hi(j, j - 1) * yr;
          hi(i, j) = xr * zzi - xi * zzr - hi(j, j - 1) * yi;
        }
        // z takes the same rotations over all its rows, so that it still links the triangle to the
        // original matrix.
        for (std::int32_t i = 0; i < n; ++i) {
          const double yr = zr(i, j - 1), yi = zi(i, j - 1);
          const double zzr = zr(i, j), zzi = zi(i, j);
          zr(i, j - 1) = xr * yr - xi * yi + hi(j, j - 1) * zzr;
          zi(i, j - 1) = xr * yi + xi * yr + hi(j, j - 1) * zzi;
          zr(i, j) = xr * zzr + xi * zzi - hi(j, j - 1) * yr;
          zi(i, j) = xr * zzi - xi * zzr - hi(j, j - 1) * yi;
        }
      }
      if (si != 0.0) {
        for (std::int32_t i = 0; i <= en; ++i) {
          const double yr = hr(i, en), yi = hi(i, en);
          hr(i, en) = sr * yr - si * yi;
          hi(i, en) = sr * yi + si * yr;
        }
        for (std::int32_t i = 0; i < n; ++i) {
          const double yr = zr(i, en), yi = zi(i, en);
          zr(i, en) = sr * yr - si * yi;
          zi(i, en) = sr * yi + si * yr;
        }
      }
    }
    // A root found.
    hr(en, en) += tr;
    wr[en] = hr(en, en);
    hi(en, en) += ti;
    wi[en] = hi(en, en);
    en = enm1;
  }
  BackSubstitute(n, wr, wi, hr, hi, zr, zi);
  return 0;
}
