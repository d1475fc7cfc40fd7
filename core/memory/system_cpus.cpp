#include "core/memory/system_cpus.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string FirstLineOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

// The tightest quota on the group at `path` below `mount` and on each of
// its parents up to the mount: a parent's quota holds its children too.
// `cpuMax` picks the cgroup v2 file, else v1's quota and period files.
int TightestQuota(const std::string& mount, std::string path, bool cpuMax) {
  int tightest = 0;
  for (;;) {
    const std::string folder = mount + path;
    int cpus = 0;
    if (cpuMax) {
      cpus = CpusOfCpuMax(FirstLineOf(folder + "/cpu.max").c_str());
    } else {
      const std::string quota = FirstLineOf(folder + "/cpu.cfs_quota_us");
      const std::string period = FirstLineOf(folder + "/cpu.cfs_period_us");
      if (!quota.empty() && !period.empty())
        cpus = CpusOfQuota(std::strtoll(quota.c_str(), nullptr, 10), std::strtoll(period.c_str(), nullptr, 10));
    }
    if (cpus > 0) tightest = tightest == 0 ? cpus : std::min(tightest, cpus);
    const std::size_t slash = path.find_last_of('/');
    if (path.empty() || slash == std::string::npos) break;
    path.erase(slash);
  }
  return tightest;
}

// CPUs the process's control groups grant, 0 when none sets a quota.
int QuotaCpus() {
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  int tightest = 0;
  auto keep = [&tightest](int cpus) {
    if (cpus > 0) tightest = tightest == 0 ? cpus : std::min(tightest, cpus);
  };
  // Lines "id:controllers:path"; cgroup v2's is "0::path".
  while (std::getline(groups, line)) {
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    if (path == "/") path.clear();
    if (controllers.empty()) {
      keep(TightestQuota("/sys/fs/cgroup", path, true));
      keep(TightestQuota("/sys/fs/cgroup/unified", path, true));
      continue;
    }
    std::stringstream names(controllers);
    std::string name;
    bool cpu = false;
    while (std::getline(names, name, ',')) cpu = cpu || name == "cpu";
    if (!cpu) continue;
    // The v1 controller is mounted under its own name or with cpuacct.
    for (const char* mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"})
      keep(TightestQuota(mount, path, false));
  }
  return tightest;
}

int ReadUsableCpus() {
  int cpus = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cpus = CPU_COUNT(&allowed);
  const int quota = QuotaCpus();
  if (quota > 0) cpus = std::min(cpus, quota);
  return std::max(1, cpus);
}

}  // namespace

int CpusOfQuota(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return 0;
  const long long cpus = (quota + period - 1) / period;
  return static_cast<int>(std::min<long long>(cpus, 1 << 20));
}

int CpusOfCpuMax(const char* text) {
  char quota[32] = {};
  long long period = 0;
  if (std::sscanf(text, "%31s %lld", quota, &period) != 2 || std::strcmp(quota, "max") == 0) return 0;
  char* end = nullptr;
  const long long value = std::strtoll(quota, &end, 10);
  if (end == quota || *end != '\0') return 0;
  return CpusOfQuota(value, period);
}

int UsableCpus() {
  static const int cpus = ReadUsableCpus();
  return cpus;
}
