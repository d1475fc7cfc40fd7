"""What the layout checks share: the program's folders, a walk over their
files, and a planted tree to check a check on."""
import os
import sys

# The program's folders: not the tests, benchmarks or fuzz targets.
PROGRAM_FOLDERS = (
    "core", "platform", "numerics", "xlsx", "graphics", "dataio", "language", "estimation",
    "instructions", "gui", "wizards", "app", "datamanager",
)


def files_of(root, folders, extensions):
    """(path from root with '/', text) of each file of the folders whose
    name ends with one of the extensions, in a fixed order."""
    for folder in folders:
        for directory, subfolders, files in os.walk(os.path.join(root, folder)):
            subfolders.sort()
            for name in sorted(files):
                if not name.endswith(extensions):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    yield os.path.relpath(path, root).replace(os.sep, "/"), f.read()


def line_of(text, position):
    """(number from 1, stripped text) of the line that holds the position."""
    number = text.count("\n", 0, position) + 1
    return number, text.splitlines()[number - 1].strip()


def plant(root, files):
    """Writes {path from root: text} below root, folders as needed."""
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run_check(usage, check_planted, faults_of, summary):
    """A check's main: its own test on its planted tree, then the faults
    faults_of(SOURCE_ROOT) finds one a line and the summary with their
    count; 0 when there are none."""
    if len(sys.argv) != 2:
        print(usage)
        return 2
    if not check_planted():
        return 1
    faults = faults_of(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(summary.format(len(faults)))
        return 1
    return 0
