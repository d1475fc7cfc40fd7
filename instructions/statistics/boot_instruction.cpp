// BOOT: fills an INTEGER series with entry numbers drawn from a source
// range, independently, in blocks, or by whole panel individuals.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "instructions/statistics/statistics_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"
#include "numerics/random/draws.h"
#include "numerics/random/rng.h"

namespace {

#define BOOT_OPTIONS(X) \
  X(kOptReplace, "REP", kSwitchOption, 1) \
  X(kOptBlock, "BLO", typeid_::kReal, 0) \
  X(kOptMethod, "MET", kChoiceOption, 1, "OVE NOO STA CIR") \
  X(kOptPanel, "PAN", kSwitchOption, 0) \
  X(kOptSmpl, "SMP", typeid_::kFormulaReal, 0)
ZOLT_OPTION_ENUM(BootOption, BOOT_OPTIONS);
enum BlockMethod : int { kOverlap = 1, kNoOverlap = 2, kStationary = 3, kCircular = 4 };

// Uniform integer on lo .. lo + count - 1 from one fresh draw.
std::int32_t DrawPosition(std::int32_t lo, std::int64_t count) {
  return static_cast<std::int32_t>(lo + static_cast<std::int64_t>(RngUniform() * static_cast<double>(count)));
}

// The block length of BLO: its integer part, 1502 below 1.
std::int32_t BlockLength(double block) {
  const auto m = static_cast<std::int32_t>(block);
  if (!(block >= 1.0)) RaiseError(1502, "BLOCK", static_cast<long>(m), ">0");
  return m;
}

// Draws for entries start..end (n of them) by a block scheme, always with
// replacement.
void DrawBlocks(std::int32_t* out, std::int32_t start, std::int32_t end, std::int32_t lo, std::int32_t hi,
                double block, int method) {
  const std::int64_t n = static_cast<std::int64_t>(end) - start + 1;
  const std::int64_t source = static_cast<std::int64_t>(hi) - lo + 1;
  const std::int32_t m = BlockLength(block);
  switch (method) {
    case kStationary: {
      // A block that passes hi goes on from lo, as in a circle: a fresh
      // start there instead would draw the first entries less often.
      std::int64_t p = DrawPosition(lo, source);
      for (std::int64_t i = 0; i < n; ++i) {
        if (RngUniform() * block < 1.0) p = DrawPosition(lo, source);
        out[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(p);
        p = p == hi ? lo : p + 1;
      }
      return;
    }
    case kCircular: {
      std::int64_t p = lo;
      for (std::int64_t i = 0; i < n; ++i) {
        if (i % m == 0) p = DrawPosition(lo, source);
        out[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(p);
        p = p == hi ? lo : p + 1;
      }
      return;
    }
    default: {
      // A block longer than the source would run past its end.
      if (m > source) RaiseError(1502, "BLOCK", static_cast<long>(m), ("<=" + std::to_string(source)).c_str());
      const std::int64_t blocks = (static_cast<std::int64_t>(end) - start) / m + 1;
      for (std::int64_t b = 0; b < blocks; ++b) {
        const std::int64_t first =
            method == kNoOverlap ? lo + static_cast<std::int64_t>(m) *
                                            static_cast<std::int64_t>(RngUniform() * static_cast<double>(source / m))
                                 : DrawPosition(lo, source - m + 1);
        for (std::int64_t j = 0; j < m && b * m + j < n; ++j)
          out[static_cast<std::size_t>(b * m + j)] = static_cast<std::int32_t>(first + j);
      }
      return;
    }
  }
}

// Whole individuals: each target entry takes the same period of the
// individual drawn for its own individual.
void DrawIndividuals(std::int32_t* out, std::int32_t start, std::int32_t end, std::int32_t periods,
                     bool replace) {
  const std::int32_t i0 = (start - 1) / periods;
  const std::int32_t i1 = (end - 1) / periods;
  auto* drawn = static_cast<std::int32_t*>(MemAllocTemp(static_cast<std::size_t>(i1 - i0 + 1), sizeof(std::int32_t)));
  DrawIntegers(drawn, i1 - i0 + 1, i0, i1, replace ? 1 : 0);
  for (std::int32_t t = start; t <= end; ++t) {
    const std::int32_t individual = (t - 1) / periods;
    const std::int32_t period = (t - 1) % periods;
    out[static_cast<std::size_t>(t - start)] = drawn[static_cast<std::size_t>(individual - i0)] * periods + period + 1;
  }
}

}  // namespace

constexpr InstructionDeclaration kBootDeclaration{
    kCodeBoot,
    "BOOT",
    {typeid_::kVarSeriesInteger, typeid_::kEntryRange, typeid_::kEntryRange},
    ZOLT_OPTION_ROWS(BOOT_OPTIONS),
    {},
    {},
    {"SMP"}};

void ExecuteBOOT() {
  SERIES* index = SeriesField(1);
  if (!index) RaiseError(403, "BOOT", "INDEX array");
  EntryRange range = RangeFromParameters(2);
  range.ApplySmplDefaults();
  const std::int32_t start = range.first;
  const std::int32_t end = range.last;
  const std::int32_t lo = IntegerParameter(4, start);
  const std::int32_t hi = IntegerParameter(5, end);
  const std::int64_t n = static_cast<std::int64_t>(end) - start + 1;
  if (n < 1) RaiseReversedRange(start, end);
  const bool replace = OptionSwitch(kOptReplace);
  const bool blockGiven = OptionWritten(kOptBlock);
  const double block = OptionRealValue(kOptBlock, 0.0);

  // From the temporary pool: a range beyond the machine's memory is error
  // 1504 before any draw.
  auto* out = static_cast<std::int32_t*>(MemAllocTemp(static_cast<std::size_t>(n), sizeof(std::int32_t)));
  if (OptionSwitch(kOptPanel)) {
    const CalendarScheme& calendar = WorkspaceCalendar();
    std::int32_t periods;
    if (calendar.panelKind == kPanelIndividuals)
      periods = calendar.panelSize;
    else if (blockGiven)
      periods = BlockLength(block);
    else
      RaiseError(210, "BOOT", "BLOCK or panel CALENDAR");
    DrawIndividuals(out, start, end, periods, replace);
  } else if (blockGiven) {
    if (hi < lo) RaiseReversedRange(lo, hi);
    DrawBlocks(out, start, end, lo, hi, block, OptionChoice(kOptMethod));
  } else {
    const std::int64_t source = static_cast<std::int64_t>(hi) - lo + 1;
    if (source < 1) RaiseReversedRange(lo, hi);
    // Distinct draws cannot outnumber the source.
    if (!replace && n > source)
      RaiseError(1502, "BOOT draws", static_cast<long>(n), ("<=" + std::to_string(source)).c_str());
    DrawIntegers(out, static_cast<int>(n), lo, hi, replace ? 1 : 0);
  }

  char* data = index->PrepareForWrite({start, end});
  for (std::int64_t i = 0; i < n; ++i) {
    char* at = data + (start + i) * index->elementWidth;
    const std::int32_t entry = out[static_cast<std::size_t>(i)];
    if (index->elementType == typeid_::kReal) {
      const double value = entry;
      std::memcpy(at, &value, sizeof value);
    } else {
      std::memcpy(at, &entry, sizeof entry);
    }
  }
}
