#pragma once
// What a vendor database browser lists, checked entry by entry: name, the
// one comment line, observation count and the calendar's start.
#include <gtest/gtest.h>

#include <vector>

#include "gui/data/data_document.h"

struct VendorEntryWant {
  const char* name;
  const char* comment;
  int observations;
  int scheme;  // -1: the dates are not looked at
  int periods, year, period, day;
};

inline void ExpectVendorEntries(EDataDocument& browser, const std::vector<VendorEntryWant>& want) {
  ASSERT_EQ(browser.EntryCount(), static_cast<int>(want.size()));
  EXPECT_EQ(browser.Items().Count(), static_cast<int>(want.size()));
  for (int item = 1; item <= browser.EntryCount(); ++item) {
    const VendorEntryWant& w = want[static_cast<std::size_t>(item - 1)];
    const SeriesListEntry* e = browser.Entry(item);
    EXPECT_STREQ(e->name, w.name);
    EXPECT_EQ(e->commentCount, 1) << w.name;
    EXPECT_STREQ(e->comment1, w.comment);
    EXPECT_EQ(e->observations, w.observations) << w.name;
    if (w.scheme < 0) continue;
    EXPECT_EQ(e->dates.scheme, w.scheme) << w.name;
    EXPECT_EQ(e->dates.periods, w.periods) << w.name;
    EXPECT_EQ(e->dates.startYear, w.year) << w.name;
    EXPECT_EQ(e->dates.startPeriod, w.period) << w.name;
    EXPECT_EQ(e->dates.startDay, w.day) << w.name;
  }
}
