#pragma once
// The CPUs this process may keep busy, for sizing its pools of threads.

// The CPUs of the process's affinity mask (taskset, a cpuset), fewer when
// its control group's CPU quota grants less time than that; at least 1.
// Read from the system once per process.
int UsableCpus();

// CPUs' worth of time a control group's quota of `quota` every `period`
// grants, rounded up (a quota of 1.5 CPUs keeps two threads busy part of
// the time); 0 when there is no quota (negative, or period not positive).
int CpusOfQuota(long long quota, long long period);

// The same from the text of a cgroup v2 "cpu.max" file: "max 100000", or
// "150000 100000"; 0 when there is no quota or the text is not one.
int CpusOfCpuMax(const char* text);
