#!/usr/bin/python3
"""Accuracy of LINREG on the NIST StRD linear regression sets.

For each set: the data go to a free-format file, a program fits the
certified model (powers of x made by SET), prints every coefficient and
standard error scaled near 1 so that sixteen decimals keep all its digits,
and this script prints the minimum log relative error (-log10 |q-c|/|c|,
-log10 |q| where c is 0, capped at 15) of the coefficients and of the
standard errors, with the goal of each set. Usage: nist_accuracy.py ZOLT
NISTDIR WORKDIR.
"""
import math
import os
import re
import subprocess
import sys

# set -> (powers of x or None for the listed regressors, constant, goal)
SETS = [
    ("Norris", 1, True, 13.0), ("Pontius", 2, True, 13.0), ("NoInt1", 1, False, 14.0),
    ("NoInt2", 1, False, 14.0), ("Filip", 10, True, 7.5), ("Longley", None, True, 13.0),
    ("Wampler1", 5, True, 10.0), ("Wampler2", 5, True, 13.1), ("Wampler3", 5, True, 10.0),
    ("Wampler4", 5, True, 8.0), ("Wampler5", 5, True, 6.5),
]
NUMBER = r"[-+]?\d+(?:\.\d*)?(?:[EeDd][-+]?\d+)?"


def read_set(path):
    lines = open(path).read().splitlines()
    certified = []
    for line in lines:
        m = re.match(r"\s*B(\d+)\s+(" + NUMBER + r")\s+(" + NUMBER + r")\s*$", line)
        if m:
            certified.append((float(m.group(2)), float(m.group(3))))
    start = next(i for i, l in enumerate(lines) if re.match(r"\s*Data:\s+y\b", l))
    rows = [l.split() for l in lines[start + 1:] if l.strip()]
    return certified, rows


def lre(q, c):
    if q == c:
        return 15.0
    e = abs(q - c) / abs(c) if c != 0 else abs(q)
    return max(0.0, min(15.0, -math.log10(e)))


def scale_of(c):
    return 0 if c == 0 else -math.floor(math.log10(abs(c)))


def main():
    zolt, nist, work = sys.argv[1], sys.argv[2], sys.argv[3]
    print("%-9s %8s %8s %6s  %s" % ("set", "coeffs", "SEs", "goal", "dropped"))
    for name, powers, constant, goal in SETS:
        certified, rows = read_set(os.path.join(nist, name + ".dat"))
        n, width = len(rows), len(rows[0])
        data = os.path.join(work, name + ".txt")
        with open(data, "w") as f:
            for r in rows:
                f.write(" ".join(r) + "\n")
        if powers is None:
            names = ["x%d" % j for j in range(1, width)]
            series = ["y"] + names
            sets = ""
            regressors = names
        else:
            series = ["y", "x"]
            sets = "".join("SET x%d = x**%d\n" % (p, p) for p in range(2, powers + 1))
            regressors = ["x"] + ["x%d" % p for p in range(2, powers + 1)]
        card = ("CONSTANT " if constant else "") + " ".join(regressors)
        prog = ["ALLOCATE %d" % n, "OPEN DATA %s" % data,
                "DATA(FORMAT=FREE,ORG=OBS) 1 %d %s" % (n, " ".join(series)), sets.rstrip("\n"),
                "LINREG(NOPRINT) y", "# " + card, 'DISPLAY "rank" %NDF']
        for i, (b, s) in enumerate(certified):
            prog.append('DISPLAY "b%d" *.################ %%BETA(%d)*1.0e%d %%STDERRS(%d)*1.0e%d'
                        % (i, i + 1, scale_of(b), i + 1, scale_of(s)))
        path = os.path.join(work, name + ".zpf")
        open(path, "w").write("\n".join(p for p in prog if p) + "\n")
        subprocess.run([zolt, "-RUN", os.path.basename(path)], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        out = open(os.path.join(work, name + ".out")).read().splitlines()
        values = {}
        for line in out:
            m = re.match(r'\s*(b\d+|rank)\s+(.*)$', line)
            if m:
                values[m.group(1)] = [float(v) for v in m.group(2).split()]
        lb = ls = 15.0
        for i, (b, s) in enumerate(certified):
            qb, qs = values["b%d" % i]
            lb = min(lb, lre(qb * 10.0 ** -scale_of(b), b))
            ls = min(ls, lre(qs * 10.0 ** -scale_of(s), s))
        ndf = int(values["rank"][0])
        dropped = ndf - (n - len(certified))
        print("%-9s %8.2f %8.2f %6.1f  %d" % (name, lb, ls, goal, dropped))


if __name__ == "__main__":
    main()
