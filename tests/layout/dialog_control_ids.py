#!/usr/bin/env python3
"""Dialog control ids go through platform::DialogControlId.

Reads every source and header of the program's folders, the tests and the
benchmarks, and fails, listing each line, on
- a control's template id written by hand from its number: 1000 + kName,
  1000 + Class::kName or kName + 1000;
- a copy of the numbering: a function answering n < 3 ? n : n + 1000 or
  n + 1000 (platform/dialogs.h holds the one).
Comments are not read.

Usage: dialog_control_ids.py SOURCE_ROOT. Before the tree it checks itself
on a small planted tree, so a search that finds nothing fails too.
"""
import os
import re
import sys
import tempfile

FOLDERS = [
    "core", "platform", "numerics", "xlsx", "graphics", "dataio", "language", "estimation",
    "instructions", "gui", "wizards", "app", "datamanager", "tests", "bench",
]
EXTENSIONS = (".cpp", ".h")
# The one numbering, and the progress box's own (its Cancel is the OK id).
OWNERS = {os.path.join("platform", "dialogs.h"), os.path.join("gui", "progress", "progress_dialog.h")}
HAND_ID = re.compile(r"\b1000\s*\+\s*(?:\w+::)*k[A-Z]\w*|\bk[A-Z]\w*\s*\+\s*1000\b")
COPY = re.compile(r"\?\s*\w+\s*:\s*\w+\s*\+\s*1000\b|\breturn\s+\w+\s*\+\s*1000\s*;")
COMMENT = re.compile(r"//.*")


def find_faults(root, folders):
    """(path, line number, line, what) of each fault."""
    found = []
    for folder in folders:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders[:] = sorted(s for s in subfolders if not s.startswith("build"))
            for name in sorted(files):
                if not name.endswith(EXTENSIONS):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    lines = f.read().splitlines()
                for number, line in enumerate(lines, 1):
                    code = COMMENT.sub("", line)
                    if HAND_ID.search(code):
                        found.append((relative, number, line.strip(), "an id by hand"))
                    elif COPY.search(code) and relative not in OWNERS:
                        found.append((relative, number, line.strip(), "a copy of the numbering"))
    return found


def check_planted():
    """The search finds the faults of a small tree and nothing else."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "gui", "family"))
        with open(os.path.join(root, "gui", "family", "planted.cpp"), "w") as f:
            f.write("t.controls = {{kEdit, 1000 + kName, \"\"}};\n"
                    "r.Press(w, 1000 + Dialog::kHelp);\n"
                    "int Id(int n) { return n < 3 ? n : n + 1000; }\n"
                    "constexpr int PrefId(int n) { return n + 1000; }\n"
                    "const int id = kFirst + 1000;\n"
                    "t.controls = {{kEdit, platform::DialogControlId(kName), \"\"}};\n"
                    "// the template id is 1000 + kName\n"
                    "return static_cast<long long>(date.year) * 1000 + date.period;\n")
        found = find_faults(root, ["gui"])
        lines = sorted(number for _, number, _, _ in found)
        if lines != [1, 2, 3, 4, 5]:
            print("the search missed or invented faults in its planted tree:", found)
            return False
    return True


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if not check_planted():
        return 1
    found = find_faults(sys.argv[1], FOLDERS)
    for path, number, line, what in found:
        print(f"{path}:{number}: {what}: {line}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
