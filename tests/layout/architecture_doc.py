#!/usr/bin/env python3
"""docs/ARCHITECTURE.md names what is there.

Every path the document writes in backquotes exists in the tree (a pattern
with * matches at least one file; <kind> and the like are templates, not
read), every name written just before a path in backquotes, as in
"`RunBatchFile` (`app/batch/batch_run.cpp`)", is spelt in that file, every folder
at the top of tests/ and every entry of help/ and gui/ is named, and of the
program's folders only platform/qt/ includes a Qt header.

Usage: architecture_doc.py SOURCE_ROOT. Before the tree it checks itself on
a small planted tree, so a check that let everything through fails too.
The picture of the layers (the fenced block) is not read.
"""
import glob
import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True
from source_tree import PROGRAM_FOLDERS, files_of, plant, run_check  # noqa: E402

DOCUMENT = "docs/ARCHITECTURE.md"
FENCED = re.compile(r"^```.*?^```", re.MULTILINE | re.DOTALL)
QUOTED = re.compile(r"`([^`]+)`")
# A name, then the file it is in: "`Name` (`path`" or "`Name`, (`path`".
NAME_IN_FILE = re.compile(r"`([A-Za-z_][A-Za-z0-9_:]*)(?:\(\))?`\s*\(\s*`([^`]+\.(?:h|cpp|py|sh))`")
# Where the build and the installation put files: not in the tree.
BUILT_PATHS = ("build/", "share/")
# The one program folder that may include Qt.
QT_FOLDER = "platform/qt/"
QT_INCLUDE = re.compile(r"^\s*#\s*include\s*<Q", re.MULTILINE)
PATH_SUFFIXES = (".h", ".cpp", ".py", ".sh", ".txt", ".md", ".msg", ".cmake")


def looks_like_path(text):
    if " " in text or "<" in text or text.startswith(("-", "{", "%")) or "=" in text:
        return False
    return "/" in text or text.endswith(PATH_SUFFIXES)


def resolve(root, text, base):
    """The tree's files or folders the path names, from the top or from
    the folder the paragraph is about (`statements/` in language/'s)."""
    pattern = text.rstrip("/")
    return glob.glob(os.path.join(root, pattern)) or (base and glob.glob(os.path.join(root, base, pattern)))


def paragraphs(text):
    """(folder the paragraph is about or "", its text) for each list item
    and paragraph: an item that starts with a folder is about it."""
    for block in re.split(r"\n\s*\n|\n(?=- )", text):
        lead = re.match(r"\s*- `([^`]+/)`", block)
        base = lead.group(1).split("<")[0] if lead else ""
        yield base, block


def find_faults(root):
    with open(os.path.join(root, DOCUMENT), encoding="utf-8") as f:
        text = FENCED.sub("", f.read())
    faults = []
    for base, block in paragraphs(text):
        for quoted in QUOTED.findall(block):
            if quoted.startswith(BUILT_PATHS) or not (looks_like_path(quoted) and "/" in quoted):
                continue
            if not resolve(root, quoted, base):
                faults.append(f"the path `{quoted}` is not in the tree")
    flat = re.sub(r"\s+", " ", text)
    for name, path in NAME_IN_FILE.findall(flat):
        if "/" not in path or not os.path.isfile(os.path.join(root, path)):
            continue  # a missing path is reported above; a bare file name is not placed
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            source = f.read()
        last = name.split("::")[-1]
        if not re.search(r"\b" + re.escape(last) + r"\b", source):
            faults.append(f"`{name}` is not spelt in {path}")
    named = set(QUOTED.findall(text))
    for entry in sorted(os.listdir(os.path.join(root, "tests"))):
        if os.path.isdir(os.path.join(root, "tests", entry)) and f"tests/{entry}/" not in named:
            faults.append(f"the folder tests/{entry}/ is not named")
    for entry in sorted(os.listdir(os.path.join(root, "help"))):
        full = os.path.join(root, "help", entry)
        shown = entry + "/" if os.path.isdir(full) else entry
        if entry != "CMakeLists.txt" and shown not in named and f"help/{shown}" not in named:
            faults.append(f"help/{shown} is not named")
    for entry in sorted(os.listdir(os.path.join(root, "gui"))):
        if os.path.isdir(os.path.join(root, "gui", entry)) and f"{entry}/" not in named and \
                f"gui/{entry}/" not in named:
            faults.append(f"the folder gui/{entry}/ is not named")
    for path, source in files_of(root, PROGRAM_FOLDERS + ("help",), (".h", ".cpp")):
        if not path.startswith(QT_FOLDER) and QT_INCLUDE.search(source):
            faults.append(f"{path} includes Qt outside {QT_FOLDER}")
    return sorted(set(faults))


def check_planted():
    """A planted tree with one fault of each kind is refused for each."""
    planted = {
        DOCUMENT: "`RunIt` (`app/run.cpp`) and `Gone` (`app/run.cpp`), `app/missing.h`,\n"
                  "`tests/core/`, `help/pages/`; `a/*.sh`\n\n- `app/`: `main/` and `none/`\n",
        "app/main/m.cpp": "\n",
        "app/run.cpp": "void RunIt() {}\n",
        "a/x.sh": "\n",
        "tests/core/t.cpp": "\n",
        "tests/gui/t.cpp": "\n",
        "help/pages/p.html": "\n",
        "help/options.txt": "\n",
        "gui/text/t.cpp": "#include <QString>\n",
        "platform/qt/q.cpp": "#include <QString>\n",
    }
    expected = {"`Gone` is not spelt in app/run.cpp", "the path `app/missing.h` is not in the tree",
                "the path `none/` is not in the tree",
                "the folder tests/gui/ is not named", "help/options.txt is not named",
                "the folder gui/text/ is not named", "gui/text/t.cpp includes Qt outside platform/qt/"}
    with tempfile.TemporaryDirectory() as root:
        plant(root, planted)
        got = set(find_faults(root))
    if got != expected:
        print(f"the check's own test: found {sorted(got)}, expected {sorted(expected)}")
        return False
    return True


def main():
    return run_check("usage: architecture_doc.py SOURCE_ROOT", check_planted, find_faults,
                     "{} statements of " + DOCUMENT + " the tree does not bear out")


if __name__ == "__main__":
    sys.exit(main())
