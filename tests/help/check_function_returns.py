#!/usr/bin/python3
"""What the help says the built-in functions return, checked two ways.
Every row of the built function pages says what its function returns, and
every function a page names (%NAME followed by an opening parenthesis)
has such a row. Every value the return texts state ("%TTEST(1.96,1000000)
is 0.049996") is what the function gives when a program computes it, to
the digits stated.
Usage: check_function_returns.py ZOLTV9_PRO WORK BUILT_HELP HELP_SOURCE"""
import html
import os
import re
import subprocess
import sys

# A call, then "is" and one or more numbers (a vector's elements).
CLAIM = re.compile(r"((?:%?[A-Z][A-Z0-9]*)\((?:[^()]|\([^()]*\))*\)) is ((?:-?\d+(?:\.\d+)? ?)+)(?=[ ,;.)]|$)")
ROW = re.compile(r'<tr(?: id="[^"]*")?><td><code>([^<]*)</code></td><td><code>[^<]*</code></td><td>(.*?)</td></tr>')


def claims(path):
    """(call, [stated numbers]) of each value the return texts state."""
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("#"):
                found += [(call, values.split()) for call, values in CLAIM.findall(line)]
    return found


def rows(folder):
    """Function name -> what its row says it returns, from every function page."""
    found = {}
    for page in sorted(os.listdir(folder)):
        if page.startswith("functions-") and page.endswith(".html"):
            with open(os.path.join(folder, page), encoding="utf-8") as f:
                for name, text in ROW.findall(f.read()):
                    found[html.unescape(name)] = html.unescape(text).strip()
    return found


def named_functions(folder):
    """(page, name) of each %NAME( on a page: a function called, or a
    reserved array subscripted."""
    named = []
    for page in sorted(os.listdir(folder)):
        if page.endswith(".html"):
            with open(os.path.join(folder, page), encoding="utf-8") as f:
                text = html.unescape(f.read())
            named += [(page, name) for name in sorted(set(re.findall(r"(%[A-Z][A-Z0-9]*)\(", text)))]
    return named


def reserved_names(source):
    """The reserved variables, from the language's own list."""
    with open(os.path.join(source, "..", "language", "builtins", "reserved_variable_list.h")) as f:
        return set(re.findall(r'X\("(%?\w+)"', f.read()))


def main():
    exe, work, folder, source = sys.argv[1:5]
    exe = os.path.abspath(exe)
    returns = os.path.join(source, "function_returns.txt")
    failed = []
    table = rows(folder)
    if len(table) < 100:
        failed.append(f"only {len(table)} function rows in {folder}")
    for name, text in sorted(table.items()):
        if not text:
            failed.append(f"{name}: its row does not say what it returns")
    reserved = reserved_names(source)
    for page, name in named_functions(folder):
        if name not in table and name not in reserved:
            failed.append(f"{page} calls {name}, which no function page describes")
    stated = claims(returns)
    os.makedirs(work, exist_ok=True)
    program = os.path.join(work, "claims.zpf")
    with open(program, "w") as f:
        for n, (call, _) in enumerate(stated):
            f.write(f'DISPLAY "claim{n}" *.########## {call}\n')
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    result = subprocess.run([exe, "-RUN", "claims.zpf"], cwd=work, env=env, capture_output=True, text=True)
    out_path = os.path.join(work, "claims.out")
    out = open(out_path, encoding="utf-8").read() if os.path.exists(out_path) else ""
    if result.returncode != 0:
        failed.append(f"the stated values do not all compute (see {out_path})")
    for n, (call, values) in enumerate(stated):
        m = re.search(rf"^claim{n}\s+(.*)$", out, re.M)
        got = m.group(1).split() if m else []
        if len(got) != len(values):
            failed.append(f"{call}: the help says {' '.join(values)}, the program gives {' '.join(got) or 'nothing'}")
            continue
        for want, have in zip(values, got):
            decimals = len(want.split(".")[1]) if "." in want else 0
            try:
                close = abs(float(have) - float(want)) <= 0.5 * 10.0 ** -decimals + 1e-12
            except ValueError:
                close = False
            if not close:
                failed.append(f"{call}: the help says {' '.join(values)}, the program gives {' '.join(got)}")
                break
    for f in failed:
        print(f)
    print(f"{len(table)} functions, {len(stated)} stated values, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
