// Entry ranges completed from SMPL and from series data.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "core/memory/ememory.h"
#include "core/text/na_value.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/smpl_state.h"
#include "language/values/series_table.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"
#include "language/values/workspace_calendar.h"
#include "tests/language/values/series_fixture.h"

namespace {

// Checks how an EntryRange with open ends is completed from the SMPL state or from a series, and
// how single entries are then masked out. Tests build a range with kEntryNotGiven for each open
// end, apply one of the completing calls and compare the ends, counts or flags. The SMPL state is
// shared by the calls within a test: a first known end or FixDefaultLength sets the default
// length, and SetSmpl leaves a window and exclusions that later ranges take up. RaisedNumber gives
// the error number of a refused call, or 0 when it succeeds.
class EntryRangeTest : public SeriesTest {
 protected:
  static EntryRange Range(std::int32_t first, std::int32_t last) {
    EntryRange r;
    r.Init();
    r.first = first;
    r.last = last;
    return r;
  }
  // A series holding `values` from entry `from`; NaN entries are NA.
  static SERIES* Series(std::int32_t from, std::initializer_list<double> values) {
    auto* s = static_cast<SERIES*>(CreateValueOfType(kPoolPermanent, 23));
    const auto to = static_cast<std::int32_t>(from + values.size() - 1);
    // The pointer is indexed by entry number, not from zero: d[from] takes the first value. Seven
    // values from entry 11 fill d[11] to d[17].
    double* d = reinterpret_cast<double*>(s->PrepareForWrite({from, to}));
    std::int32_t t = from;
    for (double v : values) d[t++] = v;
    return s;
  }
};

constexpr std::int32_t NG = kEntryNotGiven;

TEST_F(EntryRangeTest, NoEndAnywhereIsAnError) {
  EntryRange r = Range(NG, NG);
  EXPECT_EQ(RaisedNumber([&] { r.ApplySmplDefaults(); }), 513);
  // The first range with an end fixes the default length.
  EntryRange fixed = Range(NG, 40);
  fixed.ApplySmplDefaults();
  EXPECT_EQ(fixed.first, 1);
  EXPECT_EQ(Smpl().defaultLength, 40);
  EntryRange later = Range(NG, NG);
  later.ApplySmplDefaults();
  EXPECT_EQ(later.last, 40);
  // Each flag is 1 when its end was filled in from the defaults, so the sum is 2 only if both
  // were.
  EXPECT_EQ(later.firstDefaulted + later.lastDefaulted, 2);
}

TEST_F(EntryRangeTest, CheckCountsOrRefuses) {
  struct Case {
    std::int32_t first, last;
    int error;
    std::int32_t count;
  };
  FixDefaultLength(50);
  Smpl().start = 10;
  Smpl().end = 20;
  // Open ends come from the window 10..20: both open gives 20 - 10 + 1 = 11 entries, and an open
  // start with last 15 gives 6. Written ends may lie outside the window, as 3..7 does. Reversed
  // written ends raise 511, while a reversal involving a filled-in end, such as 30..20 or 10..5,
  // raises 510.
  const Case cases[] = {
      {NG, NG, 0, 11},  {3, 7, 0, 5},  {NG, 15, 0, 6}, {12, NG, 0, 9},
      {8, 4, 511, 0},   {30, NG, 510, 0}, {NG, 5, 510, 0},
      {kEntryEmpty, 5, 510, 0},
  };
  for (const Case& c : cases) {
    EntryRange r = Range(c.first, c.last);
    std::int32_t count = 0;
    EXPECT_EQ(RaisedNumber([&] { count = r.Check(); }), c.error) << c.first << ".." << c.last;
    if (!c.error) {
      EXPECT_EQ(count, c.count) << c.first << ".." << c.last;
    }
  }
}

TEST_F(EntryRangeTest, QuietDefaultsLeaveAnUnknownStartOpen) {
  EntryRange r = Range(NG, NG);
  // With no length known, ApplySmplDefaults would raise 513 here. The quiet form leaves both ends
  // open instead.
  r.ApplySmplDefaultsQuiet();
  EXPECT_EQ(r.first, NG);
  EXPECT_EQ(r.last, NG);
  FixDefaultLength(25);
  // With no SMPL window either, the ends fall back to 1 and the default length.
  Smpl().start = NG;
  Smpl().end = NG;
  EntryRange known = Range(NG, NG);
  known.ApplySmplDefaultsQuiet();
  EXPECT_EQ(known.first, 1);
  EXPECT_EQ(known.last, 25);
  EXPECT_EQ(known.defaultsPending, 1);
}

TEST_F(EntryRangeTest, DefaultsFromASeriesSkipMissingEnds) {
  const double na = NAValue;
  SERIES* s = Series(11, {na, na, 3, 4, na, 6, na});  // valid 13..16
  struct Case {
    std::int32_t first, last, lag, wantFirst, wantLast;
  };
  // The lag shifts the valid range forward: with lag 2, 13..16 becomes 15..18, the entries whose
  // lagged value lies in it. The missing value at entry 15 is interior and does not shorten the
  // range. A written end is kept even where the data are missing, as at entry 12.
  const Case cases[] = {
      {NG, NG, 0, 13, 16}, {NG, NG, 2, 15, 18}, {12, NG, 0, 12, 16}, {NG, 14, 0, 13, 14},
  };
  for (const Case& c : cases) {
    EntryRange r = Range(c.first, c.last);
    r.DefaultFromSeries(s, c.lag);
    EXPECT_EQ(r.first, c.wantFirst) << c.lag;
    EXPECT_EQ(r.last, c.wantLast) << c.lag;
  }
  auto* empty = static_cast<SERIES*>(CreateValueOfType(kPoolPermanent, 23));
  EntryRange none = Range(NG, NG);
  none.DefaultFromSeries(empty, 0);
  EXPECT_EQ(none.first, kEntryEmpty);
  EXPECT_EQ(none.last, kEntryEmpty);
  // A series that has entries but no valid value is treated like one never written: both give an
  // empty range rather than an error.
  SERIES* allNA = Series(20, {na, na});
  EntryRange gone = Range(NG, NG);
  gone.DefaultFromSeries(allNA, 0);
  EXPECT_EQ(gone.first, kEntryEmpty);
  EXPECT_EQ(RaisedNumber([] { EntryRange r; r.Init(); r.DefaultFromSeries(nullptr, 0); }), 506);
}

TEST_F(EntryRangeTest, GivenSmplOverridesSeriesDefaults) {
  SERIES* s = Series(1, {1, 2, 3, 4, 5, 6, 7, 8});
  EntryRange smpl = Range(3, 6);
  SetSmpl(smpl);
  EntryRange r = Range(NG, NG);
  // The series alone would give 1..8; the SMPL window narrows it to 3..6.
  r.DefaultFromSeries(s, 0);
  EXPECT_EQ(r.first, 3);
  EXPECT_EQ(r.last, 6);
}

TEST_F(EntryRangeTest, MaskMissingExcludesUnusableEntries) {
  const double na = NAValue;
  SERIES* s = Series(1, {1, na, 3, 4, na, 6});
  EntryRange r = Range(2, 7);
  r.MaskMissing(s, 1);  // value at t-1: entries 3 and 6 are NA, 7-1=6 fine
  ASSERT_NE(r.mask, nullptr);
  // Position 0 stands for entry 2. Entry 3 reads the missing value at 2 and entry 6 the one at 5,
  // so four of the six entries stay.
  const int want[] = {1, 0, 1, 1, 0, 1};
  for (std::int32_t t = 2; t <= 7; ++t) EXPECT_EQ(r.Flag(t), want[t - 2]) << t;
  EXPECT_EQ(r.CountIncluded(), 4);
  // Entry 8 lies past the last stored entry, 6, and so is unusable. The GARCH variance series is
  // exempt from that: its entry 8 counts as usable although this test stores nothing in it.
  EXPECT_EQ(EntryUnusable(s, 8, 0), 1);
  EXPECT_EQ(EntryUnusable(SeriesByNumber(kGarchVarianceSeries), 8, 0), 0);
}

TEST_F(EntryRangeTest, MaskMissingExcludesEntriesBeyondTheStoredDataAndEveryNAPattern) {
  // Stored at entries 3..8; at lag 2 entries 5..10 read stored values.
  const double inf = std::numeric_limits<double>::infinity();
  SERIES* s = Series(3, {1, inf, 3, NAValue, -inf, 6});
  struct Case {
    std::int32_t first, last;
    std::vector<std::int32_t> kept;
  };
  // Worked through at lag 2: entry 5 reads 1, 6 reads infinity, 7 reads 3, 8 reads NA, 9 reads
  // minus infinity and 10 reads 6. Infinities are excluded just as NA is.
  const Case cases[] = {
      {1, 12, {5, 7, 10}},  // before and after the stored entries, NA, both infinities
      {6, 9, {7}},
      {11, 14, {}},      // entirely after
      {-3, 4, {}},       // entirely before
      {5, 5, {5}},
  };
  for (const Case& c : cases) {
    EntryRange r = Range(c.first, c.last);
    r.MaskMissing(s, 2);
    for (std::int32_t t = c.first; t <= c.last; ++t) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), t) != c.kept.end();
      // A null mask means that every entry is included, so a range with nothing to exclude need
      // not have one.
      EXPECT_EQ(r.mask ? r.Flag(t) : 1, kept ? 1 : 0) << c.first << ".." << c.last << " at " << t;
    }
  }
}

TEST_F(EntryRangeTest, PanelIndividualsBoundLagsAndSkippedEnds) {
  // Four periods per individual: entries 1-4 and 5-8.
  CalendarScheme panel;
  panel.panelKind = kPanelIndividuals;
  panel.panelSize = 4;
  SetWorkspaceCalendar(panel);
  const double na = NAValue;
  SERIES* s = Series(1, {na, 2, 3, 4, 5, 6, 7, na});
  // Across individuals the missing ends stay; within one they are skipped.
  struct Case {
    std::int32_t first, last, wantFirst, wantLast;
  };
  // The open range covers both individuals, so it keeps 1..8 with its missing ends. Ending at 4 it
  // stays within the first, and the missing entry 1 is skipped; starting at 5 it stays within the
  // second, and entry 8 is dropped.
  const Case cases[] = {{NG, NG, 1, 8}, {NG, 4, 2, 4}, {5, NG, 5, 7}};
  for (const Case& c : cases) {
    EntryRange r = Range(c.first, c.last);
    r.DefaultFromSeries(s, 0);
    EXPECT_EQ(r.first, c.wantFirst) << c.first << ".." << c.last;
    EXPECT_EQ(r.last, c.wantLast) << c.first << ".." << c.last;
  }
  // A lag of 1 from the first period of an individual reaches the one before.
  EXPECT_EQ(EntryUnusable(s, 5, 1), 1);
  EXPECT_EQ(EntryUnusable(s, 6, 1), 0);
  // Without the panel, entry 5 at lag 1 simply reads the valid entry 4. The reset also keeps the
  // panel layout from reaching later tests.
  WorkspaceCalendar() = CalendarScheme{};
  EXPECT_EQ(EntryUnusable(s, 5, 1), 0);
}

TEST_F(EntryRangeTest, SmplExclusionsCarryToLaterRanges) {
  FixDefaultLength(10);
  EntryRange smpl = Range(1, 10);
  smpl.CreateMask();
  smpl.Flag(4) = 0;
  smpl.Flag(5) = 0;
  SetSmpl(smpl);
  EntryRange r = Range(NG, NG);
  // The ends must be known before the exclusions are applied, since the mask covers first to last.
  // Ten entries less 4 and 5 leave 8.
  r.ApplySmplDefaults();
  r.ApplySmplExclusion();
  EXPECT_EQ(r.CountIncluded(), 8);
  EXPECT_EQ(r.Flag(4), 0);
  ClearSmplState();
  EntryRange clear = Range(1, 10);
  clear.ApplySmplExclusion();
  // With no exclusions in force, no mask is made.
  EXPECT_EQ(clear.mask, nullptr);
}

TEST_F(EntryRangeTest, SmplBeforeAnyLengthOnlyFixesTheDefaultLength) {
  SetSmpl(Range(3, 12));
  EXPECT_EQ(Smpl().defaultLength, 12);
  EXPECT_EQ(Smpl().smplGiven, 0);
  EXPECT_EQ(Smpl().start, 3);
  EXPECT_EQ(Smpl().end, 12);
  // A later SMPL is an explicit one and keeps the length.
  EntryRange masked = Range(2, 5);
  masked.CreateMask();
  masked.Flag(3) = 0;
  SetSmpl(masked);
  EXPECT_EQ(Smpl().smplGiven, 1);
  EXPECT_EQ(Smpl().defaultLength, 12);
  ASSERT_NE(Smpl().exclusions, nullptr);
  // Back to the whole default sample, without exclusions.
  ResetSmplToDefault();
  EXPECT_EQ(Smpl().start, 1);
  EXPECT_EQ(Smpl().end, 12);
  EXPECT_EQ(Smpl().smplGiven, 0);
  EXPECT_EQ(Smpl().exclusions, nullptr);
}

TEST_F(EntryRangeTest, ClipToSeriesKeepsWrittenEnds) {
  SERIES* s = Series(5, {1, 2, 3, 4});
  EntryRange r = Range(NG, NG);
  r.ClipToSeries(s);
  EXPECT_EQ(r.first, 5);
  EXPECT_EQ(r.last, 8);
  EntryRange written = Range(2, NG);
  written.ClipToSeries(s);
  // The written start stays at 2 although the data begin at 5; only the open end is taken from the
  // series.
  EXPECT_EQ(written.first, 2);
  EXPECT_EQ(written.last, 8);
}

}  // namespace
