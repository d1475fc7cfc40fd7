// MVS: mean, variance, minimum, maximum, median, interquartile range and
// fractiles of a window moving along a series, each written to a series.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/statistics/moving_window.h"
#include "instructions/statistics/statistics_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/list_expansion.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

#define MVS_OPTIONS(X) \
  X(kOptWidth, "WID", typeid_::kInteger, 5) \
  X(kOptCentre, "CEN", kSwitchOption, 0) \
  X(kOptExtend, "EXT", kChoiceOption, 0, "ZER REP RES SHO") \
  X(kOptMean, "MEA", typeid_::kSeriesRealByAddress, 0) \
  X(kOptVariance, "VAR", typeid_::kSeriesRealByAddress, 0) \
  X(kOptMinimum, "MIN", typeid_::kSeriesRealByAddress, 0) \
  X(kOptMaximum, "MAX", typeid_::kSeriesRealByAddress, 0) \
  X(kOptMedian, "MED", typeid_::kSeriesRealByAddress, 0) \
  X(kOptIqr, "IQR", typeid_::kSeriesRealByAddress, 0) \
  X(kOptFractiles, "FRA", typeid_::kElementArrayReal, 0) \
  X(kOptResults, "RES", typeid_::kVarVectorSeriesReal, 0)
ZOLT_OPTION_ENUM(MvsOption, MVS_OPTIONS);

// Values of EXT, by choice number.
enum Extend : std::intptr_t { kOwnValues = 0, kZeros = 1, kRepeat = 2, kRestrict = 3, kShorten = 4 };

// The probabilities of FRA: one REAL, or the elements of a vector.
std::vector<double> Probabilities() {
  std::vector<double> p;
  const OptionValue& o = OptionAt(kOptFractiles);
  // Only a given option with a negative type holds text to evaluate; otherwise the list stays
  // empty and no fractile is computed.
  if (!o.given || o.type >= 0) return p;
  const int type = EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value));
  ValueCell cell = EvaluationResult();
  const auto add = [&](const ValueCell& c) {
    // The cell's type decides which member is read, so an integer such as 0 or 1 is converted and
    // not misread as a real.
    p.push_back(c.typeId == typeid_::kInteger ? c.value.integer : c.value.real);
  };
  // The field may yield a list, a single number or a matrix. A matrix contributes all its elements
  // in storage order.
  if (type == kExpandingArrayType) {
    ValueCell element{};
    while (NextListElement(element)) add(element);
  } else if (type == typeid_::kReal || type == typeid_::kInteger) {
    add(cell);
  } else {
    auto* m = static_cast<MATRIX*>(cell.value.object);
    std::int32_t rows = 0, cols = 0;
    const auto* data = static_cast<const double*>(RequireMatrix(m).GetData(&rows, &cols));
    p.assign(data, data + m->ElementCount());
  }
  return p;
}

// The series that receive the fractiles: RES dimensioned to their count,
// or parameter 4 for the first one.
std::vector<SERIES*> FractileTargets(std::size_t count) {
  std::vector<SERIES*> targets(count, nullptr);
  if (count == 0) return targets;
  const OptionValue& o = OptionAt(kOptResults);
  // RES takes precedence over parameter 4. Its vector is dimensioned first, so that there is one
  // element for each probability, and the elements are numbered from 1.
  if (o.given && o.type < 0) {
    EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value));
    MATRIX& list = RequireMatrix(static_cast<MATRIX*>(EvaluationResult().value.object));
    list.Dimension(static_cast<std::int32_t>(count), 1);
    for (std::size_t j = 0; j < count; ++j)
      targets[j] = static_cast<SERIES*>(list.VectorElement(static_cast<std::int32_t>(j + 1)));
    return targets;
  }
  // Without RES only the first probability can have a target. The others stay null and are skipped
  // when results are written.
  targets[0] = SeriesField(4);
  return targets;
}

// The value of entry t for the window, or NA outside the series' storage.
double Stored(const SERIES* series, std::int32_t t) {
  // The bounds are tested before RealData is indexed, because a window can reach past either end
  // of the stored data.
  if (!series->HasStorage() || t < series->storedFirst || t > series->storedLast) return NAValue;
  return series->RealData()[t];
}

}  // namespace

constexpr InstructionDeclaration kMvsDeclaration{
    kCodeMvstats,
    "MVSTATS",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(MVS_OPTIONS),
    {{"SPA", "WID"}}};

void ExecuteMVS() {
  SERIES* series = SeriesField(1);
  if (!series) RaiseError(1210, "MVS");
  std::int32_t width = OptionInteger(kOptWidth);
  // A width below 1 falls back to 5.
  if (width < 1) width = 5;
  const bool centred = OptionSwitch(kOptCentre);
  // The window of entry t runs from t - back to t + forward. The halves are integer divisions, so
  // centred widths 4 and 5 both give 2 and 2, a window of five entries; a width of 5 that is not
  // centred gives 4 and 0.
  const std::int32_t back = centred ? width / 2 : width - 1;
  const std::int32_t forward = centred ? width / 2 : 0;
  const Extend extend = OptionAt(kOptExtend).given ? static_cast<Extend>(OptionAt(kOptExtend).value) : kOwnValues;

  // Without EXT the default range keeps every window inside the data.
  EntryRange range = RangeFromParameters(2);
  if (extend == kOwnValues) {
    range.DefaultFromSeries(series, back);
    range.DefaultFromSeries(series, -forward);
  } else {
    // The other choices fill in what lies outside the range, so the default range need not leave
    // room for the window.
    range.DefaultFromSeries(series, 0);
  }
  range.ApplyExclusionList(Smpl().exclusions);
  range.Check();
  series->MakeRangeAvailable({range.first, range.last}, "Using");

  // The window's values over first - back .. last + forward.
  const std::int64_t first = static_cast<std::int64_t>(range.first) - back;
  const std::int64_t last = static_cast<std::int64_t>(range.last) + forward;
  auto* work = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(last - first + 1), sizeof(double)));
  const auto at = [&](std::int64_t t) -> double& { return work[t - first]; };
  // Entries the mask excludes become NA and so drop out of every window that covers them. The
  // range is filled before its surroundings because kRepeat copies from its two ends.
  for (std::int32_t t = range.first; t <= range.last; ++t)
    at(t) = range.mask && !range.Flag(t) ? NAValue : series->RealData()[t];
  for (std::int64_t t = first; t <= last; ++t) {
    if (t >= range.first && t <= range.last) continue;
    switch (extend) {
      // Takes real data beyond the range where the series has it; the mask is not consulted here.
      case kOwnValues: at(t) = Stored(series, static_cast<std::int32_t>(t)); break;
      case kZeros: at(t) = 0.0; break;
      // The end entry is copied as it stands, so an excluded or missing one repeats as NA.
      case kRepeat: at(t) = t < range.first ? at(range.first) : at(range.last); break;
      // NA is skipped by both accumulators, so a window that reaches here works with fewer values.
      default: at(t) = NAValue; break;
    }
  }

  // Results from start + shift to end + shift.
  const std::int32_t shift = IntegerParameter(5, range.first) - range.first;
  const EntrySpan out{range.first + shift, range.last + shift};
  // A series that was not asked for yields null, which the loop below tests before each write. All
  // input is already copied to work, so a result may go into the source series without disturbing
  // later windows.
  const auto prepare = [&](SERIES* s) { return s ? reinterpret_cast<double*>(s->PrepareForWrite(out)) : nullptr; };
  double* mean = prepare(OptionSeries(kOptMean));
  double* variance = prepare(OptionSeries(kOptVariance));
  double* minimum = prepare(OptionSeries(kOptMinimum));
  double* maximum = prepare(OptionSeries(kOptMaximum));
  double* median = prepare(OptionSeries(kOptMedian));
  double* iqr = prepare(OptionSeries(kOptIqr));
  const std::vector<double> probabilities = Probabilities();
  std::vector<double*> fractiles;
  for (SERIES* s : FractileTargets(probabilities.size())) fractiles.push_back(prepare(s));
  // Each change to the sorted window moves part of an array, so it is kept up only when some order
  // statistic has a target.
  const bool ordered = minimum || maximum || median || iqr ||
                       std::any_of(fractiles.begin(), fractiles.end(), [](double* f) { return f != nullptr; });

  RunningMoments moments;
  SortedWindow window(back + forward + 1);
  // Loads the complete window of the first entry, which lets the loop below start with a result
  // and slide only from the second entry on.
  for (std::int64_t t = range.first - back; t <= range.first + forward; ++t) {
    moments.Insert(at(t));
    if (ordered) window.Insert(at(t));
  }
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (t > range.first) {
      // The old value leaves before the new one enters, since the sorted window has room for
      // exactly one width. With back 4 and forward 0, t = 11 drops entry 6 and adds entry 11. Both
      // values come from work, so the one removed equals the one inserted.
      moments.Remove(at(t - back - 1));
      moments.Insert(at(t + forward));
      if (ordered) {
        window.Remove(at(t - back - 1));
        window.Insert(at(t + forward));
      }
    }
    // Results are placed by absolute entry number, moved by the shift.
    const std::int32_t e = t + shift;
    if (mean) mean[e] = moments.Mean();
    if (variance) variance[e] = moments.Variance();
    if (minimum) minimum[e] = window.Minimum();
    if (maximum) maximum[e] = window.Maximum();
    if (median) median[e] = window.Fractile(0.5);
    if (iqr) {
      const double q3 = window.Fractile(0.75), q1 = window.Fractile(0.25);
      // An empty window has no quartiles, and the range between them is then NA too.
      iqr[e] = IsNA(q3) || IsNA(q1) ? NAValue : q3 - q1;
    }
    for (std::size_t j = 0; j < fractiles.size(); ++j)
      if (fractiles[j]) fractiles[j][e] = window.Fractile(probabilities[j]);
  }
}
