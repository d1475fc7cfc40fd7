#pragma once
// A fresh series table for each test; the series kind is uninstalled again
// afterwards so other tests see the factory as they expect.
#include "core/memory/ememory.h"
#include "language/values/series_table.h"
#include "language/values/value_kinds.h"
#include "tests/language/values/values_fixture.h"

class SeriesTest : public ValuesTest {
 protected:
  void SetUp() override {
    ValuesTest::SetUp();
    InstallSeriesValueKind();
    ClearSeriesState();
    ResetSeriesTable();
  }
  void TearDown() override {
    ClearSeriesState();
    InstallValueKind(ValueKind::Series, ValueKindHooks{});
    MemFreeAllTemp();
    ValuesTest::TearDown();
  }
};
