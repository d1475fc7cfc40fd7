"""One whole run of a command on given cores, timed finely.

timed_run.py OUT CORES CMD...: runs CMD (its output discarded) bound to
CORES (as taskset takes them: "2", "0-7", "1,3-4") and appends
"wall cpu peak_kb" to the file OUT: the wall-clock seconds of the run and
its user plus system seconds, both to the microsecond (time(1) resolves
only hundredths, too coarse for runs of a few tens of milliseconds), and
its peak resident memory in KiB.

The kernel counts a child's peak from the pages of the process it was
started from, this Python's (some 8 MiB): a peak no larger than that is
measured again by a second run under time(1), whose own pages are few.
"""
import os
import resource
import sys
import tempfile
import time

QUIET = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
         (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]


def parse_cores(text):
    cores = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cores.update(range(int(first), int(last or first) + 1))
    return cores


def spawn_and_wait(argv):
    pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=QUIET)
    return os.wait4(pid, 0)[2]


def small_peak_kb(command):
    with tempfile.NamedTemporaryFile("r", suffix=".peak") as peak:
        spawn_and_wait(["/usr/bin/time", "-f", "%M", "-o", peak.name] + command)
        return int(peak.read().split()[-1])


def main():
    out, cores, command = sys.argv[1], parse_cores(sys.argv[2]), sys.argv[3:]
    os.sched_setaffinity(0, cores)  # the run inherits the cores
    start = time.perf_counter()
    usage = spawn_and_wait(command)
    wall = time.perf_counter() - start
    own_kb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    peak_kb = usage.ru_maxrss if usage.ru_maxrss > own_kb else small_peak_kb(command)
    with open(out, "a") as f:
        f.write("%.6f %.6f %d\n" % (wall, usage.ru_utime + usage.ru_stime, peak_kb))


main()
