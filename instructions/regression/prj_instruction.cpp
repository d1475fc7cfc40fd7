// PRJ: the linear index x'b of the last regression over a range, its
// standard error, and the density, CDF and Mills-ratio family of the
// probit, logit or extreme-value distribution at it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/coefficient_selection.h"
#include "instructions/regression/regression_instructions.h"
#include "language/executor/reset_session.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "numerics/kernels/piece_runner.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/special/normal_distribution.h"

namespace {

#define PRJ_OPTIONS(X) \
  X(kPrjScale, "SCA", typeid_::kReal, 0) \
  X(kPrjDensity, "DEN", typeid_::kSeriesRealByAddress, 0) \
  X(kPrjCdf, "CDF", typeid_::kSeriesRealByAddress, 0) \
  X(kPrjMills, "MIL", typeid_::kSeriesRealByAddress, 0) \
  X(kPrjDmills, "DMI", typeid_::kSeriesRealByAddress, 0) \
  X(kPrjWeight, "WEI", typeid_::kSeriesRealByAddress, 0) \
  X(kPrjLower, "LOW", typeid_::kFormulaReal, 0) \
  X(kPrjUpper, "UPP", typeid_::kFormulaReal, 0) \
  X(kPrjTruncate, "TRU", typeid_::kFormulaReal, 0) \
  X(kPrjTop, "TOP", kSwitchOption, 0) \
  X(kPrjStdErr, "STD", typeid_::kSeriesRealByAddress, 0) \
  X(kPrjSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kPrjXvx, "XVX", typeid_::kSeriesRealByAddress, 0) \
  X(kPrjDist, "DIS", kChoiceOption, 1, "PRO LOG EXT") \
  X(kPrjXvector, "XVE", typeid_::kVectorReal, 0) \
  X(kPrjAtMean, "ATM", kSwitchOption, 0) \
  X(kPrjCoeffs, "COE", typeid_::kVectorReal, 0) \
  X(kPrjResids, "RES", typeid_::kSeriesRealByAddress, 0)
ZOLT_OPTION_ENUM(PrjOption, PRJ_OPTIONS);

// The numbers follow the order of the choices of DISTRIB, because the option's value is used
// directly as one of these. The codes in indexdist, which describe the fitted model, are compared
// separately.
enum Distribution : int { kProbit = 1, kLogit = 2, kExtreme = 3 };

// This is both the largest number of rows handled at once and the column stride of the work
// arrays, even for a block that is not full.
constexpr std::int32_t kBlockRows = 512;

// In the three distributions mills is density / cdf, dmills its derivative in v, and weight is
// density / (cdf * (1 - cdf)). A change to one formula has to keep these relations.
struct Family {
  double density, cdf, mills, dmills, weight;
};

// Which members of the family are wanted: the probit's are costly apart.
struct Wanted {
  // mills stands for dmills and weight too, since the probit obtains the three together. The logit
  // and extreme-value branches ignore these flags and fill every member.
  bool density, cdf, mills;
};

Family FamilyAt(int dist, double v, const Wanted& want) {
  Family f{};
  if (dist == kLogit) {
    // At v = 0: density 0.25, cdf 0.5, mills 0.5, dmills -0.25. The weight is 1 at any v, because
    // the logistic density equals F(1 - F).
    const double F = 1.0 / (1.0 + std::exp(-v));
    f = {F * (1.0 - F), F, 1.0 - F, -(1.0 - F) * F, 1.0};
  } else if (dist == kExtreme) {
    // Here the cdf is 1 - exp(-exp(v)). At v = 0, d = 1 and e = 0.368, so density is 0.368, cdf
    // 0.632, mills 0.582, dmills -0.339 and weight 1.582.
    const double d = std::exp(v), e = std::exp(-d);
    f.density = e * d;
    f.cdf = 1.0 - e;
    f.mills = e * d / (1.0 - e);
    f.dmills = (1.0 - d) * f.mills - f.mills * f.mills;
    f.weight = d / (1.0 - e);
  } else {
    double cdf = 0.0, tail = 0.0;
    // The tail is needed for the weight below, so the pair is computed for mills even when the cdf
    // itself was not asked for.
    if (want.cdf || want.mills) NormalCdfPair(v, &cdf, &tail);
    // The constant is 1 / sqrt(2 pi). Members that were not wanted keep the 0 they were
    // initialised with.
    if (want.density) f.density = std::exp(-0.5 * v * v) * 0.39894228040143267794;
    f.cdf = cdf;
    if (want.mills) {
      MillsRatio(v, &f.mills, &f.dmills);
      // 1 - Phi(v) from the upper tail, exact where Phi(v) rounds to 1.
      f.weight = f.mills / tail;
    }
  }
  return f;
}

double* OutputSeries(int option, const EntryRange& range) {
  // Null means that the output was not requested, and ProjectBlock tests for it before writing. A
  // non-null pointer is indexed by entry number, not by position in the range.
  if (!OptionWritten(option)) return nullptr;
  SERIES* s = OptionSeries(option);
  return s ? reinterpret_cast<double*>(s->PrepareForWrite({range.first, range.last})) : nullptr;
}

// What every block of rows needs; the outputs are written at distinct
// entries, so blocks run on several threads.
struct PrjRows {
  const EntryRange* range = nullptr;
  const double* const* columns = nullptr;  // null column: the constant
  const double* b = nullptr;
  const double* V = nullptr;  // k x k covariance, or null when x'Vx is not wanted
  std::int32_t k = 0;
  // At most one of these three is set; like y and the outputs, they are indexed by entry.
  const double* lower = nullptr;
  const double* upper = nullptr;
  const double* truncation = nullptr;
  const double* y = nullptr;
  // u is the reciprocal of SCALE. S and c form the variance of the projection as S * x'Vx + c.
  double u = 1.0, S = 1.0, c = 0.0;
  bool top = false;
  int dist = kProbit;
  Wanted wanted{};
  // Set when at least one of density, cdf, mills, dmills or weight is requested; otherwise the
  // distribution is not evaluated for the rows.
  bool family = false;
  // fitted, density, cdf, mills, dmills, weight, stderr, xvx, resids
  std::array<double*, 9> out{};
};

// Entries [first, last]: every output, and the column sums of the used
// rows added to sum. Returns the count of used rows.
std::int64_t ProjectBlock(const PrjRows& job, std::int32_t first, std::int32_t last, double* sum) {
  const EntryRange& range = *job.range;
  const std::int32_t k = job.k;
  const std::size_t width = static_cast<std::size_t>(k > 0 ? k : 1);
  // The work arrays belong to the call, so concurrent blocks share nothing but read-only input.
  // The width of at least 1 keeps them non-empty when there are no regressors.
  std::vector<double> X(kBlockRows * width), XV(kBlockRows * width), z(kBlockRows), q(kBlockRows);
  std::vector<std::int32_t> entries(kBlockRows);
  double* const* out = job.out.data();
  double *fitted = out[0], *density = out[1], *cdf = out[2], *mills = out[3], *dmills = out[4], *weight = out[5],
         *stdErr = out[6], *xvx = out[7], *resids = out[8];
  std::int64_t used = 0;
  std::int32_t t = first;
  while (t <= last) {
    std::int32_t rows = 0;
    // Gathers up to 512 usable entries. Excluded ones do not count, so a block may stretch over
    // more than 512 entries; they receive NA in every requested output on the way.
    for (; t <= last && rows < kBlockRows; ++t) {
      if (range.mask && range.Flag(t) == 0) {
        for (std::size_t i = 0; i < job.out.size(); ++i)
          if (out[i]) out[i][t] = NAValue;
        continue;
      }
      entries[rows++] = t;
    }
    // Nothing was gathered only if the rest of the range is excluded; t is then past last and the
    // loop ends.
    if (rows == 0) continue;
    // Rows held by columns: the index and the sums run down contiguous columns.
    for (std::int32_t r = 0; r < rows; ++r) z[r] = 0.0;
    for (std::int32_t j = 0; j < k; ++j) {
      double* x = X.data() + static_cast<std::size_t>(j) * kBlockRows;
      // The terms are copied into contiguous columns, so excluded entries need no test in the
      // loops that follow.
      if (const double* column = job.columns[j]) {
        for (std::int32_t r = 0; r < rows; ++r) x[r] = column[entries[r]];
      } else {
        for (std::int32_t r = 0; r < rows; ++r) x[r] = 1.0;
      }
      double partial = 0.0;
      const double bj = job.b[j];
      for (std::int32_t r = 0; r < rows; ++r) {
        partial += x[r];
        z[r] += x[r] * bj;
      }
      sum[j] += partial;
    }
    used += rows;
    // x'Vx costs k * k passes over the block, so it is skipped unless the caller supplied V, which
    // it does exactly when STDERRS or XVX is requested.
    if (job.V && k > 0) {
      // x'Vx row by row: XV = X V by columns, then the row dots.
      for (std::int32_t j = 0; j < k; ++j) {
        double* xv = XV.data() + static_cast<std::size_t>(j) * kBlockRows;
        for (std::int32_t r = 0; r < rows; ++r) xv[r] = 0.0;
        for (std::int32_t i = 0; i < k; ++i) {
          // V is symmetric, so reading it by rows or by columns gives the same product.
          const double vij = job.V[static_cast<std::size_t>(j) * k + i];
          const double* x = X.data() + static_cast<std::size_t>(i) * kBlockRows;
          for (std::int32_t r = 0; r < rows; ++r) xv[r] += x[r] * vij;
        }
      }
      for (std::int32_t r = 0; r < rows; ++r) q[r] = 0.0;
      for (std::int32_t j = 0; j < k; ++j) {
        const double* x = X.data() + static_cast<std::size_t>(j) * kBlockRows;
        const double* xv = XV.data() + static_cast<std::size_t>(j) * kBlockRows;
        for (std::int32_t r = 0; r < rows; ++r) q[r] += x[r] * xv[r];
      }
    }
    for (std::int32_t r = 0; r < rows; ++r) {
      const std::int32_t e = entries[r];
      const double u = job.u;
      double v, sign;
      // LOWER comes before UPPER and UPPER before TRUNCATE. With u = 0.5 and z = 3, a lower bound
      // of 1 gives v = 1, and an upper bound of 4 gives v = -(3 - 4) * 0.5 = 0.5.
      if (job.lower) {
        v = (z[r] - job.lower[e]) * u;
        sign = u;
      } else if (job.upper) {
        v = -(z[r] - job.upper[e]) * u;
        sign = -u;
      } else if (job.truncation) {
        v = (z[r] - job.truncation[e]) * u;
        sign = u;
        // TOP reverses the index for truncation and for the plain case only; the two bounds have
        // their direction built in. sign records the factor on y, so the residual can follow the
        // same reversal.
        if (job.top) v = -v, sign = -u;
      } else {
        v = z[r] * u;
        sign = u;
        if (job.top) v = -v, sign = -u;
      }
      if (fitted) fitted[e] = v;
      // Residuals are in units of SCALE and carry the sign of the index. In the plain case y = 5,
      // z = 3 and u = 0.5 give 2.5 - 1.5 = 1; with TOP they give -2.5 + 1.5 = -1.
      if (resids) resids[e] = job.y[e] * sign - v;
      if (xvx) xvx[e] = q[r];
      // q is filled whenever this pointer or xvx is set, because ExecutePRJ passes V in exactly
      // those cases.
      if (stdErr) stdErr[e] = std::sqrt(q[r] * job.S + job.c);
      if (job.family) {
        const Family f = FamilyAt(job.dist, v, job.wanted);
        if (density) density[e] = f.density;
        if (cdf) cdf[e] = f.cdf;
        if (mills) mills[e] = f.mills;
        if (dmills) dmills[e] = f.dmills;
        if (weight) weight[e] = f.weight;
      }
    }
  }
  return used;
}

// The whole range in fixed pieces, on up to one thread per core when it is
// long; the pieces' sums are added in entry order, so the means do not
// depend on the thread count.
std::int64_t ProjectRange(const PrjRows& job, std::vector<double>& sum) {
  // The piece size is constant rather than derived from the number of threads. Floating-point sums
  // depend on their grouping, so a size tied to the threads would change the means in the last
  // digits.
  constexpr std::int32_t kPiece = 1 << 15;
  const EntryRange& range = *job.range;
  // An empty range has no pieces; the sums stay as they were and the count is 0.
  if (range.last < range.first) return 0;
  const std::int64_t length = static_cast<std::int64_t>(range.last) - range.first + 1;
  // Rounded up: 70000 entries make 3 pieces, of 32768, 32768 and 4464 entries.
  const auto pieces = static_cast<std::int32_t>((length + kPiece - 1) / kPiece);
  const std::size_t k = sum.size();
  std::vector<double> sums(static_cast<std::size_t>(pieces) * (k > 0 ? k : 1), 0.0);
  std::vector<std::int64_t> counts(static_cast<std::size_t>(pieces), 0);
  // Every piece writes to its own k sums and its own count, so no locking is needed.
  RunPieces(pieces, 8, [&](std::int32_t p) {
    const std::int32_t first = range.first + p * kPiece;
    // The end is computed in 64 bits, since first + kPiece - 1 could pass the 32-bit limit in the
    // last piece before the minimum is taken.
    const std::int32_t last = static_cast<std::int32_t>(std::min<std::int64_t>(range.last, static_cast<std::int64_t>(first) + kPiece - 1));
    counts[static_cast<std::size_t>(p)] = ProjectBlock(job, first, last, sums.data() + static_cast<std::size_t>(p) * k);
  });
  std::int64_t used = 0;
  for (std::int32_t p = 0; p < pieces; ++p) {
    used += counts[static_cast<std::size_t>(p)];
    for (std::size_t j = 0; j < k; ++j) sum[j] += sums[static_cast<std::size_t>(p) * k + j];
  }
  return used;
}

bool& DistributionTold() {
  static bool told = false;
  // The static initialiser registers the hook once, on the first call, and the hook clears the
  // flag at each session reset. The warning can then appear again in the next session.
  static const bool hooked = (AddSessionResetHook([] { told = false; }), true);
  (void)hooked;
  return told;
}

// DISTRIBUTION defaults to the normal whatever model was fitted: after a
// logit or extreme-value model, results that use it say so once a session.
void WarnDefaultDistribution(std::int32_t fitted) {
  if (fitted != indexdist::kLogistic && fitted != indexdist::kExtremeValue) return;
  if (DistributionTold()) return;
  // The flag is set before the warning is issued, and it is shared by both models: a warning after
  // a logit also silences one after an extreme-value model in the same session.
  DistributionTold() = true;
  const bool logit = fitted == indexdist::kLogistic;
  ReportWarning(3392, logit ? "logit" : "extreme-value model", logit ? "LOGIT" : "EXTREME");
}

}  // namespace

constexpr InstructionDeclaration kPrjDeclaration{
    kCodePrj, "PRJ", {typeid_::kSeriesRealByAddress, typeid_::kEntryRange}, ZOLT_OPTION_ROWS(PRJ_OPTIONS), {}};

void ExecutePRJ() {
  const RegWork& saved = UsableLastRegression(4);
  // Terms and coefficients: the regression's own, else the last equation
  // an ARMA-type instruction kept.
  std::vector<RegressorTerm> terms;
  std::vector<double> b;
  // The restored copy supplies terms, coefficients, covariance and the dependent variable, while
  // saved is read for its flags, range and variance.
  RegWork copy;
  InitRegWork(copy);
  RestoreLastRegression(copy);
  if (saved.capabilities & 0x10) {
    terms.assign(copy.terms, copy.terms + copy.regressorCount);
    b.assign(copy.coefficients, copy.coefficients + copy.regressorCount);
  } else {
    // Without capability bit 0x10 the terms come from the constraint fields, and error 1401 is
    // raised when there are none.
    const std::int32_t n = saved.constraintCount;
    if (!copy.constraintTerms || n <= 0) RaiseError(1401);
    terms.assign(copy.constraintTerms, copy.constraintTerms + n);
    b.assign(copy.constraintCoefficients, copy.constraintCoefficients + n);
  }
  const auto k = static_cast<std::int32_t>(terms.size());
  // COEFFS replaces the coefficients only. It needs one element per term, and the standard errors
  // still use the covariance of the saved regression.
  if (OptionWritten(kPrjCoeffs)) {
    const auto* given =
        static_cast<const double*>(RequireMatrix(static_cast<MATRIX*>(OptionField(kPrjCoeffs))).GetDataChecked(k, 1));
    b.assign(given, given + k);
  }
  // Residuals need a dependent variable, so the option is refused unless the saved regression has
  // capability bit 0x20.
  if (OptionWritten(kPrjResids) && !(saved.capabilities & 0x20))
    RaiseError(405, "PRJ(RESIDS option)", "the preceding type of estimation instruction");

  // The range: given ends, else SMPL's, else the regression's.
  EntryRange range = RangeFromParameters(2);
  const SmplState& smpl = Smpl();
  // SMPL supplies defaults only if it was given with a start. The two ends are settled separately,
  // so a given start can be combined with the end of SMPL or of the regression.
  const bool smplSet = smpl.smplGiven && smpl.start != kEntryNotGiven;
  if (range.first == kEntryNotGiven) range.first = smplSet ? smpl.start : saved.range.first;
  if (range.last == kEntryNotGiven) range.last = smplSet ? smpl.end : saved.range.last;
  // Both ends are final at this point, so no later step should fill them from the data.
  range.defaultsPending = 0;
  range.mask = nullptr;
  range.SetSmplMask(Interpreter().optionValues[kPrjSmpl]);
  MaskMissingOfTerms(range, terms.data(), k);
  const double* lower = nullptr;
  const double* upper = nullptr;
  const double* truncation = nullptr;
  // The first option present, in the order LOWER, UPPER, TRUNCATE, is the only one evaluated,
  // which is why at most one pointer is set.
  if (std::int32_t* words = CompileOption(kPrjLower)) lower = EvaluateOverRange(range, words, evalmode::kDropMissing);
  else if (std::int32_t* words = CompileOption(kPrjUpper)) upper = EvaluateOverRange(range, words, evalmode::kDropMissing);
  else if (std::int32_t* words = CompileOption(kPrjTruncate))
    truncation = EvaluateOverRange(range, words, evalmode::kDropMissing);
  range.Check();
  // A mask that excludes nothing only slows the loop.
  if (range.mask && !range.HasExclusions()) range.mask = nullptr;

  double* fitted = nullptr;
  if (SERIES* s = SeriesField(1)) fitted = reinterpret_cast<double*>(s->PrepareForWrite({range.first, range.last}));
  double* density = OutputSeries(kPrjDensity, range);
  double* cdf = OutputSeries(kPrjCdf, range);
  double* mills = OutputSeries(kPrjMills, range);
  double* dmills = OutputSeries(kPrjDmills, range);
  double* weight = OutputSeries(kPrjWeight, range);
  double* stdErr = OutputSeries(kPrjStdErr, range);
  double* xvx = OutputSeries(kPrjXvx, range);
  double* resids = OutputSeries(kPrjResids, range);
  const double* y = nullptr;
  if (resids) {
    copy.dependent->MakeRangeAvailable({range.first, range.last}, "Using");
    y = copy.dependent->RealData();
  }
  const double* movingAverage = nullptr;
  // The regression's residuals are handed to TermDataPointersSpecial for terms that need them.
  // Without stored residuals a null pointer is passed.
  if (SERIES* r = ResidualsSeries(); r && r->HasStorage()) {
    r->MakeRangeAvailable({saved.range.first, saved.range.last}, "Using");
    movingAverage = r->RealData();
  }
  std::vector<const double*> columns(static_cast<std::size_t>(k) + 1);
  TermDataPointersSpecial(terms.data(), k, columns.data(), movingAverage, nullptr);

  const double scaleValue = OptionWritten(kPrjScale) ? OptionReal(kPrjScale) : 0.0;
  // A SCALE that is absent, 0 or NA leaves the index unscaled; SCALE = 4 gives u = 0.25.
  const double u = scaleValue != 0.0 && !IsNA(scaleValue) ? 1.0 / scaleValue : 1.0;
  const bool top = OptionSwitch(kPrjTop);
  const int dist = OptionWritten(kPrjDist) ? OptionChoice(kPrjDist) : kProbit;
  const bool family = density || cdf || mills || dmills || weight;
  // The fitted index, its standard error and the residuals do not depend on the distribution, so
  // requesting only those gives no warning.
  if (!OptionWritten(kPrjDist) && (family || OptionWritten(kPrjXvector) || OptionSwitch(kPrjAtMean)))
    WarnDefaultDistribution(saved.indexDistribution);
  const Wanted wanted{density != nullptr, cdf != nullptr, mills || dmills || weight};
  // S scales the covariance by seesq when testDistribution is 1 and leaves it as stored otherwise,
  // while c adds seesq in both cases. With seesq = 4 and x'Vx = 0.02, the first case gives
  // sqrt(0.08 + 4) = 2.02.
  const double S = saved.testDistribution == 1 ? saved.seesq : 1.0;
  const double c = saved.seesq;
  // The covariance as a full matrix for the blocked x'Vx.
  const bool needQuad = stdErr || xvx;
  std::vector<double> Vfull;
  if (needQuad) {
    Vfull.resize(static_cast<std::size_t>(k) * k);
    for (std::int32_t i = 0; i < k; ++i)
      for (std::int32_t j = 0; j < k; ++j) Vfull[static_cast<std::size_t>(i) * k + j] = PackedAt(copy.covariance, i, j);
  }

  PrjRows job;
  job.range = &range;
  job.columns = columns.data();
  job.b = b.data();
  job.V = needQuad ? Vfull.data() : nullptr;
  job.k = k;
  job.lower = lower;
  job.upper = upper;
  job.truncation = truncation;
  job.y = y;
  job.u = u;
  job.S = S;
  job.c = c;
  job.top = top;
  job.dist = dist;
  job.wanted = wanted;
  job.family = family;
  // The order has to match the one in which ProjectBlock unpacks the array; a swap would compile
  // and write results into the wrong series.
  job.out = {fitted, density, cdf, mills, dmills, weight, stdErr, xvx, resids};
  std::vector<double> sum(static_cast<std::size_t>(k), 0.0);
  const std::int64_t used = ProjectRange(job, sum);
  // The means and the values at a point.
  std::vector<double> mean(static_cast<std::size_t>(k));
  // With no usable entry the means are NA rather than a division by zero.
  for (std::int32_t j = 0; j < k; ++j) mean[j] = used > 0 ? sum[j] / static_cast<double>(used) : NAValue;
  PublishReservedVector("%MEANV", mean.data(), k);
  const double* point = nullptr;
  // XVECTOR takes precedence over ATMEAN. Its NA elements are replaced by the means, so a user can
  // fix some regressors and leave the others at their average.
  if (OptionWritten(kPrjXvector)) {
    auto* given = static_cast<double*>(RequireMatrix(static_cast<MATRIX*>(OptionField(kPrjXvector))).GetDataChecked(k, 1));
    for (std::int32_t j = 0; j < k; ++j)
      if (IsNA(given[j])) given[j] = mean[j];
    point = given;
  } else if (OptionSwitch(kPrjAtMean)) {
    point = mean.data();
  }
  if (point) {
    double z = 0.0;
    for (std::int32_t j = 0; j < k; ++j) z += point[j] * b[j];
    // At a single point only the scale is applied; bounds, truncation and TOP have no part in v.
    const double v = z * u;
    // One quadratic form is needed here, so it is taken straight from the packed covariance, which
    // works even when the full matrix was not built.
    const double q = SymPackedQuadForm(copy.covariance, point, k);
    // The Mills members are not published for a point, so the probit is spared that work.
    const Family f = FamilyAt(dist, v, Wanted{true, true, false});
    PublishReservedReal("%PRJFIT", v);
    PublishReservedReal("%PRJSTDERR", std::sqrt(q * S + c));
    PublishReservedReal("%PRJDENSITY", f.density);
    PublishReservedReal("%PRJCDF", f.cdf);
  }
}
