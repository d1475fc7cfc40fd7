/*
 * Reads the memory bound once, then keeps it for the life of the process. The page functions pass
 * advice on a block to the kernel, rounding its start up and its end down so that memory sharing
 * an edge page with the block is not touched. The results of madvise are ignored, so a refusal
 * leaves the block usable as before.
 */
#include "core/memory/system_memory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

std::size_t ReadSystemMemory() {
  // Starting from the largest value lets each limit found only lower the result; a failed query
  // changes nothing.
  std::size_t bytes = std::numeric_limits<std::size_t>::max();
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) bytes = static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    bytes = std::min(bytes, static_cast<std::size_t>(limit.rlim_cur));
  // A container's memory limit ("max" when there is none).
  if (std::FILE* f = std::fopen("/sys/fs/cgroup/memory.max", "r")) {
    unsigned long long cgroup = 0;
    // The word "max" does not parse as a number, so the bound stays as it was.
    if (std::fscanf(f, "%llu", &cgroup) == 1 && cgroup > 0) bytes = std::min(bytes, static_cast<std::size_t>(cgroup));
    std::fclose(f);
  }
  return bytes;
}

}  // namespace

std::size_t SystemMemoryBytes() {
  static const std::size_t bytes = ReadSystemMemory();
  return bytes;
}

void AdviseLargePages(void* block, std::size_t bytes) {
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  // A 6 MB block starting at 3 MB gives 4 MB to 8 MB, two large pages.
  const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kLarge - 1) & ~(kLarge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kLarge - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void GatherLargePages(void* block, std::size_t bytes) {
  AdviseLargePages(block, bytes);
#ifndef MADV_COLLAPSE
  constexpr int MADV_COLLAPSE = 25;  // Linux 6.1; older systems refuse it, and the advice stands
#endif
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(block) + kLarge - 1) & ~(kLarge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(kLarge - 1);
  // A block without a whole large page can put end below begin, and the unsigned difference would
  // wrap to a huge length.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_COLLAPSE);
}

void ReturnPages(void* block, std::size_t bytes) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGE_SIZE));
  const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
  // The contents of these pages are lost; bytes in partial pages at either edge stay.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}
