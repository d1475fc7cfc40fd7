#!/usr/bin/env python3
"""Each program has one C++ runtime: a program that loads the shared
libstdc++, itself or through the window module it opens when it shows
windows, carries no copy of its own. Two copies in one process each keep
their own locale tables and unwinder, and which one a stream or an
exception finds then depends on what the linker exported: with one linker
reading numbers from a text stream failed.

Usage: one_cxx_runtime.py WINDOW_MODULE PROGRAM...
"""
import subprocess
import sys

# std::locale::classic(), defined in a program only by a copy of the runtime.
RUNTIME_SYMBOL = "_ZNSt6locale7classicEv"


def loads_shared_runtime(program):
    out = subprocess.run(["ldd", program], stdout=subprocess.PIPE, text=True, check=True).stdout
    return any(line.split()[0].startswith("libstdc++.so") for line in out.splitlines() if line.strip())


def carries_runtime(program):
    out = subprocess.run(["nm", "--defined-only", program], stdout=subprocess.PIPE, text=True, check=True).stdout
    return any(line.split()[-1] == RUNTIME_SYMBOL for line in out.splitlines() if line.strip())


def main():
    module, programs = sys.argv[1], sys.argv[2:]
    module_shared = loads_shared_runtime(module)
    failed = 0
    for program in programs:
        itself = loads_shared_runtime(program)
        shared, own = itself or module_shared, carries_runtime(program)
        if shared and own:
            print(f"FAIL: {program} carries a C++ runtime of its own and loads the shared one"
                  f"{'' if itself else ' (through ' + module + ')'}")
            failed += 1
        elif not shared and not own:
            print(f"FAIL: {program}: no C++ runtime found (is {RUNTIME_SYMBOL} still its mark?)")
            failed += 1
        else:
            print(f"ok: {program} has one C++ runtime ({'shared' if shared else 'its own'})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
