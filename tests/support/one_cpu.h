#pragma once
// Holds the calling process to one CPU, the first its affinity mask
// allows: for tests of what a process so held does (run in a death
// test's fresh child, since what the system offers is read once).
#include <sched.h>

namespace testsupport {

inline void HoldToOneCpu() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  sched_getaffinity(0, sizeof allowed, &allowed);
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  sched_setaffinity(0, sizeof one, &one);
}

}  // namespace testsupport
