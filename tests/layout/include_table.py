#!/usr/bin/env python3
"""Every #include "..." in the tree against the table of allowed edges.

A file belongs to its folder: the first folder of its path, or
instructions/<family>, gui/framework, gui/<kind>, app/batch. A folder may include its
own files and those of the folders in lower layers; folders of one layer
stay apart. Inside the GUI's layer the framework comes first, then the
building blocks the kinds of window are made of, then the kinds, which
include each other only along the edges named below; the workbench (app/)
builds on the batch runner (app/batch/) beside it. A few folders stay
closed to a lower layer all the same, each for its reason.

Usage: include_table.py SOURCE_ROOT. Exits 1, listing each include outside
the table, when there is one. Before the tree it checks itself on a small
planted tree, so a table that let everything through fails too.
"""
import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True
from source_tree import plant, run_check  # noqa: E402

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
    ["app", "app/batch", "datamanager"],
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

# Folders of one layer that one builds on, each with its reason.
LAYER_EDGES = {
    ("app", "app/batch"): "the workbench starts as a batch run does and runs program files as batch mode does",
}

# Folders (or single headers) of a lower layer that a layer may still not
# include from, each with its reason; "gui/*" names every kind of window.
_FIELDS_OF_A_STATEMENT = ("the estimators take values: the instructions read their options, parameters "
                          "and supplementary cards and pass what they read")
_NO_WINDOWS = "a batch run opens no window: the batch runner links without any gui/ library"
CLOSED_FOLDERS = {
    ("app/batch", "gui"): _NO_WINDOWS,
    ("app/batch", "wizards"): _NO_WINDOWS,
    ("language", "graphics/window"): "what a graph window shows is made by the graph instructions and the "
    "programs; the interpreter lets an unfinished graph go through its reset hook",
    ("wizards", "instructions/control"): "the user dialogs' model (QUERY's reply, DBO's definition and values) "
    "is in language/dialogs/",
    ("gui/*", "instructions"): "a window reaches what an instruction works on through the models in "
    "dataio/ and language/, never through the instruction",
    ("estimation", "language/statements"): _FIELDS_OF_A_STATEMENT,
    ("estimation", "language/interpreter/integer_parameter.h"): _FIELDS_OF_A_STATEMENT,
    ("estimation", "language/interpreter/supplementary_cards.h"): _FIELDS_OF_A_STATEMENT,
    ("estimation", "language/interpreter/card_values.h"): _FIELDS_OF_A_STATEMENT,
    ("estimation", "language/interpreter/field_text.h"): _FIELDS_OF_A_STATEMENT,
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c")
SKIPPED_FOLDERS = {".git", ".ci", "runtime", "examples", "docs", "scripts", "cmake"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(path):
    parts = path.split("/")
    if parts[0] in ("instructions", "gui") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    if parts[0] == "app" and len(parts) > 2 and parts[1] == "batch":
        return "app/batch"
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


def edge_allowed(source, target):
    if source == target:
        return True
    a, b = layer_of(source), layer_of(target)
    if a is None or b is None:
        return False
    if a == b:
        if (source, target) in LAYER_EDGES:
            return True
        return source.startswith("gui/") and source != "gui/framework" and gui_edge_allowed(source, target)
    return b < a


def closed_reason(source, included):
    """Why `included` lies in a folder closed to `source`; None when it
    does not."""
    for (a, folder), reason in CLOSED_FOLDERS.items():
        includer = source == a or (a.endswith("/*") and source.startswith(a[:-1]))
        if includer and (included == folder or included.startswith(folder + "/")):
            return reason
    return None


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
                    found.append(f"{path}:{number}: {source} includes {target} ({included})")
                elif reason := closed_reason(source, included):
                    found.append(f"{path}:{number}: {source} may not include {included}: {reason}")
    return found


def check_planted():
    """The table refuses an upward include, a kind including a kind along
    no named edge, the framework including a kind, and an include from a
    folder closed to the includer (a window including an instruction
    family among them, the estimators a reader of a statement's fields,
    the batch runner a window), while the rest of that lower folder stays
    open and the program above may take it; the workbench may include the
    batch runner, not the other way round."""
    planted = {
        "core/low.h": '#include "gui/framework/frame.h"\n',
        "gui/framework/frame.h": '#include "gui/text/text.h"\n',
        "gui/text/text.h": '#include "gui/graph/graph.h"\n#include "gui/printer/printer.h"\n',
        "gui/graph/graph.h": '#include "core/low.h"\n#include "instructions/dataio/model.h"\n',
        "gui/printer/printer.h": "\n",
        "language/loop.cpp": '#include "graphics/settings/saving.h"\n#include "graphics/window/graph.h"\n',
        "graphics/settings/saving.h": "\n",
        "graphics/window/graph.h": "\n",
        "wizards/wizard.h": '#include "instructions/control/control.h"\n#include "instructions/fields/fields.h"\n',
        "instructions/control/control.h": '#include "instructions/fields/fields.h"\n',
        "instructions/fields/fields.h": "\n",
        "instructions/dataio/model.h": '#include "core/low.h"\n',
        "app/main.cpp": '#include "instructions/dataio/model.h"\n#include "gui/graph/graph.h"\n'
        '#include "app/batch/run.h"\n',
        "app/batch/run.h": '#include "instructions/dataio/model.h"\n#include "gui/printer/printer.h"\n'
        '#include "app/main.cpp"\n#include "wizards/wizard.h"\n',
        "estimation/kernel.cpp": '#include "language/statements/option_field.h"\n'
        '#include "language/interpreter/integer_parameter.h"\n#include "language/interpreter/entry_range.h"\n',
        "language/statements/option_field.h": "\n",
        "language/interpreter/integer_parameter.h": "\n",
        "language/interpreter/entry_range.h": "\n",
    }
    expected = {"core/low.h:1", "gui/framework/frame.h:1", "gui/text/text.h:1", "language/loop.cpp:2",
                "wizards/wizard.h:1", "gui/graph/graph.h:2", "estimation/kernel.cpp:1", "estimation/kernel.cpp:2",
                "app/batch/run.h:2", "app/batch/run.h:3", "app/batch/run.h:4"}
    with tempfile.TemporaryDirectory() as root:
        plant(root, planted)
        got = {v.split(": ")[0] for v in violations(root)}
    if got != expected:
        print(f"the table's own check: refused {sorted(got)}, expected {sorted(expected)}")
        return False
    return True


def main():
    return run_check("usage: include_table.py SOURCE_ROOT", check_planted, violations,
                     "{} includes outside the table of allowed edges (tests/layout/include_table.py)")


if __name__ == "__main__":
    sys.exit(main())
