// The shape of a GARCH model: block descriptors by form, the parameter
// layout, the labels and the initial values.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/messages/errors.h"
#include "estimation/garch/garch_model.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

// Depends on both n and form, so both must be set before this is asked; a single series is never
// in the family, whatever its form.
bool GarchModel::DiagonalFamily() const {
  return n > 1 && (form == garchform::kDIA || form == garchform::kCC || form == garchform::kDCC ||
                   form == garchform::kADC || form == garchform::kCHO);
}

bool GarchModel::StandardForm() const { return n == 1 || form == garchform::kDVE || form == garchform::kEWM; }

namespace {

std::int32_t BlockSize(const GarchBlock& b) { return b.stride; }

// Stride is the number of coefficients one lag takes. With n = 2 and m = 3, packed and lower give
// 3, diagonal 2, full 4 and vech 9; an unlisted kind gives an empty block of stride 0.
GarchBlock Block(int kind, std::int32_t n, std::int32_t m) {
  switch (kind) {
    case garchkind::kPacked:
    case garchkind::kLower: return {kind, m};
    case garchkind::kDiagonal: return {kind, n};
    case garchkind::kFull: return {kind, n * n};
    case garchkind::kVech: return {kind, m * m};
    default: return {garchkind::kNone, 0};
  }
}

// The result is used as a printf format with the variance suffix as its one argument. Titles
// without %s ignore the suffix, and a literal percent sign would have to be doubled.
const char* FormTitle(int form) {
  switch (form) {
    case garchform::kBEK: return "MV-GARCH, BEKK";
    case garchform::kDIA: return "MV-Diagonal GARCH %s";
    case garchform::kCC: return "MV-CC GARCH %s";
    case garchform::kDCC: return "MV-DCC GARCH %s";
    case garchform::kVEC: return "MV-GARCH, VECH";
    case garchform::kADC: return "MV-ADCC GARCH %s";
    case garchform::kEWM: return "MV-GARCH, EWMA";
    case garchform::kTBE: return "MV-GARCH, Triangular BEKK";
    case garchform::kDBE: return "MV-GARCH, Diagonal BEKK";
    case garchform::kCHO: return "MV-Choleski GARCH %s";
    default: return "MV-GARCH";
  }
}

}  // namespace

// Turns the chosen form and options into block kinds and counts. It may rewrite form, variances,
// exponential and asymmetric, so it has to run before LayoutGarchParameters, which sizes the
// vector from the results.
void SetGarchForm(GarchModel& g) {
  const std::int32_t n = g.n, m = g.m;
  using namespace garchkind;
  g.correlationCount = 0;
  // One series overrides the requested form: each block holds one coefficient per lag and there
  // are no correlation parameters. Returning here also skips the EXP check below.
  if (n == 1) {
    g.form = garchform::kDVE;
    g.C = g.A = g.B = g.D = Block(kDiagonal, 1, 1);
    g.title = "GARCH Model";
    g.suffix.clear();
    g.keepAsymmetric = g.asymmetric;
    g.cSize = 1;
    return;
  }
  if (g.exponential && !g.DiagonalFamily())
    RaiseError(210, "GARCH with EXP option", "MV=CC/DCC/ADCC/DIAGONAL/CHOLESKI");
  int bKind = kDiagonal, aKind = kDiagonal, cKind = kDiagonal;
  switch (g.form) {
    case garchform::kDVE: cKind = aKind = bKind = kPacked; break;
    case garchform::kBEK: cKind = kLower; aKind = bKind = kFull; break;
    case garchform::kDBE: cKind = kLower; break;
    case garchform::kTBE: cKind = aKind = bKind = kLower; break;
    case garchform::kVEC: cKind = kPacked; aKind = bKind = kVech; break;
    case garchform::kEWM: cKind = aKind = bKind = kNone; break;
    default: break;
  }
  // D takes A's shape before a variance option can widen A; the diagonal family resets it to
  // diagonal further down.
  int dKind = aKind;
  if (g.form == garchform::kDVE) dKind = kPacked;
  if (g.DiagonalFamily()) {
    if (g.variances == garchvariance::kVarma || g.variances == garchvariance::kSpillover) {
      if (g.exponential)
        ReportWarning(209, "EXP", g.variances == garchvariance::kVarma ? "VARIANCES=VARMA" : "VARIANCES=SPILLOVER");
      g.exponential = false;
    } else if (g.variances == garchvariance::kKoutmos) {
      // The exponential flag goes off here although this choice also starts its constants in logs,
      // so GarchInitialValues tests for it separately. Asymmetry is forced on, which makes the
      // layout reserve the D block.
      g.exponential = false;
      g.asymmetric = true;
    } else if (g.variances == garchvariance::kExponential || g.exponential) {
      g.variances = garchvariance::kExponential;
      g.exponential = true;
    }
    // Full blocks let each variance load on the other series' lags. With n = 3, A and B grow from
    // 3 to 9 coefficients per lag under VARMA, while spillover and Koutmos widen only A.
    if (g.variances == garchvariance::kVarma) bKind = aKind = kFull;
    if (g.variances == garchvariance::kSpillover || g.variances == garchvariance::kKoutmos) aKind = kFull;
    dKind = kDiagonal;
    static constexpr const char* kSuffix[] = {"", "", " with VARMA Variances", " with E-GARCH Variances",
                                              " with Spillover Variances", " with Koutmos EGARCH Variances"};
    // The table is indexed by the variances code, so its order must follow those constants; the
    // clamp keeps an out-of-range code inside the table.
    g.suffix = kSuffix[std::clamp(g.variances, 1, 5)];
    // One parameter per pair of series, 3 for n = 3. These counts must agree with the labels in
    // MakeGarchModelLabels and the values set in GarchInitialValues.
    if (g.form == garchform::kCC || g.form == garchform::kCHO) g.correlationCount = n * (n - 1) / 2;
    if (g.form == garchform::kDCC) g.correlationCount = 2;
    if (g.form == garchform::kADC) g.correlationCount = 3;
  } else {
    g.suffix.clear();
  }
  if (g.form == garchform::kEWM) g.correlationCount = 1;
  g.C = Block(cKind, n, m);
  g.A = Block(aKind, n, m);
  g.B = Block(bKind, n, m);
  g.D = Block(dKind, n, m);
  g.cSize = BlockSize(g.C);
  char title[300];
  std::snprintf(title, sizeof title, FormTitle(g.form), g.suffix.c_str());
  g.title = title;
  // ADCC needs the asymmetric array for its correlation recursion even when the variances have no
  // D terms.
  g.keepAsymmetric = g.asymmetric || g.form == garchform::kADC;
}

// Lays the blocks end to end. A two-variable DCC with 2 mean parameters, P = Q = 1 and no extras
// gets offC 2, offA 4, offB 6, offD, offShift and offCorr 8, and a count of 10. An absent block
// shares its offset with the next one, so test that it exists before writing through its offset.
void LayoutGarchParameters(GarchModel& g) {
  std::int32_t k = g.meanCount;
  g.offC = k;
  k += g.cSize;
  g.offA = k;
  k += g.A.stride * g.Q;
  g.offB = k;
  k += g.B.stride * g.P;
  g.offD = k;
  if (g.asymmetric) k += g.D.stride * g.Q;
  g.offShift = k;
  k += g.shiftRegressors * g.cSize;
  g.offCorr = k;
  k += g.correlationCount;
  g.offShape = k;
  if (g.shapeEstimated) ++k;
  g.offPar = k;
  k += g.parmsetCount;
  g.parameterCount = k;
  // Resizing keeps labels already stored at the front, such as those of the mean parameters.
  g.labels.resize(static_cast<std::size_t>(k));
}

// Appends labels in storage order: lag, row, column, then the vech inner index. The lag appears in
// braces only when lags is 2 or more; 0 and 1 both give one unnumbered set.
void MakeGarchLabels(std::vector<std::string>& out, std::int32_t n, std::int32_t lags, int kind, const char* name) {
  char text[400];
  const std::int32_t m = n * (n + 1) / 2;
  for (std::int32_t l = 1; l <= std::max(lags, 1); ++l) {
    for (std::int32_t i = 1; i <= n; ++i) {
      // Kinds other than diagonal and full walk the lower triangle by rows: (1,1), (2,1), (2,2)
      // for n = 2.
      const std::int32_t columns = kind == garchkind::kDiagonal ? 1 : (kind == garchkind::kFull ? n : i);
      for (std::int32_t j = 1; j <= columns; ++j) {
        const std::int32_t inner = kind == garchkind::kVech ? m : 1;
        for (std::int32_t k = 1; k <= inner; ++k) {
          if (n == 1) {
            if (lags < 2) std::snprintf(text, sizeof text, "%s", name);
            else std::snprintf(text, sizeof text, "%s{%d}", name, l);
          } else if (kind == garchkind::kDiagonal) {
            if (lags < 2) std::snprintf(text, sizeof text, "%s(%d)", name, i);
            else std::snprintf(text, sizeof text, "%s{%d}(%d)", name, l, i);
          } else if (kind == garchkind::kVech) {
            if (lags < 2) std::snprintf(text, sizeof text, "%s(%d,%d)(%d)", name, i, j, k);
            else std::snprintf(text, sizeof text, "%s{%d}(%d,%d)(%d)", name, l, i, j, k);
          } else {
            if (lags < 2) std::snprintf(text, sizeof text, "%s(%d,%d)", name, i, j);
            else std::snprintf(text, sizeof text, "%s{%d}(%d,%d)", name, l, i, j);
          }
          // Labels are cut to 32 characters, so a long regressor name can lose its subscripts.
          out.emplace_back(std::string(text).substr(0, 32));
        }
      }
    }
  }
}

// Run after LayoutGarchParameters, which sizes labels and sets offC. Blocks must be appended in
// the layout's order, since position alone ties a label to its parameter.
void MakeGarchModelLabels(GarchModel& g, const std::vector<std::string>& shiftLabels) {
  std::vector<std::string> v;
  if (g.cSize > 0) MakeGarchLabels(v, g.n, 0, g.C.kind, "C");
  // The tests on lags and stride matter because MakeGarchLabels would still emit one set for zero
  // lags or an empty block.
  if (g.Q > 0 && g.A.stride > 0) MakeGarchLabels(v, g.n, g.Q, g.A.kind, "A");
  if (g.P > 0 && g.B.stride > 0) MakeGarchLabels(v, g.n, g.P, g.B.kind, "B");
  if (g.asymmetric && g.Q > 0 && g.D.stride > 0) MakeGarchLabels(v, g.n, g.Q, g.D.kind, "D");
  // Each shift regressor has a C-shaped block, so shiftLabels needs one name per regressor or the
  // labels after it slide out of place.
  for (const std::string& name : shiftLabels)
    if (g.cSize > 0) MakeGarchLabels(v, g.n, 0, g.C.kind, name.c_str());
  char text[64];
  if (g.form == garchform::kCC || g.form == garchform::kCHO) {
    const char* name = g.form == garchform::kCC ? "R" : "F";
    for (std::int32_t i = 2; i <= g.n; ++i)
      for (std::int32_t j = 1; j < i; ++j) {
        std::snprintf(text, sizeof text, "%s(%d,%d)", name, i, j);
        v.emplace_back(text);
      }
  } else if (g.form == garchform::kDCC && g.n > 1) {
    v.emplace_back("DCC(A)");
    v.emplace_back("DCC(B)");
  } else if (g.form == garchform::kADC && g.n > 1) {
    v.emplace_back("DCC(1)");
    v.emplace_back("DCC(2)");
    v.emplace_back("DCC(3)");
  } else if (g.form == garchform::kEWM && g.n > 1) {
    v.emplace_back("Alpha");
  }
  if (g.shapeEstimated) v.emplace_back("Shape");
  for (std::size_t i = 0; i < v.size() && g.offC + i < g.labels.size(); ++i) g.labels[g.offC + i] = v[i];
}

void AllocateGarchArrays(GarchModel& g, std::int32_t largestMeanLag) {
  const std::int32_t back = std::max({g.P, g.Q, std::int32_t{1}, largestMeanLag});
  // Leaves room before t0 for the longest lag, and at least one entry. With t0 = 5, t1 = 100 and a
  // longest lag of 3, base is 2 and there are 99 entries.
  g.base = g.t0 - back;
  const std::size_t entries = static_cast<std::size_t>(g.t1 - g.base + 1);
  g.variance.assign(entries * g.m, 0.0);
  g.outer.assign(entries * g.m, 0.0);
  g.asym.assign(g.keepAsymmetric ? entries * g.m : 0, 0.0);
  g.h.assign(g.m, 0.0);
  g.u.assign(g.n, 0.0);
  g.work.assign(std::max<std::size_t>(4 * g.m + 4 * g.n * g.n, 16), 0.0);
  g.work2.assign(std::max<std::size_t>(4 * g.m + 4 * g.n * g.n, 16), 0.0);
  g.q.assign(g.m, 0.0);
  g.qbar.assign(g.m, 0.0);
  for (GarchEquation& e : g.equations) {
    e.residualStore.assign(entries, 0.0);
    // Shifted so that residuals[t] takes the entry number itself, from base to t1. It must be set
    // again whenever residualStore is reallocated or base changes.
    e.residuals = e.residualStore.data() - g.base;
  }
}

namespace {

// Lag block values: the diagonal placement by kind, value v per lag.
void FillLagBlock(const GarchModel& g, double* x, std::int32_t offset, const GarchBlock& b, std::int32_t lags,
                  double total) {
  if (lags <= 0 || b.stride == 0) return;
  // The total is split evenly over the lags: 0.45 over three lags gives 0.15 each.
  const double v = total / lags;
  const std::int32_t n = g.n, m = g.m;
  for (std::int32_t l = 0; l < lags; ++l) {
    double* block = x + offset + static_cast<std::ptrdiff_t>(l) * b.stride;
    std::fill(block, block + b.stride, 0.0);
    switch (b.kind) {
      case garchkind::kDiagonal:
        // A lower triangular C marks the BEKK forms, where coefficients enter as products, so the
        // root is stored: 0.2236 squared gives back 0.05.
        for (std::int32_t i = 0; i < n; ++i) block[i] = g.C.kind == garchkind::kLower ? std::sqrt(v) : v;
        break;
      case garchkind::kPacked:
        for (std::int32_t i = 0; i < n; ++i) block[PackedRow(i) + i] = v;
        break;
      case garchkind::kFull:
        for (std::int32_t i = 0; i < n; ++i) block[i * n + i] = g.C.kind == garchkind::kDiagonal ? v : std::sqrt(v);
        break;
      case garchkind::kLower:
        for (std::int32_t i = 0; i < n; ++i) block[PackedRow(i) + i] = std::sqrt(v);
        break;
      case garchkind::kVech:
        for (std::int32_t k = 0; k < m; ++k) block[k * m + k] = v;
        break;
      default: break;
    }
  }
}

}  // namespace

// Needs the layout and a presample covariance with positive variances, as logs, roots and
// divisions are taken of it. Mean and parameter-set entries of x are left alone.
void GarchInitialValues(GarchModel& g, double* x) {
  const std::int32_t n = g.n, m = g.m;
  const double* S = g.presample.data();
  const bool vech = g.form == garchform::kVEC && n > 1;
  const bool koutmos = g.DiagonalFamily() && g.variances == garchvariance::kKoutmos;
  const double a0 = vech ? 0.1 : 0.05, b0 = vech ? 0.65 : 0.45, d0 = koutmos ? 0.2 : 0.02;
  double* c = x + g.offC;
  switch (g.C.kind) {
    case garchkind::kPacked:
      // Scales the constant so that the recursion's long-run variance equals the presample one.
      // With 0.05 and 0.45, a variance of 4 gives a constant of 2, and 2 / (1 - 0.5) is 4 again.
      for (std::int32_t k = 0; k < m; ++k) c[k] = (1.0 - a0 - b0) * S[k];
      break;
    case garchkind::kDiagonal:
      for (std::int32_t i = 0; i < n; ++i) {
        const double sii = S[PackedRow(i) + i];
        c[i] = (g.exponential || koutmos) ? std::log((1.0 - b0) * sii) : (1.0 - a0 - b0) * sii;
      }
      break;
    case garchkind::kLower: {
      for (std::int32_t k = 0; k < m; ++k) c[k] = (1.0 - a0 - b0) * S[k];
      // Factors the scaled matrix in place, since C is a triangular factor here and its product
      // with its transpose must give the constant matrix.
      SymPackedFactor(c, n, kPackedFactor, nullptr, nullptr);
      break;
    }
    default: break;
  }
  // Has to follow the switch, as it overrides the constants just computed.
  if (g.integrated == 1) std::fill(c, c + g.cSize, 0.0);
  FillLagBlock(g, x, g.offA, g.A, g.Q, a0);
  FillLagBlock(g, x, g.offB, g.B, g.P, b0);
  if (g.asymmetric) FillLagBlock(g, x, g.offD, g.D, g.Q, d0);
  std::fill(x + g.offShift, x + g.offShift + g.shiftRegressors * g.cSize, 0.0);
  double* r = x + g.offCorr;
  switch (g.form) {
    case garchform::kCC:
      if (n < 2) break;
      for (std::int32_t i = 1, k = 0; i < n; ++i)
        for (std::int32_t j = 0; j < i; ++j, ++k)
          r[k] = S[PackedRow(i) + j] / std::sqrt(S[PackedRow(i) + i] * S[PackedRow(j) + j]);
      break;
    case garchform::kCHO: {
      if (n < 2) break;
      // Works on a copy because the factoring overwrites its input and the presample matrix must
      // survive.
      std::vector<double> L(S, S + m);
      SymPackedFactor(L.data(), n, kPackedFactor, nullptr, nullptr);
      for (std::int32_t i = 1, k = 0; i < n; ++i)
        for (std::int32_t j = 0; j < i; ++j, ++k) r[k] = L[PackedRow(i) + j] / L[PackedRow(j) + j];
      break;
    }
    case garchform::kDCC:
      if (n > 1) r[0] = 0.1, r[1] = 0.5;
      break;
    case garchform::kADC:
      if (n > 1) r[0] = 0.1, r[1] = 0.5, r[2] = 0.0;
      break;
    case garchform::kEWM:
      if (n > 1) r[0] = 0.1;
      break;
    default: break;
  }
  // Without an estimated shape, offShape has no slot of its own and this write would land on the
  // next block or past the end.
  if (g.shapeEstimated) x[g.offShape] = 5.0;
}
