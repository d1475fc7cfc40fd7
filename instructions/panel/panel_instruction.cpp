// PANEL: transformations of a series by its panel structure (linear
// combinations of the value, group means, sums, counts and the overall
// mean; groupwise variances; random-effects and KR transformations) and
// the group dummies, identifiers and entry lists.
#include <cctype>
#include <cmath>
#include <string>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/output/publish.h"
#include "estimation/panel/panel_filter.h"
#include "estimation/panel/panel_work.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/panel/panel_dimensions.h"
#include "instructions/panel/panel_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/value_cell.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/parameter_field.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

// One list yields both the Option enum and the declaration's rows, so slot numbers and table stay
// in step. Choice options count their words from 1: EFF=TIM reads as 2 and EFF=BOT as 3.
#define PANEL_OPTIONS(X) \
  X(kOrg, "ORG", kChoiceOption, 1, "IND TIM") \
  X(kBlock, "BLO", typeid_::kInteger, 0) \
  X(kSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kCompress, "COM", kSwitchOption, 0) \
  X(kSpread, "SPR", typeid_::kSeriesRealByAddress, 0) \
  X(kEntry, "ENT", typeid_::kReal, 0) \
  X(kIndiv, "IND", typeid_::kReal, 0) \
  X(kTime, "TIM", typeid_::kReal, 0) \
  X(kIsum, "ISU", typeid_::kReal, 0) \
  X(kTsum, "TSU", typeid_::kReal, 0) \
  X(kIcount, "ICO", typeid_::kReal, 0) \
  X(kTcount, "TCO", typeid_::kReal, 0) \
  X(kMean, "MEA", typeid_::kReal, 0) \
  X(kGroup, "GRO", typeid_::kFormulaReal, 0) \
  X(kDummies, "DUM", typeid_::kVarVectorSeriesReal, 0) \
  X(kEffects, "EFF", kChoiceOption, 1, "IND TIM BOT") \
  X(kIds, "ID", typeid_::kVarVectorReal, 0) \
  X(kIdEntries, "IDE", typeid_::kVarVectorVectorInteger, 0) \
  X(kVrandom, "VRA", typeid_::kReal, 0) \
  X(kVindiv, "VIN", typeid_::kReal, 0) \
  X(kVtime, "VTI", typeid_::kReal, 0) \
  X(kKr, "KR", typeid_::kSymmetricReal, 0) \
  X(kGls, "GLS", kChoiceOption, 1, "STA FOR BAC")
ZOLT_OPTION_ENUM(Option, PANEL_OPTIONS);

constexpr int kFirstTermParameter = 6;

bool Usable(const SampleRange& range, std::int32_t e) { return !range.mask || range.Flag(e) != 0; }

// One series per group of the dimension: 1 at the group's entries.
void MakeGroupDummies(MATRIX* dummies, PanelWork& work, const SampleRange& range, std::int32_t dimension) {
  PANELGROUPING& dim = work.Dimension(dimension);
  const std::int32_t groups = dim.count;
  dummies->Dimension(groups, 1);
  for (std::int32_t g = 0; g < groups; ++g) {
    auto* series = static_cast<SERIES*>(dummies->VectorElement(g + 1));
    auto* out = reinterpret_cast<double*>(series->PrepareForWrite({range.first, range.last}));
    // An entry without a group has a negative number and so gets 0 in each of the series.
    for (std::int32_t e = range.first; e <= range.last; ++e) out[e] = dim.GroupOf(e) == g ? 1.0 : 0.0;
  }
}

// ID: the group values in ascending order; IDE: each group's entries.
void MakeGroupIdentifiers(PanelWork& work, const SampleRange& range, std::int32_t effects) {
  // EFF=BOT falls back to the individual dimension, since identifiers describe one dimension at a
  // time.
  const std::int32_t dimension = effects == 2 ? 2 : 1;
  const bool grouped = work.dim1.Table() != nullptr;
  // Only a value grouping brings its own table; for blocks and calendars one is built over the
  // group numbers of the chosen dimension.
  const ValueGroupTable* table = grouped ? work.dim1.Table() : BuildGroupNumberTable(range, work, dimension);
  const auto count = static_cast<std::int32_t>(table->Count());
  const ValueGroupRecord* records = ValueGroupRecords(*table);
  PublishReservedInteger("%NGROUP", count);
  if (auto* ids = static_cast<MATRIX*>(OptionField(kIds))) {
    auto* out = static_cast<double*>(ids->Dimension(count, 1));
    for (std::int32_t g = 0; g < count; ++g) out[g] = records[g].value;
  }
  auto* lists = static_cast<MATRIX*>(OptionField(kIdEntries));
  if (!lists) return;
  lists->Dimension(count, 1);
  // Keeps the data pointer of each list, sized exactly to its group's count, so the single pass
  // below can fill all lists at once.
  std::vector<std::int32_t*> entries(static_cast<std::size_t>(count));
  for (std::int32_t g = 0; g < count; ++g)
    entries[static_cast<std::size_t>(g)] =
        static_cast<std::int32_t*>(static_cast<MATRIX*>(lists->VectorElement(g + 1))->Dimension(records[g].count, 1));
  GROUPSEARCH search(*table);
  PANELGROUPING& dim = work.Dimension(grouped ? 1 : dimension);
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (!Usable(range, e)) continue;
    const std::int32_t number = dim.GroupOf(e);
    if (number < 0) continue;
    // A value grouping's table holds the values; the others group numbers.
    const std::int32_t g = search.FindGroup(grouped ? records[number].value : number + 1.0);
    if (g < 0) continue;
    // The hit count is the position within the group: its third entry goes to index 2. Scanning
    // upward keeps each list in ascending entry order.
    entries[static_cast<std::size_t>(g)][search.HitCount() - 1] = e;
  }
}

// Lower Choleski factor of the dense n x n matrix (row-major); false when
// it is not positive definite.
bool Choleski(std::vector<double>& a, std::int32_t n) {
  // Works in place on the lower triangle and does not touch the upper one. For 4, 2, 5 (lower
  // triangle by rows) the factor is 2, 1, 2: sqrt(4), 2/2, sqrt(5 - 1).
  for (std::int32_t j = 0; j < n; ++j) {
    double d = a[static_cast<std::size_t>(j * n + j)];
    for (std::int32_t k = 0; k < j; ++k) d -= a[static_cast<std::size_t>(j * n + k)] * a[static_cast<std::size_t>(j * n + k)];
    // Written as a negation so that a NaN pivot is refused as well.
    if (!(d > 0)) return false;
    d = std::sqrt(d);
    a[static_cast<std::size_t>(j * n + j)] = d;
    for (std::int32_t i = j + 1; i < n; ++i) {
      double s = a[static_cast<std::size_t>(i * n + j)];
      for (std::int32_t k = 0; k < j; ++k) s -= a[static_cast<std::size_t>(i * n + k)] * a[static_cast<std::size_t>(j * n + k)];
      a[static_cast<std::size_t>(i * n + j)] = s / d;
    }
  }
  return true;
}

// Each individual's values by period x replaced by U^-1 x, KR = U U' with
// U upper triangular; an individual that misses a period gets NA.
void TransformByKR(const double* data, double* out, const SampleRange& range, PanelWork& work, MATRIX* kr) {
  const std::int32_t T = work.G2;
  std::int32_t rows = 0, cols = 0;
  const auto* m = static_cast<const double*>(kr->GetData(&rows, &cols));
  if (rows != T || cols != T) RaiseError(605, static_cast<long>(T), static_cast<long>(T > 1 ? T : 1), static_cast<long>(rows), static_cast<long>(cols));
  // The reversed matrix's lower factor L gives U = R L R (R the reversal).
  std::vector<double> l(static_cast<std::size_t>(T) * static_cast<std::size_t>(T));
  for (std::int32_t i = 0; i < T; ++i)
    for (std::int32_t j = 0; j <= i; ++j) {
      // Row i, column j of the reversed matrix is KR(T-1-i, T-1-j); only the lower triangle is
      // filled because the factorisation reads nothing else.
      const std::int32_t a = T - 1 - i, b = T - 1 - j;
      // Rectangular storage goes by columns, symmetric storage packs the lower triangle by rows,
      // so the larger index has to act as the row. With T = 3, a = 0 and b = 2 the positions are 6
      // and 3.
      const double v = kr->StorageMode() == storagemode::kRectangular ? m[a + b * T]
                                                                       : m[(a > b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a)];
      l[static_cast<std::size_t>(i * T + j)] = v;
    }
  if (!Choleski(l, T)) RaiseError(1406, "KR", 1L, "row");
  std::vector<double> x(static_cast<std::size_t>(T));
  // Holds the entry that supplies each period; 0 means the period was not found, which relies on
  // entries being numbered from 1.
  std::vector<std::int32_t> at(static_cast<std::size_t>(T));
  const std::int32_t firstGroup = work.GroupOf1(range.first), lastGroup = work.GroupOf1(range.last);
  for (std::int32_t g = firstGroup; g <= lastGroup; ++g) {
    // Cleared for each individual, or the previous one's entries would make an incomplete
    // individual look complete.
    std::fill(at.begin(), at.end(), 0);
    for (std::int32_t e = work.dim1.FirstEntry(g); e <= range.last; e = work.dim1.NextEntry(e)) {
      if (e < range.first || !Usable(range, e)) continue;
      const std::int32_t t = work.GroupOf2(e);
      at[static_cast<std::size_t>(t)] = e;
      x[static_cast<std::size_t>(t)] = data[e];
    }
    bool complete = true;
    for (std::int32_t t = 0; t < T; ++t) complete = complete && at[static_cast<std::size_t>(t)] != 0;
    // The transformation mixes an individual's periods, so one gap spoils them all and each entry
    // that was found becomes NA.
    if (!complete) {
      for (std::int32_t e : at)
        if (e != 0) out[e] = NAValue;
      continue;
    }
    // U z = x from the last period back: U(p, q) = L(T-1-p, T-1-q).
    for (std::int32_t p = T - 1; p >= 0; --p) {
      double s = x[static_cast<std::size_t>(p)];
      for (std::int32_t q = p + 1; q < T; ++q) s -= l[static_cast<std::size_t>((T - 1 - p) * T + (T - 1 - q))] * x[static_cast<std::size_t>(q)];
      x[static_cast<std::size_t>(p)] = s / l[static_cast<std::size_t>((T - 1 - p) * T + (T - 1 - p))];
    }
    for (std::int32_t t = 0; t < T; ++t) out[at[static_cast<std::size_t>(t)]] = x[static_cast<std::size_t>(t)];
  }
}

// Share of a group mean to subtract. A missing component counts as infinitely large and gives 1,
// the full demeaning of fixed effects; a component of 0 gives 0. With s2e = 1, n = 5 and s2 = 3 it
// is 1 - sqrt(1/16) = 0.75.
double Theta(double s2e, double n, double s2) { return IsNA(s2) ? 1.0 : 1.0 - std::sqrt(s2e / (n * s2 + s2e)); }

// The random-effects (GLS) transformation with given components.
void TransformRandomEffects(const double* data, double* out, const SampleRange& range, PanelWork& work,
                            std::int32_t type, std::int32_t method) {
  const double s2e = OptionRealValue(kVrandom, 1.0);
  // An omitted component stays NA, which Theta takes as a fixed effect, not as a variance of zero.
  const double s2i = OptionRealValue(kVindiv, NAValue), s2t = OptionRealValue(kVtime, NAValue);
  // The closed form below serves GLS=STA only, and with both effects only for a balanced panel;
  // everything else goes through the filter.
  const bool filter = method != 1 || (type == 3 && !work.balanced);
  if (filter) {
    work.single = data;
    // FOR (choice 2) runs from the range end backwards, BAC forwards.
    SizePanelEffects(1, work, type, out, method == 1 ? 3 : method);
    ResetPanelAccumulators(work, s2e, s2i, s2t);
    AccumulatePanelCrossProducts(work, range);
    return;
  }
  const double* mean = work.means.data();
  const double* count = work.counts.data();
  // Means and counts hold the G1 individuals first and the G2 periods after them, so period t sits
  // at G1 + t.
  const std::size_t periodBase = static_cast<std::size_t>(work.G1);
  if (type != 3) {
    for (std::int32_t e = range.first; e <= range.last; ++e) {
      const std::int32_t g = type == 1 ? work.GroupOf1(e) : work.GroupOf2(e);
      if (!Usable(range, e) || g < 0) {
        out[e] = NAValue;
        continue;
      }
      const std::size_t s = (type == 1 ? 0 : periodBase) + static_cast<std::size_t>(g);
      // Each group uses its own count, so a one-way panel may be unbalanced: a small group gets a
      // smaller theta than a large one.
      out[e] = data[e] - Theta(s2e, count[s], type == 1 ? s2i : s2t) * mean[s];
    }
    return;
  }
  // In a balanced panel each individual has one entry for every non-empty period and the reverse,
  // so these two counts serve as the common group sizes.
  const double T = work.nonEmpty2, N = work.nonEmpty1;
  const double thetaI = Theta(s2e, T, s2i), thetaT = Theta(s2e, N, s2t);
  const double thetaB = IsNA(s2i) || IsNA(s2t) ? 0.0 : std::sqrt(s2e / (N * s2t + s2e + T * s2i));
  // Restores what the two subtractions take out twice. With both components missing it is 1 + 1 +
  // 0 - 1 = 1, the usual two-way within transformation; with both zero it is 0 + 0 + 1 - 1 = 0 and
  // the data pass unchanged.
  const double c = thetaI + thetaT + thetaB - 1.0;
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (!Usable(range, e)) {
      out[e] = NAValue;
      continue;
    }
    const std::size_t i = static_cast<std::size_t>(work.GroupOf1(e));
    const std::size_t t = periodBase + static_cast<std::size_t>(work.GroupOf2(e));
    out[e] = data[e] - thetaI * mean[i] - thetaT * mean[t] + c * work.overallMean;
  }
}

// Coefficients of the linear combination; a zero drops the term, and the combining routines also
// test for zero to tell which dimensions are needed.
struct Terms {
  double entry = 0, indiv = 0, time = 0, isum = 0, tsum = 0, icount = 0, tcount = 0, mean = 0;
};

// Coefficients of the pairs (term name, value) from parameter 6 on, each
// overridden by the option of the same term.
Terms ReadTerms() {
  // The names, the option slots and the assignments to Terms at the end share one order; a new
  // term must be added at the same place in all three.
  static const char* const kNames[] = {"ENT", "IND", "TIM", "ISU", "TSU", "ICO", "TCO", "MEA"};
  static const int kOptions[] = {kEntry, kIndiv, kTime, kIsum, kTsum, kIcount, kTcount, kMean};
  double c[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  const int count = Interpreter().parameterCount;
  // Takes at most five pairs, at parameters 6, 8, 10, 12 and 14, and stops when the value half of
  // a pair is not there.
  for (int k = kFirstTermParameter; k + 1 <= count && k < kFirstTermParameter + 10; k += 2) {
    if (Parameter(k).type == 0) continue;
    // Only the first three letters count, in either case, so "entry" matches ENT. An unknown name
    // is ignored, and a repeated one takes its last value.
    std::string name = ParameterText(k).substr(0, 3);
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    for (int i = 0; i < 8; ++i)
      if (name == kNames[i]) c[i] = RealParameter(k + 1, 0.0);
  }
  // The value from the pairs is passed as the default, so it survives wherever the option is not
  // given.
  for (int i = 0; i < 8; ++i) c[i] = OptionRealValue(kOptions[i], c[i]);
  Terms t;
  t.entry = c[0];
  t.indiv = c[1];
  t.time = c[2];
  t.isum = c[3];
  t.tsum = c[4];
  t.icount = c[5];
  t.tcount = c[6];
  t.mean = c[7];
  return t;
}

// Per entry: the combination, or with SPR the individual's variance.
void CombinePerEntry(const double* data, double* out, const SampleRange& range, PanelWork& work, const Terms& c,
                     const std::vector<double>* spread) {
  const double* mean = work.means.data();
  const double* count = work.counts.data();
  const std::size_t periodBase = static_cast<std::size_t>(work.G1);
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (!Usable(range, e)) {
      out[e] = NAValue;
      continue;
    }
    const std::int32_t i = work.GroupOf1(e), t = work.GroupOf2(e);
    if (spread) {
      // The spread was computed for one dimension only, so the entry's group must come from that
      // same dimension.
      const std::int32_t g = work.byIndividual ? i : t;
      out[e] = g >= 0 ? (*spread)[static_cast<std::size_t>(g)] : NAValue;
      continue;
    }
    double v = c.entry * data[e] + c.mean * work.overallMean;
    // A dimension is consulted only if one of its coefficients is non-zero, so an entry without a
    // period can still be used in a combination of individual terms.
    const bool needI = c.indiv != 0 || c.isum != 0 || c.icount != 0;
    const bool needT = c.time != 0 || c.tsum != 0 || c.tcount != 0;
    if ((needI && i < 0) || (needT && t < 0)) {
      out[e] = NAValue;
      continue;
    }
    if (needI) {
      const std::size_t s = static_cast<std::size_t>(i);
      // No sums are stored; mean times count gives them back. A group of 4 entries with mean 3
      // contributes 12 for a sum coefficient of 1, and 4 for a count coefficient of 1.
      v += c.indiv * mean[s] + c.isum * mean[s] * count[s] + c.icount * count[s];
    }
    if (needT) {
      const std::size_t s = periodBase + static_cast<std::size_t>(t);
      v += c.time * mean[s] + c.tsum * mean[s] * count[s] + c.tcount * count[s];
    }
    out[e] = v;
  }
}

// COM: one value per group of the one dimension the terms use.
void CombinePerGroup(SERIES* target, std::int32_t start, PanelWork& work, const Terms& c, bool byPeriods,
                     const std::vector<double>* spread) {
  const std::int32_t groups = byPeriods ? work.G2 : work.G1;
  // Period statistics follow the G1 individual ones, while spread holds one dimension and is
  // indexed from 0.
  const std::size_t base = byPeriods ? static_cast<std::size_t>(work.G1) : 0;
  const double level = byPeriods ? c.time : c.indiv, sum = byPeriods ? c.tsum : c.isum;
  const double counted = byPeriods ? c.tcount : c.icount;
  auto* out = reinterpret_cast<double*>(target->PrepareForWrite({start, start + groups - 1}));
  for (std::int32_t g = 0; g < groups; ++g) {
    const std::size_t s = base + static_cast<std::size_t>(g);
    const double n = work.counts[s];
    double v = 0;
    // Separates a true zero from a group for which no term could be computed; the latter is
    // written as NA.
    bool applied = false;
    if (spread) {
      applied = n != 0;
      v = (*spread)[static_cast<std::size_t>(g)];
    } else {
      // An empty group has no mean or sum, but its count of 0 is a valid result: with only a count
      // term it gives 0, with only a mean term NA.
      if (level != 0 && n != 0) v += level * work.means[s], applied = true;
      if (sum != 0 && n != 0) v += sum * work.means[s] * n, applied = true;
      if (counted != 0) v += counted * n, applied = true;
      if (c.mean != 0) v += c.mean * work.overallMean, applied = true;
    }
    out[start + g] = applied ? v : NAValue;
  }
}

}  // namespace

constexpr InstructionDeclaration kPanelDeclaration{
    kCodePanel,
    "PANEL",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber, typeid_::kPairs,
     typeid_::kLabelWord, typeid_::kReal},
    ZOLT_OPTION_ROWS(PANEL_OPTIONS),
    {}};

// Settles the range first, then the panel structure, then the group sums on which the
// transformations draw. Dummies and identifiers need only the structure and end the instruction
// there; otherwise the result goes out either compressed to one value per group or entry by entry.
void ExecutePANEL() {
  SERIES* input = SeriesField(1);
  MATRIX* dummies = static_cast<MATRIX*>(OptionField(kDummies));
  const bool identifiers = OptionWritten(kIds) || OptionWritten(kIdEntries);
  if (!input && !dummies && !identifiers) RaiseError(403, "PANEL", "series");
  EntryRange range;
  if (input) {
    range = SeriesRange(input, 2, kSmpl);
    // Missing input values must leave the mask before the groups are set up and summed, so that
    // they enter no count or mean.
    range.MaskMissing(input, 0);
  } else {
    range = RangeFromParameters(2);
    range.ApplySmplDefaults();
    // Without an input series there are no missing values to mask, and the range comes from the
    // parameters and the SMPL settings alone.
    range.SetSmplMask(Interpreter().optionValues[kSmpl]);
  }
  range.Check();

  PanelWork work;
  SetupPanelDimensions(work, range, {kOrg, kBlock, kGroup, -1}, "PANEL", "BLOCK or GROUP or panel CALENDAR");
  const std::int32_t effects = OptionChoice(kEffects);
  if (dummies) MakeGroupDummies(dummies, work, range, effects == 2 ? 2 : 1);
  if (identifiers) MakeGroupIdentifiers(work, range, effects);
  // Both kinds of output can be asked for together, but either one rules out a transformation,
  // even when an input series is given.
  if (dummies || identifiers) return;

  input->MakeRangeAvailable({range.first, range.last}, "Using");
  const double* data = input->RealData();
  // Fills the means, counts and overall mean that the compressed, per-entry and random-effects
  // results read, so it has to precede them all.
  AccumulatePanelGroupSums(data, work, range);
  PublishReservedInteger("%NGROUP", work.nonEmpty1);

  SERIES* spreadTarget = OptionSeries(kSpread);
  std::vector<double> spread;
  if (spreadTarget) {
    double statistic = 0;
    std::int32_t degrees = 0;
    // Computed while the input is still intact; only the returned values are used, not the test
    // statistic or its degrees of freedom.
    spread = PanelGroupDeviations(data, work.byIndividual, statistic, degrees, work, range);
  }
  // SPR names its own target and wins over parameter 4; with neither given the input series is
  // overwritten.
  SERIES* target = spreadTarget ? spreadTarget : FieldGiven(4) ? SeriesField(4) : input;
  const Terms terms = ReadTerms();

  if (OptionSwitch(kCompress)) {
    const bool noI = terms.indiv == 0 && terms.isum == 0 && terms.icount == 0;
    const bool noT = terms.time == 0 && terms.tsum == 0 && terms.tcount == 0;
    // One value per group makes sense only when nothing varies within the group: no entry term,
    // and terms from one dimension at most.
    const bool oneDimension = spreadTarget || (terms.entry == 0 && (noI || noT));
    if (oneDimension) {
      // If the only term is the overall mean, both tests hold and the output runs by period.
      const bool byPeriods = spreadTarget ? work.byIndividual == 0 : noI;
      CombinePerGroup(target, FieldGiven(5) ? IntegerParameter(5, 1) : 1, work, terms, byPeriods,
                      spreadTarget ? &spread : nullptr);
      return;
    }
    // Terms that cannot be compressed bring a warning, and the instruction goes on with output
    // over the full range.
    ReportWarning(1212);
  }

  // The output over the range, shifted so that its start lands on
  // parameter 5; the input is copied when the output overlaps it.
  const std::int32_t shift = FieldGiven(5) ? IntegerParameter(5, range.first) - range.first : 0;
  std::vector<double> copy;
  if (target == input) {
    copy.assign(data + range.first, data + range.last + 1);
    // Only the range is copied; moving the pointer back by range.first keeps data[e] valid under
    // the original entry numbers, for e within the range.
    data = copy.data() - range.first;
  }
  // The added shift lets the transformations write out[e] with input entry numbers while the value
  // lands at e + shift.
  double* out = reinterpret_cast<double*>(target->PrepareForWrite({range.first + shift, range.last + shift})) + shift;

  // KR takes precedence over the variance components, and the term coefficients count only when
  // neither is given.
  if (MATRIX* kr = OptionWritten(kKr) ? static_cast<MATRIX*>(OptionField(kKr)) : nullptr) {
    TransformByKR(data, out, range, work, kr);
  } else if (OptionWritten(kVrandom) || OptionWritten(kVindiv) || OptionWritten(kVtime)) {
    TransformRandomEffects(data, out, range, work, effects, OptionChoice(kGls));
  } else {
    CombinePerEntry(data, out, range, work, terms, spreadTarget ? &spread : nullptr);
  }
}
