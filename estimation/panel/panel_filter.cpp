/*
 * Filters panel rows one entry at a time, predicting each from the effects learned so far and
 * scaling the prediction error by its standard deviation. SizePanelEffects must come first, since
 * the other two rely on its array sizes and effect type. A pass uses up the variances and means
 * held in PanelWork, so ResetPanelAccumulators has to run before each
 * AccumulatePanelCrossProducts. That pass leaves either transformed values in the output or packed
 * cross products, together with the log variance sum and the count of diffuse steps.
 */
#include "estimation/panel/panel_filter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/text/na_value.h"

namespace {

// Place of (r, c) in a packed lower-triangular symmetric matrix.
inline std::size_t Packed(std::int32_t r, std::int32_t c) {
  // Swapping makes both orders reach the same stored value: (1, 2) becomes (2, 1), place 3 + 1 =
  // 4.
  if (c > r) std::swap(r, c);
  return static_cast<std::size_t>(r) * static_cast<std::size_t>(r + 1) / 2 + static_cast<std::size_t>(c);
}

// The gain of the loaded effects from the matrix P: its column i plus its
// column t (type 3).
void TwoWayGain(const double* P, std::int32_t n, std::int32_t i, std::int32_t t, double* K) {
  for (std::int32_t r = 0; r < n; ++r) K[r] = P[Packed(r, i)] + P[Packed(r, t)];
}

// P := P - K K' / f on the packed matrix.
void PackedDowndate(double* P, std::int32_t n, const double* K, double f) {
  for (std::int32_t r = 0; r < n; ++r) {
    const double kr = K[r] / f;
    // A zero gain makes the whole row of K K' zero, so the row needs no work.
    if (kr == 0.0) continue;
    double* rowP = P + static_cast<std::size_t>(r) * static_cast<std::size_t>(r + 1) / 2;
    for (std::int32_t c = 0; c <= r; ++c) rowP[c] -= kr * K[c];
  }
}

// P* := P* - (K* K' + K K*') / f + K K' g, the diffuse step's update.
void PackedDiffuseUpdate(double* P, std::int32_t n, const double* Kstar, const double* K, double f, double g) {
  for (std::int32_t r = 0; r < n; ++r) {
    const double ks = Kstar[r], k = K[r];
    if (ks == 0.0 && k == 0.0) continue;
    double* rowP = P + static_cast<std::size_t>(r) * static_cast<std::size_t>(r + 1) / 2;
    for (std::int32_t c = 0; c <= r; ++c) rowP[c] += -(ks * K[c] + k * Kstar[c]) / f + g * k * K[c];
  }
}

}  // namespace

void SizePanelEffects(std::int32_t k, PanelWork& work, std::int32_t type, double* output, std::int32_t mode) {
  work.effectType = type;
  work.mode = mode;
  work.k = k;
  work.nEff = type == 1 ? work.G1 : type == 2 ? work.G2 : work.G1 + work.G2;
  const std::size_t n = static_cast<std::size_t>(work.nEff);
  // With both effects their estimates become correlated, so a full packed matrix is needed; with
  // one effect they stay independent and a variance per group is enough. Three individuals and two
  // periods give 5 effects and 15 packed values.
  const std::size_t size = type == 3 ? n * (n + 1) / 2 : n;
  work.pStar.assign(size, 0.0);
  work.pInf.assign(size, 0.0);
  work.effectMeans.assign(static_cast<std::size_t>(k) * n, 0.0);
  work.gain.assign(n, 0.0);
  work.gainStar.assign(n, 0.0);
  work.row.assign(static_cast<std::size_t>(k), 0.0);
  work.transformed.assign(static_cast<std::size_t>(k), 0.0);
  work.output = output;
  // An empty crossProducts is what later tells the pass not to accumulate them.
  if (output)
    work.crossProducts.clear();
  else
    work.crossProducts.assign(static_cast<std::size_t>(k) * static_cast<std::size_t>(k + 1) / 2, 0.0);
}

void ResetPanelAccumulators(PanelWork& work, double errorVariance, double individualVariance,
                            double periodVariance) {
  std::fill(work.effectMeans.begin(), work.effectMeans.end(), 0.0);
  std::fill(work.pStar.begin(), work.pStar.end(), 0.0);
  std::fill(work.pInf.begin(), work.pInf.end(), 0.0);
  work.errorVariance = errorVariance;
  work.someUnknown = IsNA(individualVariance) || IsNA(periodVariance) ? 1 : 0;
  for (std::int32_t r = 0; r < work.nEff; ++r) {
    const std::size_t place = work.effectType == 3 ? Packed(r, r) : static_cast<std::size_t>(r);
    // The type test matters because with period effects alone the places start at 0 and would
    // otherwise be taken for individuals.
    const bool individual = r < work.G1 && work.effectType != 2;
    const double v = individual ? individualVariance : periodVariance;
    // A missing variance puts 1 in pInf and leaves pStar at 0; a known one does the reverse.
    if (IsNA(v))
      work.pInf[place] = 1.0;
    else
      work.pStar[place] = v;
  }
}

void AccumulatePanelCrossProducts(PanelWork& work, const SampleRange& range) {
  std::fill(work.crossProducts.begin(), work.crossProducts.end(), 0.0);
  work.diffuseSteps = 0;
  work.sumLogF = 0.0;
  const std::int32_t k = work.k, n = work.nEff, type = work.effectType;
  const bool backwards = work.mode == 2;
  const bool keepCross = !work.crossProducts.empty();
  double* cross = work.crossProducts.data();
  double* row = work.row.data();
  double* out = work.transformed.data();
  double* means = work.effectMeans.data();
  double* K = work.gain.data();
  double* Kstar = work.gainStar.data();
  const std::int32_t step = backwards ? -1 : 1;
  const std::int32_t begin = backwards ? range.last : range.first;
  // The stop lies one step beyond the last entry in the direction of travel, so both ends of the
  // range are visited.
  const std::int32_t stop = backwards ? range.first - 1 : range.last + 1;
  for (std::int32_t e = begin; e != stop; e += step) {
    if (range.mask && range.Flag(e) == 0) continue;
    std::int32_t i = -1, t = -1;
    if (type != 2) i = work.GroupOf1(e);
    if (type != 1) t = work.GroupOf2(e);
    // An entry without its group (unknown grouping value) is left out.
    if ((type != 2 && i < 0) || (type != 1 && t < 0)) continue;
    // Period effects are stored after the G1 individual effects.
    if (type == 3) t += work.G1;
    const std::int32_t one = type == 2 ? t : i;
    double Fstar, Finf = 0.0;
    if (type == 3) {
      // This is the variance of the sum of two effects: both variances plus twice their
      // covariance.
      Fstar = work.pStar[Packed(i, i)] + work.pStar[Packed(t, t)] + 2.0 * work.pStar[Packed(i, t)];
      if (work.someUnknown)
        Finf = work.pInf[Packed(i, i)] + work.pInf[Packed(t, t)] + 2.0 * work.pInf[Packed(i, t)];
    } else {
      Fstar = work.pStar[static_cast<std::size_t>(one)];
      if (work.someUnknown) Finf = work.pInf[static_cast<std::size_t>(one)];
    }
    Fstar += work.errorVariance;
    // someUnknown is also set by a missing variance of an effect that is not in use. Finf is then
    // 0 and the ordinary step is taken, as it is once an unknown effect has been pinned down.
    const bool diffuse = work.someUnknown && std::fabs(Finf) > 1e-12;
    const double F = diffuse ? Finf : Fstar;
    work.sumLogF += std::log(F);
    double* P = diffuse ? work.pInf.data() : work.pStar.data();
    if (type == 3) {
      TwoWayGain(P, n, i, t, K);
      // Kstar must be read before pStar is updated below, and K before the downdate changes P.
      if (diffuse) TwoWayGain(work.pStar.data(), n, i, t, Kstar);
      PackedDowndate(P, n, K, F);
      if (diffuse) {
        ++work.diffuseSteps;
        PackedDiffuseUpdate(work.pStar.data(), n, Kstar, K, Finf, Fstar / (Finf * Finf));
      }
    } else {
      const std::size_t s = static_cast<std::size_t>(one);
      K[s] = P[s];
      // With effect and error variance 1, the first entry of a group has F = 2 and K = 1, which
      // leaves 1 - 1/2 = 0.5; the second has F = 1.5 and leaves 1/3.
      P[s] -= K[s] * K[s] / F;
      if (diffuse) {
        ++work.diffuseSteps;
        const double ks = work.pStar[s];
        // For a fresh diffuse effect K, Finf and Fstar / errorVariance are all 1 and ks is 0, so
        // pStar becomes the error variance: the effect is now known as well as one observation
        // allows.
        work.pStar[s] = ks - 2.0 * ks * K[s] / Finf + K[s] * K[s] * Fstar / (Finf * Finf);
      }
    }
    if (work.rows)
      FetchObsRow(*work.rows, e, row);
    else
      row[0] = work.single[e];
    const double scale = 1.0 / std::sqrt(F);
    for (std::int32_t j = 0; j < k; ++j) {
      double* m = means + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
      const double v = type == 3 ? row[j] - m[i] - m[t] : row[j] - m[one];
      out[j] = v * scale;
      // The gain is applied to the unscaled error v. After a first diffuse entry with K = F = 1
      // and value 4, the group's mean is 4.
      const double f = v / F;
      if (type == 3) {
        for (std::int32_t r = 0; r < n; ++r) m[r] += K[r] * f;
      } else {
        m[one] += K[one] * f;
      }
    }
    // Diffuse steps only serve to fix an effect, so they add nothing to the cross products and
    // give 0 in the output.
    if (keepCross && !diffuse) {
      double* c = cross;
      for (std::int32_t a = 0; a < k; ++a) {
        const double oa = out[a];
        for (std::int32_t b = 0; b <= a; ++b) *c++ += oa * out[b];
      }
    }
    if (work.output) work.output[e] = diffuse ? 0.0 : out[0];
  }
}
