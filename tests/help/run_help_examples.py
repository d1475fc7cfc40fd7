#!/usr/bin/python3
"""Runs every example of the help's prose files in batch mode, each in a
folder of its own: each must run to its end (exit status 0) with no error
message in its output. Usage: run_help_examples.py ZOLTV9_PRO WORK HELP_SOURCE"""
import os
import re
import shutil
import subprocess
import sys


def examples(path):
    """(entry key, lines) of each example of a prose file."""
    found, key, lines, inside = [], None, [], False
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("== ") or line.startswith("title:"):
                if inside and lines:
                    found.append((key, lines))
                key, lines, inside = (line.split()[1] if line.startswith("== ") else None), [], False
            elif line.strip() == "example:":
                inside = True
            elif inside:
                lines.append(line)
    if inside and lines:
        found.append((key, lines))
    return [(k, l) for k, l in found if any(x.strip() for x in l)]


def main():
    exe, work, source = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    files = sorted(os.path.join(source, "prose", f) for f in os.listdir(os.path.join(source, "prose")))
    files.append(os.path.join(source, "functions.txt"))
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    failed, count = [], 0
    for path in files:
        for key, lines in examples(path):
            count += 1
            folder = os.path.join(work, re.sub(r"[^A-Za-z0-9]", "_", key))
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, "example.zpf"), "w") as f:
                f.write("\n".join(lines) + "\n")
            run = subprocess.run([exe, "-RUN", "example.zpf"], cwd=folder, env=env, capture_output=True, text=True)
            out = open(os.path.join(folder, "example.out")).read() if os.path.exists(os.path.join(folder, "example.out")) else ""
            errors = [l for l in out.split("\n") if re.match(r"^## ", l)]
            if run.returncode != 0 or errors:
                failed.append(f"{os.path.basename(path)} {key}: status {run.returncode}: {' | '.join(errors) or run.stderr.strip()}")
    for f in failed:
        print(f)
    print(f"{count} examples, {len(failed)} failed")
    return 1 if failed or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
