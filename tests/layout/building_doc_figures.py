#!/usr/bin/python3
"""docs/BUILDING.md states no count of tests, build steps or compiles:
those come from scripts/build_figures.py, which reads them from the
build, so that the guide cannot fall behind the tree. The script must
print each figure for the build given.
Usage: building_doc_figures.py SOURCE_ROOT BUILD_FOLDER"""
import re
import subprocess
import sys

# A number written with digits before what the script counts.
COUNTED = re.compile(r"\b\d[\d,]*\s+(?:desktop\s+|program\s+|other\s+)?(?:tests|build steps|steps|compiles)\b")


def main():
    root, build = sys.argv[1:3]
    failed = []
    with open(f"{root}/docs/BUILDING.md", encoding="utf-8") as f:
        text = " ".join(f.read().split())
    for m in COUNTED.finditer(text):
        failed.append(f"BUILDING.md states {m.group(0)!r}: scripts/build_figures.py prints it from the build")
    out = subprocess.run([f"{root}/scripts/build_figures.py", build], capture_output=True, text=True)
    for figure in (r"^tests: \d+ \(and \d+ desktop tests under Xvfb, \d+ in all\)$",
                   r"^build steps of the whole build: \d+, \d+ of them compiles$",
                   r"^build steps of the program alone \(\./run\.sh\): \d+, \d+ of them compiles$"):
        if out.returncode != 0 or not re.search(figure, out.stdout, re.M):
            failed.append(f"scripts/build_figures.py prints no line {figure} (status {out.returncode}): {out.stdout}{out.stderr}")
    for f in failed:
        print(f)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
