#!/usr/bin/env python3
"""No product source answers that something is "not available in this build".

Every behaviour the program offers is built: a path that cannot work says
what to do instead, and a path no input can reach is a program bug. This
reads every source, header, message text and help text of the program's
folders (not the tests) and fails, listing each line, when one says "not
available in this build" (in any case, across a line break too).

Usage: no_unbuilt_answers.py SOURCE_ROOT. Before the tree it checks itself
on a small planted tree, so a search that finds nothing fails too.
"""
import os
import re
import sys
import tempfile

PRODUCT_FOLDERS = [
    "core", "platform", "numerics", "xlsx", "graphics", "dataio", "language", "estimation",
    "instructions", "gui", "wizards", "app", "datamanager", "help", "runtime",
]
EXTENSIONS = (".cpp", ".h", ".c", ".msg", ".txt", ".html")
# Between the words: blanks and line breaks, comment leaders and the quotes
# of string literals written in pieces.
_GAP = r'(?:\s|//|/\*|\*|")+'
PHRASE = re.compile(_GAP.join(["not", "available", "in", "this", "build"]), re.IGNORECASE)


def find_answers(root):
    """(path, line number, line) of each place the phrase stands."""
    found = []
    for folder in PRODUCT_FOLDERS:
        top = os.path.join(root, folder)
        for directory, folders, files in os.walk(top):
            folders.sort()
            for name in sorted(files):
                if not name.endswith(EXTENSIONS):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                # Comments and strings may break the phrase over lines.
                for match in PHRASE.finditer(text):
                    number = text.count("\n", 0, match.start()) + 1
                    line = text.splitlines()[number - 1].strip()
                    found.append((os.path.relpath(path, root), number, line))
    return found


def check_planted():
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "language", "values"))
        os.makedirs(os.path.join(root, "runtime"))
        os.makedirs(os.path.join(root, "tests"))
        with open(os.path.join(root, "language", "values", "kinds.cpp"), "w") as f:
            f.write('void F() {\n  // values are not\n  // available in this build\n}\n')
        with open(os.path.join(root, "runtime", "zolterrs.msg"), "w") as f:
            f.write("1.1 First\n1540.1540 %s values are Not Available in this build yet\n")
        with open(os.path.join(root, "language", "values", "raise.cpp"), "w") as f:
            f.write('void G() {\n  Alert("a not available in "\n        "this build");\n}\n')
        with open(os.path.join(root, "tests", "kinds_test.cpp"), "w") as f:
            f.write('// "not available in this build" is what tests may look for\n')
        found = find_answers(root)
        wanted = [("language/values/kinds.cpp", 2), ("language/values/raise.cpp", 2), ("runtime/zolterrs.msg", 2)]
        if [(path, number) for path, number, _ in found] != wanted:
            print("the search itself is broken: on the planted tree it found", found)
            return False
    return True


def main():
    if len(sys.argv) != 2:
        print("usage: no_unbuilt_answers.py SOURCE_ROOT")
        return 2
    if not check_planted():
        return 1
    found = find_answers(sys.argv[1])
    for path, number, line in found:
        print(f"{path}:{number}: {line}")
    if found:
        print(f"{len(found)} place(s) answer 'not available in this build'")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
