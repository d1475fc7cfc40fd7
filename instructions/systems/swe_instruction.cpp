// SWE..: k target series regressed on one common set of m regressors at
// once by sweeping their joint cross products, separately within the
// groups of a grouping series when asked, and the group estimates
// averaged. Nothing is printed: the results are published.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/panel/value_groups.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "estimation/systems/cross_moments.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/entry_map.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/systems/system_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/instrument_list.h"
#include "language/values/matrix_kernels.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/term_list.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

namespace {

// This one table yields both the SweOption enumerators and the rows of the declaration further
// down, so an option's number and its row stay in step. Add or move options here only, never in
// one of the two places.
#define SWE_OPTIONS(X) \
  X(kSweEntries, "ENT", typeid_::kInteger, 0) \
  X(kSweEquation, "EQU", typeid_::kEquation, 0) \
  X(kSweLast, "LAS", kSwitchOption, 0) \
  X(kSweDependent, "DEP", kSwitchOption, 1) \
  X(kSweCoeffs, "COE", typeid_::kVarRectangularReal, 0) \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kSweSmpl, kSweSpread, kSweWeight) \
  X(kSweInstruments, "INS", kSwitchOption, 0) \
  X(kSweModel, "MOD", typeid_::kModel, 0) \
  X(kSweCvout, "CVO", typeid_::kVarSymmetricReal, 0) \
  X(kSweGroup, "GRO", typeid_::kFormulaReal, 0) \
  X(kSweSeries, "SER", typeid_::kVarVectorSeriesReal, 0) \
  X(kSweProject, "PRJ", kChoiceOption, 1, "RES FIT") \
  X(kSweVariance, "VAR", kChoiceOption, 1, "HOM HET") \
  X(kSweAverage, "AVE", kChoiceOption, 1, "COU SIM PRE") \
  X(kSweIbetas, "IBE", typeid_::kVarVectorRectangularReal, 0)
ZOLT_OPTION_ENUM(SweOption, SWE_OPTIONS);
// Choice options come back as the 1-based position of the word in their table string, so RES is 1
// and FIT is 2. Reordering the words in the table means renumbering these enumerators.
enum : int { kResiduals = 1, kFitted = 2 };
enum : int { kHomogeneous = 1, kHeterogeneous = 2 };
enum : int { kByCounts = 1, kSimple = 2 };

constexpr std::int32_t kSweCapabilities = 2;
constexpr std::int32_t kSwePublish = 0x45;
// Capabilities bit of an estimate whose regressors may be reused.
constexpr std::int32_t kReusableTerms = 0x10;
// 1 + log 2 pi, and its half plus a half.
constexpr double kOnePlusLogTwoPi = 2.8378770664093453;
// Half of the constant above, 0.9189385 + 0.5. The homogeneous likelihood multiplies it by N k,
// while the heterogeneous one halves the full constant itself.
constexpr double kHalfOnePlusLogTwoPi = 1.4189385332046727;

// The targets: the equation's terms, the last regression's regressors or
// the model's terms (each with the dependent variables on request), else
// the first card.
std::vector<RegressorTerm> ReadTargets() {
  // DEP is on by default. The sources are tried in the order EQU, LAS, MOD, card, and the first
  // one present wins. A dependent variable from EQU or LAS goes at the end of the targets with lag
  // 0.
  const bool dependent = OptionSwitch(kSweDependent);
  std::vector<RegressorTerm> out;
  if (OptionWritten(kSweEquation)) {
    auto* e = static_cast<EQUATION*>(OptionField(kSweEquation));
    if (!e) RaiseError(615, "EQUATION for EQU");
    e->CheckDefined(false);
    out.assign(e->terms, e->terms + e->termCount);
    if (dependent && e->dependent) out.push_back({e->dependent, 0});
  } else if (OptionSwitch(kSweLast)) {
    const RegWork& last = UsableLastRegression(kReusableTerms);
    out.assign(last.terms, last.terms + last.regressorCount);
    if (dependent && last.dependent) out.push_back({last.dependent, 0});
  } else if (OptionWritten(kSweModel)) {
    auto* model = static_cast<MODEL*>(OptionField(kSweModel));
    if (!model) RaiseError(615, "MODEL for MOD");
    TermList list;
    model->CollectTerms(list, dependent);
    for (const TermList::Term& t : list.terms) out.push_back({t.variable, t.lag});
  } else {
    // This consumes a card, so it has to happen before the caller reads the regressors. When an
    // option supplies the targets, the first card is left for the regressors.
    std::int32_t count = 0;
    const std::int32_t limit = OptionWritten(kSweEntries) ? OptionInteger(kSweEntries) : 0;
    const RegressorTerm* terms = ReadRegressorCard(count, limit);
    out.assign(terms, terms + count);
  }
  return out;
}

// Rows of one group: the range's mask and the group's value.
struct GroupSkip {
  const SampleRange* range;
  // Null without GRO; the range's mask alone then decides which rows count.
  const double* values;
  // Changed for each group by the main loop, while the row source keeps pointing at this same
  // struct.
  double current;
};

// Skip test for the row source: 1 drops the entry, 0 keeps it. The mask is checked first, so the
// grouping value of a masked entry is never compared. A NaN value equals no group and drops out of
// all of them.
int OutsideGroup(std::int32_t entry, const void* data) {
  const auto* g = static_cast<const GroupSkip*>(data);
  if (g->range->mask && g->range->Flag(entry) == 0) return 1;
  return g->values && !(g->values[entry] == g->current) ? 1 : 0;
}

}  // namespace

constexpr InstructionDeclaration kSweDeclaration{
    kCodeSweep, "SWEEP", {typeid_::kEntryRange}, ZOLT_OPTION_ROWS(SWE_OPTIONS), {{"OUT", "CVO"}}};

void ExecuteSWE() {
  // The combined list holds the targets at 0..k-1 and the regressors at k..p-1. Every index below
  // relies on that layout, so k is taken before the regressors are appended.
  std::vector<RegressorTerm> terms = ReadTargets();
  const auto k = static_cast<std::int32_t>(terms.size());
  if (OptionSwitch(kSweInstruments)) {
    const std::vector<RegressorTerm>& list = InstrumentList();
    if (list.empty()) RaiseError(1408);
    terms.insert(terms.end(), list.begin(), list.end());
  } else {
    std::int32_t count = 0;
    const RegressorTerm* regressors = ReadRegressorCard(count, 0);
    terms.insert(terms.end(), regressors, regressors + count);
  }
  const auto p = static_cast<std::int32_t>(terms.size());
  const std::int32_t m = p - k;

  // Targets and regressors go through the range and missing-value steps together, because one
  // cross product matrix must serve all k equations over the same rows. The grouping formula is
  // evaluated afterwards, over the range thus settled.
  EntryRange range = RangeFromParameters(1);
  range.defaultsPending = 1;
  range.mask = nullptr;
  DefaultRangeOfTerms(range, terms.data(), p);
  range.SetSmplMask(Interpreter().optionValues[kSweSmpl]);
  MaskMissingOfTerms(range, terms.data(), p);
  double* groups = nullptr;
  if (std::int32_t* words = CompileOption(kSweGroup)) groups = EvaluateOverRange(range, words, evalmode::kDropMissing);
  ApplyRegressionSpreadAndWeights(range, kSweSpread, kSweWeight);
  range.Check();

  RegWork w;
  InitRegWork(w);
  // The results are laid out as one stacked regression: the m regressors repeat for each target,
  // target j filling places j m to j m + m - 1. With k = 2 and m = 3, regressor 2 of target 1 is
  // at place 5.
  w.regressorCount = k * m;
  AllocRegWork(w, 0);
  for (std::int32_t j = 0; j < k; ++j)
    for (std::int32_t i = 0; i < m; ++i) w.terms[j * m + i] = terms[static_cast<std::size_t>(k + i)];
  MakeRegressorLabels(w.terms, k * m, w.labels);

  std::vector<double*> out(static_cast<std::size_t>(k), nullptr);
  if (OptionWritten(kSweSeries))
    if (auto* list = static_cast<MATRIX*>(OptionField(kSweSeries))) {
      list->Dimension(k, 1);
      for (std::int32_t j = 0; j < k; ++j)
        if (auto* s = static_cast<SERIES*>(list->VectorElement(j + 1))) {
          // Blanked first because the loop below writes only entries that belong to a group;
          // masked entries and those outside the range stay missing.
          s->FillWithMissing();
          out[static_cast<std::size_t>(j)] = reinterpret_cast<double*>(s->PrepareForWrite({range.first, range.last}));
        }
    }
  const bool fitted = OptionChoice(kSweProject) == kFitted;
  const bool heterogeneous = OptionChoice(kSweVariance) == kHeterogeneous;
  const bool simple = OptionChoice(kSweAverage) == kSimple;
  MATRIX* ibetas = OptionWritten(kSweIbetas) ? static_cast<MATRIX*>(OptionField(kSweIbetas)) : nullptr;

  // The groups: the distinct values of the grouping series, or one.
  std::vector<double> values{0.0};
  if (groups) {
    ValueGroupTable* table = BuildValueGroupTable(groups, range);
    const ValueGroupRecord* records = ValueGroupRecords(*table);
    values.clear();
    for (long g = 0; g < table->Count(); ++g) values.push_back(records[g].value);
    PublishReservedInteger("%NGROUP", static_cast<std::int32_t>(values.size()));
  }
  const auto G = static_cast<std::int32_t>(values.size());
  if (ibetas) ibetas->Dimension(G, 1);

  std::vector<const double*> data(static_cast<std::size_t>(p) + 1, nullptr);
  TermDataPointers(terms.data(), p, data.data());
  // The source holds a pointer to skip, and skip one to range, so both must outlive the group
  // loop. Setting skip.current is enough to redirect the cross products and the row fetches to
  // another group.
  GroupSkip skip{&range, groups, 0.0};
  ObsRowSource source = StandardRowSource(data.data(), p);
  source.skipTest = OutsideGroup;
  source.skipData = &skip;

  const std::int32_t km = k * m;
  std::vector<double> packed(static_cast<std::size_t>(PackedSize(p)) + 1), full(static_cast<std::size_t>(p) * p + 1),
      row(static_cast<std::size_t>(p) + 1), S(static_cast<std::size_t>(PackedSize(k)) + 1),
      B(static_cast<std::size_t>(PackedSize(m)) + 1), sigma(static_cast<std::size_t>(PackedSize(k)) + 1, 0.0),
      regressorBlock(static_cast<std::size_t>(PackedSize(m)) + 1, 0.0), coefficients(static_cast<std::size_t>(km) + 1, 0.0),
      group(static_cast<std::size_t>(km) + 1), kron(static_cast<std::size_t>(PackedSize(km)) + 1);
  std::fill(w.covariance, w.covariance + PackedSize(km), 0.0);
  double logL = 0.0, D = 0.0;
  std::int64_t N = 0;
  std::int32_t systemCoefficients = 0, freeParameters = 0;
  for (std::int32_t g = 0; g < G; ++g) {
    skip.current = values[static_cast<std::size_t>(g)];
    const std::int64_t rows = AccumulateXX(packed.data(), nullptr, source, p, row.data(), range, 0);
    // An empty group adds nothing to the sums, counts or divisor, and its IBETAS element is not
    // dimensioned.
    if (rows == 0) continue;
    UnpackSymmetric(packed.data(), full.data(), p);
    // Sweeping only the regressor pivots leaves the inverse of X'X in their block, the
    // coefficients in the cross block and the residual cross products in the target block. With x
    // = (1, 1) and y = (1, 3), the products 2, 4 and 10 become 0.5, 2 and 10 - 4 * 4 / 2 = 2.
    for (std::int32_t i = k; i < p; ++i) SweepPivot(full.data(), p, i);
    // Column-major: (a, b) at b p + a. Targets first, regressors after.
    auto at = [&](std::int32_t a, std::int32_t b) { return full[static_cast<std::size_t>(b) * p + a]; };
    for (std::int32_t a = 0; a < k; ++a)
      for (std::int32_t b = 0; b <= a; ++b) S[static_cast<std::size_t>(PackedIndex(a, b))] = at(a, b);
    for (std::int32_t a = 0; a < m; ++a)
      for (std::int32_t b = 0; b <= a; ++b) B[static_cast<std::size_t>(PackedIndex(a, b))] = at(k + a, k + b);
    // Read from the regressor's row and the target's column; a sweep can leave the mirrored cell
    // with the opposite sign, so the two indices must not be swapped.
    for (std::int32_t j = 0; j < k; ++j)
      for (std::int32_t i = 0; i < m; ++i) group[static_cast<std::size_t>(j * m + i)] = at(k + i, j);
    freeParameters += km;

    // A second pass over the data, made only if some output series exists. The same source rejects
    // other groups' rows, so each entry is projected with its own group's coefficients.
    if (std::any_of(out.begin(), out.end(), [](double* o) { return o != nullptr; }))
      for (std::int32_t t = range.first; t <= range.last; ++t) {
        if (!FetchObsRow(source, t, row.data())) continue;
        for (std::int32_t j = 0; j < k; ++j) {
          double* o = out[static_cast<std::size_t>(j)];
          if (!o) continue;
          double f = 0.0;
          for (std::int32_t i = 0; i < m; ++i) f += group[static_cast<std::size_t>(j * m + i)] * row[static_cast<std::size_t>(k + i)];
          o[t] = fitted ? f : row[static_cast<std::size_t>(j)] - f;
        }
      }

    const auto Ng = static_cast<double>(rows);
    // S holds sums, not averages. By counts, a = 1 and the weight is Ng; for the simple average, a
    // = 1 / Ng and the weight is 1. Groups of 10 and 30 rows with coefficients 1 and 2 give 70 /
    // 40 = 1.75 by counts and 3 / 2 = 1.5 simply.
    const double a = simple ? 1.0 / Ng : 1.0;
    const double weight = a * Ng;
    for (std::size_t i = 0; i < static_cast<std::size_t>(PackedSize(k)); ++i) sigma[i] += a * S[i];
    if (heterogeneous) {
      PackedKroneckerProduct(kron.data(), S.data(), B.data(), k, m);
      // The group's coefficient covariance is (S / Ng) ⊗ B, scaled by the squared weight as in any
      // weighted sum of independent estimates. S is the outer factor, matching the stacking by
      // target.
      for (std::size_t i = 0; i < static_cast<std::size_t>(PackedSize(km)); ++i) w.covariance[i] += weight * weight / Ng * kron[i];
      std::vector<double> copy(S.begin(), S.end());
      double logdet = 0.0;
      SymPackedFactor(copy.data(), k, kPackedFactor, &logdet, nullptr);
      // The determinant is that of S, not S / Ng; since log|S / Ng| = log|S| - k log Ng, the log
      // Ng term inside the bracket makes up the difference.
      logL -= (kOnePlusLogTwoPi - std::log(Ng)) * k * Ng / 2.0 + Ng / 2.0 * logdet;
      freeParameters += k * (k + 1) / 2;
    } else {
      // With a common sigma only the regressor blocks differ between groups, so they are summed
      // here and the Kronecker product is formed once, after the loop.
      for (std::size_t i = 0; i < static_cast<std::size_t>(PackedSize(m)); ++i) regressorBlock[i] += weight * weight * B[i];
    }
    if (ibetas)
      if (auto* target = static_cast<MATRIX*>(ibetas->VectorElement(g + 1))) {
        auto* b = static_cast<double*>(target->Dimension(m, k));
        // The stacked order is already column-major for an m by k matrix with one column per
        // target, so a straight copy suffices.
        std::copy(group.begin(), group.begin() + km, b);
      }
    for (std::int32_t i = 0; i < km; ++i) coefficients[static_cast<std::size_t>(i)] += weight * group[static_cast<std::size_t>(i)];
    systemCoefficients += km;
    N += rows;
    D += weight;
  }

  // D is the total row count, or the number of non-empty groups for the simple average. It stays 0
  // if no group had rows, and the sums are then left at zero.
  if (D > 0.0) {
    for (double& v : sigma) v /= D;
    for (double& v : coefficients) v /= D;
  }
  PublishReservedSymmetric("%SIGMA", sigma.data(), k);
  if (OptionWritten(kSweCvout))
    if (auto* cv = static_cast<MATRIX*>(OptionField(kSweCvout))) {
      auto* d = static_cast<double*>(cv->Dimension(k, k));
      std::copy(sigma.begin(), sigma.begin() + PackedSize(k), d);
    }
  if (OptionWritten(kSweCoeffs))
    if (auto* coe = static_cast<MATRIX*>(OptionField(kSweCoeffs))) {
      auto* d = static_cast<double*>(coe->Dimension(m, k));
      std::copy(coefficients.begin(), coefficients.begin() + km, d);
    }
  if (!heterogeneous) {
    // Must follow the division of sigma by D, as the product takes the averaged sigma.
    PackedKroneckerProduct(w.covariance, sigma.data(), regressorBlock.data(), k, m);
    std::vector<double> copy(sigma.begin(), sigma.end());
    double logdet = 0.0;
    SymPackedFactor(copy.data(), k, kPackedFactor, &logdet, nullptr);
    logL = -0.5 * static_cast<double>(N) * logdet - kHalfOnePlusLogTwoPi * static_cast<double>(N) * k;
    freeParameters += k * (k + 1) / 2;
  }
  if (D > 0.0)
    for (std::int32_t i = 0; i < PackedSize(km); ++i) w.covariance[i] /= D * D;

  w.capabilities = kSweCapabilities;
  std::copy(coefficients.begin(), coefficients.begin() + km, w.coefficients);
  w.hasCovariance = 1;
  w.observations = static_cast<std::int32_t>(N);
  w.range = range;
  // Rank counts the averaged coefficients, whereas %NREGSYSTEM counts those of every non-empty
  // group. With k = 2, m = 3 and 4 such groups they are 6 and 24; the free parameters add 3 for
  // one sigma, giving 27, or 3 per group, giving 36.
  w.rank = km;
  w.freeParameters = freeParameters;
  PublishRegressionResults(w, 0, kSwePublish);
  PublishReservedInteger("%NREGSYSTEM", systemCoefficients);
  PublishReservedInteger("%NREG", m);
  PublishReservedInteger("%NVAR", k);
  PublishReservedReal("%LOGL", logL);
  PublishReservedInteger("%NOBS", static_cast<std::int32_t>(N));
}
