// PFORM: a panel series formed from ordinary series: stacked, transposed
// by blocks, repeated per individual or period, or placed on a balanced
// grid by individual and period identifiers.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/output/publish.h"
#include "estimation/panel/value_groups.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/panel/panel_instructions.h"
#include "language/interpreter/smpl_state.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"
#include "core/messages/range_errors.h"

namespace {

// One list feeds both the enum below and the option rows of kPformDeclaration, so an option added
// or moved here stays matched in the two. The INP option starts at choice 1 (IND); TIM is choice
// 2, the value ExecutePFORM tests for.
#define PFORM_OPTIONS(X) \
  X(kTranspose, "TRA", kSwitchOption, 0) \
  X(kPformBlock, "BLO", typeid_::kInteger, 0) \
  X(kPformIndiv, "IND", typeid_::kSeriesReal, 0) \
  X(kPformTime, "TIM", typeid_::kSeriesReal, 0) \
  X(kInput, "INP", kChoiceOption, 1, "IND TIM") \
  X(kRepeat, "REP", kSwitchOption, 0) \
  X(kTimeList, "TIN", typeid_::kVectorReal, 0) \
  X(kPformId, "ID", typeid_::kVarVectorReal, 0) \
  X(kPformTid, "TID", typeid_::kVarVectorReal, 0) \
  X(kPformSmpl, "SMP", typeid_::kFormulaReal, 0)
ZOLT_OPTION_ENUM(PformOption, PFORM_OPTIONS);

// The new series over 1..last, every entry NA first.
double* NewSeries(SERIES* target, std::int32_t first, std::int32_t last) {
  // The pointer is indexed by entry number, so out[first] is the first element written.
  // ByIdentifiers depends on the NA fill, since grid cells that no entry reaches are never
  // assigned.
  auto* out = reinterpret_cast<double*>(target->PrepareForWrite({first, last}));
  for (std::int32_t e = first; e <= last; ++e) out[e] = NAValue;
  return out;
}

// Groups are the consecutive blocks of the new series and observations the length of one block, so
// their product is the number of entries written.
void PublishShape(std::int32_t groups, std::int32_t observations) {
  PublishReservedInteger("%NGROUP", groups);
  PublishReservedInteger("%NOBS", observations);
}

// Inputs read over start..end (NA outside what they store).
const double* Readable(SERIES* s, const EntryRange& range) {
  // The range is made available before the data pointer is taken, so that the pointer covers all
  // of it; callers then index it by entry number.
  s->MakeRangeAvailable({range.first, range.last}, "Using");
  return s->RealData();
}

void Stack(SERIES* target, const std::vector<SERIES*>& inputs, const EntryRange& range, bool byIndividual) {
  const auto S = static_cast<std::int32_t>(inputs.size());
  const std::int32_t P = range.last - range.first + 1;
  double* out = NewSeries(target, 1, S * P);
  for (std::int32_t s = 0; s < S; ++s) {
    const double* in = Readable(inputs[static_cast<std::size_t>(s)], range);
    for (std::int32_t e = range.first; e <= range.last; ++e) {
      // With S = 2 inputs over 5..7 (P = 3), entry 6 of the second input goes to 1*3 + 1 + 1 = 5
      // when stacked by individual, and to 1*2 + 1 + 1 = 4 when the inputs alternate within each
      // period.
      const std::int32_t at = byIndividual ? s * P + (e - range.first) + 1 : (e - range.first) * S + s + 1;
      out[at] = in[e];
    }
  }
  if (byIndividual)
    PublishShape(S, P);
  else
    PublishShape(P, S);
}

void Transpose(SERIES* target, SERIES* input, const EntryRange& range) {
  // An absent block length becomes 0 and meets the same error as a written value of zero or less;
  // the divisions by n below rely on that.
  const std::int32_t n = OptionWritten(kPformBlock) ? OptionInteger(kPformBlock) : 0;
  if (n <= 0) RaiseError(1502, "BLOCK", static_cast<long>(n), ">0");
  // h is the entry just before the block that holds range.first, with blocks counted from entry 1.
  // For n = 4 and range 6..11, h = 4 and B = 2, so whole blocks 5..12 are used and entry 6 moves
  // to 4 + 1*2 + 0 + 1 = 7.
  const std::int32_t h = range.first - ((range.first - 1) % n) - 1;
  const std::int32_t B = (range.last - h - 1) / n + 1;
  const double* in = Readable(input, range);
  // Positions of the outer blocks that the range doesn't cover stay NA. The copy is complete
  // before the target is prepared, so writing the result can't disturb values still to be read.
  std::vector<double> values(static_cast<std::size_t>(n) * static_cast<std::size_t>(B), NAValue);
  for (std::int32_t e = range.first; e <= range.last; ++e) values[static_cast<std::size_t>(e - h - 1)] = in[e];
  double* out = NewSeries(target, h + 1, h + n * B);
  // Block j, position i of the input goes to block i, position j.
  for (std::int32_t j = 0; j < B; ++j)
    for (std::int32_t i = 0; i < n; ++i)
      out[h + i * B + j + 1] = values[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) + static_cast<std::size_t>(i)];
  PublishShape(n, B);
}

void Repeat(SERIES* target, SERIES* input, const EntryRange& range, bool perIndividual) {
  const CalendarScheme& calendar = WorkspaceCalendar();
  // The block length comes from the calendar alone, so without a panel calendar there is nothing
  // to divide the entries by.
  if (calendar.panelKind != kPanelIndividuals || calendar.panelSize < 1)
    RaiseError(210, "PFORM(REPEAT)", "panel-dated CALENDAR");
  const std::int32_t T = calendar.panelSize;
  // The workspace length decides how many individuals are filled, with the range's end as the
  // fallback. A partial individual counts as a whole one: length 10 with T = 4 gives n = 3 and 12
  // entries.
  const std::int32_t length = Smpl().defaultLength > 0 ? Smpl().defaultLength : range.last;
  const std::int32_t n = (length - 1) / T + 1;
  const double* in = Readable(input, range);
  double* out = NewSeries(target, 1, n * T);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t t = 0; t < T; ++t) {
      // Per individual, input entry i + 1 fills all T periods of individual i; otherwise entries
      // 1..T are repeated for each individual. The test on the range keeps the read within what
      // was made available.
      const std::int32_t from = (perIndividual ? i : t) + 1;
      out[i * T + t + 1] = from >= range.first && from <= range.last ? in[from] : NAValue;
    }
  PublishShape(n, T);
}

// Entries placed by their individual and period identifiers.
void ByIdentifiers(SERIES* target, SERIES* input, const EntryRange& range) {
  SERIES* indiv = OptionSeries(kPformIndiv);
  SERIES* time = OptionSeries(kPformTime);
  const double* in = Readable(input, range);
  const double* ids = indiv ? Readable(indiv, range) : nullptr;
  const double* periods = time ? Readable(time, range) : nullptr;
  GROUPSEARCH individuals, times;
  std::int32_t n = 0, P = 0;
  const bool listed = time && OptionWritten(kTimeList);
  // Listed periods are entered first and the data add none, so the list fixes the periods of the
  // grid; an entry whose period isn't in it is dropped in the second pass.
  if (listed) {
    auto* list = static_cast<MATRIX*>(OptionField(kTimeList));
    std::int32_t rows = 0, cols = 0;
    const auto* values = static_cast<const double*>(list->GetData(&rows, &cols));
    times.AddValues(values, list->ElementCount());
    P = list->ElementCount();
  }
  const auto usable = [&](std::int32_t e) { return !range.mask || range.Flag(e) != 0; };
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (!usable(e)) continue;
    // The dimensions cross over: repeats of an individual stand for periods, and repeats of a
    // period for individuals. Where both identifiers are given, the group counts below replace
    // these maxima.
    if (ids) P = std::max(P, individuals.AddValue(ids[e]));
    if (periods && !listed) n = std::max(n, times.AddValue(periods[e]));
  }
  if (ids) n = individuals.Count();
  if (periods) P = times.Count();
  // The second pass counts occurrences from the start again, retracing the counts that sized the
  // grid.
  individuals.Reset();
  times.Reset();
  double* out = NewSeries(target, 1, n * P);
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (!usable(e)) continue;
    std::int32_t a = -1, b = -1;
    if (ids) {
      a = individuals.FindGroup(ids[e]);
      if (a < 0) continue;
    }
    if (periods) {
      b = times.FindGroup(periods[e]);
      if (b < 0) continue;
    } else {
      // Without period identifiers, an entry's place among its individual's occurrences is its
      // period: a hit count of 3 gives b = 2. The count belongs to the search just made, so it is
      // read after FindGroup.
      b = individuals.HitCount() - 1;
    }
    if (!ids) a = times.HitCount() - 1;
    if (a >= n || b >= P) continue;
    // Individuals occupy consecutive blocks of P, so a = 1, b = 2 with P = 3 is entry 6. When two
    // entries share both identifiers, the later one overwrites the earlier.
    out[b + P * a + 1] = in[e];
  }
  PublishShape(n, P);
}

}  // namespace

constexpr InstructionDeclaration kPformDeclaration{kCodePform,
                                                   "PFORM",
                                                   {typeid_::kSeriesRealByAddress, typeid_::kEntryRange},
                                                   ZOLT_OPTION_ROWS(PFORM_OPTIONS),
                                                   {},
                                                   {},
                                                   {"ID", "TID"}};

void ExecutePFORM() {
  SERIES* target = SeriesField(1);
  if (!target) RaiseError(403, "PFORM", "series");
  std::int32_t count = 0;
  const std::int32_t* numbers = ReadCardNumberList(0, count, typeid_::kSeriesReal, true);
  std::vector<SERIES*> inputs;
  for (std::int32_t i = 0; i < count; ++i) inputs.push_back(SeriesByNumber(numbers[i]));
  const bool transpose = OptionSwitch(kTranspose), repeat = OptionSwitch(kRepeat);
  const bool identifiers = OptionWritten(kPformIndiv) || OptionWritten(kPformTime);
  // Only plain stacking accepts several inputs; the other forms read inputs[0] alone.
  if ((transpose || repeat || identifiers) && count != 1) RaiseError(703, 1L, static_cast<long>(count));
  if (count == 0) RaiseError(703, 1L, 0L);

  // The union of the inputs' defined ranges fills the ends left open.
  EntryRange range = RangeFromParameters(2);
  std::int32_t first = kEntryEmpty, last = kEntryEmpty;
  for (SERIES* s : inputs) {
    EntrySpan span{};
    // An input with no defined entries is passed over, so it can't disturb the union. Inputs
    // defined over 1..10 and 5..20 give 1..20.
    if (s->DefinedRange(span) == kEntryEmpty) continue;
    first = first == kEntryEmpty ? span.first : std::min(first, span.first);
    last = last == kEntryEmpty ? span.last : std::max(last, span.last);
  }
  if (range.first == kEntryNotGiven) range.first = first;
  if (range.last == kEntryNotGiven) range.last = last;
  // An end is still empty here when it was left open and no input had data.
  if (range.first == kEntryEmpty || range.last == kEntryEmpty) RaiseEmptyRange();
  if (range.last < range.first) RaiseReversedRange(range.first, range.last);
  range.SetSmplMask(Interpreter().optionValues[kPformSmpl]);

  const bool perIndividual = OptionChoice(kInput) != 2;
  // The order of these tests settles combined options: transposing wins over identifiers, and
  // identifiers over repeating.
  if (transpose)
    Transpose(target, inputs[0], range);
  else if (identifiers)
    ByIdentifiers(target, inputs[0], range);
  else if (repeat)
    Repeat(target, inputs[0], range, perIndividual);
  else
    Stack(target, inputs, range, perIndividual);
}
