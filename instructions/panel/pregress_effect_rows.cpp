// The rows that the fixed- and random-effects fits of PREGRESS stand on,
// which their robust covariances are formed from.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "estimation/regressors/obs_row.h"
#include "instructions/panel/pregress_work.h"
#include "numerics/linalg/blocked_solvers.h"

namespace {

bool UsableEntry(const SampleRange& range, std::int32_t e) { return !range.mask || range.Flag(e) != 0; }

// ((1 + d)^-1/2 - 1) / d, the factor by which the symmetric root shrinks a
// direction of eigenvalue d of A'A (-1/2 in the limit d -> 0).
double RootShrink(double d) { return d == 0.0 ? -0.5 : std::expm1(-0.5 * std::log1p(d)) / d; }

}  // namespace

void WithinTransformedRows(PanelRegWork& p, double* const* columns) {
  PanelWork& w = p.panel;
  std::vector<double> row(static_cast<std::size_t>(p.vars));
  const auto nEff = static_cast<std::size_t>(w.nEff);
  for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
    if (!UsableEntry(p.range, e)) continue;
    const std::int32_t i = p.effects != 2 ? w.GroupOf1(e) : 0;
    const std::int32_t t = p.effects != 1 ? w.GroupOf2(e) : 0;
    if (i < 0 || t < 0 || !FetchObsRow(p.rows, e, row.data())) continue;
    for (std::int32_t j = 0; j < p.vars; ++j) {
      const double* m = w.effectMeans.data() + static_cast<std::size_t>(j) * nEff;
      double v = row[static_cast<std::size_t>(j)];
      if (p.effects == 1) v -= m[i];
      if (p.effects == 2) v -= m[t];
      if (p.effects == 3) v -= m[i] + m[w.G1 + t];
      columns[j][e] = v;
    }
  }
}

// With A the effects' loadings scaled by the square roots of their
// variance ratios (individual l1 = s2i/s2e, period l2 = s2t/s2e), Omega =
// s2e (I + A A') and x* = x + A g(A'A) A' x with g(W) = V diag(RootShrink(d))
// V' for W = V diag(d) V'. One-way, A'A is diagonal (l n_g) and this is
// x - theta_g mean_g(x) with theta_g = 1 - sqrt(s2e / (s2e + n_g s2)); both
// ways A'A is dense over the individuals and periods together.
void QuasiDemeanedRows(PanelRegWork& p, double* const* columns) {
  PanelWork& w = p.panel;
  const bool individual = p.effects != 2, period = p.effects != 1;
  const std::int32_t G1 = individual ? w.G1 : 0, G = G1 + (period ? w.G2 : 0);
  const double r1 = individual ? std::sqrt(w.vIndiv / w.vRandom) : 0.0;
  const double r2 = period ? std::sqrt(w.vTime / w.vRandom) : 0.0;
  const auto vars = static_cast<std::size_t>(p.vars), size = static_cast<std::size_t>(G);

  // A usable entry's rows of A: its individual's place (0..G1-1) and its
  // period's (G1..G-1), false when it has no group in a dimension used.
  std::vector<double> row(vars), sums(size * vars, 0.0), counts(size, 0.0);
  auto placesOf = [&](std::int32_t e, std::size_t& a, std::size_t& b) {
    const std::int32_t i = individual ? w.GroupOf1(e) : 0, t = period ? w.GroupOf2(e) : 0;
    a = static_cast<std::size_t>(i);
    b = static_cast<std::size_t>(G1) + static_cast<std::size_t>(t);
    return i >= 0 && t >= 0 && UsableEntry(p.range, e) && FetchObsRow(p.rows, e, row.data());
  };
  // A'x of every variable by effect, and A'A: diagonal one-way, packed both
  // ways.
  std::vector<double> cross;
  if (individual && period) cross.assign(size * (size + 1) / 2, 0.0);
  auto packed = [](std::size_t r, std::size_t c) { return r * (r + 1) / 2 + c; };
  for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
    std::size_t a = 0, b = 0;
    if (!placesOf(e, a, b)) continue;
    for (std::size_t j = 0; j < vars; ++j) {
      if (individual) sums[a * vars + j] += r1 * row[j];
      if (period) sums[b * vars + j] += r2 * row[j];
    }
    if (individual) counts[a] += 1.0;
    if (period) counts[b] += 1.0;
    if (!cross.empty()) {
      cross[packed(a, a)] += r1 * r1;
      cross[packed(b, b)] += r2 * r2;
      cross[packed(b, a)] += r1 * r2;
    }
  }

  // g(A'A) A'x, per effect and variable.
  std::vector<double> shrunk(size * vars, 0.0);
  if (cross.empty()) {
    const double r = individual ? r1 : r2;
    for (std::size_t g = 0; g < size; ++g)
      for (std::size_t j = 0; j < vars; ++j)
        shrunk[g * vars + j] = RootShrink(r * r * counts[g]) * sums[g * vars + j];
  } else {
    std::vector<double> values(size), vectors(size * size), projected(vars);
    if (SymEigenDecreasing(cross.data(), G, values.data(), vectors.data()) != 0) RaiseError(3220);
    for (std::size_t k = 0; k < size; ++k) {
      const double* v = vectors.data() + k * size;
      std::fill(projected.begin(), projected.end(), 0.0);
      for (std::size_t g = 0; g < size; ++g)
        for (std::size_t j = 0; j < vars; ++j) projected[j] += v[g] * sums[g * vars + j];
      const double shrink = RootShrink(values[k]);
      for (std::size_t g = 0; g < size; ++g)
        for (std::size_t j = 0; j < vars; ++j) shrunk[g * vars + j] += v[g] * shrink * projected[j];
    }
  }

  for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
    std::size_t a = 0, b = 0;
    if (!placesOf(e, a, b)) continue;
    for (std::size_t j = 0; j < vars; ++j) {
      double v = row[j];
      if (individual) v += r1 * shrunk[a * vars + j];
      if (period) v += r2 * shrunk[b * vars + j];
      columns[j][e] = v;
    }
  }
}
