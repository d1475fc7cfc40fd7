#!/usr/bin/env python3
"""Instruction declarations name their codes and types; no hand-kept totals.

Reads every source and header of the program's folders (not the tests) and
fails, listing each line, on
- an instruction declaration ({code, "WORD", {parameter types}, ...}) whose
  code or a parameter type is written as a bare number: codes are named in
  language/statements/instruction_codes.h, type ids in typeid_
  (language/values/type_key.h);
- a static_assert that pins the size of a table or a count to a bare number
  (std::size(t) == 48, sizeof t / sizeof t[0] == 48, kRowCount == 122): the
  total follows from the table.

Usage: named_declarations.py SOURCE_ROOT. Before the tree it checks itself
on a small planted tree, so a search that finds nothing fails too.
"""
import re
import sys
import tempfile

sys.dont_write_bytecode = True
from source_tree import PROGRAM_FOLDERS, files_of, line_of, plant, run_check  # noqa: E402

EXTENSIONS = (".cpp", ".h")
# {code, "WORD", {types}: the start of a declaration, as a constant or a row.
DECLARATION = re.compile(r'\{\s*([^,{}"]+?)\s*,\s*"([A-Z0-9()%]+)"\s*,\s*\{([^{}]*)\}')
NUMBER = re.compile(r"^[-+]?\d+$")
PINNED_TOTAL = re.compile(
    r"static_assert\s*\(\s*(?:std::size\s*\([^)]*\)|sizeof\s*\(?\s*\w+\s*\)?\s*/\s*sizeof[^=;]*|\w*Count\w*)\s*==\s*\d+")


def find_faults(root, folders):
    """(path, line number, line, what) of each fault."""
    found = []
    for relative, text in files_of(root, folders, EXTENSIONS):
        if "InstructionDeclaration" in text:
            for match in DECLARATION.finditer(text):
                code = match.group(1)
                types = [t.strip() for t in match.group(3).split(",") if t.strip()]
                bare = [t for t in [code] + types if NUMBER.match(t)]
                if bare:
                    number, line = line_of(text, match.start())
                    found.append((relative, number, line, "bare number " + ", ".join(bare)))
        for match in PINNED_TOTAL.finditer(text):
            number, line = line_of(text, match.start())
            found.append((relative, number, line, "a total kept by hand"))
    return found


def check_planted():
    """The search finds the faults of a small tree and nothing else."""
    with tempfile.TemporaryDirectory() as root:
        plant(root, {"instructions/family/planted.cpp":
                     'constexpr InstructionDeclaration kA{138, "LINREG", {typeid_::kSeriesReal}, {}, {}};\n'
                     'constexpr InstructionDeclaration kB{kCodeLinreg, "LINREG", {23, typeid_::kEntryRange}};\n'
                     'constexpr InstructionDeclaration kC{\n    kCodeLinreg, "LINREG", {typeid_::kSeriesReal}};\n'
                     'constexpr InstructionDeclaration kD[] = {{kCodeCompute, "COMPUTE", {406}, {}, {}}};\n'
                     'static_assert(sizeof kRows / sizeof kRows[0] == 48);\n'
                     'static_assert(std::size(kRows) == kRowCount);\n'})
        found = find_faults(root, ["instructions"])
        lines = sorted(number for _, number, _, _ in found)
        if lines != [1, 2, 5, 6]:
            print("the search missed or invented faults in its planted tree:", found)
            return False
    return True


def main():
    return run_check(__doc__, check_planted, lambda root: [
        f"{path}:{number}: {what}: {line}" for path, number, line, what in find_faults(root, PROGRAM_FOLDERS)],
        "{} declarations or totals to name")


if __name__ == "__main__":
    sys.exit(main())
