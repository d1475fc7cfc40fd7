#!/usr/bin/python3
"""Prints the figures of a configured build that docs/BUILDING.md would
otherwise state and let go stale: the number of tests CTest runs (the
desktop tests, which run under Xvfb, apart), and the build steps and
compiles of the whole build and of the program alone (what ./run.sh waits
for). Usage: scripts/build_figures.py [BUILD_FOLDER] (build by default)."""
import os
import re
import subprocess
import sys


def lines(command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout.splitlines()


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    if not os.path.isfile(os.path.join(build, "build.ninja")):
        print(f"{build} is no configured build: run scripts/build.sh first", file=sys.stderr)
        return 1
    names = [m.group(1) for line in lines(["ctest", "--test-dir", build, "-N"])
             if (m := re.match(r"\s*Test\s+#\d+: (\S+)", line))]
    desktop = sum(1 for name in names if name.endswith("_under_xvfb"))
    print(f"tests: {len(names) - desktop} (and {desktop} desktop tests under Xvfb, {len(names)} in all)")
    for what, targets in (("the whole build", []), ("the program alone (./run.sh)", ["zoltv9_pro"])):
        steps = lines(["ninja", "-C", build, "-t", "commands"] + targets)
        compiles = sum(1 for step in steps if " -c " in step)
        print(f"build steps of {what}: {len(steps)}, {compiles} of them compiles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
