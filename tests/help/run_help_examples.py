#!/usr/bin/python3
"""Runs every example of the help in batch mode, each in a folder of its
own: those of the prose files, and those of the hand-written pages (the
<pre class="example"> blocks of a page run as one program, in order). Each
must run to its end (exit status 0) with no error message, and write the
output kept in EXPECTED/NAME.expected. Every entry of the families a reader
looks up first (data, estimation, graphs) and every output instruction must
have an example.
Usage: run_help_examples.py ZOLTV9_PRO WORK HELP_SOURCE EXPECTED [--update]
(--update writes the expected files from this run, to be read before they
are committed)."""
import html
import os
import re
import shutil
import subprocess
import sys

# Prose files whose every entry needs an example, and output instructions
# of other files that need one too.
FAMILIES_WITH_EXAMPLES = ("02-data", "08-regression", "09-nonlinear", "10-systems", "11-choice", "12-panel",
                          "13-timeseries", "15-graphics")
OUTPUT_INSTRUCTIONS = ("DIS", "REP", "TAB", "STA")


def prose_examples(path):
    """(entry key, lines) of each entry of a prose file; lines empty when
    the entry has no example."""
    found, key, lines, inside = [], None, [], False
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("== ") or line.startswith("title:"):
                if key is not None:
                    found.append((key, lines if any(x.strip() for x in lines) else []))
                key, lines, inside = (line.split()[1] if line.startswith("== ") else None), [], False
            elif line.strip() == "example:":
                inside = True
            elif inside:
                lines.append(line)
    if key is not None:
        found.append((key, lines if any(x.strip() for x in lines) else []))
    return found


def page_example(path):
    """The example blocks of a hand-written page, as one program."""
    with open(path, encoding="utf-8") as f:
        blocks = re.findall(r'<pre class="example">(.*?)</pre>', f.read(), re.S)
    return html.unescape("".join(b if b.endswith("\n") else b + "\n" for b in blocks)).split("\n") if blocks else []


def run(exe, folder, lines, env):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "example.zpf"), "w") as f:
        f.write("\n".join(lines).rstrip("\n") + "\n")
    result = subprocess.run([exe, "-RUN", "example.zpf"], cwd=folder, env=env, capture_output=True, text=True)
    out_path = os.path.join(folder, "example.out")
    out = open(out_path, encoding="utf-8", errors="replace").read() if os.path.exists(out_path) else ""
    return result, out


def main():
    exe, work, source, expected = sys.argv[1:5]
    update = "--update" in sys.argv[5:]
    shutil.rmtree(work, ignore_errors=True)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    cases, failed = [], []
    prose = sorted(os.path.join(source, "prose", f) for f in os.listdir(os.path.join(source, "prose")))
    for path in prose + [os.path.join(source, "functions.txt")]:
        stem = os.path.splitext(os.path.basename(path))[0]
        for key, lines in prose_examples(path):
            if lines:
                cases.append((stem + "_" + re.sub(r"[^A-Za-z0-9]", "_", key), lines))
            elif stem in FAMILIES_WITH_EXAMPLES or key in OUTPUT_INSTRUCTIONS:
                failed.append(f"{stem} {key}: no example")
    pages = os.path.join(source, "pages")
    for page in sorted(os.listdir(pages)):
        if page.endswith(".html"):
            lines = page_example(os.path.join(pages, page))
            if lines:
                cases.append(("page_" + re.sub(r"[^A-Za-z0-9]", "_", page[:-5]), lines))
    for name, lines in cases:
        result, out = run(exe, os.path.join(work, name), lines, env)
        errors = [l for l in out.split("\n") if re.match(r"^## ", l)]
        if result.returncode != 0 or errors:
            failed.append(f"{name}: status {result.returncode}: {' | '.join(errors) or result.stderr.strip()}")
            continue
        kept = os.path.join(expected, name + ".expected")
        if update:
            with open(kept, "w", encoding="utf-8") as f:
                f.write(out)
        elif not os.path.exists(kept):
            failed.append(f"{name}: no expected output {kept}")
        elif open(kept, encoding="utf-8").read() != out:
            failed.append(f"{name}: output differs from {kept} (see {os.path.join(work, name, 'example.out')})")
    names = {name + ".expected" for name, _ in cases}
    for stale in sorted(set(os.listdir(expected)) - names if os.path.isdir(expected) else []):
        failed.append(f"{stale}: expected output of no example")
    for f in failed:
        print(f)
    print(f"{len(cases)} examples, {len(failed)} failed")
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
