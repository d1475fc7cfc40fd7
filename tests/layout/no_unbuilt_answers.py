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
import re
import sys
import tempfile

sys.dont_write_bytecode = True
from source_tree import PROGRAM_FOLDERS, files_of, line_of, plant, run_check  # noqa: E402

FOLDERS = PROGRAM_FOLDERS + ("help", "runtime")
EXTENSIONS = (".cpp", ".h", ".c", ".msg", ".txt", ".html")
# Between the words: blanks and line breaks, comment leaders and the quotes
# of string literals written in pieces.
_GAP = r'(?:\s|//|/\*|\*|")+'
PHRASE = re.compile(_GAP.join(["not", "available", "in", "this", "build"]), re.IGNORECASE)


def find_answers(root):
    """(path, line number, line) of each place the phrase stands."""
    found = []
    for path, text in files_of(root, FOLDERS, EXTENSIONS):
        # Comments and strings may break the phrase over lines.
        for match in PHRASE.finditer(text):
            found.append((path,) + line_of(text, match.start()))
    return found


def check_planted():
    with tempfile.TemporaryDirectory() as root:
        plant(root, {
            "language/values/kinds.cpp": 'void F() {\n  // values are not\n  // available in this build\n}\n',
            "runtime/zolterrs.msg": "1.1 First\n1540.1540 %s values are Not Available in this build yet\n",
            "language/values/raise.cpp": 'void G() {\n  Alert("a not available in "\n        "this build");\n}\n',
            "tests/kinds_test.cpp": '// "not available in this build" is what tests may look for\n',
        })
        found = find_answers(root)
        wanted = [("language/values/kinds.cpp", 2), ("language/values/raise.cpp", 2), ("runtime/zolterrs.msg", 2)]
        if [(path, number) for path, number, _ in found] != wanted:
            print("the search itself is broken: on the planted tree it found", found)
            return False
    return True


def main():
    return run_check("usage: no_unbuilt_answers.py SOURCE_ROOT", check_planted, lambda root: [
        f"{path}:{number}: {line}" for path, number, line in find_answers(root)],
        "{} place(s) answer 'not available in this build'")


if __name__ == "__main__":
    sys.exit(main())
