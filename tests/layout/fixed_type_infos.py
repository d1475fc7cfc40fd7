#!/usr/bin/env python3
"""zoltv9_pro's type_infos need no writing at start: the C++ runtime's
vtables of the type_info classes are copied into the program when it is
loaded (copy relocations, app/main/type_info_vtables.cpp), so the some 650
type_infos that point at them are settled when the program is linked. A
symbolic relocation against one of those vtables means the loader writes
into the type_infos again, a page copied for the process for each page
they lie on, at every start.

Usage: fixed_type_infos.py PROGRAM
"""
import collections
import subprocess
import sys

VTABLES = ("_ZTVN10__cxxabiv117__class_type_infoE", "_ZTVN10__cxxabiv120__si_class_type_infoE",
           "_ZTVN10__cxxabiv121__vmi_class_type_infoE", "_ZTVN10__cxxabiv119__pointer_type_infoE",
           "_ZTVN10__cxxabiv120__function_type_infoE")


def relocations(program):
    """(type, symbol without its version) of each dynamic relocation."""
    out = subprocess.run(["readelf", "-r", "-W", program], stdout=subprocess.PIPE, text=True, check=True).stdout
    found = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 5 and fields[2].startswith("R_X86_64_"):
            found.append((fields[2], fields[4].split("@")[0]))
    return found


def main():
    program = sys.argv[1]
    found = relocations(program)
    failed = 0
    for vtable in VTABLES:
        kinds = collections.Counter(kind for kind, symbol in found if symbol == vtable)
        if kinds != collections.Counter({"R_X86_64_COPY": 1}):
            print(f"FAIL: {vtable}: relocations {dict(kinds) or 'none'}, where one copy relocation was expected")
            failed += 1
        else:
            print(f"ok: {vtable} is copied into the program once")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
