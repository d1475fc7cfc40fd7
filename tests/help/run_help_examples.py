#!/usr/bin/python3
"""Runs every example of the help in batch mode, each in a folder of its
own that holds the published data sets of examples/data: those of the
prose files, and those of the hand-written pages (the <pre class="example">
blocks of a page run as one program, in order). Each must run to its end
(exit status 0) with no error message, and write the output kept in
EXPECTED/NAME.expected. Every instruction's entry must have an example.
What a page states an example prints (a prose entry's "shows:" lines, a
page's <pre class="result"> blocks) must be in the output, line by line in
that order. A page's <pre class="fails"> blocks, each run as a program of
its own, must stop with a numbered error. Each reserved variable an entry
says it sets ("sets:") must be set once its example has run: the scalars
hold a marker before it and another value after, the arrays have rows,
the series values (the types come from the language's own list).
Usage: run_help_examples.py ZOLTV9_PRO WORK HELP_SOURCE EXPECTED [--update]
(--update writes the expected files from this run, to be read before they
are committed)."""
import html
import os
import re
import shutil
import subprocess
import sys

def prose_examples(path, with_sets=False):
    """(entry key, example lines, shown lines) of each entry of a prose
    file, and its "sets:" names when asked; the example is empty when the
    entry has none."""
    found, key, lines, shows, part, sets = [], None, [], [], None, []

    def close():
        if key is not None:
            entry = (key, lines if any(x.strip() for x in lines) else [], shows)
            found.append(entry + (sets,) if with_sets else entry)

    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if line.startswith("== ") or line.startswith("title:"):
                close()
                key, lines, shows, part, sets = (line.split()[1] if line.startswith("== ") else None), [], [], None, []
            elif line.startswith("sets:") and part is None:
                sets = line[5:].split()
            elif line.strip() == "example:":
                part = lines
            elif line.strip() == "shows:" and part is lines:
                part = shows
            elif part is shows:
                if line.strip():
                    shows.append(line)
            elif part is lines:
                lines.append(line)
    close()
    return found


def page_example(path):
    """The example blocks of a hand-written page, as one program, the lines
    of its result blocks, and the programs that must fail."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    blocks = re.findall(r'<pre class="example"[^>]*>(.*?)</pre>', text, re.S)
    results = re.findall(r'<pre class="result">(.*?)</pre>', text, re.S)
    program = html.unescape("".join(b if b.endswith("\n") else b + "\n" for b in blocks)).split("\n") if blocks else []
    shown = [l for r in results for l in html.unescape(r).split("\n") if l.strip()]
    fails = [html.unescape(b).split("\n") for b in re.findall(r'<pre class="fails">(.*?)</pre>', text, re.S)]
    return program, shown, fails


def reserved_types(source):
    """The type of each reserved variable, from the language's list."""
    with open(os.path.join(source, "..", "language", "builtins", "reserved_variable_list.h")) as f:
        return dict(re.findall(r'X\("(%?\w+)", typeid_::(\w+)\)', f.read()))


def probed(lines, names, types):
    """The example between markers put into the scalars it sets and a line
    per name that prints 1 when the example set it."""
    before, after, series = [], [], []
    for name in names:
        kind = types[name]
        if kind == "kReal":
            before.append(f"COMPUTE {name} = -999.0")
            after.append(f'DISPLAY "sets {name}" {name}<>-999.0.AND.%VALID({name})')
        elif kind == "kInteger":
            before.append(f"COMPUTE {name} = -999")
            after.append(f'DISPLAY "sets {name}" {name}<>-999')
        elif kind == "kSeriesReal":
            series += [f"STATISTICS(NOPRINT) {name}", f'DISPLAY "sets {name}" %NOBS>0']
        else:
            after.append(f'DISPLAY "sets {name}" %ROWS({name})>0')
    return before + lines + after + series


def missing_lines(shown, out):
    """The first shown line not found in the output after the lines before
    it, or None."""
    lines, at = [l.rstrip() for l in out.split("\n")], 0
    for want in shown:
        try:
            at = lines.index(want.rstrip(), at) + 1
        except ValueError:
            return want
    return None


def batch_env(work):
    """The environment of a batch run: no display, settings of its own."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    return env


def run(exe, folder, lines, env, data):
    """Runs LINES as example.zpf in FOLDER, beside the CSV files of DATA."""
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(data):
        if name.endswith(".csv"):
            shutil.copy(os.path.join(data, name), folder)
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
    env = batch_env(work)
    data = os.path.join(source, "..", "examples", "data")
    types = reserved_types(source)
    cases, failed = [], []
    prose = sorted(os.path.join(source, "prose", f) for f in os.listdir(os.path.join(source, "prose")))
    for path in prose + [os.path.join(source, "functions.txt")]:
        stem = os.path.splitext(os.path.basename(path))[0]
        for key, lines, shows, sets in prose_examples(path, with_sets=True):
            name = stem + "_" + re.sub(r"[^A-Za-z0-9]", "_", key)
            if lines:
                cases.append((name, lines, shows))
            elif path in prose:
                failed.append(f"{stem} {key}: no example")
            # The page generator refuses a name that is no reserved variable.
            if sets and lines:
                _, out = run(exe, os.path.join(work, name + "_sets"), probed(lines, sets, types), env, data)
                unset = [s for s in sets if not re.search(r"^sets " + re.escape(s) + r"\s+1\s*$", out, re.M)]
                if unset:
                    failed.append(f"{stem} {key}: its example does not set {' '.join(unset)}")
    pages = os.path.join(source, "pages")
    for page in sorted(os.listdir(pages)):
        if page.endswith(".html"):
            lines, shown, fails = page_example(os.path.join(pages, page))
            stem = "page_" + re.sub(r"[^A-Za-z0-9]", "_", page[:-5])
            if lines:
                cases.append((stem, lines, shown))
            for number, program in enumerate(fails, 1):
                result, out = run(exe, os.path.join(work, f"{stem}_fails{number}"), program, env, data)
                if result.returncode != 1 or not re.search(r"^## \d+ ", out, re.M):
                    failed.append(f"{page}: the program {' | '.join(l for l in program if l)} should stop with an "
                                  f"error (status {result.returncode})")
    for name, lines, shown in cases:
        result, out = run(exe, os.path.join(work, name), lines, env, data)
        errors = [l for l in out.split("\n") if re.match(r"^## ", l)]
        if result.returncode != 0 or errors:
            failed.append(f"{name}: status {result.returncode}: {' | '.join(errors) or result.stderr.strip()}")
            continue
        missing = missing_lines(shown, out)
        if missing is not None:
            failed.append(f"{name}: the page says it prints {missing.strip()!r}, which is not in its output")
        kept = os.path.join(expected, name + ".expected")
        if update:
            with open(kept, "w", encoding="utf-8") as f:
                f.write(out)
        elif not os.path.exists(kept):
            failed.append(f"{name}: no expected output {kept}")
        elif open(kept, encoding="utf-8").read() != out:
            failed.append(f"{name}: output differs from {kept} (see {os.path.join(work, name, 'example.out')})")
    names = {name + ".expected" for name, _, _ in cases}
    for stale in sorted(set(os.listdir(expected)) - names if os.path.isdir(expected) else []):
        failed.append(f"{stale}: expected output of no example")
    for f in failed:
        print(f)
    print(f"{len(cases)} examples, {len(failed)} failed")
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
