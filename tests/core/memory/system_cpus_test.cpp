// The CPUs a process may use: a control group's quota in both of its file
// forms, and the affinity mask of a process held to one CPU.
#include <gtest/gtest.h>
#include <sched.h>

#include <cstdlib>

#include "core/memory/system_cpus.h"
#include "tests/support/one_cpu.h"

namespace {

TEST(SystemCpus, AQuotaGrantsItsCpusRoundedUpAndNoQuotaGrantsNone) {
  struct Case {
    long long quota, period;
    int cpus;
  };
  const Case cases[] = {
      {100000, 100000, 1}, {150000, 100000, 2}, {50000, 100000, 1}, {400000, 100000, 4},
      {-1, 100000, 0},     {0, 100000, 0},      {100000, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CpusOfQuota(c.quota, c.period), c.cpus) << c.quota << "/" << c.period;
}

TEST(SystemCpus, CpuMaxTextGivesTheQuotaOrNone) {
  struct Case {
    const char* text;
    int cpus;
  };
  const Case cases[] = {
      {"max 100000", 0}, {"250000 100000", 3}, {"100000 100000\n", 1}, {"", 0}, {"12x 100000", 0}, {"200000", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CpusOfCpuMax(c.text), c.cpus) << '"' << c.text << '"';
}

TEST(SystemCpus, NeverMoreThanTheAffinityMaskAllows) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_GE(UsableCpus(), 1);
  EXPECT_LE(UsableCpus(), CPU_COUNT(&allowed));
}

// The count is read once, so a process held to one CPU before its first
// question is started afresh for it.
TEST(SystemCpusDeathTest, AProcessHeldToOneCpuUsesOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testsupport::HoldToOneCpu();
        std::exit(UsableCpus() == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
