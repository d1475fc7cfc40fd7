/*
 * Completes a start and end that may be left open and records in a mask which entries between them
 * are excluded. An end is a number, kEntryNotGiven or kEntryEmpty; defaultsPending says whether
 * open ends are still to be filled, and the two defaulted flags say which ends later series may
 * move. The masking methods loop from first to last, so the ends have to be filled before them.
 * Check comes last: it fills what is still open from SMPL, then returns a positive count or raises
 * an error.
 */
#include "language/interpreter/entry_range.h"

#include <algorithm>

#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/text/na_value.h"
#include "language/expressions/entry_block_evaluator.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/option_value.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"

namespace {

// Restores the evaluator's entry T however the evaluation ends.
struct SavedEntry {
  std::int32_t saved = Evaluator().entry;
  ~SavedEntry() { Evaluator().entry = saved; }
};

// RealData is indexed by the entry number itself, so the two bounds tests must come before the NA
// test.
bool ValidAt(SERIES* s, std::int32_t t) {
  return t >= s->storedFirst && t <= s->storedLast && !IsNA(s->RealData()[t]);
}

}  // namespace

// Assigning a fresh object also puts weights, spread, indexMap and emptiedBy back to null.
void EntryRange::Init() { *this = EntryRange{{kEntryNotGiven, kEntryNotGiven}}; }

// With nothing written, no SMPL ends and a default length of 120, the range becomes 1 to 120 with
// both flags set.
void EntryRange::ApplySmplDefaults() {
  const SmplState& s = Smpl();
  defaultsPending = 0;
  firstDefaulted = first == kEntryNotGiven;
  lastDefaulted = last == kEntryNotGiven;
  if (firstDefaulted) first = s.start != kEntryNotGiven ? s.start : 1;
  if (lastDefaulted) last = s.end != kEntryNotGiven ? s.end : s.defaultLength;
  if (last == kEntryNotGiven) RaiseError(513);
  // The first range resolved while no default length is known sets it: a written 1 to 100 makes
  // 100 the end of later open ranges.
  if (s.defaultLength == kEntryNotGiven) Smpl().defaultLength = last;
}

// Either end can still be kEntryNotGiven afterwards, and defaultsPending stays as it was, so
// callers must test the ends themselves.
void EntryRange::ApplySmplDefaultsQuiet() {
  SmplState& s = Smpl();
  if (first == kEntryNotGiven) {
    if (s.start != kEntryNotGiven) first = s.start;
    else if (s.defaultLength != kEntryNotGiven) first = 1;
  }
  if (last == kEntryNotGiven) last = s.end != kEntryNotGiven ? s.end : s.defaultLength;
  if (s.defaultLength == kEntryNotGiven) s.defaultLength = last;
}

// The flags are set anew here, so an end filled earlier from a series counts as given. kEntryEmpty
// is not an open end and passes through the defaults unchanged.
std::int32_t EntryRange::Check() {
  ApplySmplDefaults();
  const char* name = emptiedBy ? emptiedBy->DisplayName() : nullptr;
  if (first != kEntryEmpty && last != kEntryEmpty) {
    if (last < first) {
      // Written ends 50 and 20 raise the reversed-range error; a written 50 with an end defaulted
      // to 20 is reported as empty.
      if (!firstDefaulted && !lastDefaulted) RaiseReversedRange(first, last);
      RaiseEmptyRange(name, first, last);
    }
    // The count can be zero although the ends are in order, when the mask excludes the whole
    // range.
    const std::int32_t count = CountIncluded();
    if (count > 0) return count;
    RaiseEmptyRange(name, first, last);
  }
  RaiseEmptyRange(name);
}

// Entry t reads data at t - lag, so data stored at 1 to 100 with lag 2 serves entries 3 to 102.
// The first call fills the open ends; calls for further series only narrow the ends flagged as
// defaulted.
void EntryRange::DefaultFromSeries(SERIES* s, std::int32_t lag) {
  if (!s) RaiseError(506);
  if (IsPseudoSeries(s)) return;
  const SmplState& smpl = Smpl();
  const bool hasData = s->HasStorage();
  if (defaultsPending) {
    firstDefaulted = lastDefaulted = 0;
    if (first == kEntryNotGiven) {
      // An end taken from SMPL keeps its flag at 0 and is therefore not trimmed to the data.
      if (smpl.smplGiven && smpl.start != kEntryNotGiven) {
        first = smpl.start;
      } else if (hasData) {
        first = s->storedFirst + lag;
        firstDefaulted = 1;
      } else {
        // Setting both ends also skips the next block, because last is no longer kEntryNotGiven.
        first = last = kEntryEmpty;
        emptiedBy = s;
      }
    }
    if (last == kEntryNotGiven) {
      if (smpl.smplGiven && smpl.end != kEntryNotGiven) {
        last = smpl.end;
      } else if (hasData) {
        last = s->storedLast + lag;
        lastDefaulted = 1;
      } else {
        first = last = kEntryEmpty;
        emptiedBy = s;
      }
    }
    defaultsPending = first == kEntryEmpty || last == kEntryEmpty;
  }
  if (hasData) {
    // Missing ends are skipped only within one panel individual.
    const auto oneIndividual = [&] { return PanelLagInRange(&WorkspaceCalendar(), last, last - first) != 0; };
    if (firstDefaulted && first != kEntryEmpty) {
      // Needed when an earlier series set the end: data at 1 to 100 followed by data at 20 to 80
      // narrows the start to 20.
      first = std::max(first, s->storedFirst + lag);
      // With lag 1 and NA stored at index 1, entry 2 is skipped and the range starts at 3.
      if (oneIndividual())
        while (first <= last && !ValidAt(s, first - lag)) ++first;
    }
    if (lastDefaulted && last != kEntryEmpty) {
      last = std::min(last, s->storedLast + lag);
      if (oneIndividual())
        while (last >= first && !ValidAt(s, last - lag)) --last;
    }
  }
  // Ends written backwards stay so, for Check's error 511 naming them; a
  // defaulted end that passed the other leaves the range empty.
  if (last < first && (firstDefaulted || lastDefaulted)) first = last = kEntryEmpty, emptiedBy = s;
}

// Uses the defined range, without lag or NA trimming. Written ends stay even outside it; defaulted
// ones shrink to the overlap, so series defined at 1 to 90 and 10 to 100 give 10 to 90.
void EntryRange::ClipToSeries(SERIES* s) {
  if (!s) RaiseError(506);
  if (defaultsPending) {
    firstDefaulted = first == kEntryNotGiven;
    lastDefaulted = last == kEntryNotGiven;
    if (firstDefaulted) first = s->definedFirst;
    if (lastDefaulted) last = s->definedLast;
    defaultsPending = 0;
  }
  if (firstDefaulted) first = std::max(first, s->definedFirst);
  if (lastDefaulted) last = std::min(last, s->definedLast);
}

int EntryUnusable(SERIES* s, std::int32_t t, std::int32_t lag) {
  if (IsPseudoSeries(s)) return 0;
  // In a panel, t - lag can be stored and still belong to another individual, hence the calendar
  // test before the value is looked at.
  if (!s->HasStorage() || !PanelLagInRange(&WorkspaceCalendar(), t, lag)) return 1;
  return ValidAt(s, t - lag) ? 0 : 1;
}

// The mask is created at the first excluded entry, so a range without missing values keeps none.
void EntryRange::MaskMissing(SERIES* s, std::int32_t lag) {
  if (!s) RaiseError(506);
  if (IsPseudoSeries(s) || IsMarkedEmpty()) return;
  const CalendarScheme* calendar = &WorkspaceCalendar();
  if (!s->HasStorage() || calendar->panelKind == kPanelIndividuals) {
    for (std::int32_t t = first; t <= last; ++t) {
      if (!EntryUnusable(s, t, lag)) continue;
      if (!mask) CreateMask();
      Flag(t) = 0;
    }
    return;
  }
  // Without panels an entry is usable when t - lag is stored and valid.
  const double* data = s->RealData();
  // Computed in 64 bits so that adding the lag cannot overflow.
  const std::int64_t lo = static_cast<std::int64_t>(s->storedFirst) + lag;
  const std::int64_t hi = static_cast<std::int64_t>(s->storedLast) + lag;
  auto exclude = [&](std::int64_t t) {
    if (!mask) CreateMask();
    Flag(static_cast<std::int32_t>(t)) = 0;
  };
  // For entries 1 to 10 and data stored at 3 to 8 with lag 1, entries 4 to 9 are tested for NA,
  // and 1 to 3 and 10 are excluded unread.
  const std::int64_t from = std::max<std::int64_t>(first, lo), to = std::min<std::int64_t>(last, hi);
  for (std::int64_t t = first; t <= last && t < from; ++t) exclude(t);
  for (std::int64_t t = from; t <= to; ++t)
    if (IsNA(data[t - lag])) exclude(t);
  // When the data ends before the range begins, to + 1 lies below first; taking the larger start
  // keeps the loop inside the range.
  for (std::int64_t t = std::max<std::int64_t>(from, to + 1); t <= last; ++t) exclude(t);
}

void EntryRange::ApplySmplExclusion() { ApplyExclusionList(Smpl().exclusions); }

void EntryRange::SetSmplMask(const OptionValue& option) {
  std::int32_t* words =
      option.given ? CompileFieldText(option.type, reinterpret_cast<const void*>(option.value)) : nullptr;
  if (!words || StartsWithOmittedParameter(words)) {
    ApplySmplExclusion();
    return;
  }
  // Each run in a temporary level of its own, and a formula block computed
  // rather than returned as a formula value.
  PrepareBlockForEntries(words);
  const ExpressionBlock block{words};
  SavedEntry saved;
  int type = 0;
  // Every entry is tried, the first too: a series whose stored entries
  // begin later has no value there, which excludes that entry rather than
  // dropping the whole mask.
  if (!mask) CreateMask();
  // Both callbacks only clear flags, so entries already excluded in an existing mask stay
  // excluded. One takes n values starting at entry t, the other evaluates a single entry.
  EntryFormulaRun run;
  run.words = words;
  run.first = first;
  run.last = last;
  run.mask = this;
  // The array path gives REAL values only (a value without type is NA).
  const auto putValues = [&](std::int32_t t, const double* v, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i)
      if (IsNA(v[i]) || v[i] == 0.0) Flag(t + i) = 0;
  };
  const auto evaluateEntry = [&](std::int32_t t) {
    Evaluator().entry = t;
    EvaluateExpression(type, block);
    const ValueCell& v = EvaluationResult();
    // A result that is neither INTEGER nor REAL excludes the entry.
    const bool keep = type == typeid_::kInteger ? v.value.integer != 0
                      : type == typeid_::kReal  ? !IsNA(v.value.real) && v.value.real != 0.0
                                                : false;
    if (!keep) Flag(t) = 0;
  };
  run.putValues = putValues;
  run.evaluateEntry = evaluateEntry;
  EvaluateEntryFormula(run);
}
