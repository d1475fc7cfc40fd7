#!/usr/bin/env python3
"""Every #include "..." in the tree against the table of allowed edges.

A file belongs to its folder: the first folder of its path, or
instructions/<family>, gui/framework, gui/<kind>. A folder may include its
own files and those of the folders in lower layers; folders of one layer
stay apart. Inside the GUI's layer the framework comes first, then the
building blocks the kinds of window are made of, then the kinds, which
include each other only along the edges named below. A few edges the
layers would let through are closed as well (FORBIDDEN).

Usage: include_table.py SOURCE_ROOT. Exits 1, listing each include outside
the table, when there is one. Before the tree it checks itself on a small
planted tree, so a table that let everything through fails too.
"""
import os
import re
import sys
import tempfile

# Lowest first. Above the programs: the help pages' generator (it reads the
# instructions' declarations), the tests and their support, and the
# benchmarks and fuzz targets, which borrow the tests' fixtures.
LAYERS = [
    ["core"],
    ["platform", "numerics", "xlsx"],
    ["graphics", "dataio"],
    ["language"],
    ["estimation"],
    ["instructions/fields"],
    ["instructions/*"],
    ["gui/framework"],
    ["gui/*"],
    ["wizards"],
    ["app", "datamanager"],
    ["help"],
    ["tests"],
    ["bench", "fuzz"],
]

# The GUI's building blocks: every kind of window may include them; a block
# includes only the blocks its row names.
GUI_BLOCKS = {
    "table": set(),
    "window_dialogs": set(),
    "printer": set(),
    "export": {"printer"},
    "twod": {"export", "table", "window_dialogs"},
    "lines": {"twod"},
}

# The kinds of window that build on another kind, each with its reason.
GUI_KIND_EDGES = {
    ("browsers", "data"): "a database browser's series go to a data window",
    ("data", "import"): "a data window imports tables through the import dialogs",
    ("data", "report"): "a data window's statistics are report windows",
    ("data", "series_edit"): "a data window edits a series in the series editor",
    ("data_file", "data"): "a data-file window is a data window",
    ("dedit", "series_edit"): "DEDIT's window is a series editor",
    ("online", "text"): "the news window is a text window",
    ("report", "import"): "a spreadsheet window imports data through the import dialog",
    ("series_list", "data"): "the series window shows its series in a data window",
    ("series_list", "report"): "the series window's statistics are report windows",
    ("series_list", "series_edit"): "the series window edits a series in the series editor",
    ("variables", "matrix"): "the variables window shows a matrix in a matrix window",
}

# Edges between layers that no file may take, each with its reason: the
# folders are named by prefix.
FORBIDDEN = {
    ("gui/", "instructions/"): "a window reaches what an instruction works on through the models in "
    "dataio/ and language/, never through the instruction",
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c")
SKIPPED_FOLDERS = {".git", ".ci", "runtime", "examples", "docs", "scripts", "cmake"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    parts = path.split("/")
    if parts[0] in ("instructions", "gui") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def layer_of(folder):
    for rank, members in enumerate(LAYERS):
        if folder in members:
            return rank
    for rank, members in enumerate(LAYERS):
        if any(m.endswith("/*") and folder.startswith(m[:-1]) for m in members):
            return rank
    return None


def gui_edge_allowed(source, target):
    """Between two gui/<kind> folders."""
    a, b = source[len("gui/"):], target[len("gui/"):]
    if b in GUI_BLOCKS:
        return a not in GUI_BLOCKS or b in GUI_BLOCKS[a]
    return (a, b) in GUI_KIND_EDGES


def forbidden_reason(source, target):
    for (a, b), reason in FORBIDDEN.items():
        if source.startswith(a) and target.startswith(b):
            return reason
    return None


def edge_allowed(source, target):
    if source == target:
        return True
    if forbidden_reason(source, target):
        return False
    a, b = layer_of(source), layer_of(target)
    if a is None or b is None:
        return False
    if a == b:
        return source.startswith("gui/") and source != "gui/framework" and gui_edge_allowed(source, target)
    return b < a


def source_files(root):
    for base, folders, files in os.walk(root):
        rel = os.path.relpath(base, root)
        if rel == ".":
            folders[:] = [f for f in folders if f not in SKIPPED_FOLDERS and not f.startswith("build")]
            continue
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(rel, name).replace(os.sep, "/")


def violations(root):
    found = []
    for path in sorted(source_files(root)):
        source = folder_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m or "/" not in m.group(1):
                    continue  # a file beside the includer
                included = m.group(1)
                if not os.path.isfile(os.path.join(root, included)):
                    continue  # not a file of the tree
                target = folder_of(included)
                if layer_of(source) is None:
                    found.append(f"{path}:{number}: folder {source} is in no layer")
                elif not edge_allowed(source, target):
                    reason = forbidden_reason(source, target)
                    found.append(f"{path}:{number}: {source} includes {target} ({included})"
                                 + (f": forbidden, {reason}" if reason else ""))
    return found


def check_planted():
    """The table refuses an upward include, a kind including a kind along
    no named edge, the framework including a kind, and a forbidden edge
    (a window including an instruction family) while the program above
    may take it."""
    planted = {
        "core/low.h": '#include "gui/framework/frame.h"\n',
        "gui/framework/frame.h": '#include "gui/text/text.h"\n',
        "gui/text/text.h": '#include "gui/graph/graph.h"\n#include "gui/printer/printer.h"\n',
        "gui/graph/graph.h": '#include "core/low.h"\n#include "instructions/dataio/model.h"\n',
        "gui/printer/printer.h": "\n",
        "instructions/dataio/model.h": '#include "core/low.h"\n',
        "app/main.cpp": '#include "instructions/dataio/model.h"\n#include "gui/graph/graph.h"\n',
    }
    expected = {"core/low.h:1", "gui/framework/frame.h:1", "gui/text/text.h:1", "gui/graph/graph.h:2"}
    with tempfile.TemporaryDirectory() as root:
        for path, text in planted.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        got = {v.split(": ")[0] for v in violations(root)}
    if got != expected:
        print(f"the table's own check: refused {sorted(got)}, expected {sorted(expected)}")
        return False
    return True


def main():
    if len(sys.argv) != 2:
        print("usage: include_table.py SOURCE_ROOT")
        return 2
    if not check_planted():
        return 1
    found = violations(sys.argv[1])
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} includes outside the table of allowed edges (tests/layout/include_table.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
