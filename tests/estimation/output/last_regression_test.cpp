// The program-wide last regression keeps its permanent buffers while
// estimates shrink and reallocates them when one grows; restoring gives
// back the arrays and the range's exclusions.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/memory/ememory.h"
#include "estimation/output/last_regression.h"

namespace {

// The values tell estimates apart: with k = 5 and base 7 the coefficients run from 7 to 11 and the
// 15 packed covariance elements from 70 to 84. The count must be set before the allocation that it
// sizes.
void Fill(RegWork& w, std::int32_t k, double base) {
  InitRegWork(w);
  w.regressorCount = k;
  AllocRegWork(w, 0);
  for (std::int32_t i = 0; i < k; ++i) w.coefficients[i] = base + i;
  for (std::int32_t i = 0; i < k * (k + 1) / 2; ++i) w.covariance[i] = base * 10 + i;
  w.capabilities = 0x3f;
  w.range.Init();
  w.range.first = 1;
  w.range.last = 10;
}

TEST(LastRegressionTest, BuffersAreReusedUntilAnEstimateOutgrowsThem) {
  MemPushTemp();
  RegWork w;
  Fill(w, 3, 1.0);
  SaveLastRegression(w);
  const double* first = LastRegressionImage().coefficients;
  Fill(w, 2, 5.0);
  SaveLastRegression(w);
  // The same address shows that two coefficients went into the buffer made for three.
  EXPECT_EQ(LastRegressionImage().coefficients, first);
  EXPECT_EQ(LastRegressionImage().coefficients[1], 6.0);
  Fill(w, 5, 7.0);
  w.range.CreateMask();
  w.range.Flag(4) = 0;
  SaveLastRegression(w);
  // The exclusions are saved by a call of their own, after the regression.
  SaveLastRegressionExclusions(w.range);
  EXPECT_EQ(LastRegressionImage().coefficients[4], 11.0);

  RegWork back;
  InitRegWork(back);
  RestoreLastRegression(back);
  EXPECT_EQ(back.regressorCount, 5);
  // The caller gets arrays of its own, not pointers into the saved image.
  EXPECT_NE(back.coefficients, LastRegressionImage().coefficients);
  EXPECT_EQ(back.coefficients[0], 7.0);
  EXPECT_EQ(back.covariance[14], 84.0);
  ASSERT_NE(back.range.mask, nullptr);
  EXPECT_EQ(back.range.Flag(4), 0);
  EXPECT_EQ(back.range.Flag(5), 1);
  MemPopTemp();
}

}  // namespace
