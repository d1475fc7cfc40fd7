#!/usr/bin/python3
"""What the help says the built-in functions return, checked two ways.
Every row of the built function pages says what its function returns, and
every function a page names (%NAME followed by an opening parenthesis)
has such a row. Every value the return texts state ("%TTEST(1.96,1000000)
is 0.049996") is what the function gives when a program computes it, to
the digits stated.
The conventions the texts state for the distribution functions (which
tail, which parameters) hold across their arguments against scipy.
Usage: check_function_returns.py ZOLTV9_PRO WORK BUILT_HELP HELP_SOURCE"""
import html
import os
import re
import subprocess
import sys

import numpy as np
from scipy import special, stats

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


# The conventions the return texts state, each against scipy over a few
# arguments: (function, the arguments, scipy's value of the convention).
CONVENTIONS = [
    ("%TTEST", [(1.96, 5), (-0.7, 30), (3.2, 200)], lambda t, nu: 2 * stats.t.sf(abs(t), nu)),
    ("%TCDF", [(1.96, 5), (-0.7, 30), (3.2, 200)], lambda t, nu: stats.t.cdf(t, nu)),
    ("%INVTTEST", [(0.05, 5), (0.5, 30), (0.01, 200)], lambda p, nu: stats.t.isf(p / 2, nu)),
    ("%INVTCDF", [(0.975, 5), (0.1, 30)], lambda p, nu: stats.t.ppf(p, nu)),
    ("%ZTEST", [(1.96,), (-2.5,), (0.3,)], lambda z: 2 * stats.norm.sf(abs(z))),
    ("%CDF", [(1.96,), (-2.5,)], lambda z: stats.norm.cdf(z)),
    ("%INVNORMAL", [(0.975,), (0.01,)], lambda p: stats.norm.ppf(p)),
    ("%CHISQR", [(3.84, 1), (12.0, 7), (0.5, 3)], lambda x, d: stats.chi2.sf(x, d)),
    ("%INVCHISQR", [(0.05, 1), (0.9, 7)], lambda p, d: stats.chi2.isf(p, d)),
    ("%CHISQRNC", [(5.0, 3, 2.0)], lambda x, d, lam: stats.ncx2.cdf(x, d, lam)),
    ("%FTEST", [(3.0, 2, 100), (0.8, 5, 12)], lambda f, m, n: stats.f.sf(f, m, n)),
    ("%INVFTEST", [(0.05, 2, 100), (0.5, 5, 12)], lambda p, m, n: stats.f.isf(p, m, n)),
    ("%POISSON", [(2.0, 1), (7.5, 9)], lambda mean, k: stats.poisson.cdf(k, mean)),
    ("%POISSONK", [(2.0, 1), (7.5, 9)], lambda mean, k: stats.poisson.pmf(k, mean)),
    ("%GAMMAINC", [(2.0, 1.0), (1.0, 3.0)], lambda x, a: special.gammainc(a, x)),
    ("%BETAINC", [(0.3, 2.0, 5.0)], lambda x, a, b: special.betainc(a, b, x)),
    ("%LOGGAMMADENSITY", [(1.0, 2.0, 3.0), (4.0, 0.5, 2.0)], lambda x, a, b: stats.gamma.logpdf(x, a, scale=b)),
    ("%LOGINVGAMMADENS", [(2.0, 2.0, 3.0)], lambda x, a, b: stats.invgamma.logpdf(x, a, scale=1 / b)),
    ("%LOGINVCHISQRDEN", [(1.0, 4.0, 2.0)], lambda x, d, s: stats.invgamma.logpdf(x, d / 2, scale=d * s / 2)),
    ("%LOGDENSITY", [(4.0, 1.0)], lambda v, x: stats.norm.logpdf(x, scale=np.sqrt(v))),
    ("%LOGTDENSITY", [(1.0, 3.0, 5.0)], lambda x, v, nu: stats.t.logpdf(x, nu, scale=np.sqrt(v * (nu - 2) / nu))),
    ("%LOGTDENSITYSTD", [(1.0, 3.0, 5.0)], lambda x, v, nu: stats.t.logpdf(x, nu, scale=np.sqrt(v))),
    ("%GEDCDF", [(1.0, 1.0), (1.0, 2.0)],
     lambda x, c: stats.norm.cdf(x) if c == 1.0 else stats.laplace.cdf(x, scale=1 / np.sqrt(2))),
    ("%NEGBIN", [(3.0, 2.0, 0.4)], lambda x, r, p: stats.nbinom.pmf(x, r, p)),
    ("%BESSELJ", [(0, 1.0), (2, 3.0)], lambda n, x: special.iv(n, x)),
    ("%MILLS", [(0.0,), (-1.5,)], lambda x: stats.norm.pdf(x) / stats.norm.cdf(x)),
]


def argument(value):
    """An argument as the program writes it: INTEGER arguments as whole
    numbers, REAL ones with a point."""
    return str(value) if isinstance(value, int) else repr(float(value))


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
    # The conventions' calls join the stated ones, their values scipy's.
    conventions = []
    for name, cases, value in CONVENTIONS:
        for args in cases:
            conventions.append((f"{name}({','.join(argument(a) for a in args)})", value(*args)))
    os.makedirs(work, exist_ok=True)
    program = os.path.join(work, "claims.zpf")
    with open(program, "w") as f:
        for n, (call, _) in enumerate(stated):
            f.write(f'DISPLAY "claim{n}" *.########## {call}\n')
        for n, (call, _) in enumerate(conventions):
            f.write(f'DISPLAY "convention{n}" *.########## {call}\n')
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
    for n, (call, want) in enumerate(conventions):
        m = re.search(rf"^convention{n}\s+(\S+)\s*$", out, re.M)
        try:
            have = float(m.group(1)) if m else None
        except ValueError:
            have = None
        # Ten decimals are written: the values hold seven digits at least.
        if have is None or abs(have - want) > 1e-7 * max(1.0, abs(want)):
            failed.append(f"{call}: the program gives {m.group(1) if m else 'nothing'}, scipy's convention {want}")
    for f in failed:
        print(f)
    print(f"{len(table)} functions, {len(stated)} stated values, {len(conventions)} conventions, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
